// The address book control in a window of the test's own over the host's real data service:
// entries registered, changed and deleted through its form and menu commands, the two views
// with the kana rows' arrows, a click on an entry reaching the owner only while enabled, the
// right-button menus, and the book as a second PC reads it.
#include "plugins/messages/maildialogs/AddressSelectWnd.h"

#include "foundation/GdiOwners.h"
#include "foundation/MessageBoxSeam.h"
#include "plugins/messages/mailforms/AddressBookView.h"
#include "plugins/messages/maildialogs/MailDialogMessages.h"
#include "plugins/messages/maildialogs/MailDialogResources.h"
#include "support/BoxRecorder.h"
#include "support/DcPixels.h"
#include "support/DialogDriver.h"
#include "support/PointerInput.h"
#include "support/ServiceDataSender.h"
#include "support/TestWindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Ids = std::vector<int>;
const int32_t kUser = 10002;
const int kControlId = IDC_MAIL_ADDRESS_BOOK;

// A window procedure and a hook get no pointer to the fixture, so what they see is gathered in
// globals.
std::vector<std::string> g_addressTexts;
std::vector<std::string> g_menuItems;

LRESULT CALLBACK OwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == AddressOwnerMessage::UM_ADDRESS_TEXT) {
        const auto* block = reinterpret_cast<const AddressTextBlock*>(lParam);
        g_addressTexts.push_back(std::string(block->address) + "|" + block->name);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Reads the items of the popup menu the control opens and closes it: the menu's loop tells
// its owner when it goes idle.
LRESULT CALLBACK MenuHook(int code, WPARAM wParam, LPARAM lParam)
{
    const CWPSTRUCT* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    // The idle message can come more than once for one menu; taking it only while the list is
    // empty keeps the items from being added twice.
    if (code == HC_ACTION && call->message == WM_ENTERIDLE && call->wParam == MSGF_MENU &&
        g_menuItems.empty()) {
        // "#32768" is the window class of menus, and MN_GETHMENU asks such a window for its menu
        // handle.
        HWND popup = FindWindowA("#32768", nullptr);
        HMENU menu = reinterpret_cast<HMENU>(SendMessageA(popup, MN_GETHMENU, 0, 0));
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            char text[64] = {};
            GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
            const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
            // A separator is noted as "-" and a checked item gets a "*" after its text, as in
            // "５０音順*".
            g_menuItems.push_back(std::string(state & MF_SEPARATOR ? "-" : text) +
                                  (state & MF_CHECKED ? "*" : ""));
        }
        // The menu runs its own loop inside the call that opened it; ending it here lets the
        // SendMessage in MenuFor return.
        EndMenu();
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The messages go straight to the button's procedure, so neither the pointer's place nor the
// message queue plays a part.
void Click(HWND button)
{
    SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    SendMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
}

// The dialog's answer: fill the address form and press OK, checking each refusal on the way.
struct FormInput {
    std::string reading, name, address;
};

// Each test starts from an emptied data folder, with a visible owner window and a control in the
// syllabary view. Commands are sent to the control's window, and the results are read from its
// panes, its book, the owner's messages and the recorded boxes.
class AddressSelectWndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder is emptied before the sender opens on it, so entries of an earlier test
        // cannot shift the ids, which the tests expect to start at 100.
        std::filesystem::remove_all(kFolder);
        std::filesystem::create_directory(kFolder);
        pc_ = std::make_unique<ServiceDataSender>(kUser, 1, kFolder);
        RegisterTestClass("AddressControlOwner", OwnerProc);
        owner_ = CreateWindowExA(0, "AddressControlOwner", "owner", WS_OVERLAPPEDWINDOW, 0, 0, 400,
                                 400, nullptr, nullptr, Instance(), nullptr);
        // IsWindowVisible is true for a child only when its parents are visible too, so the row
        // checks need the owner shown.
        ShowWindow(owner_, SW_SHOWNOACTIVATE);
        control_ = std::make_unique<AddressSelectWnd>(*pc_);
        ASSERT_EQ(1,
                  control_->Create(owner_, Instance(), kUser, AddressBookView::kSyllabaryView, 2));
        HWND window = CreateWindowExA(
            0, AddressSelectWnd::kClassName, "", WS_CHILD | WS_VISIBLE, 200, 0, 180, 300, owner_,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(kControlId)), Instance(), nullptr);
        ASSERT_NE(nullptr, window);
        // The control is tied to its window by owner and id, not by handle, so the child is
        // created first with kControlId.
        control_->BindToControl(owner_, kControlId);
        control_->SetOwner(owner_);
        control_->OnCreate(window);
        g_addressTexts.clear();
        // Message boxes go to the recorder, so the question before a deletion does not hold up the
        // test.
        SetMessageBoxHandler(RecordBox);
        RecordedBoxes().clear();
    }
    void TearDown() override
    {
        SetMessageBoxHandler(nullptr);
        // The window goes before the object that serves it, so messages sent during its
        // destruction still find the object alive.
        DestroyWindow(owner_);
        control_.reset();
    }

    static HINSTANCE Instance() { return GetModuleHandleA(nullptr); }
    HWND Window() { return control_->GetHwnd(); }

    void Register(const FormInput& input)
    {
        // The driver is set up before the command is sent, because the form is open and answered
        // while SendMessage runs. The returned id is the button that ends the form.
        DialogDriver driver(IDC_ADDRESS_READING, [&input](HWND dialog) {
            SetDlgItemTextA(dialog, IDC_ADDRESS_READING, input.reading.c_str());
            SetDlgItemTextA(dialog, IDC_ADDRESS_NAME, input.name.c_str());
            SetDlgItemTextA(dialog, IDC_ADDRESS_ADDRESS, input.address.c_str());
            return IDC_ADDRESS_OK;
        });
        SendMessageA(Window(), WM_COMMAND, AddressSelectWnd::kRegisterCommand, 0);
    }

    Ids ShownListIds()
    {
        Ids ids;
        BookUserWnd& list = control_->ListPane();
        // A hidden pane gives an empty list, whatever its row buttons still hold.
        if (!IsWindowVisible(list.GetHwnd())) return ids;
        for (int i = 0; i < list.RowCount(); ++i)
            if (IsWindowVisible(list.RowButton(i).GetHwnd()))
                ids.push_back(list.RowButton(i).Item().id);
        return ids;
    }
    // The list row showing id; the test stops when there is none.
    int ListRowOf(int id)
    {
        BookUserWnd& list = control_->ListPane();
        for (int i = 0; i < list.RowCount(); ++i)
            if (IsWindowVisible(list.RowButton(i).GetHwnd()) && list.RowButton(i).Item().id == id)
                return i;
        ADD_FAILURE() << "no row shows " << id;
        // No index would be right for a caller to go on with, so the throw leaves the test body
        // after the failure is recorded.
        throw std::runtime_error("row not shown");
    }
    // The control reads the id under the pointer from wParam, so row stands for the entry, tab row
    // or arrow clicked. The list is cleared first because the hook fills only an empty one, and
    // the hook is in place before the message since the menu opens and closes within it.
    std::vector<std::string> MenuFor(WPARAM row)
    {
        g_menuItems.clear();
        HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, MenuHook, nullptr, GetCurrentThreadId());
        SendMessageA(Window(), WM_RBUTTONDOWN, row, MAKELPARAM(5, 5));
        UnhookWindowsHookEx(hook);
        return g_menuItems;
    }

    const char* kFolder = "address_control_data";
    // The control is built on this sender. Members are destroyed in reverse order, so the sender,
    // declared first, outlives it.
    std::unique_ptr<ServiceDataSender> pc_;
    HWND owner_ = nullptr;
    std::unique_ptr<AddressSelectWnd> control_;
};

TEST_F(AddressSelectWndTest, TheFormRefusesAnEmptyNameAndABadAddressThenFilesTheEntry)
{
    // Holds the row label first, then one item for each pressOk: the id of the control with the
    // focus, or "closed" when the form has gone.
    std::vector<std::string> focused;
    DialogDriver driver(IDC_ADDRESS_READING, [&focused](HWND dialog) {
        // Sending the command directly runs the form's check before the next line, so the focus
        // read there is where the refusal put it.
        auto pressOk = [&]() {
            SendMessageA(dialog, WM_COMMAND, IDC_ADDRESS_OK, 0);
            focused.push_back(IsWindow(dialog) ? std::to_string(GetDlgCtrlID(GetFocus()))
                                               : "closed");
        };
        char row[32] = {};
        // Setting the text notifies the form as typing does, and the row label must already follow
        // it: カ gives か行.
        SetDlgItemTextA(dialog, IDC_ADDRESS_READING, "カトウ");
        GetDlgItemTextA(dialog, IDC_ADDRESS_ROW, row, sizeof row);
        focused.push_back(row);
        SetDlgItemTextA(dialog, IDC_ADDRESS_ADDRESS, "kato@example.jp");
        pressOk();  // no name
        SetDlgItemTextA(dialog, IDC_ADDRESS_NAME, "加藤");
        // The name is filled by now, so the address is the only fault left: two @, nothing before
        // it, nothing after it, a bracket, and a half-width katakana.
        for (const char* bad : {"a@@b", "@a", "a@", "a<b@c", "ｶ@b"}) {
            SetDlgItemTextA(dialog, IDC_ADDRESS_ADDRESS, bad);
            pressOk();
        }
        SetDlgItemTextA(dialog, IDC_ADDRESS_ADDRESS, "kato@example.jp");
        return IDC_ADDRESS_OK;
    });
    SendMessageA(Window(), WM_COMMAND, AddressSelectWnd::kRegisterCommand, 0);
    // The one 1054 is the missing name; the five 1053 are the five bad addresses.
    const std::vector<std::string> expected = {"か行", "1054", "1053", "1053",
                                               "1053", "1053", "1053"};
    EXPECT_EQ(expected, focused);
    ASSERT_EQ(1, control_->Book().GetCount());
    const AddressBookEntry* entry = control_->Book().Find(100);
    ASSERT_NE(nullptr, entry);
    EXPECT_EQ(2, entry->row);
    EXPECT_EQ("加藤", entry->name);
    EXPECT_EQ("ｶﾄｳ", entry->sortReading);
    EXPECT_EQ("カトウ", entry->reading);
}

// The form is 158 x 65 dialog units with its font, and each of its controls lies whole inside
// it, none over another; every label, row name and button text fits its control, and each
// edit is high enough for a line of the font.
TEST_F(AddressSelectWndTest, TheFormHoldsEveryFieldWholeAndReadable)
{
    std::vector<std::string> faults;
    RECT size = {};
    RECT client = {};
    DialogDriver driver(IDC_ADDRESS_READING, [&](HWND dialog) {
        // MapDialogRect turns dialog units into pixels by the dialog's own font, which gives the
        // client size expected after the form closes.
        size = {0, 0, 158, 65};
        MapDialogRect(dialog, &size);
        GetClientRect(dialog, &client);
        const WindowDC dc(dialog);
        // Text is measured in the form's font, not the default one of the device context; the old
        // font is put back before the context is released.
        HGDIOBJ font =
            SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0)));
        TEXTMETRICA metrics = {};
        GetTextMetricsA(dc, &metrics);
        // The parameter spare is width needed beside the text: with 8, a text 60 pixels wide needs
        // a box of at least 68. Faults are gathered, not asserted, so one run names them all.
        auto fits = [&](HWND control, const std::string& text, int spare) {
            RECT box = {};
            GetClientRect(control, &box);
            SIZE extent = {};
            GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &extent);
            if (extent.cx + spare > box.right || metrics.tmHeight > box.bottom)
                faults.push_back(std::to_string(GetDlgCtrlID(control)) + " \"" + text +
                                 "\": " + std::to_string(extent.cx) + " x " +
                                 std::to_string(metrics.tmHeight) + " in " +
                                 std::to_string(box.right) + " x " + std::to_string(box.bottom));
        };
        std::vector<RECT> placed;
        for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr;
             child = GetWindow(child, GW_HWNDNEXT)) {
            RECT box = {};
            GetWindowRect(child, &box);
            // Two points make one rectangle: both corners go from screen to dialog coordinates in
            // a single call.
            MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&box), 2);
            const std::string id = std::to_string(GetDlgCtrlID(child));
            if (box.left < 0 || box.top < 0 || box.right > client.right ||
                box.bottom > client.bottom)
                faults.push_back(id + " reaches out of the dialog");
            // Comparing with the controls placed so far tests each pair once.
            for (const RECT& other : placed) {
                RECT overlap = {};
                if (IntersectRect(&overlap, &box, &other))
                    faults.push_back(id + " lies over another");
            }
            placed.push_back(box);
            char className[16] = {}, text[64] = {};
            GetClassNameA(child, className, sizeof className);
            GetWindowTextA(child, text, sizeof text);
            if (lstrcmpiA(className, "Button") == 0) fits(child, text, 8);
            // The row label changes with the reading, so it is left out here and measured below
            // with every name it can show.
            if (lstrcmpiA(className, "Static") == 0 && GetDlgCtrlID(child) != IDC_ADDRESS_ROW)
                fits(child, text, 0);
        }
        for (int row = 1; row <= AddressBookEntry::kOtherRow; ++row)
            fits(GetDlgItem(dialog, IDC_ADDRESS_ROW), AddressBook::TabName(row), 0);
        SelectObject(dc, font);
        // Cancelling closes the form without filing an entry.
        return IDCANCEL;
    });
    SendMessageA(Window(), WM_COMMAND, AddressSelectWnd::kRegisterCommand, 0);
    EXPECT_EQ(size.right, client.right);
    EXPECT_EQ(size.bottom, client.bottom);
    EXPECT_EQ(std::vector<std::string>{}, faults);
}

TEST_F(AddressSelectWndTest, KanaRowsOpenByTheirArrowsAndEntriesReachTheOwnerWhileEnabled)
{
    // The readings are full-width, half-width and Latin. The ids follow the order of registration,
    // 100 to 102, while the rows are 2, 2 and 11.
    Register({"カトウ", "加藤", "kato@example.jp"});
    Register({"ｶｻｲ", "笠井", "kasai@example.jp"});
    Register({"Smith", "スミス", "smith@example.jp"});
    EXPECT_EQ((Ids{0}), control_->PathIds());
    EXPECT_EQ((Ids{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}), ShownListIds());

    BookUserWnd& list = control_->ListPane();
    Click(list.RowArrow(ListRowOf(2)).GetHwnd());  // か行
    EXPECT_EQ((Ids{0, 2}), control_->PathIds());
    EXPECT_EQ((Ids{101, 100}), control_->RowIds());  // ｶｻｲ before ｶﾄｳ
    Click(list.RowButton(ListRowOf(100)).GetHwnd());
    EXPECT_EQ((std::vector<std::string>{"kato@example.jp|加藤"}), g_addressTexts);

    // An lParam of 0 disables the selector and 1 enables it. The click in between must leave the
    // owner with the one text it already had.
    SendMessageA(Window(), AddressSelectMessage::UM_SELECTOR_ENABLE, 0, 0);
    Click(list.RowButton(ListRowOf(101)).GetHwnd());
    EXPECT_EQ(1u, g_addressTexts.size());
    SendMessageA(Window(), AddressSelectMessage::UM_SELECTOR_ENABLE, 0, 1);
    Click(list.RowButton(ListRowOf(101)).GetHwnd());
    EXPECT_EQ("kasai@example.jp|笠井", g_addressTexts.back());

    // The path's first row goes back to the eleven rows; その他 holds the Latin reading.
    Click(control_->PathPane().RowArrow(0).GetHwnd());
    EXPECT_EQ((Ids{0}), control_->PathIds());
    Click(list.RowArrow(ListRowOf(11)).GetHwnd());
    EXPECT_EQ((Ids{102}), control_->RowIds());

    // The list view has no kana rows: the path falls back to its top and the entries stand in
    // order of registration.
    SendMessageA(Window(), WM_COMMAND, AddressBookView::kListView, 0);
    EXPECT_EQ((Ids{0}), control_->PathIds());
    EXPECT_EQ((Ids{100, 101, 102}), ShownListIds());
}

// A kana row opened by a real click on its arrow leaves the path's two rows and that row's
// entries on the control and its own background below them: nothing of the eleven rows that
// stood there before.
TEST_F(AddressSelectWndTest, PointerOpenedRowLeavesNoRowOfTheListBefore)
{
    Register({"アベ", "阿部一郎", "abe@example.jp"});
    UpdateWindow(owner_);
    const HWND arrow = control_->ListPane().RowArrow(ListRowOf(1)).GetHwnd();  // あ行
    // The arrow must really lie under the pointer, or the click would go to another window.
    ASSERT_TRUE(BringUnderPointer(owner_, CentreOf(arrow), arrow));
    ClickAt(CentreOf(arrow));
    // A real click comes through the message queue, so messages are pumped until the path changes,
    // for at most five seconds.
    ASSERT_TRUE(PumpUntil([&] { return control_->PathIds() == Ids{0, 1}; }, 5000));
    ASSERT_EQ((Ids{100}), control_->RowIds());
    // The path changes before the repainting is done; this lets the paint messages through before
    // pixels are read.
    Pump(200);

    RECT below = {};
    GetClientRect(Window(), &below);
    // Two path rows and one entry take up three row heights, so everything below must be
    // background.
    below.top = 3 * AddressBookView::kRowHeight;
    const WindowDC dc(Window());
    RECT whole = {};
    GetClientRect(Window(), &whole);
    KeepShot("address-book-row-opened", DcPixels(dc, whole), whole.right, whole.bottom);
    const std::vector<DWORD> pixels = DcPixels(dc, below);
    // Without this check an empty reading would count no stray pixels and pass.
    ASSERT_FALSE(pixels.empty());
    size_t stray = 0;
    for (DWORD pixel : pixels)
        if ((pixel & 0xFFFFFF) != 0xFFBFE1) ++stray;  // the control's 0xE1BFFF
    EXPECT_EQ(0u, stray) << "of " << pixels.size() << " pixels below the rows";
}

TEST_F(AddressSelectWndTest, MenusOfferChangeAndDeleteOnEntriesElseRegisterAndTheViews)
{
    Register({"カトウ", "加藤", "kato@example.jp"});
    EXPECT_EQ((std::vector<std::string>{"アドレス変更", "アドレス削除"}), MenuFor(100));
    const std::vector<std::string> other = {"アドレス登録", "-", "一覧", "５０音順*"};
    EXPECT_EQ(other, MenuFor(2));                      // a tab row
    EXPECT_EQ(other, MenuFor(0));                      // an arrow
    // The flags come to 2 | 4 = 6, below the first entry id of 100, so they must not bring up the
    // entry menu.
    EXPECT_EQ(other, MenuFor(MK_RBUTTON | MK_SHIFT));  // the background with a key held
}

TEST_F(AddressSelectWndTest, ChangedAndDeletedEntriesAreWhatASecondPcLoads)
{
    Register({"カトウ", "加藤", "kato@example.jp"});
    Register({"アベ", "阿部", "abe@example.jp"});
    MenuFor(100);  // the entry that change and delete act on
    {
        std::string shownName;
        DialogDriver driver(IDC_ADDRESS_READING, [&shownName](HWND dialog) {
            char text[64] = {};
            GetDlgItemTextA(dialog, IDC_ADDRESS_NAME, text, sizeof text);
            // The old name is read before it is overwritten, to show that the form opened on the
            // chosen entry.
            shownName = text;
            SetDlgItemTextA(dialog, IDC_ADDRESS_NAME, "加藤一郎");
            return IDC_ADDRESS_OK;
        });
        SendMessageA(Window(), WM_COMMAND, AddressSelectWnd::kChangeCommand, 0);
        EXPECT_EQ("加藤", shownName);
    }
    EXPECT_EQ("加藤一郎", control_->Book().GetName(100));

    // The second sender has the same user and folder, so it reads what the first has stored.
    ServiceDataSender pcB(kUser, 2, kFolder);
    DataServiceLink linkB(pcB);
    // Each call loads a fresh book, so its names come from the data service and not from an
    // earlier load.
    auto loadedOnB = [&linkB]() {
        AddressBook book(linkB);
        book.Load(kUser);
        std::vector<std::string> names;
        for (int id : book.ListIds(0)) names.push_back(book.GetName(id));
        return names;
    };
    // The changed entry keeps its place before 阿部: the change replaces it and does not add it
    // anew.
    EXPECT_EQ((std::vector<std::string>{"加藤一郎", "阿部"}), loadedOnB());

    // The deletion still acts on entry 100, chosen by the menu above, and the question must show
    // its new name.
    SendMessageA(Window(), WM_COMMAND, AddressSelectWnd::kDeleteCommand, 0);
    ASSERT_EQ(1u, RecordedBoxes().size());
    EXPECT_EQ("アドレス「加藤一郎」を削除してもよろしいですか？", RecordedBoxes()[0].text);
    EXPECT_EQ("FERROWYN 確認", RecordedBoxes()[0].caption);
    EXPECT_EQ((std::vector<std::string>{"阿部"}), loadedOnB());
}

}  // namespace
