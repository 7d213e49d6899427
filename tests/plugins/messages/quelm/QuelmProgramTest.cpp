// Quelm.DLL in the real Vantor.exe on PC A, beside PC B running the messages fixture on the
// same data folder: what B stores for A's user shows in A's message window after one tick of
// A's host, goes again when B deletes it, and an urgent message brings its notice once.
#include "QuelmPc.h"

#include "../model/FakeOrganisation.h"

#include "foundation/ByteOrder.h"
#include "foundation/protocol/MainWindowMessages.h"
#include "foundation/protocol/PluginMessages.h"
#include "host/data/OrgFileFormat.h"
#include "host/shell/MainWindowCommands.h"
#include "host/shell/VantorResources.h"
#include "plugins/messages/model/HostQueries.h"
#include "plugins/messages/model/MessageStore.h"
#include "plugins/messages/model/NameCache.h"
#include "plugins/messages/model/MessageSettings.h"
#include "plugins/messages/dialogs/DialogResources.h"
#include "plugins/messages/maildialogs/MailDialogResources.h"
#include "plugins/messages/view/MessageWindowCommands.h"
#include "plugins/messages/window/QuelmResources.h"
#include "plugins/shared/printsetup/PrintSetupResources.h"
#include "plugins/shared/datalink/DataServiceLink.h"
#include "plugins/shared/usersettings/UserSettings.h"
#include "support/ProgramFolder.h"
#include "support/PointerInput.h"
#include "support/ServiceDataSender.h"
#include "support/ShownDialog.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

TEST(QuelmProgram, MessagesOfAnotherPcShowAfterOneTick)
{
    QuelmPc a("quelm_pc_a");
    ASSERT_TRUE(a.window) << "the message window in the plug-in pane";
    EXPECT_TRUE(IsWindowVisible(a.window));
    WaitForNextSecond();
    MessagesPc b("quelm_pc_b", a.folder.Path() + "\\Data", 10003, "user03");
    ASSERT_TRUE(b.probe);
    b.WaitForRows();
    EXPECT_FALSE(a.TickUntilRed(true)) << "nothing for A yet";

    EXPECT_EQ("sent 1 0", b.Drive(MessagesProbe::kSend, 10002, 1, "sent"));
    EXPECT_TRUE(a.TickUntilRed(true)) << "B's message listed on A";
    b.Tick();
    EXPECT_EQ("deleted 1 0", b.Drive(MessagesProbe::kDelete, 1, 0, "deleted"));
    EXPECT_TRUE(a.TickUntilRed(false)) << "B's deletion seen on A";

    // An urgent message: its notice once, though the host ticks on.
    b.folder.WriteFile("probe-records.txt", "10003 10002 0 1 0 -1 0 0 0|至急の確認|\r\n");
    EXPECT_EQ("stored 1 0", b.Drive(MessagesProbe::kStoreRecords, 0, 0, "stored"));
    a.Tick();
    VantorProcess::Box box;
    ASSERT_TRUE(a.program->AnswerBoxWith(&box, IDNO));
    EXPECT_EQ("FERROWYN  通知", box.caption);
    EXPECT_NE(std::string::npos, box.text.find("「至急の確認」\nいますぐ返答しますか？"))
        << box.text;
    a.Tick();
    a.Tick();
    EXPECT_FALSE(a.program->AnswerBox(&box, 3000)) << box.text;

    // Host messages out of their ranges and a tick of a key that is not the window's change
    // nothing and are answered; the window still lists the message.
    const struct {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        LRESULT answer;
    } odd[] = {
        {PluginMessage::UM_FONT_SIZE, 0, 3, 1},
        {PluginMessage::UM_FONT_SIZE, 3, 3, 1},
        {PluginMessage::UM_FONT_SIZE, 2, 0, 1},
        {PluginMessage::UM_FONT_SIZE, 2, 6, 1},
        {PluginMessage::UM_USER_ACTIVE, 0, 1, 1},
        {PluginMessage::UM_ASSISTANT_RESERVED, 0, 0, 1},
        {WM_TIMER, 999, 0, 0},
    };
    for (const auto& o : odd) {
        DWORD_PTR result = 0;
        ASSERT_TRUE(SendMessageTimeoutA(a.window, o.message, o.wParam, o.lParam, SMTO_NORMAL,
                                        kTimeoutMs, &result))
            << o.message;
        EXPECT_EQ(o.answer, static_cast<LRESULT>(result)) << o.message << " " << o.wParam;
    }
    EXPECT_TRUE(a.TickUntilRed(true));

    b.Close();
    a.Close();
}

std::string ClassOf(HWND window)
{
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

// The right button below the rows offers "メッセージ作成", which opens the message dialog with
// its recipient selector; a row of the selector clicked with the pointer becomes a recipient,
// and "送信" closes the dialog. The Yes of an urgent message's notice opens the answer dialog
// over the message's popup. A message of another user opened with Enter shows in a popup
// titled with its sender and section.
TEST(QuelmProgram, TheMenuAndTheUrgentNoticeOpenTheMessageDialogs)
{
    QuelmPc a("quelm_commands");
    ASSERT_TRUE(a.window);
    RECT client = {};
    GetClientRect(a.window, &client);
    POINT below = {client.right / 2, client.bottom - 12};
    ClientToScreen(a.window, &below);
    const auto menuShows = [&] { return a.program->FindWindowOfClass("#32768", true) != nullptr; };
    ASSERT_TRUE(ClickUntil(a.mainWindow, a.window, below, true, menuShows))
        << "the right-button menu";
    Key(VK_DOWN);
    Key(VK_RETURN);
    const HWND dialog = WaitForDialogWith(*a.program, IDC_QUELM_SELECTOR);
    ASSERT_TRUE(dialog) << "dialog 4010";
    const HWND selector = GetDlgItem(dialog, IDC_QUELM_SELECTOR);
    EXPECT_EQ("LUNNET_QUELM_SelectUser", ClassOf(selector));
    // Rows of 20 pixels: "いつもの", the organisation's root, then its first entry.
    POINT row = {30, 50};
    ClientToScreen(selector, &row);
    const HWND box = GetDlgItem(dialog, IDC_QUELM_RECIPIENTS);
    EXPECT_TRUE(ClickUntil(dialog, selector, row, false, [&] {
        return SendMessageA(box, CB_GETCOUNT, 0, 0) == 1;
    })) << "the picked row in the recipient box";
    SendMessageA(GetDlgItem(dialog, IDC_QUELM_TEXT), WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>("会議室の予約をお願いします"));
    PostMessageA(dialog, WM_COMMAND, IDC_QUELM_SEND, 0);
    VantorProcess::Box notice;
    EXPECT_TRUE(WaitUntil([&] {
        a.program->AnswerBox(&notice, 50);
        return !IsWindow(dialog);
    })) << "送信 closes the dialog";

    // A click on the selected empty row below the rows writes a new message too (the first
    // click may only select the row).
    ASSERT_TRUE(ClickUntil(a.mainWindow, a.window, below, false, [&] {
        return a.program->FindDialogWith(IDC_QUELM_SELECTOR) != nullptr;
    })) << "dialog 4010 from the empty row";
    const HWND again = WaitForDialogWith(*a.program, IDC_QUELM_SELECTOR);
    PostMessageA(again, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(again); }));

    // "返答表示期限" after the creation items: the period chosen is kept in the settings.
    ASSERT_TRUE(ClickUntil(a.mainWindow, a.window, below, true, menuShows));
    Key(VK_UP);
    Key(VK_UP);
    Key(VK_UP);
    Key(VK_RETURN);
    const HWND period = WaitForDialogWith(*a.program, IDC_QUELM_PERIOD);
    ASSERT_TRUE(period) << "dialog 4003";
    SendMessageA(GetDlgItem(period, IDC_QUELM_PERIOD), CB_SETCURSEL, 8, 0);
    PostMessageA(period, WM_COMMAND, IDC_QUELM_SEND, 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(period); }));

    WaitForNextSecond();
    MessagesPc b("quelm_commands_b", a.folder.Path() + "\\Data", 10003, "user03");
    ASSERT_TRUE(b.probe);
    b.WaitForRows();
    b.folder.WriteFile("probe-records.txt", "10003 10002 0 1 0 -1 0 0 0|至急の確認|\r\n");
    EXPECT_EQ("stored 1 0", b.Drive(MessagesProbe::kStoreRecords, 0, 0, "stored"));
    a.Tick();
    VantorProcess::Box box2;
    ASSERT_TRUE(a.program->AnswerBoxWith(&box2, IDYES));
    const HWND answer = WaitForDialogWith(*a.program, IDC_QUELM_REPLY_TEXT);
    ASSERT_TRUE(answer) << "dialog 4007";
    EXPECT_TRUE(a.program->FindWindowOfClass("Pelmo_INST_RICH", true)) << "the message's popup";
    PostMessageA(answer, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(WaitUntil([&] {
        return !IsWindow(answer) && !a.program->FindWindowOfClass("Pelmo_INST_RICH", true);
    })) << "the popup closes with the dialog";

    // B's message opened with Enter shows in a popup titled with its sender and his section
    // (A's own message, which opens its change dialog, is passed over).
    ASSERT_TRUE(a.Raise());
    Key(VK_HOME);
    Key(VK_LEFT);  // the message side
    HWND popup = nullptr;
    for (int row = 0; row < 3 && popup == nullptr; ++row) {
        Key(VK_RETURN);
        HWND change = nullptr;
        WaitUntil([&] {
            popup = a.program->FindWindowOfClass("Pelmo_INST_RICH", true);
            change = a.program->FindWindowOfClass("#32770", true);
            return popup != nullptr || change != nullptr;
        });
        if (change != nullptr) {
            PostMessageA(change, WM_COMMAND, IDCANCEL, 0);
            EXPECT_TRUE(WaitUntil([&] { return !IsWindow(change); }));
            ASSERT_TRUE(a.Raise());
        }
        Key(VK_DOWN);
    }
    ASSERT_TRUE(popup) << "the message's popup";
    char caption[300] = {};
    GetWindowTextA(popup, caption, sizeof caption);
    EXPECT_STREQ("高橋大輔(営業部)のメッセージ", caption);
    PostMessageA(popup, WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(popup); }));

    b.Close();
    a.Close();
    EXPECT_EQ(Int32s({15}), a.Settings()["DisplayDays"]) << "two weeks, kept at the close";
}

// A message written from the menu with typed Japanese, then opened for a change by a second
// click on its row: the change dialog shows its recipient, its deadline, and its text whole
// and selected. Closed with the pointer, the dialog leaves the host's own ticks going: a
// message another PC stores afterwards shows without any prompt of the test.
TEST(QuelmProgram, AMessageClickedOpenShowsItsTextAndTheTicksGoOnAfterIt)
{
    QuelmPc a("quelm_click_open", false);
    const DWORD interval = 10;  // seconds, the host's shortest update interval
    ASSERT_TRUE(a.folder.WriteBinary("TimerValue", &interval, sizeof interval));
    a.Start();
    ASSERT_TRUE(a.window);
    ASSERT_TRUE(WaitUntil([&] { return !a.program->FindWindowOfClass("FWDesktop", true); }, 30000));
    RECT client = {};
    GetClientRect(a.window, &client);
    POINT below = {client.right / 2, client.bottom - 12};
    ClientToScreen(a.window, &below);
    const auto menuShows = [&] { return a.program->FindWindowOfClass("#32768", true) != nullptr; };
    ASSERT_TRUE(ClickUntil(a.mainWindow, a.window, below, true, menuShows));
    Key(VK_DOWN);
    Key(VK_RETURN);
    const HWND dialog = WaitForDialogWith(*a.program, IDC_QUELM_SELECTOR);
    ASSERT_TRUE(dialog) << "dialog 4010";
    const HWND selector = GetDlgItem(dialog, IDC_QUELM_SELECTOR);
    POINT pick = {30, 50};  // the root's first entry
    ClientToScreen(selector, &pick);
    const HWND box = GetDlgItem(dialog, IDC_QUELM_RECIPIENTS);
    ASSERT_TRUE(ClickUntil(dialog, selector, pick, false, [&] {
        return SendMessageA(box, CB_GETCOUNT, 0, 0) == 1;
    })) << "the picked row in the recipient box";
    const std::string typed = "明日の会議は\r\n十時からです";
    TypeIntoControl(dialog, IDC_QUELM_TEXT, L"明日の会議は");
    Key(VK_RETURN);
    TypeText(L"十時からです");
    ASSERT_TRUE(WaitUntil([&] { return ItemText(dialog, IDC_QUELM_TEXT) == typed; }))
        << ItemText(dialog, IDC_QUELM_TEXT);
    PostMessageA(dialog, WM_COMMAND, IDC_QUELM_SEND, 0);
    VantorProcess::Box notice;
    ASSERT_TRUE(WaitUntil([&] {
        a.program->AnswerBox(&notice, 50);
        return !IsWindow(dialog);
    })) << "送信 closes the dialog";
    a.Settle();
    const int rows = a.Bar().nMax;
    ASSERT_GT(rows, 0) << "a row for each receiver";

    // Its row's message side: the first click selects it, the second opens it.
    a.Raise();
    Key(VK_HOME);
    a.Settle();
    const int rowHeight = FocusOf(a).rowHeight;
    ASSERT_GT(rowHeight, 20);
    const POINT row = CellOf(a, 0, 0, rowHeight);
    HWND change = nullptr;
    ASSERT_TRUE(ClickUntil(a.mainWindow, a.window, row, false, [&] {
        change = a.program->FindDialogWith(IDC_QUELM_TEXT);
        return change != nullptr;
    })) << "dialog 4011";
    EXPECT_EQ(nullptr, GetDlgItem(change, IDC_QUELM_SELECTOR))
        << "the change dialog, not a new message";
    EXPECT_EQ(typed, ItemText(change, IDC_QUELM_TEXT));
    const LRESULT selection = SendDlgItemMessageA(change, IDC_QUELM_TEXT, EM_GETSEL, 0, 0);
    EXPECT_EQ(0, LOWORD(selection));
    EXPECT_EQ(14, HIWORD(selection)) << "the whole text selected";
    EXPECT_EQ(rows, SendDlgItemMessageA(change, IDC_QUELM_RECIPIENTS, CB_GETCOUNT, 0, 0))
        << "every receiver";
    EXPECT_NE("", ItemText(change, IDC_QUELM_RECIPIENTS));
    EXPECT_EQ(12, SendDlgItemMessageA(change, IDC_QUELM_DEADLINE, CB_GETCURSEL, 0, 0))
        << "its own deadline";
    RECT cancel = {};
    GetWindowRect(GetDlgItem(change, IDCANCEL), &cancel);
    ClickAt({(cancel.left + cancel.right) / 2, (cancel.top + cancel.bottom) / 2});
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(change); })) << "ｷｬﾝｾﾙ closes it";

    // A message from B, shown by A's host's next ticks alone.
    MessagesPc b("quelm_click_open_b", a.folder.Path() + "\\Data", 10003, "user03");
    ASSERT_TRUE(b.probe);
    b.WaitForRows();
    b.folder.WriteFile("probe-records.txt", "10003 10002 0 0 0 -1 0 0 0|届きました|\r\n");
    EXPECT_EQ("stored 1 0", b.Drive(MessagesProbe::kStoreRecords, 0, 0, "stored"));
    EXPECT_TRUE(WaitUntil([&] { return a.Bar().nMax == rows + 1; }, 4 * interval * 1000))
        << "B's message listed by A's own ticks: " << a.Shown();
    b.Close();
    a.Close();
}

// The list area as the screen shows it equals the same area painted whole anew: what a scroll
// moved and the strips and cells repainted around it add up to a full paint.
void ExpectSameAsFullPaint(const QuelmPc& a, const char* after)
{
    RECT header = {};
    GetClientRect(FindWindowExA(a.window, nullptr, "Quelm_HeaderControl", nullptr), &header);
    RECT area = {};
    GetClientRect(a.window, &area);
    area.top = header.bottom;
    area.right = header.right;
    // What the screen shows once it stays the same a moment: the step's paint has come.
    std::vector<DWORD> shown = ScreenCopy(a.window, area);
    WaitUntil([&] {
        Sleep(200);
        const std::vector<DWORD> now = ScreenCopy(a.window, area);
        const bool steady = now == shown;
        shown = now;
        return steady;
    });
    RedrawWindow(a.window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
    EXPECT_TRUE(WaitUntil([&] { return shown == ScreenCopy(a.window, area); }, 5000)) << after;
}

// The cursor the display shows now (of whichever program set it).
HCURSOR ShownCursor()
{
    CURSORINFO info = {};
    info.cbSize = sizeof info;
    return GetCursorInfo(&info) ? info.hCursor : nullptr;
}

// The key with Shift held, each step apart: the program reads the Shift key's state as it
// is when the arrow's message arrives.
void ShiftKey(WORD key)
{
    const WORD keys[] = {VK_SHIFT, key, key, VK_SHIFT};
    for (int i = 0; i < 4; ++i) {
        INPUT input = {};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = keys[i];
        input.ki.dwFlags = i < 2 ? 0 : KEYEVENTF_KEYUP;
        SendInput(1, &input, sizeof input);
        Pump(150);
    }
}

// The list driven by the display's keyboard and pointer: the arrows, Page keys, Home and End
// move the selection and the view, Shift with an arrow and a drag of a row's lower edge change
// the lines a row (Escape ends a drag where it began), a click picks a cell, the header's
// click sorts, the scroll bar's arrow scrolls, and a selection change with nothing picked
// leaves an empty list. Row height and sort are kept in the settings item.
TEST(QuelmProgram, TheListFollowsTheKeysAndThePointer)
{
    QuelmPc a("quelm_hand");
    ASSERT_TRUE(a.window);
    WaitForNextSecond();
    MessagesPc b("quelm_hand_b", a.folder.Path() + "\\Data", 10003, "user03");
    ASSERT_TRUE(b.probe);
    b.WaitForRows();
    const int kRows = 30;
    std::string records;
    for (int i = 0; i < kRows; ++i)
        records += "10003 10002 0 0 0 1 10002 0 0|連絡" + std::to_string(i) + "|了解\r\n";
    b.folder.WriteFile("probe-records.txt", records);
    EXPECT_EQ("stored 30 0", b.Drive(MessagesProbe::kStoreRecords, 0, 0, "stored"));
    b.Close();
    ASSERT_TRUE(WaitUntil([&] {
        a.Tick();
        a.Settle();
        return a.Bar().nMax == kRows;
    })) << a.Bar().nMax;
    ASSERT_TRUE(a.Raise());
    const int page = static_cast<int>(a.Bar().nPage);
    ASSERT_LT(page, kRows) << "the rows do not fit";

    // The rows came into the empty list: they show from the first, which is selected.
    EXPECT_TRUE(WaitUntil([&] { return FocusOf(a).row == 0; }));
    EXPECT_EQ(0, a.Bar().nPos);
    Key(VK_HOME);
    EXPECT_TRUE(WaitUntil([&] { return FocusOf(a).row == 0; }));
    const Focus start = FocusOf(a);
    EXPECT_EQ(0, start.row);
    EXPECT_EQ(0, start.side);
    const int rowHeight = start.rowHeight;
    ASSERT_GT(rowHeight, 20);
    RECT header = {};
    GetClientRect(FindWindowExA(a.window, nullptr, "Quelm_HeaderControl", nullptr), &header);
    auto screen = [&](int x, int y) {
        POINT point = {x, y};
        ClientToScreen(a.window, &point);
        return point;
    };
    RECT client = {};
    GetClientRect(a.window, &client);
    ClickAt(screen(client.right - 60, header.bottom + 2 * rowHeight + rowHeight / 2));
    WaitUntil([&] { return FocusOf(a).row == 2 && FocusOf(a).side == 1; });
    Focus focus = FocusOf(a);
    EXPECT_EQ(2, focus.row);
    EXPECT_EQ(1, focus.side) << "the answer half";

    const struct {
        WORD key;
        int row, side, position;  // position -1: the last page
    } keys[] = {
        {VK_LEFT, 2, 0, 0}, {VK_DOWN, 3, 0, 0},     {VK_UP, 2, 0, 0},     {VK_END, kRows, 0, -1},
        {VK_HOME, 0, 0, 0}, {VK_NEXT, -2, 0, page}, {VK_PRIOR, -2, 0, 0},
    };
    for (const auto& k : keys) {
        Key(k.key);
        const int expected = k.position >= 0 ? k.position : kRows + 1 - page;
        WaitUntil([&] {
            const Focus shown = FocusOf(a);
            return a.Bar().nPos == expected &&
                   (k.row >= 0 ? shown.row == k.row && shown.side == k.side
                               : shown.row >= expected && shown.row < expected + page);
        });
        const int position = a.Bar().nPos;
        EXPECT_EQ(expected, position) << k.key;
        ExpectSameAsFullPaint(a, "a key");
        focus = FocusOf(a);
        if (k.row >= 0) {
            EXPECT_EQ(k.row, focus.row) << k.key;
            EXPECT_EQ(k.side, focus.side) << k.key;
        } else {  // kept in view
            EXPECT_GE(focus.row, position) << k.key;
            EXPECT_LT(focus.row, position + page) << k.key;
        }
    }

    // Shift with the arrows: a line more and a line less a row.
    Key(VK_HOME);
    EXPECT_TRUE(WaitUntil([&] { return FocusOf(a).row == 0; }));
    ShiftKey(VK_DOWN);
    WaitUntil([&] { return FocusOf(a).rowHeight > rowHeight; });
    const int lineHeight = FocusOf(a).rowHeight - rowHeight;
    EXPECT_GT(lineHeight, 8);
    ShiftKey(VK_UP);
    EXPECT_TRUE(WaitUntil([&] { return FocusOf(a).rowHeight == rowHeight; }));

    // The first row's lower edge dragged down three lines' worth: Escape puts the rows back,
    // a drag let go keeps them. The press needs the pointer resting on the edge first. On the
    // edge and while dragging it the list shows cursors of its own, not the header's.
    const HWND strip = FindWindowExA(a.window, nullptr, "Quelm_HeaderControl", nullptr);
    POINT columnEdge = {1, 10};
    ClientToScreen(GetDlgItem(strip, 1), &columnEdge);
    // The cursor shown once the pointer's move has reached the program (when it changes it).
    const auto cursorAt = [](POINT point) {
        const HCURSOR before = ShownCursor();
        MouseTo(point);
        Pump(150);
        WaitUntil([&] { return ShownCursor() != before; }, 2000);
        return ShownCursor();
    };
    const HCURSOR onColumnEdge = cursorAt(columnEdge);
    const POINT edge = screen(client.right / 3, header.bottom + rowHeight);
    for (bool escape : {true, false}) {
        const HCURSOR onRowEdge = cursorAt(edge);
        Mouse(MOUSEEVENTF_LEFTDOWN);
        Pump(150);
        const int steps = escape ? 3 : 1;
        for (int dy = 4; dy <= steps * 14 + 4; dy += 4) {
            MouseTo({edge.x, edge.y + dy});
            Pump(40);
        }
        WaitUntil([&] { return FocusOf(a).rowHeight == rowHeight + steps * lineHeight; });
        const HCURSOR dragging = ShownCursor();
        EXPECT_NE(nullptr, onColumnEdge);
        EXPECT_NE(onColumnEdge, onRowEdge) << escape;
        EXPECT_NE(onColumnEdge, dragging) << escape;
        EXPECT_NE(onRowEdge, dragging) << escape;
        EXPECT_EQ(rowHeight + steps * lineHeight, FocusOf(a).rowHeight) << escape;
        if (escape) Key(VK_ESCAPE);
        Pump(100);
        Mouse(MOUSEEVENTF_LEFTUP);
        WaitUntil([&] { return FocusOf(a).rowHeight == rowHeight + (escape ? 0 : lineHeight); });
        EXPECT_EQ(rowHeight + (escape ? 0 : lineHeight), FocusOf(a).rowHeight) << escape;
    }

    // The scroll bar's lower arrow: one row down.
    const HWND bar = FindWindowExA(a.window, nullptr, "SCROLLBAR", nullptr);
    RECT arrow = {};
    GetClientRect(bar, &arrow);
    POINT down = {arrow.right / 2, arrow.bottom - 4};
    ClientToScreen(bar, &down);
    ClickAt(down);
    EXPECT_TRUE(WaitUntil([&] { return a.Bar().nPos == 1; }));
    ExpectSameAsFullPaint(a, "the arrow");

    // A click on the sender's column title sorts by sender, ascending.
    const HWND senderTitle =
        GetDlgItem(FindWindowExA(a.window, nullptr, "Quelm_HeaderControl", nullptr), 1);
    RECT title = {};
    GetClientRect(senderTitle, &title);
    POINT middle = {title.right / 2, title.bottom / 2};
    ClientToScreen(senderTitle, &middle);
    ClickAt(middle);
    a.Settle();

    // Nothing picked in the organisation pane (there is none here): no user's rows, the
    // selection on the empty row at the top, and so after a tick.
    DWORD_PTR answer = 0;
    ASSERT_TRUE(SendMessageTimeoutA(a.window, PluginMessage::UM_SELECTION_CHANGED, 0, 0,
                                    SMTO_NORMAL, kTimeoutMs, &answer));
    EXPECT_EQ(1u, answer);
    for (int tick = 0; tick < 2; ++tick) {
        a.Settle();
        EXPECT_EQ(0, a.Bar().nMax) << tick;
        EXPECT_EQ(0, a.Bar().nPos) << tick;
        EXPECT_TRUE(WaitUntil([&] { return FocusOf(a).row == 0; })) << tick;
        a.Tick();
    }

    a.Close();
    Entries saved = a.Settings();
    EXPECT_EQ(Int32s({4}), saved["RowHeight"]);
    EXPECT_EQ(Int32s({2}), saved["SortState"]) << "the sender's column, ascending";
}

// Stored values outside their ranges come back inside them after a run, and what the window
// keeps survives the restart: the password still inverted, the picked users whole ids only.
TEST(QuelmProgram, SettingsComeBackInTheirRangesAfterARestart)
{
    QuelmPc a("quelm_settings", false);
    std::vector<uint8_t> organization = Int32s({kUser});
    organization.insert(organization.end(), {1, 2, 3});
    const Entries stored = {
        {"RowHeight", Int32s({9})},     {"SendTime", Int32s({0})},
        {"SendName", Int32s({-5})},     {"SortState", Int32s({8})},
        {"DisplayDays", Int32s({40})},  {"Dispatch", Int32s({100})},
        {"ReloadTime", Int32s({30})},   {"Password", Bytes(InvertPassword("pw-alice"))},
        {"Organization", organization},
    };
    a.Settings(&stored);
    for (int run = 0; run < 2; ++run) {
        a.Start();
        ASSERT_TRUE(a.window) << run;
        a.Close();
        const Entries saved = a.Settings();
        const Entries expected = {
            {"RowHeight", Int32s({6})},        {"SendTime", Int32s({1})},
            {"SendName", Int32s({1})},         {"ReplyTime", Int32s({100})},
            {"ReplyName", Int32s({100})},      {"DisplayDays", Int32s({31})},
            {"SortState", Int32s({7})},        {"Dispatch", Int32s({99})},
            {"ReloadTime", Int32s({30})},      {"Password", Bytes(InvertPassword("pw-alice"))},
            {"Organization", Int32s({kUser})},
        };
        for (const auto& entry : expected) {
            ASSERT_TRUE(saved.count(entry.first)) << entry.first;
            EXPECT_EQ(entry.second, saved.at(entry.first)) << entry.first << " run " << run;
        }
    }
}

// The visible rows of the organisation chart's panes, top first.
std::vector<RECT> ChartRows(HWND chart)
{
    std::vector<RECT> rows;
    for (HWND child = GetWindow(chart, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        for (HWND row = FindWindowExA(child, nullptr, "WndButton", nullptr); row;
             row = FindWindowExA(child, row, "WndButton", nullptr)) {
            RECT place = {};
            if (IsWindowVisible(row) && GetWindowRect(row, &place)) rows.push_back(place);
        }
    }
    std::sort(rows.begin(), rows.end(), [](const RECT& x, const RECT& y) { return x.top < y.top; });
    return rows;
}

// With the real organisation chart in the organisation pane, a click on a section lists the
// messages between its users that the own user may see: a secret message between two others
// is not among them.
TEST(QuelmProgram, AClickInTheOrganisationPaneListsWhatThePickedSectionMayShow)
{
    QuelmPc a("quelm_org_click", false);
    CreateDirectoryA((a.folder.Path() + "\\SYS").c_str(), nullptr);
    ASSERT_TRUE(CopyFileA(FW_LUNNET_DLL, (a.folder.Path() + "\\SYS\\Lunnet.DLL").c_str(), FALSE));
    a.Start();
    ASSERT_TRUE(a.window);
    WaitForNextSecond();
    MessagesPc b("quelm_org_click_b", a.folder.Path() + "\\Data", 10003, "user03");
    ASSERT_TRUE(b.probe);
    b.WaitForRows();
    b.folder.WriteFile("probe-records.txt",
                       "10003 10004 0 0 0 -1 0 0 0|営業部の連絡|\r\n"
                       "10003 10004 1 0 0 -1 0 0 0|二人だけの秘密|\r\n");
    EXPECT_EQ("stored 2 0", b.Drive(MessagesProbe::kStoreRecords, 0, 0, "stored"));
    b.Close();
    a.Tick();
    a.Settle();
    EXPECT_EQ(0, a.Bar().nMax) << "nothing of the own user's";

    HWND chart = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        chart = FindChildOfClass(a.mainWindow, "組織図");
        return chart != nullptr && IsWindowVisible(chart) && ChartRows(chart).size() >= 5;
    })) << "the chart with the root's sections";
    ASSERT_TRUE(a.Raise());
    // The favourites strip, the root's row, then 総務部, 営業部, 開発部.
    const std::vector<RECT> rows = ChartRows(chart);
    ClickAt({rows[3].left + 30, (rows[3].top + rows[3].bottom) / 2});
    EXPECT_TRUE(WaitUntil([&] {
        a.Settle();
        return a.Bar().nMax == 1;
    })) << a.Bar().nMax
        << " rows: the secret one is hidden";
    a.Tick();
    a.Settle();
    EXPECT_EQ(1, a.Bar().nMax) << "and stays so after a tick";
    a.Close();
}

// An organisation of kCrowd users, all of level 1 (who see each other), in ten sections under
// the root, each with the password "crowd", written over the folder's demo organisation.
const int32_t kCrowd = 10000;
const int32_t kFirstCrowdUser = 10000;
const int32_t kCrowdViewer = kFirstCrowdUser + kCrowd - 1;

void WriteCrowd(const ProgramFolder& folder)
{
    std::string sections;
    std::string users;
    std::string relations;
    SectionRecord root{};
    root.id = ORG_ROOT_SECTION;
    std::strcpy(root.name, "本社");
    root.displayOrder = 10;
    OrgFileFormat::AppendSection(sections, root);
    for (int32_t i = 0; i < 10; ++i) {
        SectionRecord section{};
        section.id = 100 + i;
        std::snprintf(section.name, sizeof section.name, "第%d部", i + 1);
        section.displayOrder = static_cast<uint32_t>(10 + i);
        OrgFileFormat::AppendSection(sections, section);
        OrgFileFormat::AppendRelation(relations,
                                      RelationRecord{ORG_ROOT_SECTION, section.id, 0, 0});
    }
    std::unique_ptr<UserRecord> user(new UserRecord());
    for (int32_t i = 0; i < kCrowd; ++i) {
        std::memset(user.get(), 0, sizeof(UserRecord));
        user->id = kFirstCrowdUser + i;
        std::snprintf(user->name, sizeof user->name, "社員%d", i);
        std::strcpy(user->password, "crowd");
        user->level = 1;
        user->displayOrder = static_cast<uint32_t>(10 + i);
        OrgFileFormat::AppendUser(users, *user, true);
        OrgFileFormat::AppendRelation(relations, RelationRecord{100 + i % 10, user->id, 0, 0});
    }
    folder.WriteFile("Data\\SECTION10", sections);
    folder.WriteFile("Data\\USER10", users);
    folder.WriteFile("Data\\RELATION10", relations);
}

// Messages {sender, receiver} written into the data folder as the senders' PCs would.
void WriteCrowdMessages(const std::string& dataFolder,
                        const std::vector<std::pair<int32_t, int32_t>>& messages)
{
    ServiceDataSender service(kFirstCrowdUser, 19, dataFolder);
    DataServiceLink link(service);
    FakeOrganisation none;
    HostQueries queries(none);
    NameCache names(queries);
    int32_t written = 1700000000;
    for (const auto& message : messages) {
        MessageStore writer(link, names, message.first, 0, static_cast<int32_t>(kVersion), nullptr);
        MessageRecord record;
        record.SetSenderId(message.first);
        record.SetReceiverId(message.second);
        record.SetSentTime(TimeValue(written));
        record.SetWriteTime(TimeValue(written));
        record.SetText("全社への連絡");
        record.SetSubject("");
        ASSERT_EQ(0, writer.Write(record, MessageStore::kMessagePart, 0));
        written += 60;
    }
}

// A pick of the root of an organisation of 10,000 users with the real chart, its row clicked
// with the pointer: the list is painted with the first users' rows (the lowest ids come first)
// long before the others are loaded, and every user's messages arrive afterwards, each once,
// with the list kept at its top. The time to the first paint, against its bound of a second,
// is printed: it holds the chart's own share too, and on a loaded machine both grow (the
// benchmark bench/org/measure-pick.sh times the shares apart).
TEST(QuelmProgram, APickOfTenThousandUsersPaintsItsFirstRowsAndListsEveryUserInTheEnd)
{
    const double kFirstPaintBoundSeconds = 1.0;
    QuelmPc a("quelm_crowd_pick", kCrowdViewer, "crowd", "", false);
    CreateDirectoryA((a.folder.Path() + "\\SYS").c_str(), nullptr);
    ASSERT_TRUE(CopyFileA(FW_LUNNET_DLL, (a.folder.Path() + "\\SYS\\Lunnet.DLL").c_str(), FALSE));
    WriteCrowd(a.folder);
    // Two messages among the first users, which the pick's first step lists; forty across the
    // ids; three to the viewer, listed before the pick.
    std::vector<std::pair<int32_t, int32_t>> messages = {{10000, 10001}, {10001, 10002}};
    for (int32_t k = 0; k < 40; ++k) messages.push_back({10100 + k * 240, 19900 - k * 240});
    for (int32_t k = 0; k < 3; ++k) messages.push_back({19990 + k, kCrowdViewer});
    const int all = static_cast<int>(messages.size());
    WriteCrowdMessages(a.dataFolder, messages);
    a.Start();
    ASSERT_TRUE(a.window);
    // The viewer's own messages once the host answers message queries.
    ASSERT_TRUE(WaitUntil(
        [&] {
            a.Tick();
            a.Settle();
            return a.Bar().nMax == 3;
        },
        60000))
        << a.Bar().nMax;

    HWND chart = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        chart = FindChildOfClass(a.mainWindow, "組織図");
        return chart != nullptr && IsWindowVisible(chart) && ChartRows(chart).size() >= 2;
    })) << "the chart with its root";
    ASSERT_TRUE(a.Raise());
    // The favourites strip, then the root's row.
    const RECT root = ChartRows(chart)[1];
    const POINT point = {root.left + 30, (root.top + root.bottom) / 2};
    ASSERT_TRUE(BringUnderPointer(a.mainWindow, point, chart));
    const auto clicked = std::chrono::steady_clock::now();
    ClickAt(point);
    // Each look waits for the program's thread: a paint of the list, then its scroll bar.
    std::chrono::duration<double> firstPaint(0);
    for (;;) {
        RedrawWindow(a.window, nullptr, nullptr, RDW_UPDATENOW);
        firstPaint = std::chrono::steady_clock::now() - clicked;
        if (a.Bar().nMax != 3 || firstPaint.count() > 60) break;
        Sleep(5);
    }
    const int firstRows = a.Bar().nMax;
    std::printf("first paint after the pick: %.3f of its bound, %d rows\n",
                firstPaint.count() / kFirstPaintBoundSeconds, firstRows);
    EXPECT_GE(firstRows, 2) << "the first users' two messages";
    EXPECT_LT(firstRows, all) << "painted before all came";

    EXPECT_TRUE(WaitUntil([&] { return a.Bar().nMax >= all; }, 300000)) << a.Bar().nMax;
    a.Tick();
    a.Settle();
    EXPECT_EQ(all, a.Bar().nMax) << "every message once";
    EXPECT_EQ(0, a.Bar().nPos) << "the list at its top";
    a.Close();
}

// The host's tool button of the font size and its system menu's date format dialog.
const int kFontSizeButton = 223;
const WPARAM kDateFormatItem = 129;

// The host's font button gives the rows another height, and the format picked in the host's
// date dialog (the Japanese era's) redraws the dates of the list, and nothing else of it.
TEST(QuelmProgram, TheHostsFontButtonAndDateDialogReachTheList)
{
    QuelmPc a("quelm_font_date");
    ASSERT_TRUE(a.window);
    WaitForNextSecond();
    MessagesPc b("quelm_font_date_b", a.folder.Path() + "\\Data", 10003, "user03");
    ASSERT_TRUE(b.probe);
    b.WaitForRows();
    b.folder.WriteFile("probe-records.txt", "10003 10002 0 0 0 1 10002 0 0|日付の確認|了解\r\n");
    EXPECT_EQ("stored 1 0", b.Drive(MessagesProbe::kStoreRecords, 0, 0, "stored"));
    b.Close();
    ASSERT_TRUE(WaitUntil([&] {
        a.Tick();
        a.Settle();
        return a.Bar().nMax == 1;
    }));
    ASSERT_TRUE(a.Raise());
    WaitUntil([&] { return FocusOf(a).rowHeight > 0; });
    const int rowHeight = FocusOf(a).rowHeight;
    ASSERT_GT(rowHeight, 0);

    const HWND button = FindLauncherButton(a.mainWindow, kFontSizeButton);
    ASSERT_TRUE(button);
    RECT place = {};
    GetWindowRect(button, &place);
    ClickAt({(place.left + place.right) / 2, (place.top + place.bottom) / 2});
    WaitUntil([&] { return FocusOf(a).rowHeight > 0 && FocusOf(a).rowHeight != rowHeight; });
    const int larger = FocusOf(a).rowHeight;
    EXPECT_NE(rowHeight, larger) << "the font button";
    EXPECT_GT(larger, 0);

    // The message half of the first row, as the screen shows it, before and after the dialog.
    RECT header = {};
    GetClientRect(FindWindowExA(a.window, nullptr, "Quelm_HeaderControl", nullptr), &header);
    const HWND strip = FindWindowExA(a.window, nullptr, "Quelm_HeaderControl", nullptr);
    RECT message = {}, sender = {};
    GetClientRect(GetDlgItem(strip, 0), &message);
    GetClientRect(GetDlgItem(strip, 1), &sender);
    const RECT row = {0, header.bottom, message.right + sender.right, header.bottom + larger};
    const std::vector<DWORD> before = ScreenCopy(a.window, row);
    PostMessageA(a.mainWindow, WM_SYSCOMMAND, kDateFormatItem, 0);
    const HWND dialog = WaitForDialogWith(*a.program, IDC_VANTOR_FORMAT_LIST);
    ASSERT_TRUE(dialog) << "the date format dialog";
    // The era's format, unless an earlier run in this prefix left it stored: then the first.
    const LRESULT shown = SendDlgItemMessageA(dialog, IDC_VANTOR_FORMAT_LIST, CB_GETCURSEL, 0, 0);
    const int picked = shown == 11 ? 0 : 11;
    SendDlgItemMessageA(dialog, IDC_VANTOR_FORMAT_LIST, CB_SETCURSEL, picked, 0);
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }));
    ASSERT_TRUE(a.Raise());
    // The list is painted anew after the dialog has gone, at the window's own pace.
    EXPECT_TRUE(WaitUntil([&] { return before != ScreenCopy(a.window, row); }, 5000))
        << "the dates drawn anew";
    // The selected first row's frame is repainted with the row, maybe a moment after its dates.
    EXPECT_TRUE(WaitUntil([&] { return FocusOf(a).rowHeight == larger; }, 3000))
        << FocusOf(a).rowHeight << " for " << larger;
    DWORD format = 0;
    EXPECT_TRUE(a.folder.ReadBinary("DateFromat", &format, sizeof format));
    EXPECT_EQ(static_cast<DWORD>(picked + 1), format);
    a.Close();
}

// Each of the lowest values alone below its range: read into it, and so written back.
TEST(QuelmProgram, ALoneValueBelowItsRangeComesBackInIt)
{
    const struct {
        const char* key;
        int32_t stored, kept;
    } cases[] = {{"RowHeight", 0, 2}, {"Dispatch", 0, 1}};
    for (const auto& c : cases) {
        QuelmPc a(std::string("quelm_low_") + c.key, false);
        const Entries stored = {{c.key, Int32s({c.stored})}};
        a.Settings(&stored);
        a.Start();
        ASSERT_TRUE(a.window) << c.key;
        a.Close();
        EXPECT_EQ(Int32s({c.kept}), a.Settings()[c.key]) << c.key;
    }
}

// With mail on, the right button below the rows offers the mail items: "メール作成" after
// "メッセージ作成" opens the mail dialog, and from the menu's end "メール設定" (third from
// the last) and "アドレス帳" (fifth) open theirs.
TEST(QuelmProgram, WithMailOnTheMenuOpensTheMailDialogs)
{
    QuelmPc a("quelm_mail_menu", false);
    ASSERT_TRUE(a.UseMailOrganisation());
    a.Start();
    ASSERT_TRUE(a.window);
    ASSERT_TRUE(WaitUntil([&] { return !a.program->FindWindowOfClass("FWDesktop", true); }, 30000));
    ASSERT_TRUE(a.Raise());
    RECT client = {};
    GetClientRect(a.window, &client);
    POINT below = {client.right / 2, client.bottom - 12};
    ClientToScreen(a.window, &below);
    const struct {
        WORD key;
        int presses;
        int control;  // a control of the dialog the item opens
        const char* item;
    } items[] = {
        {VK_DOWN, 2, IDC_MAIL_TO, "メール作成"},
        {VK_UP, 3, IDC_QUELM_SETTINGS_INTERVAL, "メール設定"},
        {VK_UP, 5, IDC_MAIL_ADDRESS_BOOK, "アドレス帳"},
    };
    for (const auto& item : items) {
        SCOPED_TRACE(item.item);
        ASSERT_TRUE(a.Raise());
        ClickAt(below, true);
        ASSERT_TRUE(WaitUntil([&] {
            return a.program->FindWindowOfClass("#32768", true) != nullptr;
        })) << "the right-button menu";
        for (int press = 0; press < item.presses; ++press) Key(item.key);
        Key(VK_RETURN);
        const HWND dialog = WaitForDialogWith(*a.program, item.control);
        ASSERT_TRUE(dialog);
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }));
    }
    a.Close();
}

// Dark pixels (each channel below 0x60) of a rectangle of a window's client area as the
// screen shows it.
int DarkPixels(HWND window, const RECT& rect)
{
    int dark = 0;
    for (DWORD pixel : ScreenCopy(window, rect))
        dark += (pixel >> 16 & 0xFF) < 0x60 && (pixel >> 8 & 0xFF) < 0x60 && (pixel & 0xFF) < 0x60;
    return dark;
}

// What a header button shows: its title (dark pixels inside its frame, left of the mark's
// place) and its sort mark (dark pixels where the mark goes, 10 pixels square at its right,
// 7 below its top).
struct ButtonFace {
    bool title;
    bool mark;
};

ButtonFace FaceOf(HWND button)
{
    RECT client = {};
    GetClientRect(button, &client);
    const RECT title = {3, 3, client.right - 12, client.bottom - 3};
    const RECT mark = {client.right - 10, 7, client.right - 3, 17};
    return {DarkPixels(button, title) > 10, DarkPixels(button, mark) > 5};
}

// The marks of the header's four buttons, as "0100".
std::string Marks(HWND strip)
{
    std::string marks;
    for (int column = 0; column < 4; ++column)
        marks += FaceOf(GetDlgItem(strip, column)).mark ? '1' : '0';
    return marks;
}

// The header shows its titles and the sort mark from its first paint, the window left as the
// host showed it; a click on another title moves the mark there once the button is let go.
TEST(QuelmProgram, TheHeaderShowsTitlesAndTheSortMarkFromItsFirstPaint)
{
    QuelmPc a("quelm_header_paint");
    ASSERT_TRUE(a.window);
    const HWND strip = FindWindowExA(a.window, nullptr, "Quelm_HeaderControl", nullptr);
    ASSERT_TRUE(strip);
    ASSERT_TRUE(WaitUntil([&] { return !a.program->FindWindowOfClass("FWDesktop", true); }, 30000));
    a.Settle();
    auto titled = [&] {
        for (int column = 0; column < 4; ++column)
            if (!FaceOf(GetDlgItem(strip, column)).title) return false;
        return true;
    };
    EXPECT_TRUE(WaitUntil(titled, 5000)) << "every column's title";
    // The stored sort is the first column's.
    EXPECT_TRUE(WaitUntil([&] { return Marks(strip) == "1000"; }, 5000)) << Marks(strip);
    // The host paints its client anew, as it does when it places the panes: the header too.
    InvalidateRect(a.mainWindow, nullptr, TRUE);
    a.Settle();
    EXPECT_TRUE(WaitUntil(titled, 5000)) << "every column's title after the host's paint";
    EXPECT_EQ("1000", Marks(strip));

    ASSERT_TRUE(a.Raise());
    const HWND sender = GetDlgItem(strip, 1);
    RECT title = {};
    GetClientRect(sender, &title);
    POINT middle = {title.right / 2, title.bottom / 2};
    ClientToScreen(sender, &middle);
    ClickAt(middle);
    a.Settle();
    EXPECT_TRUE(WaitUntil([&] { return Marks(strip) == "0100"; }, 5000)) << Marks(strip);
    EXPECT_TRUE(titled());
    a.Close();
}

bool WaitUntilClosed(HWND dialog)
{
    for (DWORD waited = 0; waited < kTimeoutMs; waited += 50) {
        if (!IsWindow(dialog)) return true;
        Sleep(50);
    }
    return false;
}

// The menu's mail settings are saved at once, the password with its bytes inverted; the
// print command's dialog says that an empty list has nothing to print.
TEST(QuelmProgram, MailSettingsAreSavedAtOnceAndAnEmptyListHasNothingToPrint)
{
    QuelmPc a("quelm_commands");
    ASSERT_TRUE(a.window);
    PostMessageA(a.window, WM_COMMAND, MessageWindowCommand::kMailSettings, 0);
    HWND dialog = WaitForShownDialog("メール設定", IDC_QUELM_SETTINGS_INTERVAL, 0, kTimeoutMs);
    ASSERT_TRUE(dialog);
    SendDlgItemMessageA(dialog, IDC_QUELM_SETTINGS_PASSWORD, WM_SETTEXT, 0,
                        reinterpret_cast<LPARAM>("pw-alice"));
    SendDlgItemMessageA(dialog, IDC_QUELM_SETTINGS_INTERVAL, WM_SETTEXT, 0,
                        reinterpret_cast<LPARAM>("5"));
    PostMessageA(dialog, WM_COMMAND, IDC_QUELM_SETTINGS_OK, 0);
    ASSERT_TRUE(WaitUntilClosed(dialog));
    // The window's thread answers once the command has run.
    DWORD_PTR result = 0;
    SendMessageTimeoutA(a.window, WM_NULL, 0, 0, SMTO_NORMAL, kTimeoutMs, &result);
    const Entries saved = a.Settings();
    ASSERT_TRUE(saved.count("Password"));
    EXPECT_EQ(Bytes(InvertPassword("pw-alice")), saved.at("Password"));
    EXPECT_EQ(Int32s({5}), saved.at("Dispatch"));

    PostMessageA(a.window, WM_COMMAND, MessageWindowCommand::kPrint, 0);
    const char* printer = std::getenv("FW_PRINT_OUT");
    if (printer != nullptr) {
        dialog = WaitForShownDialog("印刷", IDC_PRINTSETUP_SUMMARY, 0, kTimeoutMs);
        ASSERT_TRUE(dialog);
        char summary[1024] = {};
        GetDlgItemTextA(dialog, IDC_PRINTSETUP_SUMMARY, summary, sizeof summary);
        EXPECT_EQ(0u, std::string(summary).find("印刷するものがありません")) << summary;
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_PRINTSETUP_PRINT)));
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        ASSERT_TRUE(WaitUntilClosed(dialog));
    }
    a.Close();
}

// A message as 山本健一's PC stores it (in his log and the receiver's), from a start of the
// host whose clock read the same time as at another start of that day on the same slot: both
// starts give their first record the same key.
void StoreFromStartAtSameTime(const std::string& dataFolder, int32_t receiver, const char* text,
                              int32_t sentTime)
{
    ServiceDataSender service(10001, 1, dataFolder);
    DataServiceLink link(service);
    FakeOrganisation none;
    HostQueries queries(none);
    NameCache names(queries);
    MessageStore store(link, names, 10001, 0, static_cast<int32_t>(kVersion), nullptr);
    MessageRecord record;
    record.SetSenderId(10001);
    record.SetReceiverId(receiver);
    record.SetSentTime(TimeValue(sentTime));
    record.SetWriteTime(TimeValue(sentTime));
    record.SetText(text);
    record.SetSubject("");
    ASSERT_EQ(0, store.Write(record, MessageStore::kMessagePart, 0));
}

// 山本健一's two messages that share a key in his log stay in his list after a restart, when
// the host's cache brings the log back, as they were listed before it.
TEST(QuelmProgram, MessagesSharingAKeyStayInTheSendersListAfterARestart)
{
    QuelmPc a("quelm_same_key", 10001, "admin01", "", false);
    const int32_t now = static_cast<int32_t>(time(nullptr));
    StoreFromStartAtSameTime(a.dataFolder, 10002, "人事評価シートをお願いします", now - 120);
    StoreFromStartAtSameTime(a.dataFolder, 10003, "見積書を送ってください", now - 60);
    for (const char* start : {"first", "after a restart"}) {
        a.Start();
        ASSERT_TRUE(a.window) << start;
        EXPECT_TRUE(WaitUntil([&] {
            a.Tick();
            a.Settle();
            return a.Bar().nMax == 2;
        })) << start
            << ": " << a.Bar().nMax << " rows";
        a.Close();
    }
}

// 12 messages wait for the user when he logs on with the activity list in front, and he clicks
// the messages button: the list shows from its first row, its scroll bar drawn with both
// arrows from the first paint, and a notch of the wheel over the list scrolls it.
TEST(QuelmProgram, TheListOpensAtItsFirstRowWithItsBarDrawnAndTheWheelScrollsIt)
{
    const int kRows = 12;
    QuelmPc a("quelm_open", false);
    ASSERT_TRUE(CopyFileA(FW_MIRREL_DLL, (a.folder.Path() + "\\Mirrel.DLL").c_str(), FALSE));
    {
        ServiceDataSender service(10003, 3, a.dataFolder);
        DataServiceLink link(service);
        FakeOrganisation none;
        HostQueries queries(none);
        NameCache names(queries);
        MessageStore store(link, names, 10003, 0, static_cast<int32_t>(kVersion), nullptr);
        const int32_t first = static_cast<int32_t>(time(nullptr)) - kRows * 3600;
        for (int i = 0; i < kRows; ++i) {
            MessageRecord record;
            record.SetSenderId(10003);
            record.SetReceiverId(kUser);
            record.SetSentTime(TimeValue(first + i * 3600));
            record.SetWriteTime(TimeValue(first + i * 3600));
            record.SetText(("連絡" + std::to_string(i)).c_str());
            record.SetSubject("");
            ASSERT_EQ(0, store.Write(record, MessageStore::kMessagePart, 0));
        }
    }
    a.Start();
    ASSERT_TRUE(a.window);
    EXPECT_FALSE(IsWindowVisible(a.window)) << "the activity list in front";
    ASSERT_TRUE(WaitUntil([&] {
        a.Tick();
        a.Settle();
        return a.Bar().nMax == kRows;
    })) << a.Bar().nMax;

    const HWND button =
        FindLauncherButton(a.mainWindow, MainWindowMessage::kCommandFirstPlugin + 1);
    ASSERT_TRUE(button);
    ASSERT_TRUE(ClickUntil(a.mainWindow, button, CentreOf(button), false,
                           [&] { return IsWindowVisible(a.window) != FALSE; }));
    a.Settle();
    const SCROLLINFO bar = a.Bar();
    ASSERT_LT(static_cast<int>(bar.nPage), kRows) << "the rows do not fit";
    EXPECT_EQ(0, bar.nPos) << "the first row at the top";
    EXPECT_TRUE(WaitUntil([&] { return FocusOf(a).row == 0; }, 3000)) << "and selected";

    const HWND barWindow = FindWindowExA(a.window, nullptr, "SCROLLBAR", nullptr);
    ASSERT_TRUE(barWindow && IsWindowVisible(barWindow));
    RECT place = {};
    GetClientRect(barWindow, &place);
    const RECT upArrow = {0, 0, place.right, place.right};
    const RECT downArrow = {0, place.bottom - place.right, place.right, place.bottom};
    const auto arrows = [&] {
        return std::to_string(DarkPixels(barWindow, upArrow)) + " and " +
               std::to_string(DarkPixels(barWindow, downArrow));
    };
    EXPECT_TRUE(WaitUntil(
        [&] { return DarkPixels(barWindow, upArrow) > 0 && DarkPixels(barWindow, downArrow) > 0; },
        3000))
        << "the bar's arrows on the screen: " << arrows() << " dark pixels";

    const POINT middle = CentreOf(a.window);
    ASSERT_TRUE(BringUnderPointer(a.mainWindow, middle, a.window));
    MouseTo(middle);
    const int position = a.Bar().nPos;
    Wheel(-1);
    EXPECT_TRUE(WaitUntil([&] { return a.Bar().nPos > position; }, 3000)) << "the wheel scrolls";
    a.Close();
}

}  // namespace
