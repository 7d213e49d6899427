// The attachment list on a mail dialog's template in-process: files dropped as the shell drops
// them (folders refused with one notice per drop, at most 255 entries, a file that cannot be
// read whole left out), the body edit forwarding its drops, the list hidden while empty,
// Delete, a press that drags an entry out and its drop back onto the list, the temporary
// copies inside the plug-in's own folder, and the contracts of the three drag objects. With the
// display's real pointer: a double click opens an entry through the shell with the program
// registered for its type (a recorder of ours), and an entry dragged out lands on a window
// registered as a drop target.
#include "plugins/messages/maildialogs/AttachmentList.h"

#include "foundation/MessageBoxSeam.h"
#include "plugins/messages/maildialogs/AttachmentDragObjects.h"
#include "plugins/messages/maildialogs/MailDialogResources.h"
#include "ShellDrop.h"
#include "support/BoxRecorder.h"
#include "support/MessageBoxDriver.h"
#include "support/PointerInput.h"
#include "foundation/ShiftJisPath.h"

#include <gtest/gtest.h>
#include <shlobj.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string FullPath(const std::string& relative)
{
    char full[MAX_PATH] = {};
    GetFullPathNameA(relative.c_str(), sizeof full, full, nullptr);
    return full;
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadWhole(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// The long form of a path, for comparing paths that the shell may hand on in their short form.
std::string LongPath(const std::string& path)
{
    char full[MAX_PATH] = {};
    const DWORD length = GetLongPathNameA(path.c_str(), full, sizeof full);
    return length > 0 && length < sizeof full ? std::string(full, length) : path;
}

INT_PTR CALLBACK QuietDialog(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

class AttachmentListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_LISTVIEW_CLASSES};
        InitCommonControlsEx(&controls);
        OleInitialize(nullptr);
        fs::remove_all(kFolder);
        fs::create_directories(std::string(kFolder) + "/sub");
        dialog_ = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_MAIL_REPLY),
                                     nullptr, QuietDialog, 0);
        ASSERT_NE(nullptr, dialog_);
        ShowWindow(dialog_, SW_SHOWNOACTIVATE);
        ASSERT_EQ(1, list_.Attach(dialog_, IDC_MAIL_ATTACHMENTS, IDC_MAIL_BODY, 1));
        ASSERT_EQ(1, list_.AttachForwarder(dialog_, IDC_MAIL_BODY, IDC_MAIL_ATTACHMENTS, 1));
        SetMessageBoxHandler(RecordBox);
        RecordedBoxes().clear();
    }
    void TearDown() override
    {
        SetMessageBoxHandler(nullptr);
        list_.DetachForwarder();
        list_.Detach();
        DestroyWindow(dialog_);
    }

    std::string File(const std::string& name, const std::string& bytes)
    {
        const std::string path = FullPath(std::string(kFolder) + "\\" + name);
        WriteBytes(path, bytes);
        return path;
    }
    void Drop(HWND onto, const std::vector<std::string>& paths)
    {
        PostMessageA(onto, WM_DROPFILES, reinterpret_cast<WPARAM>(ShellDrop(paths)), 0);
        Pump();
    }
    int Height(int id)
    {
        RECT place;
        GetWindowRect(GetDlgItem(dialog_, id), &place);
        return place.bottom - place.top;
    }
    std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (int i = 0; i < list_.GetCount(); ++i) names.push_back(list_.GetEntry(i).Name());
        return names;
    }

    const char* kFolder = "attachment_files";
    HWND dialog_ = nullptr;
    AttachmentList list_;
};

TEST_F(AttachmentListTest, DroppedFilesAreAttachedAndFoldersRefusedOncePerDrop)
{
    const int stretched = Height(IDC_MAIL_BODY);
    EXPECT_FALSE(IsWindowVisible(list_.ListWindow()));
    const std::string folder = FullPath(std::string(kFolder) + "\\sub");
    Drop(list_.ListWindow(),
         {File("a.txt", "alpha"), folder, File("b.bin", std::string("\0\1\2", 3)), folder,
          File("empty.dat", "")});
    EXPECT_EQ((std::vector<std::string>{"a.txt", "b.bin", "empty.dat"}), Names());
    ASSERT_EQ(1u, RecordedBoxes().size());
    EXPECT_EQ("ここにはディレクトリは作成できません。", RecordedBoxes()[0].text);
    EXPECT_EQ("FERROWYN 通知", RecordedBoxes()[0].caption);
    EXPECT_EQ(std::string("\0\1\2", 3),
              std::string(list_.GetEntry(1).Bytes().begin(), list_.GetEntry(1).Bytes().end()));
    EXPECT_TRUE(list_.GetEntry(2).Bytes().empty());
    EXPECT_TRUE(IsWindowVisible(list_.ListWindow()));
    EXPECT_LT(Height(IDC_MAIL_BODY), stretched);

    // Delete removes the selected entry; the last one gone, the list hides and the edit
    // reaches down again.
    for (int i = 0; i < 3; ++i) {
        LVITEMA state = {};
        state.stateMask = state.state = LVIS_SELECTED;
        SendMessageA(list_.ListWindow(), LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
        SendMessageA(list_.ListWindow(), WM_KEYDOWN, VK_DELETE, 0);
    }
    EXPECT_EQ(0, list_.GetCount());
    EXPECT_FALSE(IsWindowVisible(list_.ListWindow()));
    EXPECT_EQ(stretched, Height(IDC_MAIL_BODY));
}

TEST_F(AttachmentListTest, TheBodyForwardsItsDropsAndUnreadableFilesAreLeftOut)
{
    const std::string locked = File("locked.txt", "held by another program");
    const HANDLE held = CreateFileA(locked.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    Drop(GetDlgItem(dialog_, IDC_MAIL_BODY),
         {locked, FullPath(std::string(kFolder) + "\\missing.txt"), File("c.txt", "gamma")});
    CloseHandle(held);
    EXPECT_EQ((std::vector<std::string>{"c.txt"}), Names());
    EXPECT_TRUE(IsWindowVisible(list_.ListWindow()));
    EXPECT_TRUE(RecordedBoxes().empty());
}

TEST_F(AttachmentListTest, DropsStopAt255Entries)
{
    std::vector<std::string> paths;
    for (int i = 0; i < 256; ++i) paths.push_back(File("f" + std::to_string(i) + ".txt", "x"));
    Drop(list_.ListWindow(), paths);
    EXPECT_EQ(255, list_.GetCount());
    Drop(list_.ListWindow(), {File("more.txt", "y")});
    EXPECT_EQ(255, list_.GetCount());
}

TEST_F(AttachmentListTest, CopiesOfReceivedNamesStayInsideTheOwnFolderOnePerItem)
{
    const std::string own = AttachmentItem::TempFolder();
    ASSERT_FALSE(own.empty());
    const char* names[] = {"..\\..\\x.exe", "C:\\x",        "a:b", "CON", "",
                           "noextension",   "..\\..\\x.exe"};
    std::vector<std::string> paths;
    for (const char* name : names) {
        AttachmentItem item;
        item.SetContents(name, reinterpret_cast<const uint8_t*>("data"), 4);
        const std::string path = item.GetDragPath();
        if (std::string(name).empty()) {
            EXPECT_TRUE(path.empty());
            continue;
        }
        SCOPED_TRACE(name);
        ASSERT_EQ(0, path.compare(0, own.size() + 1, own + "\\")) << path;
        EXPECT_EQ(std::string::npos, path.find("..", own.size()));
        EXPECT_EQ(std::string::npos, path.find(':', 2));
        std::ifstream copy(path, std::ios::binary);
        EXPECT_EQ("data", std::string(std::istreambuf_iterator<char>(copy), {}));
        paths.push_back(path);
    }
    EXPECT_NE(paths.front(), paths.back());  // two attachments of one name
    // The items gone, their copies are too.
    for (const std::string& path : paths) EXPECT_FALSE(fs::exists(path)) << path;
}

TEST_F(AttachmentListTest, NamesWithoutExtensionAreNotOpened)
{
    for (const char* name : {"noextension", "CON", "..\\folder\\", ""}) {
        AttachmentItem item;
        item.SetContents(name, reinterpret_cast<const uint8_t*>("data"), 4);
        EXPECT_EQ(0, item.Open()) << name;
        EXPECT_TRUE(item.OpenPath().empty()) << name;
    }
}

TEST_F(AttachmentListTest, AnEntryPressedAndDroppedBackAddsNothing)
{
    Drop(list_.ListWindow(), {File("d.txt", "delta")});
    ASSERT_EQ(1, list_.GetCount());
    POINT at = {};
    SendMessageA(list_.ListWindow(), LVM_GETITEMPOSITION, 0, reinterpret_cast<LPARAM>(&at));
    // No button is down: the drag ends at once, over no window of the test.
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 2, GetSystemMetrics(SM_CYSCREEN) - 2);
    SendMessageA(list_.ListWindow(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x + 16, at.y + 16));
    const std::string dragged = list_.GetEntry(0).DragPath();
    ASSERT_FALSE(dragged.empty());
    Drop(list_.ListWindow(), {dragged});
    EXPECT_EQ(1, list_.GetCount());
    Drop(list_.ListWindow(), {dragged});  // the press forgotten, it is a file like any other
    EXPECT_EQ(2, list_.GetCount());
}

TEST(AttachmentDragObjects, ContractsOfTheDataObjectSourceAndEnumerator)
{
    auto* data = new AttachmentDataObject("C:\\temp\\x.txt");
    data->AddRef();
    void* object = nullptr;
    EXPECT_EQ(S_OK, data->QueryInterface(IID_IDataObject, &object));
    EXPECT_EQ(S_OK, data->QueryInterface(IID_IUnknown, &object));
    EXPECT_EQ(E_NOINTERFACE, data->QueryInterface(IID_IDropSource, &object));
    EXPECT_EQ(nullptr, object);
    EXPECT_EQ(2u, data->Release());
    EXPECT_EQ(1u, data->Release());  // back to the caller's one reference

    struct FormatCase {
        CLIPFORMAT format;
        DWORD aspect;
        DWORD tymed;
        HRESULT query;
    };
    const FormatCase formats[] = {
        {CF_HDROP, DVASPECT_CONTENT, TYMED_HGLOBAL, S_OK},
        {CF_HDROP, DVASPECT_CONTENT, TYMED_HGLOBAL | TYMED_ISTREAM, S_OK},
        {CF_HDROP, DVASPECT_ICON, TYMED_HGLOBAL, S_FALSE},
        {CF_HDROP, DVASPECT_CONTENT, TYMED_ISTREAM, S_FALSE},
        {CF_TEXT, DVASPECT_CONTENT, TYMED_HGLOBAL, S_FALSE},
    };
    for (const FormatCase& c : formats) {
        FORMATETC format = {c.format, nullptr, c.aspect, -1, c.tymed};
        EXPECT_EQ(c.query, data->QueryGetData(&format));
        STGMEDIUM medium = {};
        const HRESULT got = data->GetData(&format, &medium);
        EXPECT_EQ(c.query == S_OK ? S_OK : DV_E_FORMATETC, got);
        if (got != S_OK) continue;
        ASSERT_EQ(static_cast<DWORD>(TYMED_HGLOBAL), medium.tymed);
        EXPECT_EQ(nullptr, medium.pUnkForRelease);
        const std::string path = "C:\\temp\\x.txt";
        ASSERT_EQ(sizeof(DROPFILES) + path.size() + 2, GlobalSize(medium.hGlobal));
        auto* files = static_cast<DROPFILES*>(GlobalLock(medium.hGlobal));
        EXPECT_EQ(20u, files->pFiles);
        EXPECT_FALSE(files->fWide);
        const char* list = reinterpret_cast<const char*>(files) + 20;
        EXPECT_EQ(path, std::string(list));
        EXPECT_EQ(0, list[path.size() + 1]);
        GlobalUnlock(medium.hGlobal);
        ReleaseStgMedium(&medium);
    }
    EXPECT_EQ(E_INVALIDARG, data->GetCanonicalFormatEtc(nullptr, nullptr));
    FORMATETC out = {};
    out.ptd = reinterpret_cast<DVTARGETDEVICE*>(&out);
    EXPECT_EQ(E_NOTIMPL, data->GetCanonicalFormatEtc(&out, &out));
    EXPECT_EQ(nullptr, out.ptd);
    EXPECT_EQ(E_NOTIMPL, data->GetDataHere(&out, nullptr));
    EXPECT_EQ(E_NOTIMPL, data->SetData(&out, nullptr, FALSE));
    EXPECT_EQ(OLE_E_ADVISENOTSUPPORTED, data->DAdvise(&out, 0, nullptr, nullptr));
    EXPECT_EQ(OLE_E_ADVISENOTSUPPORTED, data->DUnadvise(0));
    EXPECT_EQ(OLE_E_ADVISENOTSUPPORTED, data->EnumDAdvise(nullptr));

    IEnumFORMATETC* formatsOut = nullptr;
    EXPECT_EQ(E_NOTIMPL, data->EnumFormatEtc(DATADIR_SET, &formatsOut));
    EXPECT_EQ(E_INVALIDARG, data->EnumFormatEtc(7, &formatsOut));
    EXPECT_EQ(E_INVALIDARG, data->EnumFormatEtc(DATADIR_GET, nullptr));
    ASSERT_EQ(S_OK, data->EnumFormatEtc(DATADIR_GET, &formatsOut));
    // The enumerator holds the data object once for each of its own references.
    EXPECT_EQ(3u, data->AddRef());
    data->Release();
    FORMATETC got[2] = {};
    ULONG fetched = 9;
    EXPECT_EQ(E_POINTER, formatsOut->Next(2, got, nullptr));
    EXPECT_EQ(S_OK, formatsOut->Next(2, got, &fetched));
    EXPECT_EQ(1u, fetched);
    EXPECT_EQ(CF_HDROP, got[0].cfFormat);
    EXPECT_EQ(-1, got[0].lindex);
    EXPECT_EQ(S_FALSE, formatsOut->Next(1, got, &fetched));
    EXPECT_EQ(0u, fetched);
    EXPECT_EQ(S_OK, formatsOut->Reset());
    EXPECT_EQ(S_FALSE, formatsOut->Skip(1));
    EXPECT_EQ(S_OK, formatsOut->Skip(0));
    IEnumFORMATETC* clone = nullptr;
    ASSERT_EQ(S_OK, formatsOut->Clone(&clone));
    EXPECT_EQ(S_OK, clone->Next(1, got, nullptr));
    EXPECT_EQ(4u, data->AddRef());
    data->Release();
    EXPECT_EQ(0u, clone->Release());
    EXPECT_EQ(0u, formatsOut->Release());
    EXPECT_EQ(0u, data->Release());

    auto* source = new AttachmentDropSource();
    source->AddRef();
    EXPECT_EQ(S_OK, source->QueryInterface(IID_IDropSource, &object));
    EXPECT_EQ(E_NOINTERFACE, source->QueryInterface(IID_IDataObject, &object));
    struct DragCase {
        BOOL escape;
        DWORD keys;
        HRESULT result;
    };
    const DragCase drags[] = {
        {TRUE, MK_LBUTTON, DRAGDROP_S_CANCEL}, {FALSE, MK_LBUTTON, S_OK},
        {FALSE, MK_LBUTTON | MK_SHIFT, S_OK},  {FALSE, 0, DRAGDROP_S_DROP},
        {FALSE, MK_RBUTTON, DRAGDROP_S_DROP},
    };
    for (const DragCase& c : drags)
        EXPECT_EQ(c.result, source->QueryContinueDrag(c.escape, c.keys));
    EXPECT_EQ(DRAGDROP_S_USEDEFAULTCURSORS, source->GiveFeedback(DROPEFFECT_COPY));
    source->Release();
    EXPECT_EQ(0u, source->Release());
}

// A file type of the test's own, whose "open" runs the recorder with the opened file and the
// record's path; removed again at the end. It goes into the classes root: Wine's does not take
// in the current user's own classes (Software\Classes of the user) as Windows does. Wine's
// shell reads a registered command into a buffer of 256 characters and finds no program for a
// longer one, so the recorder is copied into a short folder of the prefix (its temp folder)
// and writes its record there: paths into the build tree grow with where the tree lies.
class RecorderType {
public:
    static constexpr const char* kExtension = ".fwrecorded";
    static constexpr const char* kClass = "FerrowynTest.Recorded";
    static constexpr size_t kCommandLimit = 256;

    RecorderType()
    {
        char module[MAX_PATH] = {};
        GetModuleFileNameA(nullptr, module, sizeof module);
        std::string built(module);
        built = ShiftJisPath::Folder(built) + "\\OpenRecorder.exe";
        char temp[MAX_PATH + 1] = {};
        const DWORD length = GetTempPathA(sizeof temp, temp);
        folder_ = std::string(temp, length < sizeof temp ? length : 0) + "fwrecorder";
        CreateDirectoryA(folder_.c_str(), nullptr);
        const std::string program = folder_ + "\\OpenRecorder.exe";
        copied_ = CopyFileA(built.c_str(), program.c_str(), FALSE) != 0;
        record_ = folder_ + "\\opened.record";
        command_ = "\"" + program + "\" \"%1\" \"" + record_ + "\"";
        Set(kExtension, kClass);
        Set(std::string(kClass) + "\\shell\\open\\command", command_);
    }
    ~RecorderType()
    {
        RegDeleteTreeA(HKEY_CLASSES_ROOT, kExtension);
        RegDeleteTreeA(HKEY_CLASSES_ROOT, kClass);
        // Without throwing: a recorder still running holds its folder, and a destructor that
        // throws ends the whole test program.
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    RecorderType(const RecorderType&) = delete;
    RecorderType& operator=(const RecorderType&) = delete;

    bool Copied() const { return copied_; }
    const std::string& Command() const { return command_; }
    const std::string& Record() const { return record_; }

private:
    static void Set(const std::string& key, const std::string& value)
    {
        HKEY opened = nullptr;
        if (RegCreateKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                            &opened, nullptr) != ERROR_SUCCESS)
            return;
        RegSetValueExA(opened, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>(value.size() + 1));
        RegCloseKey(opened);
    }

    std::string folder_;
    std::string record_;
    std::string command_;
    bool copied_ = false;
};

// A point of list entry `index` on the screen: the middle of the shown part of its icon, or
// of its label when the list (a row high) shows none of the icon.
POINT EntryOnScreen(HWND list, int index)
{
    SendMessageA(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(index), FALSE);
    RECT client = {};
    GetClientRect(list, &client);
    RECT shown = {};
    for (int part : {LVIR_ICON, LVIR_LABEL}) {
        RECT entry = {};
        entry.left = part;
        SendMessageA(list, LVM_GETITEMRECT, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(&entry));
        if (IntersectRect(&shown, &entry, &client)) break;
    }
    POINT at = {(shown.left + shown.right) / 2, (shown.top + shown.bottom) / 2};
    ClientToScreen(list, &at);
    return at;
}

// Steps of the display's pointer played one a tick by a timer of this thread: a drag's press
// leads into modal loops (the list's drag check, the drag itself) that go on dispatching this
// thread's timers, and input sent from another thread of the test was not delivered here.
class PointerScript {
public:
    struct Step {
        POINT to;     // the pointer moved there when flags is 0
        DWORD flags;  // else a button (MOUSEEVENTF_LEFTDOWN and the like)
    };

    // Plays the steps and pumps until the last one is done and `after` ms passed, at most
    // 20 s; 1 when all were played.
    static int Play(std::vector<Step> steps, DWORD after)
    {
        Steps() = std::move(steps);
        Next() = 0;
        const UINT_PTR timer = SetTimer(nullptr, 0, 60, Tick);
        const DWORD end = GetTickCount() + 20000;
        while (Next() < Steps().size() && static_cast<LONG>(end - GetTickCount()) > 0) ::Pump(20);
        KillTimer(nullptr, timer);
        ::Pump(after);
        return Next() == Steps().size() ? 1 : 0;
    }

private:
    static std::vector<Step>& Steps()
    {
        static std::vector<Step> steps;
        return steps;
    }
    static size_t& Next()
    {
        static size_t next = 0;
        return next;
    }
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        if (Next() >= Steps().size()) return;
        const Step step = Steps()[Next()++];
        if (step.flags == 0) {
            MouseTo(step.to);
        } else {
            Mouse(step.flags);
        }
    }
};

TEST_F(AttachmentListTest, ADoubleClickOpensTheEntryWithItsRegisteredProgram)
{
    SetWindowPos(dialog_, HWND_TOPMOST, 40, 40, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    ASSERT_TRUE(TakeForeground(dialog_));
    RecorderType type;
    ASSERT_TRUE(type.Copied());
    ASSERT_LT(type.Command().size(), RecorderType::kCommandLimit)
        << "Wine's shell finds no program for an open command of 256 characters or more: "
        << type.Command();
    const std::string& record = type.Record();
    const std::string names[] = {"report.fwrecorded", "..\\..\\x.fwrecorded", "CON.fwrecorded",
                                 std::string(289, 'n') + ".fwrecorded"};  // 300 bytes
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        DeleteFileA(record.c_str());
        const std::string bytes = "bytes of " + name + std::string("\0\xFF", 2);
        ASSERT_EQ(1, list_.AddFromMemory(name, reinterpret_cast<const uint8_t*>(bytes.data()),
                                         bytes.size()));
        Pump();
        const POINT at = EntryOnScreen(list_.ListWindow(), 0);
        // A double click the loaded display took as two single ones is pressed again; a
        // second opening only writes the same record again.
        bool opened = false;
        for (int attempt = 0; attempt < 3 && !opened; ++attempt) {
            ASSERT_TRUE(TakeForeground(dialog_));
            ASSERT_EQ(1, PointerScript::Play({{at, 0},
                                              {at, 0},
                                              {at, MOUSEEVENTF_LEFTDOWN},
                                              {at, MOUSEEVENTF_LEFTUP},
                                              {at, MOUSEEVENTF_LEFTDOWN},
                                              {at, MOUSEEVENTF_LEFTUP}},
                                             0));
            // Whole: the recorder may still be writing the file when it first shows.
            opened = PumpUntil(
                [&] {
                    const std::string written = ReadWhole(record);
                    const size_t newline = written.find('\n');
                    return newline != std::string::npos &&
                           written.size() >= newline + 1 + bytes.size();
                },
                10000);
        }
        ASSERT_TRUE(opened);
        const std::string recorded = ReadWhole(record);
        const size_t newline = recorded.find('\n');
        ASSERT_NE(std::string::npos, newline);
        const std::string path = LongPath(recorded.substr(0, newline));
        const std::string own = LongPath(AttachmentItem::TempFolder()) + "\\";
        EXPECT_EQ(0, _strnicmp(path.c_str(), own.c_str(), own.size())) << path;
        EXPECT_EQ(std::string::npos, path.find("..")) << path;
        EXPECT_EQ(bytes, recorded.substr(newline + 1));
        LVITEMA state = {};  // one entry at a time
        state.stateMask = state.state = LVIS_SELECTED;
        SendMessageA(list_.ListWindow(), LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
        SendMessageA(list_.ListWindow(), WM_KEYDOWN, VK_DELETE, 0);
        ASSERT_EQ(0, list_.GetCount());
    }
}

// A window of the test registered as an OLE drop target: it takes CF_HDROP and keeps the
// dropped files' paths and bytes.
class FileDropTarget : public IDropTarget {
public:
    std::vector<std::string> paths;
    std::vector<std::string> contents;
    int enters = 0;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override
    {
        *object = (id == IID_IUnknown || id == IID_IDropTarget) ? this : nullptr;
        return *object != nullptr ? S_OK : E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }  // lives on the test's stack
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject*, DWORD, POINTL, DWORD* effect) override
    {
        ++enters;
        *effect &= DROPEFFECT_COPY;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragOver(DWORD, POINTL, DWORD* effect) override
    {
        *effect &= DROPEFFECT_COPY;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragLeave() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) override
    {
        FORMATETC format = {CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        STGMEDIUM medium = {};
        if (data->GetData(&format, &medium) != S_OK) return E_UNEXPECTED;
        const HDROP drop = static_cast<HDROP>(GlobalLock(medium.hGlobal));
        const UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < count; ++i) {
            char path[MAX_PATH] = {};
            DragQueryFileA(drop, i, path, sizeof path);
            paths.push_back(path);
            contents.push_back(ReadWhole(path));
        }
        GlobalUnlock(medium.hGlobal);
        ReleaseStgMedium(&medium);
        *effect = DROPEFFECT_COPY;
        return S_OK;
    }
};

TEST_F(AttachmentListTest, AnEntryDraggedWithThePointerLandsOnADropTargetWithItsBytes)
{
    SetWindowPos(dialog_, HWND_TOPMOST, 40, 40, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    ASSERT_TRUE(TakeForeground(dialog_));
    RECT placed;
    GetWindowRect(dialog_, &placed);
    RegisterTestClass("AttachmentDropTarget", DefWindowProcA, GetSysColorBrush(COLOR_WINDOW));
    HWND target = CreateWindowExA(WS_EX_TOPMOST, "AttachmentDropTarget", "drop here",
                                  WS_POPUP | WS_VISIBLE | WS_BORDER, placed.right + 40, placed.top,
                                  240, 160, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(nullptr, target);
    FileDropTarget dropTarget;
    ASSERT_EQ(S_OK, RegisterDragDrop(target, &dropTarget));
    const std::string bytes("dragged\0bytes\r\n", 15);
    ASSERT_EQ(1, list_.AddFromMemory("drag me.txt", reinterpret_cast<const uint8_t*>(bytes.data()),
                                     bytes.size()));
    Pump();
    const POINT from = EntryOnScreen(list_.ListWindow(), 0);
    const POINT to = {placed.right + 160, placed.top + 80};
    std::vector<PointerScript::Step> steps = {{from, 0}, {from, 0}, {from, MOUSEEVENTF_LEFTDOWN}};
    for (int step = 1; step <= 12; ++step)
        steps.push_back(
            {{from.x + (to.x - from.x) * step / 12, from.y + (to.y - from.y) * step / 12}, 0});
    steps.push_back({to, 0});
    steps.push_back({to, MOUSEEVENTF_LEFTUP});
    ASSERT_EQ(1, PointerScript::Play(steps, 300));
    RevokeDragDrop(target);
    DestroyWindow(target);
    EXPECT_GE(dropTarget.enters, 1);
    ASSERT_EQ(1u, dropTarget.paths.size());
    EXPECT_EQ(LongPath(list_.GetEntry(0).DragPath()), LongPath(dropTarget.paths[0]));
    EXPECT_EQ(bytes, dropTarget.contents[0]);
    EXPECT_EQ(1, list_.GetCount());  // dragging out takes nothing off the list
}

// An entry of a type that no program is registered for, opened by a double click, tells the
// user so in a box of the dialog, which the user closes; the entry stays.
TEST_F(AttachmentListTest, ADoubleClickOnAnEntryNoProgramOpensShowsABox)
{
    SetWindowPos(dialog_, HWND_TOPMOST, 40, 40, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    ASSERT_TRUE(TakeForeground(dialog_));
    SetMessageBoxHandler(nullptr);  // the real box, found and closed by the driver
    MessageBoxDriver boxes(IDOK);
    ASSERT_TRUE(boxes.IsHooked());
    const std::string bytes = "figures";
    ASSERT_EQ(1, list_.AddFromMemory("figures.fwnoprogram",
                                     reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    Pump();
    const POINT at = EntryOnScreen(list_.ListWindow(), 0);
    // A double click the loaded display took as two single ones is pressed again.
    for (int attempt = 0; attempt < 3 && boxes.Boxes().empty(); ++attempt) {
        ASSERT_TRUE(TakeForeground(dialog_));
        ASSERT_EQ(1, PointerScript::Play({{at, 0},
                                          {at, 0},
                                          {at, MOUSEEVENTF_LEFTDOWN},
                                          {at, MOUSEEVENTF_LEFTUP},
                                          {at, MOUSEEVENTF_LEFTDOWN},
                                          {at, MOUSEEVENTF_LEFTUP}},
                                         300));
    }
    ASSERT_EQ(1u, boxes.Boxes().size());
    EXPECT_EQ("FERROWYN 通知", boxes.Boxes()[0].caption);
    EXPECT_EQ(
        "添付ファイルを開けませんでした。この種類のファイルを開くプログラムが登録されていないか、"
        "ファイルを一時保存できませんでした。",
        boxes.Boxes()[0].text);
    EXPECT_EQ(std::vector<int>{IDOK}, boxes.Boxes()[0].buttons);
    EXPECT_TRUE(IsWindow(dialog_));
    ASSERT_EQ(1, list_.GetCount());
    EXPECT_EQ("figures.fwnoprogram", list_.GetEntry(0).Name());
}

}  // namespace
