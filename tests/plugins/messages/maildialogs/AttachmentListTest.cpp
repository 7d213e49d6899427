// The attachment list on a mail dialog's template in-process: files dropped as the shell drops
// them (folders refused with one notice per drop, at most 255 entries, a file that cannot be
// read whole left out), the body edit forwarding its drops, the list hidden while empty,
// Delete, a press that drags an entry out and its drop back onto the list, the temporary
// copies inside the plug-in's own folder, and the contracts of the three drag objects.
#include "plugins/messages/maildialogs/AttachmentList.h"

#include "foundation/MessageBoxSeam.h"
#include "plugins/messages/maildialogs/AttachmentDragObjects.h"
#include "plugins/messages/maildialogs/MailDialogResources.h"
#include "ShellDrop.h"
#include "support/BoxRecorder.h"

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

void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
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

}  // namespace
