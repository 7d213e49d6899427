/*
 * Stands in for the surroundings of the assistant in window tests. StandInHost and RecordingWindow
 * are real windows that pass themselves to their window procedure at creation, log the messages
 * sent to them and detach before they are destroyed; the host also serves records from memory.
 * CountingAccess replaces waiting and can make closing a file fail a set number of times. The
 * remaining functions prepare files in the working directory, find windows of the current thread,
 * and read pixels, regions and log lines back for comparison.
 */
#include "AssistantHarness.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "foundation/DataRequest.h"
#include "foundation/GdiOwners.h"
#include "foundation/protocol/MainWindowMessages.h"
#include "plugins/assistant/pages/PageFile.h"
#include "support/DcPixels.h"
#include "support/TestWindow.h"

namespace fs = std::filesystem;

namespace {

const char kHostClass[] = "AssistantStandInHost";

}  // namespace

// Every host uses the same class name, so registering it again for a second host fails; the result
// is ignored because the first registration still serves. The last argument of CreateWindowExA
// hands this object to Proc.
StandInHost::StandInHost(int x, int y, int width, int height)
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = Proc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    windowClass.lpszClassName = kHostClass;
    RegisterClassA(&windowClass);
    // A popup shown without activation: under Wine without a window manager, destroying the
    // active window waits two seconds for the focus to move. Topmost, so that the windows of
    // tests running beside it do not cover what a test reads from the screen.
    window_ = CreateWindowExA(WS_EX_TOPMOST, kHostClass, "Host", WS_POPUP | WS_CLIPCHILDREN, x, y,
                              width, height, nullptr, nullptr, GetModuleHandleA(nullptr), this);
    ShowWindow(window_, SW_SHOWNOACTIVATE);
    UpdateWindow(window_);
}

// The link to this object is cut first, so the messages sent during destruction go to the default
// procedure and no longer reach a host that is being torn down. DestroyWindow works only on the
// thread that created the window.
StandInHost::~StandInHost()
{
    if (window_ != nullptr) {
        SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
}

// Leaves out the whole range from UM_DATA_QUERY to UM_DATA_RELEASE_ALL, both ends included, so
// messages numbered between them vanish from the result as well.
std::vector<StandInHost::Message> StandInHost::Reports() const
{
    std::vector<Message> reports;
    for (const Message& m : messages) {
        if (m.message < MainWindowMessage::UM_DATA_QUERY ||
            m.message > MainWindowMessage::UM_DATA_RELEASE_ALL) {
            reports.push_back(m);
        }
    }
    return reports;
}

// The key must be built just as SetRecord and Handle build it, tag, slash, number: user 7 is found
// under "Tobrin/7".
std::string StandInHost::Record(int userId) const
{
    const auto found = blocks_.find("Tobrin/" + std::to_string(userId));
    return found != blocks_.end() ? found->second : "<none>";
}

LRESULT StandInHost::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    namespace Msg = MainWindowMessage;
    // Logged before it is answered, so a request that is refused below still shows in messages.
    if (message >= WM_USER) messages.push_back(Message{message, wParam, lParam});
    // For other messages wParam is no request at all; the pointer may be used only in the data
    // cases.
    DataRequest* request = reinterpret_cast<DataRequest*>(wParam);
    std::string key;
    if (message == Msg::UM_DATA_READ_FILE || message == Msg::UM_DATA_WRITE_FILE) {
        char tag[DataRequest::kTagSize] = "";
        request->GetTag(tag);
        key = std::string(tag) + "/" + std::to_string(request->GetKey0());
    }
    switch (message) {
    case Msg::UM_DATA_READ_FILE: {
        // Claims success without adding a block, which lets a test see how the caller copes with
        // an empty answer.
        if (noBlock_) return 1;
        const auto found = blocks_.find(key);
        if (found == blocks_.end()) return 0;
        request->AddBlock(found->second.data(), static_cast<unsigned>(found->second.size()));
        return 1;
    }
    case Msg::UM_DATA_WRITE_FILE:
        if (request->GetBlockCount() < 1) return 0;
        // Only the first block is kept. The explicit length preserves zero bytes inside the
        // record.
        blocks_[key] = std::string(reinterpret_cast<const char*>(request->GetBlock(0)),
                                   request->GetBlockLength(0));
        // Runs for the first successful write alone, as the value leaves -1 here. It becomes 1
        // when the host has no child of class "assistant" yet and 0 when it has one.
        if (wroteBeforeWindow_ < 0) {
            wroteBeforeWindow_ = FindWindowExA(window_, nullptr, "assistant", nullptr) == nullptr;
        }
        return 1;
    case Msg::UM_DATA_FREE: request->Clear(); return 1;
    default: break;
    }
    return message >= WM_USER ? 0 : DefWindowProcA(window_, message, wParam, lParam);
}

// The host arrives with WM_NCCREATE and is kept in the window's user data for later messages.
// Without a host, before that message or after the destructor cleared it, the default procedure
// answers.
LRESULT CALLBACK StandInHost::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        const CREATESTRUCTA* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        StandInHost* host = static_cast<StandInHost*>(create->lpCreateParams);
        // Set here because messages arrive before CreateWindowExA returns, and Handle passes
        // window_ on to the default procedure.
        host->window_ = window;
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(host));
    }
    StandInHost* host = reinterpret_cast<StandInHost*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (host == nullptr) return DefWindowProcA(window, message, wParam, lParam);
    return host->Handle(message, wParam, lParam);
}

RecordingWindow::RecordingWindow(HWND owner, int x, int y, int width, int height)
{
    RegisterTestClass("AssistantRecorder", Proc, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    window_ = CreateWindowExA(WS_EX_TOPMOST, "AssistantRecorder", "", WS_POPUP, x, y, width, height,
                              owner, nullptr, GetModuleHandleA(nullptr), this);
    ShowWindow(window_, SW_SHOWNOACTIVATE);
}

RecordingWindow::~RecordingWindow()
{
    SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
}

// Gives text so that a failed comparison is readable: wParam 1001 with lParam -1 becomes
// "1001(-1)". The order is that of arrival.
std::vector<std::string> RecordingWindow::Of(UINT message) const
{
    std::vector<std::string> found;
    for (const StandInHost::Message& m : messages) {
        if (m.message == message) {
            found.push_back(std::to_string(m.wParam) + "(" + std::to_string(m.lParam) + ")");
        }
    }
    return found;
}

LRESULT CALLBACK RecordingWindow::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        const CREATESTRUCTA* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    RecordingWindow* recorder =
        reinterpret_cast<RecordingWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    // Numbers from 0xC000 up belong to messages registered by name system-wide, which other
    // programs may broadcast; they are kept out of the record. StandInHost has no such upper
    // limit.
    if (recorder != nullptr && message >= WM_USER && message < 0xC000) {
        recorder->messages.push_back(StandInHost::Message{message, wParam, lParam});
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// With refusalsPerFile at 2, the first two calls return 0 and leave the file open, and the third
// really closes it and starts the count afresh for the next file. The count is not tied to a file,
// so attempts on two files must not be mixed.
int CountingAccess::Close(PageFile& file)
{
    if (refused_ < refusalsPerFile) {
        ++refused_;
        return 0;
    }
    refused_ = 0;
    return file.Close();
}

void CountingAccess::Sleep(unsigned)
{
    ++sleeps;
}

namespace AssistantHarness {

namespace {

// Copies a folder with the system's own calls (std::filesystem's are much slower under Wine).
void CopyFolder(const std::string& from, const std::string& to)
{
    // Fails when the folder exists, which is fine: the copy then goes into it. Only the last level
    // of the path is created.
    CreateDirectoryA(to.c_str(), nullptr);
    WIN32_FIND_DATAA entry;
    HANDLE search = FindFirstFileA((from + "\\*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::string name = entry.cFileName;
        // These two entries name the folder itself and its parent; following them would make the
        // recursion run without end.
        if (name == "." || name == "..") continue;
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            CopyFolder(from + "\\" + name, to + "\\" + name);
        } else {
            // FALSE lets the copy replace a file of the same name.
            CopyFileA((from + "\\" + name).c_str(), (to + "\\" + name).c_str(), FALSE);
        }
    } while (FindNextFileA(search, &entry));
    FindClose(search);
}

}  // namespace

// Clears the old folder first, so files that an earlier test added or changed do not survive into
// this one. A folder that was not there is no error.
void CopyHelp()
{
    std::error_code ignored;
    fs::remove_all("help", ignored);
    CopyFolder(FW_HELP_DIR, "help");
}

// Unlike CopyHelp, removes nothing first: files already in the folder that the build does not have
// stay.
void CopyHelpTo(const std::string& folder)
{
    CopyFolder(FW_HELP_DIR, folder);
}

void RemoveFile(const std::string& path)
{
    std::error_code ignored;
    fs::remove(path, ignored);
}

// Binary mode keeps line ends and other bytes as given. An existing file is replaced.
void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

namespace {

// Carried through the LPARAM of the enumeration callbacks, so it must live until the enumeration
// returns.
struct ClassSearch {
    const char* className;
    std::vector<HWND> found;
};

// Window enumeration callbacks are stdcall on i686: plain functions, not lambdas.
BOOL CALLBACK MatchChild(HWND window, LPARAM data)
{
    ClassSearch* search = reinterpret_cast<ClassSearch*>(data);
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    // Compares case too, although Windows itself ignores case in class names.
    if (strcmp(name, search->className) == 0) search->found.push_back(window);
    return TRUE;
}

// The thread enumeration yields top-level windows only, so each one's descendants are searched
// from here. Returning TRUE keeps the enumeration going after a match.
BOOL CALLBACK MatchThreadWindow(HWND window, LPARAM data)
{
    MatchChild(window, data);
    EnumChildWindows(window, MatchChild, data);
    return TRUE;
}

}  // namespace

std::vector<HWND> ThreadWindows(const char* className)
{
    ClassSearch search = {className, {}};
    EnumThreadWindows(GetCurrentThreadId(), MatchThreadWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::vector<std::string> TobrinLog()
{
    std::vector<std::string> lines;
    std::ifstream in("Log.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Whatever stands before "Tobrin " in a line is cut off, so tests can compare the rest
        // without knowing the prefix.
        const size_t at = line.find("Tobrin ");
        if (at != std::string::npos) lines.push_back(line.substr(at));
    }
    return lines;
}

void ClearLog()
{
    RemoveFile("Log.txt");
}

std::vector<uint32_t> ClientPixels(HWND window)
{
    RECT client = {};
    GetClientRect(window, &client);
    // A RECT is laid out as two points, so a count of 2 moves both corners to screen coordinates.
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    const std::vector<DWORD> pixels = ScreenPixels(client);
    return std::vector<uint32_t>(pixels.begin(), pixels.end());
}

uint32_t ScreenPixel(int x, int y)
{
    const COLORREF colour = GetPixel(WindowDC(nullptr), x, y);
    // A COLORREF holds red in its lowest byte, so the channels are swapped: 0x00AAFFFF is returned
    // as 0xFFFFAA.
    return (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
}

void KeyUpOn(HWND control, WPARAM key)
{
    SendMessageA(control, WM_KEYDOWN, key, 0);
    SendMessageA(control, WM_KEYUP, key, 0);
    MSG message;
    // Takes out only key releases for the parent window, leaving its other posted messages in the
    // queue.
    while (PeekMessageA(&message, GetParent(control), WM_KEYUP, WM_KEYUP, PM_REMOVE)) {
        SetFocus(control);
        DispatchMessageA(&message);
    }
}

int WindowRegionIs(HWND window, HRGN region)
{
    // GetWindowRgn copies into a region that already exists, so an empty one is made first.
    const GdiRegion shape(CreateRectRgn(0, 0, 0, 0));
    // A window without a region gives ERROR, and the answer is then 0.
    int same = GetWindowRgn(window, shape) != ERROR;
    RECT box = {};
    RECT other = {};
    GetRgnBox(region, &box);
    GetRgnBox(shape, &other);
    same = same && EqualRect(&box, &other);
    // Scans one pixel beyond the box on each side, to see that both regions also agree just
    // outside. The boxes were found equal before, so this covers both shapes.
    for (int y = box.top - 1; same && y <= box.bottom; ++y) {
        for (int x = box.left - 1; same && x <= box.right; ++x) {
            same = (PtInRegion(region, x, y) != 0) == (PtInRegion(shape, x, y) != 0);
        }
    }
    return same;
}

}  // namespace AssistantHarness
