/*
 * Lays out a folder for the program under test, starts the program there and works its windows
 * from the test's process. Window searches hand a context struct to an enumeration callback, which
 * stores the first match in it. The window waits repeat such a search about every 50 ms and give
 * up early when the process ends. Registry access switches the current directory for the length of
 * a call. That directory belongs to the whole process, so these calls must not overlap with other
 * threads' use of relative paths.
 */
#include "support/ProgramFolder.h"

#include "support/FixtureFiles.h"
#include "support/WorkingFolder.h"

#include "foundation/RegistryKey.h"
#include "support/FixtureProbes.h"

#include <fstream>
#include <sstream>

#ifndef FW_VANTOR_EXE
#error FW_VANTOR_EXE names the program under test
#endif

namespace {

// Runs the registry access with the folder as the current directory, where the program
// finds its CustomKey.txt.
class InFolder {
public:
    // previous_ is initialised before the body changes the directory, so the destructor can put
    // the old one back on every way out.
    explicit InFolder(const std::string& path) : previous_(CurrentDirectory())
    {
        SetCurrentDirectoryA(path.c_str());
    }
    ~InFolder() { SetCurrentDirectoryA(previous_.c_str()); }

private:
    std::string previous_;
};

// What a search asks for and its answer. Process and class must both match, while visibleOnly and
// control narrow the search further. found has to start as null, because the callers return it
// unchanged when nothing matched.
struct FindContext {
    DWORD processId;
    const char* className;
    bool visibleOnly;
    HWND found;
    int control = 0;  // a control the window must hold (0: any)
};

// Returning TRUE goes on to the next window and FALSE ends the enumeration, so found is the first
// match in enumeration order. The class comparison is case-sensitive.
BOOL CALLBACK MatchWindow(HWND window, LPARAM lParam)
{
    auto* context = reinterpret_cast<FindContext*>(lParam);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    char className[64] = "";
    GetClassNameA(window, className, sizeof className);
    if (processId != context->processId || lstrcmpA(className, context->className) != 0 ||
        (context->visibleOnly && !IsWindowVisible(window)) ||
        (context->control != 0 && GetDlgItem(window, context->control) == nullptr)) {
        return TRUE;
    }
    context->found = window;
    return FALSE;
}

// Text beyond 2047 characters is cut off.
std::string TextOf(HWND window)
{
    char buffer[2048] = "";
    GetWindowTextA(window, buffer, sizeof buffer);
    return buffer;
}

}  // namespace

// The order matters: the old tree goes first, and CustomKey.txt must be there before the registry
// calls at the end, which run inside this folder to reach the test's own key. For the name "A"
// that file holds "ShellTest_A".
ProgramFolder::ProgramFolder(const std::string& name) : path_(CurrentDirectory() + "\\" + name)
{
    RemoveTree(path_);
    CreateDirectoryA(path_.c_str(), nullptr);
    CopyDemoOrganisation(path_ + "\\Data");
    CreateDirectoryA((path_ + "\\SYS").c_str(), nullptr);
    CopyFileA(FW_VANTOR_EXE, (path_ + "\\Vantor.exe").c_str(), FALSE);
    WriteFile("CustomKey.txt", "ShellTest_" + name + "\r\n");
    WriteFile("FERROWYN.INI", "DATA_PATH Data\r\nACCESS_MODE 1\r\n");
    // Values left by an earlier run of the test would change what the program restores.
    for (const char* value : {"RECT", "FACE"}) DeleteValue(value);
    // LogOn types only a password, so the user has to be known from the registry beforehand.
    const DWORD userId = DemoLogon::kUserId;
    WriteBinary("UserID", &userId, sizeof userId);
}

// The LaidOut tag selects the private constructor, which just stores the path: no file is removed
// or written and no registry value is reset.
ProgramFolder ProgramFolder::At(const std::string& path)
{
    return ProgramFolder(path, LaidOut());
}

void ProgramFolder::AddFixture(const char* fixtureName, const std::string& relativeName) const
{
    CopyFixture(fixtureName, path_ + "\\" + relativeName);
}

// Binary mode keeps the "\r\n" of the callers as it is. An existing file is replaced whole.
void ProgramFolder::WriteFile(const std::string& relativeName, const std::string& bytes) const
{
    std::ofstream out(path_ + "\\" + relativeName, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// True for a folder as well as for a file.
bool ProgramFolder::Exists(const std::string& relativeName) const
{
    return GetFileAttributesA((path_ + "\\" + relativeName).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A missing file reads as "", just like an empty one; Exists tells them apart.
std::string ProgramFolder::ReadFile(const std::string& relativeName) const
{
    std::ifstream in(path_ + "\\" + relativeName, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::vector<std::string> ProgramFolder::FixtureLog() const
{
    return ReadFixtureLog(path_ + "\\fixture.log");
}

bool ProgramFolder::WriteBinary(const char* name, const void* data, DWORD size) const
{
    InFolder inFolder(path_);
    return RegistryKey().WriteBinary("Vantor", name, data, size) == 1;
}

// got goes in as the room in the buffer and comes back as the stored size. A value of another size
// counts as a failure: 4 stored bytes read with a size of 16 give false.
bool ProgramFolder::ReadBinary(const char* name, void* data, DWORD size) const
{
    InFolder inFolder(path_);
    DWORD got = size;
    return RegistryKey().ReadBinary("Vantor", name, data, &got) == 1 && got == size;
}

std::string ProgramFolder::ReadString(const char* name) const
{
    InFolder inFolder(path_);
    char text[256] = "";
    DWORD size = sizeof text;
    if (RegistryKey().ReadString("Vantor", name, text, &size) != 1) return "<missing>";
    return text;
}

// Open is given the whole key path, so the custom prefix is put on the sub-key here, while the
// folder is still the current directory.
bool ProgramFolder::DeleteValue(const char* name) const
{
    InFolder inFolder(path_);
    std::string subKey = "Vantor";
    RegistryKey::ApplyCustomPrefix(subKey);
    RegistryKey key;
    return key.Open(("Software\\Marrowick\\FERROWYN\\1.11\\" + subKey).c_str()) == 1 &&
           key.DeleteValue(name) == 1;
}

// The program's path is quoted because the folder's may contain spaces. CreateProcessA takes a
// writable buffer, hence &commandLine[0].
VantorProcess::VantorProcess(const ProgramFolder& folder, const std::string& arguments)
{
    std::string commandLine = "\"" + folder.Path() + "\\Vantor.exe\"";
    if (!arguments.empty()) commandLine += " " + arguments;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    if (!CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                        folder.Path().c_str(), &startup, &process_)) {
        // A null hProcess is what Started() and the destructor test for.
        process_ = PROCESS_INFORMATION();
    }
}

// TerminateProcess returns before the process is gone, so a second wait of up to 5 seconds follows
// it.
VantorProcess::~VantorProcess()
{
    if (!process_.hProcess) return;
    if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
        TerminateProcess(process_.hProcess, 99);
        WaitForSingleObject(process_.hProcess, 5000);
    }
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
}

HWND VantorProcess::FindWindowOfClass(const char* className, bool visibleOnly) const
{
    FindContext context = {process_.dwProcessId, className, visibleOnly, nullptr};
    EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&context));
    return context.found;
}

HWND VantorProcess::FindDialogWith(int control) const
{
    FindContext context = {process_.dwProcessId, "#32770", true, nullptr, control};
    EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&context));
    return context.found;
}

// The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32 ms.
// Waiting on the process doubles as the pause between looks. A timeout of 0 returns null without
// looking.
HWND VantorProcess::WaitForMainWindow(DWORD timeoutMs)
{
    for (const DWORD start = GetTickCount(); GetTickCount() - start < timeoutMs;) {
        if (HWND window = FindWindowOfClass("Ferrowyn_Vantor_Main", true)) return window;
        if (WaitForSingleObject(process_.hProcess, 50) == WAIT_OBJECT_0) return nullptr;
    }
    return nullptr;
}

// Each round examines the first visible dialog only, and the password field tells the logon dialog
// from a message box.
HWND VantorProcess::WaitForLogonDialog(DWORD timeoutMs)
{
    for (const DWORD start = GetTickCount(); GetTickCount() - start < timeoutMs;) {
        const HWND window = FindWindowOfClass("#32770", true);
        if (window && GetDlgItem(window, DemoLogon::kPasswordEdit)) return window;
        if (WaitForSingleObject(process_.hProcess, 50) == WAIT_OBJECT_0) return nullptr;
    }
    return nullptr;
}

// The text is sent and so in place before the posted OK is handled. True means that OK was posted,
// not that the logon succeeded.
bool VantorProcess::LogOn(const char* password, DWORD timeoutMs)
{
    const HWND dialog = WaitForLogonDialog(timeoutMs);
    if (!dialog) return false;
    SetDlgItemTextA(dialog, DemoLogon::kPasswordEdit, password);
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
    return true;
}

// timeoutMs bounds each of the two waits, so the call can take twice as long.
HWND VantorProcess::LogOnAndWait(DWORD timeoutMs)
{
    return LogOn(DemoLogon::kPassword, timeoutMs) ? WaitForMainWindow(timeoutMs) : nullptr;
}

bool VantorProcess::AnswerBox(Box* box, DWORD timeoutMs)
{
    return AnswerBoxWith(box, IDOK, timeoutMs);
}

// 0xFFFF is the control id of a message box's text. waited adds up the 50 ms pauses rather than
// reading a clock, and the wait for the box to close draws on the same budget.
bool VantorProcess::AnswerBoxWith(Box* box, int button, DWORD timeoutMs)
{
    for (DWORD waited = 0; waited < timeoutMs; waited += 50) {
        // The box may lie below another dialog of the program: the one that holds a box's text.
        const HWND window = FindDialogWith(0xFFFF);
        const HWND text = window ? GetDlgItem(window, 0xFFFF) : nullptr;
        if (text) {
            // Both texts are read before the button is pressed, since the box is destroyed by the
            // answer.
            box->caption = TextOf(window);
            box->text = TextOf(text);
            PostMessageA(window, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(window, button)));
            // The next box looked for must not be this one again.
            for (; IsWindow(window) && waited < timeoutMs; waited += 50) Sleep(50);
            return true;
        }
        if (WaitForSingleObject(process_.hProcess, 50) == WAIT_OBJECT_0) return false;
    }
    return false;
}

// An exit code of 0xFFFFFFFF also comes back as -1, the same as a timeout.
long VantorProcess::WaitForExit(DWORD timeoutMs)
{
    if (WaitForSingleObject(process_.hProcess, timeoutMs) != WAIT_OBJECT_0) return -1;
    DWORD code = 0;
    GetExitCodeProcess(process_.hProcess, &code);
    return static_cast<long>(code);
}

HWND FindDataProbe(HWND mainWindow)
{
    return FindChildOfClass(mainWindow, FixtureProbe::kClassName);
}

// The process id is taken from mainWindow because MatchWindow always compares it. EnumChildWindows
// reaches descendants at every depth, and hidden ones count too.
HWND FindChildOfClass(HWND mainWindow, const char* className)
{
    FindContext context = {0, className, false, nullptr};
    GetWindowThreadProcessId(mainWindow, &context.processId);
    EnumChildWindows(mainWindow, MatchWindow, reinterpret_cast<LPARAM>(&context));
    return context.found;
}

namespace {

struct ButtonSearch {
    int id;
    HWND found;
};

// Class and id must both match, as another kind of control may carry the same id. Case is ignored
// in the class name.
BOOL CALLBACK MatchButton(HWND window, LPARAM lParam)
{
    ButtonSearch* search = reinterpret_cast<ButtonSearch*>(lParam);
    char className[16] = "";
    GetClassNameA(window, className, sizeof className);
    if (lstrcmpiA(className, "Button") != 0 || GetDlgCtrlID(window) != search->id) return TRUE;
    search->found = window;
    return FALSE;
}

}  // namespace

// anyWindow serves only to name the process; it can be a child window, or itself be the window
// found.
HWND FindTopLevelOfClass(HWND anyWindow, const char* className)
{
    FindContext context = {0, className, false, nullptr};
    GetWindowThreadProcessId(anyWindow, &context.processId);
    EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&context));
    return context.found;
}

HWND FindLauncherButton(HWND mainWindow, int id)
{
    ButtonSearch search = {id, nullptr};
    EnumChildWindows(mainWindow, MatchButton, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// SendMessageA returns once the main window has handled the command, so a handler that runs a
// modal dialog holds the caller until that dialog closes.
bool PressLauncherButton(HWND mainWindow, int id)
{
    const HWND button = FindLauncherButton(mainWindow, id);
    if (button == nullptr) return false;
    SendMessageA(mainWindow, WM_COMMAND, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(button));
    return true;
}

// Looks at direct children only, unlike FindChildOfClass.
HWND FindAdminPanel(HWND mainWindow)
{
    return FindWindowExA(mainWindow, nullptr, "LUNNET_Admin", nullptr);
}

POINT PanelLinePoint(int line)
{
    return {40, 15 + 30 * line + 10};
}

// Posted, so the call returns before the panel has handled the press; a test must wait for the
// effect.
void ClickPanelLine(HWND panel, int line)
{
    const POINT point = PanelLinePoint(line);
    PostMessageA(panel, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
}
