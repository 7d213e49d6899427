// The message dialogs in-process, over a host window of the test's own that answers the
// organisation questions with the host's dispatcher (the selector tests' organisation, with an
// empty section added) and the data messages with the host's data service on a folder holding
// the user's favourites lists. Each dialog is driven when its loop first goes idle.
#include "foundation/MessageBoxSeam.h"
#include "foundation/protocol/MainWindowMessages.h"
#include "foundation/protocol/OrgLibraryMessages.h"
#include "host/data/OrgCommandDispatcher.h"
#include "plugins/shared/orgselect/CommandItem.h"
#include "plugins/messages/model/MessageRecord.h"
#include "plugins/messages/dialogs/DeadlineChoices.h"
#include "plugins/messages/dialogs/DialogResources.h"
#include "plugins/messages/dialogs/DisplayPeriodDialogContext.h"
#include "plugins/messages/dialogs/MessageChangeContext.h"
#include "plugins/messages/dialogs/MessageDialogContext.h"
#include "plugins/messages/dialogs/ReplyDialogContext.h"
#include "plugins/shared/datalink/DataServiceLink.h"
#include "foundation/LocalTime.h"
#include "plugins/shared/selector/RecipientTreeModel.h"
#include "plugins/shared/selector/RecipientOrganisation.h"
#include "support/BoxRecorder.h"
#include "support/DialogDriver.h"
#include "support/PointerInput.h"
#include "support/ServiceDataSender.h"
#include "support/TestWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Ids = std::vector<int32_t>;

// The user the dialogs run for and the owner of the favourites lists. The id is also one of the
// people in 営業部, so the favourites test finds it among its own receivers.
const int32_t kUser = 10002;
const char kFolder[] = "dialogs_data";

// The host: organisation questions, data messages and the timer holds it was sent.
struct TestHost {
    // Both pointers are borrowed from the running fixture. SetUp sets them before the host window
    // exists, and TearDown destroys that window while the objects behind them are still alive.
    OrgData* org = nullptr;
    ServiceDataSender* data = nullptr;
    // The lParam of each UM_TIMERS_ENABLE in order of arrival. The tests read 0 as the hold and 1
    // as the resume, so {0, 1} is one balanced pair.
    std::vector<LPARAM> timerHolds;
};
// Global because a window procedure gets no pointer to the fixture. It outlives each test, which
// is why SetUp empties the recorded holds.
TestHost g_host;

LRESULT CALLBACK HostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    using namespace MainWindowMessage;
    if (msg == UM_ORG_COMMAND)
        return DispatchOrgCommand(*g_host.org, static_cast<int>(wParam),
                                  reinterpret_cast<OrgCommandBlock*>(lParam));
    // A range test: it relies on the data messages being numbered without a gap for other messages
    // between these two. Here the request travels in wParam, while an organisation question
    // carries its block in lParam.
    if (msg >= UM_DATA_QUERY && msg <= UM_DATA_RELEASE_ALL)
        return g_host.data->Send(msg, reinterpret_cast<DataRequest*>(wParam), lParam);
    if (msg == UM_TIMERS_ENABLE) {
        g_host.timerHolds.push_back(lParam);
        return 1;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

HINSTANCE Instance()
{
    return GetModuleHandleA(nullptr);
}

// A click on a selector row or arrow, as its button sends it.
void ClickRow(HWND dialog, int command, int32_t id, int pressed)
{
    // The item may live on the stack because the message is sent, not posted: the dialog has
    // finished with the click when the call returns, and a test can read the boxes straight
    // afterwards.
    CommandItem item;
    item.id = id;
    item.command = command;
    item.pressed = pressed;
    SendDlgItemMessageA(dialog, IDC_QUELM_SELECTOR, WM_COMMAND, static_cast<WPARAM>(command),
                        reinterpret_cast<LPARAM>(&item));
}

std::vector<std::string> ComboLines(HWND dialog, int id)
{
    std::vector<std::string> lines;
    const LRESULT count = SendDlgItemMessageA(dialog, id, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        // CB_GETLBTEXT is given no buffer size, so each line read here has to fit in 255 bytes and
        // its terminator.
        char text[256] = {};
        SendDlgItemMessageA(dialog, id, CB_GETLBTEXT, static_cast<WPARAM>(i),
                            reinterpret_cast<LPARAM>(text));
        lines.push_back(text);
    }
    return lines;
}

bool IsDropped(HWND dialog)
{
    return SendDlgItemMessageA(dialog, IDC_QUELM_RECIPIENTS, CB_GETDROPPEDSTATE, 0, 0) == TRUE;
}

int Selected(HWND dialog, int id)
{
    // CB_GETCURSEL gives -1 when nothing is selected, so a test that expects an entry number also
    // proves that the dialog selected one.
    return static_cast<int>(SendDlgItemMessageA(dialog, id, CB_GETCURSEL, 0, 0));
}

Ids Sorted(Ids ids)
{
    // The list comes by value, so the caller's order is kept. Duplicates stay in, which lets a
    // comparison fail when a receiver was added twice.
    std::sort(ids.begin(), ids.end());
    return ids;
}

class MessageDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Section 130 is joined to section 100 by the extra relation, but the users are passed on
        // unchanged and no row ties one to it. That makes it the section with nobody to send to.
        const std::string sections = std::string(kRecipientSections) + "130,名古屋課,30\r\n";
        const std::string relations = std::string(kRecipientRelations) + "100,130,0\r\n";
        PutOrganisation(files_, sections.c_str(), kRecipientUsers, relations.c_str());
        ASSERT_EQ(1, org_.Init("data", 1));
        // Favourites written by an earlier test or run would otherwise still be on disk. The
        // folder has to be emptied and made again before the data service is opened on it.
        std::filesystem::remove_all(kFolder);
        std::filesystem::create_directory(kFolder);
        data_ = std::make_unique<ServiceDataSender>(kUser, 1, kFolder);
        g_host.org = &org_;
        g_host.data = data_.get();
        g_host.timerHolds.clear();
        // Needs data_, since the lists are written straight through the service and not through
        // the host window.
        WriteFavourites();
        RegisterTestClass("DialogsTestHost", HostProc);
        host_ = CreateWindowExA(0, "DialogsTestHost", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40,
                                500, 400, nullptr, nullptr, Instance(), nullptr);
        ASSERT_NE(nullptr, host_);
        RecordedBoxes().clear();
        // From here a message box is recorded instead of shown, so a notice cannot stop a test to
        // wait for an answer. The handler it replaces is kept for TearDown to put back.
        previous_ = SetMessageBoxHandler(RecordBox);
        RecipientSelectWnd::ForgetSelectEntries();
    }

    void TearDown() override
    {
        SetMessageBoxHandler(previous_);
        DestroyWindow(host_);
    }

    // The user's lists as the organisation chart stores them: list 1 a section and its own
    // user, list 2 users (one no longer in the organisation), list 3 left unwritten.
    void WriteFavourites()
    {
        DataServiceLink link(*data_);
        FavouriteLists lists = RecipientFavourites();
        // 31 is the id that the favourites test later clicks as a row, so the two have to agree.
        ASSERT_EQ(1, lists.WriteList(link, kUser, 31));
        ASSERT_EQ(1, lists.WriteList(link, kUser, 32));
    }

    // Runs dialog 4010 with the preset deadline, driven by fill.
    INT_PTR RunNew(MessageRecord& record, Ids& receivers, int deadline, DialogDriver::Fill fill)
    {
        // The context lives until this function returns. Its ending sends the second timer
        // message, so a test that checks the holds after RunNew sees the complete pair.
        MessageDialogContext context(Instance(), host_, host_, record, receivers, kUser, deadline);
        EXPECT_TRUE(context.Created());
        // Has to exist before Run, which does not return until the dialog has ended. What fill
        // returns is the command that finishes the dialog: the tests get 1 from Run for
        // IDC_QUELM_SEND and 2 for IDCANCEL.
        DialogDriver driver(IDC_QUELM_SELECTOR, std::move(fill));
        const INT_PTR result = context.Run(host_);
        // Copied out here because the context is gone once the test gets control back.
        deadlineChoice_ = context.GetDeadlineChoice();
        return result;
    }

    OrgMemoryFiles files_;
    // Built on files_, so files_ must stay declared above it: members are made in the order of
    // declaration and destroyed in the reverse order.
    OrgData org_{files_};
    std::unique_ptr<ServiceDataSender> data_;
    HWND host_ = nullptr;
    MessageBoxHandler previous_ = nullptr;
    int deadlineChoice_ = -1;
};

TEST_F(MessageDialogsTest, SectionAndUserPickedInTheTreeAreSentToEachUserOnce)
{
    MessageRecord record;
    record.SetSenderId(kUser);
    Ids receivers;
    std::vector<std::string> lines;
    int preset = -1;
    const INT_PTR result = RunNew(record, receivers, 3, [&](HWND dialog) {
        // Read before anything is touched, so it shows the deadline passed to the context and not
        // a later choice.
        preset = Selected(dialog, IDC_QUELM_DEADLINE);
        ClickRow(dialog, kSectionRowCommand, 110, 0);
        ClickRow(dialog, kUserRowCommand, 10031, 0);
        ClickRow(dialog, kUserRowCommand, 10011, 0);  // below the picked section
        lines = ComboLines(dialog, IDC_QUELM_RECIPIENTS);
        SetDlgItemTextA(dialog, IDC_QUELM_TEXT, "会議は三時からです");
        CheckDlgButton(dialog, IDC_QUELM_URGENT, BST_CHECKED);
        // CB_SETCURSEL sends the dialog no CBN_SELCHANGE. The 7 expected below can therefore come
        // only from the dialog asking the box for its selection, not from following notifications.
        SendDlgItemMessageA(dialog, IDC_QUELM_DEADLINE, CB_SETCURSEL, 7, 0);
        return IDC_QUELM_SEND;
    });
    EXPECT_EQ(1, result);
    EXPECT_EQ(3, preset);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ("東京課 全員", lines[0]);
    EXPECT_EQ("開発部 渡辺六郎", lines[1]);
    // Section 110 brings 10011 and 10012. The separate click on 10011 must not add a second copy,
    // which would make four entries here, as Sorted drops none.
    EXPECT_EQ((Ids{10011, 10012, 10031}), Sorted(receivers));
    EXPECT_EQ(7, deadlineChoice_);
    EXPECT_STREQ("会議は三時からです", record.GetText());
    EXPECT_EQ(1, record.GetUrgent());
    EXPECT_EQ(0, record.GetKind());
    // The chosen entry n is stored as -(n + 1): entry 7 gives -8 here, and entry 0 gives -1 in the
    // change dialog's test.
    EXPECT_EQ(-8, record.GetValidity());
    EXPECT_NE(0, record.GetSentTime().GetValue());
    EXPECT_EQ(record.GetSentTime().GetValue(), record.GetWriteTime().GetValue());
    // Held from the context's making to its end.
    EXPECT_EQ((std::vector<LPARAM>{0, 1}), g_host.timerHolds);
}

TEST_F(MessageDialogsTest, AFavouritesListPickedReachesItsMembersOnce)
{
    MessageRecord record;
    Ids receivers;
    std::vector<std::string> lines;
    int count = -1;
    const INT_PTR result = RunNew(record, receivers, 11, [&](HWND dialog) {
        // The favourites root is clicked before the list under it, with the id the tree model
        // gives the root's closed row.
        ClickRow(dialog, kFavouritesPathRowCommand, RecipientTreeModel::kRootClosed, 0);
        ClickRow(dialog, kFavouritesRowCommand, 31, 0);  // 営業部 and its own 山田一郎
        count = static_cast<int>(SendDlgItemMessageA(
            dialog, IDC_QUELM_SELECTOR, OrgLibraryMessage::UM_GET_SELECTION_COUNT, 0, 0));
        lines = ComboLines(dialog, IDC_QUELM_RECIPIENTS);
        CheckDlgButton(dialog, IDC_QUELM_SECRET, BST_CHECKED);
        SetDlgItemTextA(dialog, IDC_QUELM_TEXT, "秘密の件");
        return IDC_QUELM_SEND;
    });
    EXPECT_EQ(1, result);
    // The list holds a section and a user of that section, yet the selection counts one entry and
    // the box shows one line, because the section already covers its user.
    EXPECT_EQ(1, count);
    EXPECT_EQ((std::vector<std::string>{"営業部 全員"}), lines);
    // The whole of 営業部, including the sections below it. The sending user 10002 is among them, so
    // a sender who belongs to a picked section is not left out.
    EXPECT_EQ((Ids{10001, 10002, 10003, 10011, 10012, 10021}), Sorted(receivers));
    EXPECT_EQ(1, record.GetKind());
    // The preset 11 is the entry for no deadline, and it is stored as 0 and not by the -(n + 1)
    // rule of the dated entries.
    EXPECT_EQ(0, record.GetValidity());
    EXPECT_EQ(DeadlineChoices::kNone, deadlineChoice_);
}

TEST_F(MessageDialogsTest, AnEmptySectionAloneGivesItsNoticeAndTheDialogStays)
{
    MessageRecord record;
    Ids receivers;
    HWND focus = nullptr;
    HWND box = nullptr;
    const INT_PTR result = RunNew(record, receivers, 0, [&](HWND dialog) {
        ClickRow(dialog, kSectionRowCommand, 130, 0);
        SetDlgItemTextA(dialog, IDC_QUELM_TEXT, "誰もいない");
        // Sent from inside the callback instead of being returned, so the dialog is still open
        // afterwards and its focus can be read. Returning IDCANCEL then ends it, which gives the 2
        // expected below.
        SendMessageA(dialog, WM_COMMAND, IDC_QUELM_SEND, 0);
        focus = GetFocus();
        box = GetDlgItem(dialog, IDC_QUELM_RECIPIENTS);
        return IDCANCEL;
    });
    EXPECT_EQ(2, result);
    EXPECT_EQ(box, focus);
    EXPECT_TRUE(receivers.empty());
    ASSERT_EQ(1u, RecordedBoxes().size());
    EXPECT_EQ("名古屋課にはユーザーが存在しないため送信できません。", RecordedBoxes()[0].text);
}

TEST_F(MessageDialogsTest, AnEmptySectionBesideAUserSendsToTheUserWithoutNotice)
{
    MessageRecord record;
    Ids receivers;
    const INT_PTR result = RunNew(record, receivers, 0, [&](HWND dialog) {
        ClickRow(dialog, kSectionRowCommand, 130, 0);
        ClickRow(dialog, kUserRowCommand, 10021, 0);
        SetDlgItemTextA(dialog, IDC_QUELM_TEXT, "大阪へ");
        return IDC_QUELM_SEND;
    });
    EXPECT_EQ(1, result);
    // The empty section adds no receiver, and its notice is for the case where nobody at all is
    // left to send to.
    EXPECT_EQ((Ids{10021}), receivers);
    EXPECT_TRUE(RecordedBoxes().empty());
}

// The selector sits beside the dialog's fields: resized, it keeps the size it is given and
// never grows to its owner's, which would lay it over the text and the recipients.
TEST_F(MessageDialogsTest, AResizedSelectorKeepsItsSizeBesideTheFields)
{
    MessageRecord record;
    Ids receivers;
    RECT selector = {};
    RECT text = {};
    RECT recipients = {};
    RunNew(record, receivers, 0, [&](HWND dialog) {
        const HWND control = GetDlgItem(dialog, IDC_QUELM_SELECTOR);
        // Kept so that the selector gets its first size back before the dialog is closed.
        RECT before = {};
        GetWindowRect(control, &before);
        SetWindowPos(control, nullptr, 0, 0, 60, 80, SWP_NOMOVE | SWP_NOZORDER);
        // All three rectangles are taken with GetWindowRect and so are in screen coordinates,
        // which is what makes the overlap tests below meaningful.
        GetWindowRect(control, &selector);
        GetWindowRect(GetDlgItem(dialog, IDC_QUELM_TEXT), &text);
        GetWindowRect(GetDlgItem(dialog, IDC_QUELM_RECIPIENTS), &recipients);
        SetWindowPos(control, nullptr, 0, 0, before.right - before.left, before.bottom - before.top,
                     SWP_NOMOVE | SWP_NOZORDER);
        return IDCANCEL;
    });
    EXPECT_EQ(60, selector.right - selector.left);
    EXPECT_EQ(80, selector.bottom - selector.top);
    RECT overlap = {};
    // IntersectRect returns FALSE when the two rectangles share no area.
    EXPECT_FALSE(IntersectRect(&overlap, &selector, &text));
    EXPECT_FALSE(IntersectRect(&overlap, &selector, &recipients));
}

TEST_F(MessageDialogsTest, NoRecipientOrNoTextKeepsTheDialogOnThatField)
{
    struct Case {
        const char* what;
        bool pick;
        const char* text;
        int field;
    };
    // Each case leaves out one of the two things a message needs and names the field that has to
    // receive the focus.
    const Case cases[] = {
        {"no recipient", false, "本文", IDC_QUELM_RECIPIENTS},
        {"no text", true, "", IDC_QUELM_TEXT},
    };
    for (const Case& c : cases) {
        MessageRecord record;
        Ids receivers;
        HWND focus = nullptr;
        HWND field = nullptr;
        const INT_PTR result = RunNew(record, receivers, 0, [&](HWND dialog) {
            if (c.pick) ClickRow(dialog, kUserRowCommand, 10001, 0);
            SetDlgItemTextA(dialog, IDC_QUELM_TEXT, c.text);
            // The focus is first put on a field that neither case expects. Finding it on c.field
            // afterwards proves that the refused send moved it there.
            SetFocus(GetDlgItem(dialog, IDC_QUELM_DEADLINE));
            SendMessageA(dialog, WM_COMMAND, IDC_QUELM_SEND, 0);
            focus = GetFocus();
            field = GetDlgItem(dialog, c.field);
            return IDCANCEL;
        });
        EXPECT_EQ(2, result) << c.what;
        EXPECT_EQ(field, focus) << c.what;
        EXPECT_TRUE(receivers.empty()) << c.what;
        // A fresh record has no text, so null shows that the refused send wrote nothing into it,
        // even in the case where a text had been typed.
        EXPECT_EQ(nullptr, record.GetText()) << c.what;
    }
}

TEST_F(MessageDialogsTest, SeveralPicksDropTheRecipientListUntilThePointerMoves)
{
    MessageRecord record;
    Ids receivers;
    LRESULT droppedAfterOne = -1;
    LRESULT dropped = -1;
    LRESULT line = -1;
    LRESULT droppedAfterMove = -1;
    RunNew(record, receivers, 0, [&](HWND dialog) {
        HWND box = GetDlgItem(dialog, IDC_QUELM_RECIPIENTS);
        ClickRow(dialog, kUserRowCommand, 10001, 0);
        // That a list stays closed can only be seen by waiting, so messages are pumped for a fixed
        // time after the first pick.
        Pump(200);
        droppedAfterOne = SendMessageA(box, CB_GETDROPPEDSTATE, 0, 0);
        ClickRow(dialog, kUserRowCommand, 10031, 0);
        // The list need not be down when the click returns, so it is waited for. If the time runs
        // out the test still goes on, and the state read next fails the expectation.
        PumpUntil([dialog] { return IsDropped(dialog); }, 5000);
        dropped = SendMessageA(box, CB_GETDROPPEDSTATE, 0, 0);
        line = SendMessageA(box, CB_GETCURSEL, 0, 0);
        // The focus passing among the fields, as another program's window taking the
        // activation makes it, leaves the list the dialog's to close.
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_QUELM_TEXT, EN_KILLFOCUS),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDC_QUELM_TEXT)));
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_QUELM_RECIPIENTS, CBN_SETFOCUS),
                     reinterpret_cast<LPARAM>(box));
        SendMessageA(dialog, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
        droppedAfterMove = SendMessageA(box, CB_GETDROPPEDSTATE, 0, 0);
        return IDCANCEL;
    });
    EXPECT_EQ(0, droppedAfterOne);
    EXPECT_EQ(1, dropped);
    EXPECT_EQ(1, line) << "the last pick selected";
    EXPECT_EQ(0, droppedAfterMove);
}

// A click that closes the dropped list, its release already gone to the list (the button is
// up by the time the dialog sees it), still acts as a click where it was made: the text field
// takes the typed keys whole and keeps no hold of the pointer, and a button acts.
TEST_F(MessageDialogsTest, TheClickClosingTheDroppedListActsWhereItWasMade)
{
    struct Case {
        const char* what;
        int control;
        INT_PTR result;
        const char* text;
        UINT urgent;
    };
    // text is read back only in the text field case. The two button cases leave the callback
    // earlier, so theirs stays empty whatever the edit holds.
    const Case cases[] = {
        {"text field", IDC_QUELM_TEXT, 2, "abc0123456789", BST_UNCHECKED},
        {"緊急", IDC_QUELM_URGENT, 2, "", BST_CHECKED},
        {"送信", IDC_QUELM_SEND, 1, "", BST_UNCHECKED},
    };
    for (const Case& c : cases) {
        MessageRecord record;
        Ids receivers;
        LRESULT dropped = -1;
        // Starts as a value that is no window and not null. Null is the passing result, so leaving
        // early must not look like a released pointer.
        HWND capture = reinterpret_cast<HWND>(-1);
        std::string text;
        UINT urgent = 0;
        const INT_PTR result = RunNew(record, receivers, 0, [&](HWND dialog) {
            // Keeps other windows on the desktop from covering the point that is about to be
            // clicked.
            SetWindowPos(dialog, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
            const HWND edit = GetDlgItem(dialog, IDC_QUELM_TEXT);
            SetWindowTextA(edit, "0123456789");
            ClickRow(dialog, kUserRowCommand, 10001, 0);
            ClickRow(dialog, kUserRowCommand, 10031, 0);
            PumpUntil([dialog] { return IsDropped(dialog); }, 5000);
            dropped = SendDlgItemMessageA(dialog, IDC_QUELM_RECIPIENTS, CB_GETDROPPEDSTATE, 0, 0);
            // At the start of the text's first line, or the middle of a button.
            const HWND target = GetDlgItem(dialog, c.control);
            RECT area = {};
            GetClientRect(target, &area);
            // Two pixels into the edit puts the caret before the first digit, so the keys abc have
            // to give abc0123456789.
            POINT at = {c.control == IDC_QUELM_TEXT ? 2 : area.right / 2,
                        c.control == IDC_QUELM_TEXT ? 2 : area.bottom / 2};
            ClientToScreen(target, &at);
            // The real pointer is moved too, so that the position the system reports agrees with
            // the one in the message sent below.
            SetCursorPos(at.x, at.y);
            // The press reaches the dropped list, which holds the pointer; no button is down,
            // as when the release went to the list before the dialog saw the press.
            const HWND list = GetCapture();
            if (list == nullptr) return IDCANCEL;
            // The press is given in the list's own coordinates although it lies outside the list.
            // They may be negative: MAKELPARAM keeps the low 16 bits, which a receiver reads back
            // as signed.
            POINT local = at;
            ScreenToClient(list, &local);
            SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(local.x, local.y));
            capture = GetCapture();
            urgent = IsDlgButtonChecked(dialog, IDC_QUELM_URGENT);
            // For 送信 the click has already sent the message, so 0 gives the driver no further
            // command. 緊急 leaves the dialog open, and it is cancelled.
            if (c.control != IDC_QUELM_TEXT) return c.result == 1 ? 0 : IDCANCEL;
            // Keys typed while the pointer stays over the text field, which sees it move.
            POINT over = at;
            ScreenToClient(edit, &over);
            for (char key : std::string("abc")) {
                SendMessageA(edit, WM_CHAR, static_cast<WPARAM>(key), 1);
                // If the edit still held the pointer, this move would stretch a selection from the
                // click, and the next key would replace the selected text. Moving after each key
                // brings that out as missing characters.
                SendMessageA(edit, WM_MOUSEMOVE, 0, MAKELPARAM(over.x, over.y));
            }
            char typed[64] = {};
            GetWindowTextA(edit, typed, sizeof typed);
            text = typed;
            return IDCANCEL;
        });
        EXPECT_EQ(1, dropped) << c.what;
        EXPECT_EQ(c.result, result) << c.what;
        EXPECT_EQ(nullptr, capture) << c.what;
        EXPECT_EQ(c.text, text) << c.what;
        EXPECT_EQ(c.urgent, urgent) << c.what;
        if (c.result == 1) {
            EXPECT_STREQ("0123456789", record.GetText()) << c.what;
        }
    }
}

// Another program's window taking the activation closes the dropped list, but that was no
// click: the button under the pointer does not act. The other window is a thread's of its
// own, as another program's is.
TEST_F(MessageDialogsTest, TheDroppedListClosedByAnotherWindowClicksNothing)
{
    RegisterTestClass("DialogsTestOther", DefWindowProcA);
    MessageRecord record;
    Ids receivers;
    LRESULT dropped = -1;
    HWND other = nullptr;
    HWND foreground = nullptr;
    bool front = false;
    // Shared between the two threads: the test sets it and the other window's thread polls it.
    std::atomic<bool> seen{false};
    const INT_PTR result = RunNew(record, receivers, 0, [&](HWND dialog) {
        front = TakeForeground(dialog);
        SetFocus(GetDlgItem(dialog, IDC_QUELM_RECIPIENTS));
        SetDlgItemTextA(dialog, IDC_QUELM_TEXT, "0123456789");
        ClickRow(dialog, kUserRowCommand, 10001, 0);
        ClickRow(dialog, kUserRowCommand, 10031, 0);
        if (!PumpUntil([dialog] { return IsDropped(dialog); }, 5000)) return IDCANCEL;
        RECT send = {};
        GetWindowRect(GetDlgItem(dialog, IDC_QUELM_SEND), &send);
        // The pointer rests on 送信, so if the closing list were taken for a click the message would
        // be sent and Run would give 1 instead of 2.
        SetCursorPos((send.left + send.right) / 2, (send.top + send.bottom) / 2);
        RECT frame = {};
        GetWindowRect(dialog, &frame);
        // A window belongs to the thread that creates it, and only that thread can destroy it. So
        // creating, pumping and destroying all happen in here, and the window stays up until seen
        // is set or ten seconds pass.
        std::thread program([&] {
            other = CreateWindowExA(WS_EX_TOPMOST, "DialogsTestOther", "", WS_POPUP | WS_VISIBLE,
                                    frame.right + 10, frame.top, 60, 60, nullptr, nullptr,
                                    Instance(), nullptr);
            TakeForeground(other);
            PumpUntil([&] { return seen.load(); }, 10000);
            DestroyWindow(other);
        });
        PumpUntil([dialog] { return !IsDropped(dialog); }, 3000);
        // Time for a wrongly made click to arrive after the list has closed.
        Pump(200);
        foreground = GetForegroundWindow();
        dropped = SendDlgItemMessageA(dialog, IDC_QUELM_RECIPIENTS, CB_GETDROPPEDSTATE, 0, 0);
        // Set only after the foreground window and the list have been read, because destroying the
        // other window would change the foreground again.
        seen = true;
        // The thread uses this callback's locals by reference, so it has to end before they do.
        // Joining also makes its write to other visible to the check below.
        program.join();
        return IDCANCEL;
    });
    EXPECT_TRUE(front);
    EXPECT_EQ(other, foreground);
    EXPECT_EQ(0, dropped);
    EXPECT_EQ(2, result) << "cancelled, not sent";
    EXPECT_TRUE(receivers.empty());
    EXPECT_EQ(nullptr, record.GetText());
}

TEST_F(MessageDialogsTest, TheSelectorTakesOnlyKnownIdsFromItsOwner)
{
    MessageRecord record;
    Ids receivers;
    std::vector<int> counts;
    RunNew(record, receivers, 0, [&](HWND dialog) {
        HWND selector = GetDlgItem(dialog, IDC_QUELM_SELECTOR);
        auto count = [&] {
            counts.push_back(static_cast<int>(
                SendMessageA(selector, OrgLibraryMessage::UM_GET_SELECTION_COUNT, 0, 0)));
        };
        // The ids directly follow the head, so one pointer passes both. Of the four, 99999 is not
        // in the organisation and 10001 comes twice, which leaves 10001 and 200.
        struct Block {
            SelectEntriesBlock head;
            int32_t ids[4];
        } block = {{2, 4}, {10001, 99999, 10001, 200}};
        SendMessageA(selector, OrgLibraryMessage::UM_SELECT_ENTRIES, 0,
                     reinterpret_cast<LPARAM>(&block));
        count();
        // The copy message is given a pointer and no size, so the buffer must have room for as
        // many ids as the selection count reports, two here.
        Ids copied(2, -1);
        SendMessageA(selector, OrgLibraryMessage::UM_COPY_SELECTION, 0,
                     reinterpret_cast<LPARAM>(copied.data()));
        counts.push_back(copied[0]);
        counts.push_back(copied[1]);
        // The ids are still in the block, but a count of zero empties the selection. The message
        // after it passes no block at all.
        block.head.count = 0;
        SendMessageA(selector, OrgLibraryMessage::UM_SELECT_ENTRIES, 0,
                     reinterpret_cast<LPARAM>(&block));
        count();
        SendMessageA(selector, OrgLibraryMessage::UM_SELECT_ENTRIES, 0, 0);
        count();
        // Without a block organisation rows pick nothing, but the owner still hears of them.
        ClickRow(dialog, kUserRowCommand, 10003, 0);
        count();
        counts.push_back(
            static_cast<int>(SendDlgItemMessageA(dialog, IDC_QUELM_RECIPIENTS, CB_GETCOUNT, 0, 0)));
        return IDCANCEL;
    });
    // In order: the count, the two copied ids, the count after the empty block, after the null
    // block and after the click, and last the lines in the recipients box.
    EXPECT_EQ((std::vector<int>{2, 10001, 200, 0, 0, 0, 0}), counts);
}

TEST_F(MessageDialogsTest, TheChangeDialogKeepsOrChangesTheDeadline)
{
    // Near the year's end on purpose of the sum: validity -8 spans eight days with the day of
    // writing as the first, so 30 December 2026 runs to 6 January 2027, the date expected as the
    // last entry.
    const int32_t written = LocalTime::Make(2026, 12, 30, 9, 0, 0);
    struct Case {
        const char* what;
        int choose;  // -1 keeps what the dialog selected
        int32_t validity;
        int choice;
    };
    const Case cases[] = {
        {"own deadline kept", -1, -8, DeadlineChoices::kOwnDeadline},
        {"today", 0, -1, 0},
        {"none", 11, 0, 11},
    };
    for (const Case& c : cases) {
        MessageRecord record;
        record.SetText("古い本文");
        record.SetValidity(-8);
        record.SetWriteTime(TimeValue(written));
        // Neither 0 nor 1, yet the box is expected to be checked, so the dialog must not compare
        // the value with 1.
        record.SetUrgent(2);
        record.SetKind(MessageRecord::kKindSecret);
        const Ids receivers = {10011, 10021};
        std::vector<std::string> recipients;
        std::vector<std::string> deadlines;
        int selected = -1;
        bool urgent = false;
        bool secret = false;
        MessageChangeContext context(Instance(), host_, host_, record, receivers, "%Y/%m/%d", 0);
        DialogDriver driver(IDC_QUELM_DEADLINE, [&](HWND dialog) {
            recipients = ComboLines(dialog, IDC_QUELM_RECIPIENTS);
            deadlines = ComboLines(dialog, IDC_QUELM_DEADLINE);
            selected = Selected(dialog, IDC_QUELM_DEADLINE);
            urgent = IsDlgButtonChecked(dialog, IDC_QUELM_URGENT) == BST_CHECKED;
            secret = IsDlgButtonChecked(dialog, IDC_QUELM_SECRET) == BST_CHECKED;
            if (c.choose >= 0)
                SendDlgItemMessageA(dialog, IDC_QUELM_DEADLINE, CB_SETCURSEL, c.choose, 0);
            SetDlgItemTextA(dialog, IDC_QUELM_TEXT, "新しい本文");
            CheckDlgButton(dialog, IDC_QUELM_SECRET, 0);
            return IDC_QUELM_SEND;
        });
        EXPECT_EQ(1, context.Run(host_)) << c.what;
        EXPECT_EQ((std::vector<std::string>{"東京課 高橋三郎", "大阪課 伊藤五郎"}), recipients);
        // The twelve entries every message has, and one more for the deadline this message already
        // carries. The next test's message has none and shows twelve.
        ASSERT_EQ(13u, deadlines.size()) << c.what;
        EXPECT_EQ("なし", deadlines[11]);
        EXPECT_EQ("2027/01/06", deadlines[12]);
        EXPECT_EQ(12, selected);
        EXPECT_TRUE(urgent);
        EXPECT_TRUE(secret);
        EXPECT_EQ(c.validity, record.GetValidity()) << c.what;
        EXPECT_EQ(c.choice, context.GetDeadlineChoice()) << c.what;
        EXPECT_STREQ("新しい本文", record.GetText());
        // The record came in as secret, and unchecking the box has to write the kind back as 0.
        EXPECT_EQ(0, record.GetKind());
    }
}

TEST_F(MessageDialogsTest, AMessageWithoutDeadlineShowsNone)
{
    MessageRecord record;
    record.SetText("期限なし");
    const Ids receivers = {10001};
    int selected = -1;
    size_t count = 0;
    MessageChangeContext context(Instance(), host_, host_, record, receivers, "%Y/%m/%d", 0);
    DialogDriver driver(IDC_QUELM_DEADLINE, [&](HWND dialog) {
        selected = Selected(dialog, IDC_QUELM_DEADLINE);
        count = ComboLines(dialog, IDC_QUELM_DEADLINE).size();
        SetDlgItemTextA(dialog, IDC_QUELM_TEXT, "");
        return IDC_QUELM_SEND;  // empty: the dialog stays, and the driver cancels it
    });
    EXPECT_EQ(2, context.Run(host_));
    EXPECT_EQ(DeadlineChoices::kNone, selected);
    EXPECT_EQ(12u, count);
    // The emptied field was refused, so the record keeps the text it had before the dialog.
    EXPECT_STREQ("期限なし", record.GetText());
}

TEST_F(MessageDialogsTest, TheAnswerDialogFillsTheChosenAnswer)
{
    struct Case {
        const char* what;
        int button;
        const char* text;
        bool urgent;
        INT_PTR result;
        int32_t answer;
    };
    // An answering button ends the dialog with its own id, not with 1. An empty text is accepted
    // here, unlike in the message dialogs. The answer -1 marks the case where the record must stay
    // as it was.
    const Case cases[] = {
        {"positive", IDC_QUELM_ANSWER_YES, "了解です", true, IDC_QUELM_ANSWER_YES, 1},
        {"negative with an empty text", IDC_QUELM_ANSWER_NO, "", false, IDC_QUELM_ANSWER_NO, 0},
        {"cancelled", IDCANCEL, "捨てる", true, 2, -1},
    };
    for (const Case& c : cases) {
        MessageRecord record;
        record.SetText("確認願います");
        record.SetReplyText("前の返答");
        std::string shown;
        bool icons = false;
        RECT placed = {};
        // The holds pile up within one test, so each case starts from an empty list.
        g_host.timerHolds.clear();
        INT_PTR result = 0;
        {
            // The block around the context ends it before the checks, so the resume it sends at
            // its end, the last 1 in {0, 1, 1}, has been recorded by then.
            ReplyDialogContext context(Instance(), host_, host_, record);
            DialogDriver driver(IDC_QUELM_REPLY_TEXT, [&](HWND dialog) {
                char text[64] = {};
                GetDlgItemTextA(dialog, IDC_QUELM_REPLY_TEXT, text, sizeof text);
                shown = text;
                GetWindowRect(dialog, &placed);
                icons = SendDlgItemMessageA(dialog, IDC_QUELM_ANSWER_YES, BM_GETIMAGE, IMAGE_ICON,
                                            0) != 0 &&
                        SendDlgItemMessageA(dialog, IDC_QUELM_ANSWER_NO, BM_GETIMAGE, IMAGE_ICON,
                                            0) != 0;
                SetDlgItemTextA(dialog, IDC_QUELM_REPLY_TEXT, c.text);
                CheckDlgButton(dialog, IDC_QUELM_URGENT, c.urgent ? BST_CHECKED : 0);
                return c.button;
            });
            result = context.Run(host_);
        }
        EXPECT_EQ(c.result, result) << c.what;
        EXPECT_EQ("前の返答", shown);
        EXPECT_TRUE(icons);
        // Across the window it answers from, its top at that window's middle.
        RECT over = {};
        GetWindowRect(host_, &over);
        // The host is made at 40, 40 with 500 by 400, so the dialog's top belongs at 240 and its
        // middle at 290. The tolerance of 1 across allows for halving an odd width.
        EXPECT_EQ((over.top + over.bottom) / 2, placed.top) << c.what;
        EXPECT_NEAR((over.left + over.right) / 2, (placed.left + placed.right) / 2, 1) << c.what;
        // Resumed from the button and again from the context's end.
        EXPECT_EQ((std::vector<LPARAM>{0, 1, 1}), g_host.timerHolds) << c.what;
        if (c.answer < 0) {
            EXPECT_STREQ("前の返答", record.GetReplyText()) << c.what;
            EXPECT_EQ(0, record.GetReplyTime().GetValue()) << c.what;
            continue;
        }
        // An empty reply may be held as null, and EXPECT_STREQ tells null from an empty string, so
        // null is turned into one first.
        EXPECT_STREQ(c.text, record.GetReplyText() ? record.GetReplyText() : "") << c.what;
        EXPECT_EQ(c.answer, record.GetAnswer()) << c.what;
        EXPECT_EQ(c.urgent ? 1 : 0, record.GetReplyUrgent()) << c.what;
        EXPECT_NE(0, record.GetReplyTime().GetValue()) << c.what;
    }
}

TEST_F(MessageDialogsTest, TheDisplayPeriodDialogShowsAndReturnsThePeriod)
{
    struct Case {
        const char* what;
        int32_t period;
        int choose;  // -1: keep; IDCANCEL as -2
        int shown;
        INT_PTR result;
        int32_t after;
    };
    // Period 8 is entry 7, and entry 8 jumps to 15. Period 9 lies between them, so the dialog
    // shows entry 11, which stands for 0: confirming without a choice then changes 9 to 0.
    const Case cases[] = {
        {"a period of the list", 8, -1, 7, 1, 8},
        {"a period outside the list", 9, -1, 11, 1, 0},
        {"two weeks chosen", 8, 8, 7, 1, 15},
        {"cancelled", 8, -2, 7, 2, 8},
    };
    for (const Case& c : cases) {
        int shown = -1;
        DisplayPeriodDialogContext context(Instance(), host_, host_, c.period);
        DialogDriver driver(IDC_QUELM_PERIOD, [&](HWND dialog) {
            shown = Selected(dialog, IDC_QUELM_PERIOD);
            if (c.choose == -2) return IDCANCEL;
            if (c.choose >= 0)
                SendDlgItemMessageA(dialog, IDC_QUELM_PERIOD, CB_SETCURSEL, c.choose, 0);
            return IDC_QUELM_SEND;
        });
        EXPECT_EQ(c.result, context.Run(host_)) << c.what;
        EXPECT_EQ(c.shown, shown) << c.what;
        // Read from the context after Run. In the cancelled case it still gives the period it was
        // made with.
        EXPECT_EQ(c.after, context.GetDisplayPeriod()) << c.what;
    }
}

}  // namespace
