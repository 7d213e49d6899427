// Talking with the assistant in-process under Wine: the signboard and the board leading to a
// page and back, the picture menu and its items, the character choice, the level question, the
// first start, the version window with its credits, and the files they need missing.
#include "foundation/GdiOwners.h"
#include "plugins/assistant/model/AssistantCommands.h"
#include "plugins/assistant/window/CDib.h"
#include "plugins/assistant/window/ContentsWindow.h"
#include "plugins/assistant/window/FirstAssistant.h"
#include "plugins/assistant/model/HelpTextFile.h"
#include "plugins/assistant/window/StaffRoll.h"

#include "foundation/protocol/MainWindowMessages.h"
#include "plugins/assistant/window/AssistantSession.h"
#include "support/PointerInput.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace AssistantHarness;
namespace Host = AssistantMessage;
namespace Command = AssistantCommand;

namespace {

const int kUser = Session::kUser;

RECT WindowRect(HWND window)
{
    RECT rect = {};
    GetWindowRect(window, &rect);
    return rect;
}

void SendCommand(HWND window, int code, LPARAM argument)
{
    SendMessageA(window, Command::UM_ASSISTANT_COMMAND, code, argument);
}

// A list of the board picked as the user does: focused, an item selected and confirmed.
void Pick(HWND board, int id, int index)
{
    HWND list = GetDlgItem(board, id);
    SetFocus(list);
    SendMessageA(list, CB_SETCURSEL, index, 0);
    SendMessageA(board, WM_COMMAND, MAKEWPARAM(id, CBN_SELENDOK), reinterpret_cast<LPARAM>(list));
}

std::string Selected(HWND board, int id)
{
    HWND list = GetDlgItem(board, id);
    const LRESULT index = SendMessageA(list, CB_GETCURSEL, 0, 0);
    if (index < 0) return "-";
    char text[256] = "";
    SendMessageA(list, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text));
    return text;
}

int HostGot(const StandInHost& host, UINT message, LPARAM lParam)
{
    for (const StandInHost::Message& m : host.Reports()) {
        if (m.message == message && m.lParam == lParam) return 1;
    }
    return 0;
}

// A move, a paint and a click of a picture window's hot spot at a client point.
void ClickSpot(HWND window, int x, int y)
{
    SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    UpdateWindow(window);
    SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

// The picture menu opened by a right click 30 pixels in and 20 down on the character.
void OpenMenu(Session& run)
{
    const RECT own = WindowRect(run.window);
    ASSERT_TRUE(PointerAt(own.left + 30, own.top + 20));
    SendMessageA(run.window, WM_RBUTTONUP, 0, MAKELPARAM(30, 20));
}

class AssistantTalk : public ::testing::Test {
protected:
    void SetUp() override { CopyHelp(); }
};

TEST_F(AssistantTalk, TheSignboardAndTheBoardLeadToAPageAndBack)
{
    Session run;
    ASSERT_NE(nullptr, run.StartShown("000100000000"));
    Tobrin_Assistant* assistant = run.Object();
    const HWND signboard = assistant->GetParts().signboard->GetWindow();
    const HWND board = assistant->GetParts().board->GetWindow();
    const RECT own = WindowRect(run.window);
    const POINT centre = CentreOf(run.window);

    // Resting on the character shows the signboard directly above it within one tick; 40
    // pixels above still count, further away hides it.
    ASSERT_TRUE(PointerAt(centre.x, centre.y));
    run.Tick();
    EXPECT_EQ(11, assistant->GetState());
    ASSERT_TRUE(IsWindowVisible(signboard));
    EXPECT_EQ(own.left, WindowRect(signboard).left);
    EXPECT_EQ(own.top - 40, WindowRect(signboard).top);
    // Its region stays the window's: nothing deleted it after the window took it.
    EXPECT_EQ(1, WindowRegionIs(signboard, GdiRegion(CreateRectRgn(0, 0, 98, 40))));
    ASSERT_TRUE(PointerAt(centre.x, own.top - 39));
    run.Tick();
    EXPECT_EQ(11, assistant->GetState());
    ASSERT_TRUE(PointerAt(5, 5));
    run.Tick();
    EXPECT_EQ(3, assistant->GetState());
    EXPECT_FALSE(IsWindowVisible(signboard));

    // A click opens the board above the character at the user's level, topic 1 first.
    ASSERT_TRUE(PointerAt(centre.x, centre.y));
    run.Tick();
    SendMessageA(run.window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(49, 49));
    EXPECT_EQ(12, assistant->GetState());
    ASSERT_TRUE(IsWindowVisible(board));
    EXPECT_FALSE(IsWindowVisible(signboard));
    EXPECT_EQ(own.left - 72, WindowRect(board).left);  // side 1: its right edge is ours
    EXPECT_EQ(own.top - 240, WindowRect(board).top);
    EXPECT_EQ("スケジュール", Selected(board, Blackboard::kTopicId));
    EXPECT_EQ("予定を見る", Selected(board, Blackboard::kSubjectId));

    // The plug-in in front names the topic; an unknown name leaves it.
    SendMessageA(run.window, Host::UM_ACTIVE_PLUGIN, 0, reinterpret_cast<LPARAM>("Mirrel"));
    EXPECT_EQ("依頼・ToDo", Selected(board, Blackboard::kTopicId));
    SendMessageA(run.window, Host::UM_ACTIVE_PLUGIN, 0, reinterpret_cast<LPARAM>("Quelmx"));
    SendMessageA(run.window, Host::UM_ACTIVE_PLUGIN, 0, 0);
    EXPECT_EQ("依頼・ToDo", Selected(board, Blackboard::kTopicId));

    // Tab walks the controls; a question picked and "教えて" opens its page in the frame.
    Pick(board, Blackboard::kTopicId, 1);
    EXPECT_EQ("メッセージを読む", Selected(board, Blackboard::kSubjectId));
    EXPECT_EQ("どこで読むの？", Selected(board, Blackboard::kQuestionId));
    Pick(board, Blackboard::kQuestionId, 1);
    ASSERT_TRUE(PointerAt(5, 5));  // the timer ticks while the messages are pumped
    KeyUpOn(GetDlgItem(board, Blackboard::kQuestionId), VK_TAB);
    ASSERT_EQ(GetDlgItem(board, Blackboard::kTellId), GetFocus());
    KeyUpOn(GetDlgItem(board, Blackboard::kTellId), VK_RETURN);
    // The name posted is the assistant's own copy: a level switch before it is handled, which
    // reads the other file, does not change the page.
    Pump(50);
    assistant->GetParts().board->SwitchLevel(2);
    Pump(300);
    EXPECT_EQ(3, assistant->GetState());
    EXPECT_FALSE(IsWindowVisible(board));
    ContentsWindow* frame = assistant->GetContents();
    ASSERT_TRUE(IsWindowVisible(frame->GetWindow()));
    ASSERT_NE(nullptr, frame->GetHistory().Current());
    EXPECT_NE(std::string::npos,
              std::string(frame->GetHistory().Current()).find("\\help\\beginner\\b_reply.html"));

    // "相談に戻る" brings the board back, also with the pane hidden (the pane comes back).
    SendMessageA(run.window, Host::UM_ASSISTANT_HIDE, 0, 0);
    EXPECT_EQ(14, assistant->GetState());
    run.host.messages.clear();
    SendMessageA(run.window, Command::UM_ASSISTANT_POPUP, Command::AP_OPEN_BOARD, 0);
    EXPECT_EQ(12, assistant->GetState());
    EXPECT_TRUE(IsWindowVisible(board));
    EXPECT_TRUE(HostGot(run.host, MainWindowMessage::UM_ASSISTANT_PANE_SHOW, 0));
    EXPECT_EQ(1, run.TimerRunning());

    // Esc on any control, and Alt+F4, close the board as "終わる" does.
    struct Close {
        const char* name;
        int control;
        UINT down;
        UINT up;
        WPARAM key;
    } closes[] = {
        {"Esc on the topics", Blackboard::kTopicId, WM_KEYDOWN, WM_KEYUP, VK_ESCAPE},
        {"Esc on 教えて", Blackboard::kTellId, WM_KEYDOWN, WM_KEYUP, VK_ESCAPE},
        {"Alt+F4 on the questions", Blackboard::kQuestionId, WM_SYSKEYDOWN, WM_SYSKEYUP, VK_F4},
        {"終わる", Blackboard::kEndId, 0, 0, 0},
    };
    for (const Close& c : closes) {
        SendMessageA(run.window, Host::UM_ASSISTANT_HELP, 0, 0);  // F1 from idle
        ASSERT_EQ(12, assistant->GetState()) << c.name;
        const HWND control = GetDlgItem(board, c.control);
        if (c.key == 0) {
            SendMessageA(control, BM_CLICK, 0, 0);
        } else {
            SendMessageA(control, c.down, c.key, 0);
            SendMessageA(control, c.up, c.key, 0);
        }
        Pump(100);
        EXPECT_EQ(3, assistant->GetState()) << c.name;
        EXPECT_FALSE(IsWindowVisible(board)) << c.name;
    }
}

// The entries of a board's list that its closed list cuts: wider than the field the closed
// list draws its text in, in the list's font.
std::vector<std::string> CutEntries(HWND board, int id)
{
    const HWND list = GetDlgItem(board, id);
    COMBOBOXINFO info = {};
    info.cbSize = sizeof info;
    if (!GetComboBoxInfo(list, &info)) return {"no combo box info"};
    const int field = info.rcItem.right - info.rcItem.left - 2;
    std::vector<std::string> cut;
    const WindowDC dc(list);
    const SelectedObject font(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(list, WM_GETFONT, 0, 0)));
    const LRESULT count = SendMessageA(list, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        char text[256] = "";
        SendMessageA(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
        SIZE size = {};
        GetTextExtentPoint32A(dc, text, static_cast<int>(strlen(text)), &size);
        if (size.cx > field) cut.push_back(text);
    }
    return cut;
}

TEST_F(AssistantTalk, EveryEntryOfBothBoardsFitsItsClosedList)
{
    for (const char* record : {"000100000000", "000200000000"}) {
        Session run;
        ASSERT_NE(nullptr, run.StartShown(record));
        const HWND board = run.Object()->GetParts().board->GetWindow();
        std::set<std::string> cut;
        const auto note = [&](int id) {
            for (const std::string& text : CutEntries(board, id)) cut.insert(text);
        };
        note(Blackboard::kTopicId);
        const LRESULT topics = SendDlgItemMessageA(board, Blackboard::kTopicId, CB_GETCOUNT, 0, 0);
        for (int topic = 0; topic < topics; ++topic) {
            Pick(board, Blackboard::kTopicId, topic);
            note(Blackboard::kSubjectId);
            const LRESULT subjects =
                SendDlgItemMessageA(board, Blackboard::kSubjectId, CB_GETCOUNT, 0, 0);
            for (int subject = 0; subject < subjects; ++subject) {
                Pick(board, Blackboard::kSubjectId, subject);
                note(Blackboard::kQuestionId);
            }
        }
        EXPECT_EQ(std::set<std::string>(), cut) << record;
    }
}

TEST_F(AssistantTalk, ThePictureMenuOpensByTheClickAndEachItemDoesItsPart)
{
    Session run;
    ASSERT_NE(nullptr, run.StartShown("000100000001"));
    Tobrin_Assistant* assistant = run.Object();
    const HWND menu = assistant->GetParts().menu->GetWindow();
    const RECT own = WindowRect(run.window);
    const auto openMenu = [&run]() { OpenMenu(run); };

    // At the cursor, to the left of it on side 1, upward below screen row 180.
    openMenu();
    ASSERT_EQ(13, assistant->GetState());
    ASSERT_TRUE(IsWindowVisible(menu));
    EXPECT_EQ(own.left + 30 - 120, WindowRect(menu).left);
    EXPECT_EQ(own.top + 20 - 180, WindowRect(menu).top);
    EXPECT_EQ(menu, GetCapture());

    // Pressed on one item, let go on another: nothing.
    SendMessageA(menu, WM_MOUSEMOVE, 0, MAKELPARAM(50, 20));
    UpdateWindow(menu);
    SendMessageA(menu, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 20));
    SendMessageA(menu, WM_MOUSEMOVE, 0, MAKELPARAM(50, 50));
    UpdateWindow(menu);
    SendMessageA(menu, WM_LBUTTONUP, 0, MAKELPARAM(50, 50));
    EXPECT_EQ(13, assistant->GetState());

    // A click elsewhere closes it and reaches the window clicked.
    const POINT away = {own.left + 300, own.top - 300};
    POINT inMenu = away;
    ScreenToClient(menu, &inMenu);
    SendMessageA(menu, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(inMenu.x, inMenu.y));
    EXPECT_EQ(3, assistant->GetState());
    EXPECT_FALSE(IsWindowVisible(menu));
    EXPECT_NE(menu, GetCapture());
    MSG posted = {};
    EXPECT_TRUE(
        PeekMessageA(&posted, run.host.Window(), WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE));

    // Introduction: the balloon with its talk.
    openMenu();
    ClickSpot(menu, 50, 20);
    EXPECT_EQ(5, assistant->GetState());
    EXPECT_TRUE(IsWindowVisible(assistant->GetBalloon()->GetWindow()));
    SendCommand(run.window, Command::AC_BALLOON_CLOSED, 2);
    EXPECT_EQ(3, assistant->GetState());

    // Speak off and on: the mode and the menu's picture follow.
    openMenu();
    ClickSpot(menu, 50, 100);
    EXPECT_EQ(3, assistant->GetState());
    EXPECT_EQ(0, assistant->GetSpeakMode());
    EXPECT_EQ(0, assistant->GetParts().menu->GetMode());
    openMenu();
    ClickSpot(menu, 50, 100);
    EXPECT_EQ(2, assistant->GetSpeakMode());
    EXPECT_EQ(1, assistant->GetParts().menu->GetMode());
    // Without the silent picture the toggle undoes itself.
    RemoveFile("help\\bitmap\\DetailSilent.bmp");
    openMenu();
    ClickSpot(menu, 50, 100);
    EXPECT_EQ(2, assistant->GetSpeakMode());
    EXPECT_EQ(1, assistant->GetParts().menu->GetMode());

    // Level question: "はい" switches the board and plays the switch once.
    openMenu();
    ClickSpot(menu, 50, 50);
    EXPECT_EQ(6, assistant->GetState());
    SendCommand(run.window, Command::AC_HELP_LEVEL, 2);
    EXPECT_EQ(8, assistant->GetState());
    EXPECT_EQ(2, assistant->GetHelpLevel());
    EXPECT_EQ(2, assistant->GetParts().board->GetModel().GetLoadedLevel());
    SendCommand(run.window, Command::AC_HELP_LEVEL, 1);  // no question asked now
    EXPECT_EQ(2, assistant->GetHelpLevel());

    // Hide: the pane goes, the host toggles it.
    run.host.messages.clear();
    SendMessageA(run.window, Host::UM_ASSISTANT_SHOW, 0, 0);
    SendMessageA(run.window, Host::UM_ASSISTANT_HIDE, 0, 0);
    SendMessageA(run.window, Host::UM_ASSISTANT_SHOW, 0, 0);
    EXPECT_EQ(3, assistant->GetState());
    openMenu();
    ClickSpot(menu, 50, 130);
    EXPECT_EQ(14, assistant->GetState());
    EXPECT_TRUE(HostGot(run.host, MainWindowMessage::UM_ASSISTANT_TOGGLE, 0));
    EXPECT_EQ(0, run.TimerRunning());
}

TEST_F(AssistantTalk, TheCharacterChoiceChangesTheCharacterOrTellsWhyNot)
{
    Session run;
    ASSERT_NE(nullptr, run.StartShown("000100000000"));
    Tobrin_Assistant* assistant = run.Object();
    const HWND choice = assistant->GetParts().characterChoice->GetWindow();
    const auto choose = [&run]() {
        OpenMenu(run);
        SendCommand(run.window, Command::AC_MENU_ITEM, 2);
    };

    choose();
    EXPECT_EQ(10, assistant->GetState());
    ASSERT_TRUE(IsWindowVisible(choice));
    ClickSpot(choice, 280, 150);  // the man's figure
    EXPECT_EQ(3, assistant->GetState());
    EXPECT_EQ(1, assistant->GetCharacter());
    EXPECT_FALSE(IsWindowVisible(choice));
    EXPECT_EQ(1, run.TimerRunning());

    // The current character, or the choice closed, only go back to idle.
    choose();
    SendMessageA(choice, WM_KEYUP, VK_ESCAPE, 0);
    EXPECT_EQ(3, assistant->GetState());
    EXPECT_EQ(1, assistant->GetCharacter());

    // A character whose files are missing: string 27 and nothing changes.
    RemoveFile("help\\text\\womanspeech.dat");
    choose();
    ClickSpot(choice, 60, 150);  // the woman's figure
    EXPECT_EQ(3, assistant->GetState());
    EXPECT_EQ(1, assistant->GetCharacter());
    ASSERT_EQ(1u, RecordedBoxes().size());
    EXPECT_EQ("指定のキャラクタがありません。\n再インストールすれば元に戻ります。",
              RecordedBoxes()[0].text);

    run.Close();
    EXPECT_EQ("000100010000", run.host.Record(kUser));
}

TEST_F(AssistantTalk, TheCharacterChoiceStaysOnTheScreen)
{
    struct Case {
        const char* name;
        int x, y;
    } cases[] = {{"left and top", -600, -500}, {"right and bottom", 2000, 1500}};
    for (const Case& c : cases) {
        StandInHost host(c.x, c.y, 400, 300);
        CharaSelect choice(GetModuleHandleA(nullptr));
        ASSERT_EQ(1, choice.Init()) << c.name;
        ASSERT_EQ(1, choice.Create(host.Window())) << c.name;
        choice.Place(host.Window());
        const RECT rect = WindowRect(choice.GetWindow());
        EXPECT_GE(rect.left, 0) << c.name;
        EXPECT_GE(rect.top, 0) << c.name;
        EXPECT_LE(rect.right, GetSystemMetrics(SM_CXSCREEN)) << c.name;
        EXPECT_LE(rect.bottom, GetSystemMetrics(SM_CYSCREEN)) << c.name;
        CDib picture;
        ASSERT_EQ(1, picture.Load("help\\bitmap\\CharaSelect.bmp"));
        int width = 0;
        int height = 0;
        picture.GetSize(&width, &height);
        EXPECT_EQ(width + 6, rect.right - rect.left) << c.name;
    }
}

// The picture menu beside the pointer: left of it on side 1, right of it on side 0; above it,
// or below it near the top of the screen.
TEST_F(AssistantTalk, ThePictureMenuOpensBesideThePointerBySideAndDirection)
{
    StandInHost host;
    DetailOmakeKanban menu(GetModuleHandleA(nullptr), 1);
    ASSERT_EQ(1, menu.Init());
    ASSERT_EQ(1, menu.Create(host.Window()));
    const RECT owner = WindowRect(host.Window());
    const int w = DetailOmakeKanban::kWidth;
    const int h = DetailOmakeKanban::kHeight;
    struct Case {
        const char* name;
        int side, down, left, top;
    } cases[] = {
        {"side 1, upward", 1, 0, owner.left + 30 - w, owner.top + 20 - h},
        {"side 1, downward", 1, 1, owner.left + 30 - w, owner.top + 20},
        {"side 0, upward", 0, 0, owner.left + 30, owner.top + 20 - h},
        {"side 0, downward", 0, 1, owner.left + 30, owner.top + 20},
    };
    for (const Case& c : cases) {
        menu.Place(30, 20, c.side, c.down);
        const RECT rect = WindowRect(menu.GetWindow());
        EXPECT_EQ(c.left, rect.left) << c.name;
        EXPECT_EQ(c.top, rect.top) << c.name;
        EXPECT_EQ(w, rect.right - rect.left) << c.name;
        EXPECT_EQ(h, rect.bottom - rect.top) << c.name;
    }
}

// The menu and the character choice take the mouse capture while a spot is hovered (the menu
// also from its opening). Another window that takes it keeps it when they close; a hover after
// that window let go takes it again.
TEST_F(AssistantTalk, ACaptureAnotherWindowTookStaysThatWindows)
{
    Session run;
    ASSERT_NE(nullptr, run.StartShown("000100000000"));
    Tobrin_Assistant* assistant = run.Object();
    const HWND menu = assistant->GetParts().menu->GetWindow();
    const HWND choice = assistant->GetParts().characterChoice->GetWindow();
    const HWND other = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                       GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(nullptr, other);
    const auto hover = [](HWND window, POINT at) {
        for (int i = 0; i < 2; ++i) SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
        UpdateWindow(window);
    };
    const auto openMenu = [&run]() { OpenMenu(run); };
    const auto openChoice = [&run]() {
        OpenMenu(run);
        SendCommand(run.window, Command::AC_MENU_ITEM, 2);
    };
    const auto pointerAway = [&run]() {
        ASSERT_TRUE(PointerAt(5, 5));
        run.Tick();
    };
    const auto escape = [choice]() { SendMessageA(choice, WM_KEYUP, VK_ESCAPE, 0); };
    const auto hostHides = [&run]() {
        SendMessageA(run.window, Host::UM_ASSISTANT_HIDE, 0, 0);
        SendMessageA(run.window, Host::UM_ASSISTANT_SHOW, 0, 0);
    };
    struct Case {
        const char* name;
        HWND window;
        std::function<void()> open;
        POINT spot;
        POINT otherSpot;
        POINT offSpots;
        std::function<void()> close;
    } cases[] = {
        {"the menu, closed as the pointer goes",
         menu,
         openMenu,
         {50, 20},
         {50, 50},
         {2, 2},
         pointerAway},
        {"the character choice, closed by Esc",
         choice,
         openChoice,
         {280, 150},
         {60, 150},
         {175, 200},
         escape},
        {"the character choice, closed as the host hides",
         choice,
         openChoice,
         {280, 150},
         {60, 150},
         {175, 200},
         hostHides},
    };
    for (const Case& c : cases) {
        c.open();
        ASSERT_TRUE(IsWindowVisible(c.window)) << c.name;
        hover(c.window, c.spot);
        EXPECT_EQ(c.window, GetCapture()) << c.name;
        // Taken and let go while the window is open: the next spot takes it again, leaving
        // the spots gives it back.
        SetCapture(other);
        ReleaseCapture();
        hover(c.window, c.otherSpot);
        EXPECT_EQ(c.window, GetCapture()) << c.name;
        hover(c.window, c.offSpots);
        EXPECT_EQ(nullptr, GetCapture()) << c.name;
        // Taken while a spot holds it: closing takes nothing from the other window.
        hover(c.window, c.spot);
        ASSERT_EQ(c.window, GetCapture()) << c.name;
        SetCapture(other);
        c.close();
        EXPECT_FALSE(IsWindowVisible(c.window)) << c.name;
        EXPECT_EQ(3, assistant->GetState()) << c.name;
        EXPECT_EQ(other, GetCapture()) << c.name;
        ReleaseCapture();
    }
    // The menu opened while another window holds the capture leaves it there.
    SetCapture(other);
    openMenu();
    EXPECT_EQ(13, assistant->GetState());
    EXPECT_EQ(other, GetCapture());
    pointerAway();
    EXPECT_EQ(3, assistant->GetState());
    EXPECT_EQ(other, GetCapture());
    ReleaseCapture();
    DestroyWindow(other);
}

TEST_F(AssistantTalk, AFirstStartAsksTheLevelBeforeTheAssistantShows)
{
    Session run;
    ASSERT_NE(nullptr, run.Start("Dravik", 1, 1, run.host.Window()));
    Tobrin_Assistant* assistant = run.Object();
    EXPECT_EQ(1, assistant->GetState());
    EXPECT_EQ("", [&]() {
        std::string text;
        for (const StandInHost::Message& m : run.host.Reports()) text += std::to_string(m.message);
        return text;
    }());
    FirstAssistant* first = assistant->GetParts().firstStart.get();
    ASSERT_NE(nullptr, first);
    const HWND window = first->GetWindow();
    ASSERT_TRUE(IsWindowVisible(window));
    const RECT rect = WindowRect(window);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN) / 2 - 49, rect.left);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN) / 2 - 49, rect.top);
    EXPECT_TRUE(IsWindowVisible(first->GetBalloon()->GetWindow()));

    // The talk ends: the level choice.
    SendCommand(window, Command::AC_BALLOON_CLOSED, 1);
    const HWND level = first->GetLevelWindow();
    ASSERT_TRUE(IsWindowVisible(level));
    EXPECT_FALSE(IsWindowVisible(window));

    // Tab with nothing hovered puts the pointer on the beginner choice, again on the expert.
    ASSERT_TRUE(PointerAt(2, 2));
    SendMessageA(level, WM_MOUSEMOVE, 0, MAKELPARAM(1, 1));
    SendMessageA(level, WM_KEYUP, VK_TAB, 0);
    POINT cursor = {};
    GetCursorPos(&cursor);
    ScreenToClient(level, &cursor);
    EXPECT_EQ(81, cursor.x);
    EXPECT_EQ(183, cursor.y);
    SendMessageA(level, WM_MOUSEMOVE, 0, MAKELPARAM(81, 183));
    UpdateWindow(level);
    SendMessageA(level, WM_KEYUP, VK_TAB, 0);
    GetCursorPos(&cursor);
    ScreenToClient(level, &cursor);
    EXPECT_EQ(238, cursor.y);

    // Enter pressed on one choice and let go on the other chooses nothing.
    const auto hover = [level](int x, int y) {
        POINT point = {x, y};
        ClientToScreen(level, &point);
        ASSERT_TRUE(PointerAt(point.x, point.y));
        SendMessageA(level, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
        UpdateWindow(level);
    };
    hover(81, 238);
    SendMessageA(level, WM_KEYDOWN, VK_RETURN, 0);
    hover(81, 183);
    SendMessageA(level, WM_KEYUP, VK_RETURN, 0);
    Pump(50);
    EXPECT_EQ(1, assistant->GetState());

    // Space on the beginner choice: the assistant shows itself at level 1.
    SendMessageA(level, WM_KEYDOWN, VK_SPACE, 0);
    SendMessageA(level, WM_KEYUP, VK_SPACE, 0);
    Pump(100);
    EXPECT_EQ(3, assistant->GetState());
    EXPECT_EQ(nullptr, assistant->GetParts().firstStart.get());
    EXPECT_TRUE(ThreadWindows(FirstAssistant::kClassName).empty());
    EXPECT_TRUE(HostGot(run.host, MainWindowMessage::UM_ASSISTANT_SHOWN, 1));
    EXPECT_EQ(1, run.TimerRunning());
    run.Close();
    EXPECT_EQ("000100000001", run.host.Record(kUser));

    // The next start asks nothing.
    Session again;
    again.host.SetRecord(kUser, "000100000001");
    ASSERT_NE(nullptr, again.Start());
    EXPECT_EQ(3, again.Object()->GetState());
}

TEST_F(AssistantTalk, AProgramClosedDuringTheFirstStartComesBackAtBeginner)
{
    Session run;
    ASSERT_NE(nullptr, run.Start("Dravik", 1, 1, run.host.Window()));
    // Host messages meanwhile change nothing of the first start.
    for (UINT message : {Host::UM_ASSISTANT_HIDE, Host::UM_ASSISTANT_SHOW, Host::UM_ASSISTANT_HELP,
                         Host::UM_USER_ACTIVE}) {
        SendMessageA(run.window, message, 0, 1);
        EXPECT_EQ(1, run.Object()->GetState()) << message;
    }
    run.Close();
    EXPECT_EQ("000000000001", run.host.Record(kUser));
    Session again;
    again.host.SetRecord(kUser, "000000000001");
    ASSERT_NE(nullptr, again.Start());
    EXPECT_EQ(3, again.Object()->GetState());
    EXPECT_EQ(1, again.Object()->GetHelpLevel());
}

TEST_F(AssistantTalk, BoardFilesMissingGiveTheOtherLevelOrNoBoard)
{
    struct Case {
        const char* name;
        const char* record;
        std::vector<const char*> remove;
        int level;
        int unavailable;
        const char* box;
    } cases[] = {
        {"no beginner's board",
         "000100000000",
         {"help\\beginner\\beginner.dat"},
         2,
         0,
         "初級で起動できないので上級にします。\n再インストールすれば元に戻ります。"},
        {"no expert's board",
         "000200000000",
         {"help\\expert\\expert.dat"},
         1,
         0,
         "上級で起動できないので初級にします。\n再インストールすれば元に戻ります。"},
        {"neither",
         "000100000000",
         {"help\\beginner\\beginner.dat", "help\\expert\\expert.dat"},
         1,
         1,
         "ヘルプファイルがありません。\n再インストールすれば元に戻ります。"},
        {"a beginner's board of 2 MB",
         "000100000000",
         {"large"},
         2,
         0,
         "初級で起動できないので上級にします。\n再インストールすれば元に戻ります。"},
        {"a '/x' line in the expert's board",
         "000200000000",
         {"slash"},
         1,
         0,
         "上級で起動できないので初級にします。\n再インストールすれば元に戻ります。"},
    };
    for (const Case& c : cases) {
        CopyHelp();
        for (const std::string path : c.remove) {
            if (path == "large") {
                WriteFile("help\\beginner\\beginner.dat", std::string(2 * 1024 * 1024, '\xff'));
            } else if (path == "slash") {
                std::string bad = "/x\r\n";
                InvertBytes(reinterpret_cast<unsigned char*>(&bad[0]), bad.size());
                WriteFile("help\\expert\\expert.dat", bad + ReadFile("help\\expert\\expert.dat"));
            } else {
                RemoveFile(path);
            }
        }
        Session run;
        ASSERT_NE(nullptr, run.StartShown(c.record)) << c.name;
        Tobrin_Assistant* assistant = run.Object();
        EXPECT_EQ(c.level, assistant->GetHelpLevel()) << c.name;
        EXPECT_EQ(c.unavailable, assistant->IsBoardUnavailable()) << c.name;
        ASSERT_EQ(1u, RecordedBoxes().size()) << c.name;
        EXPECT_EQ(c.box, RecordedBoxes()[0].text) << c.name;
        // Without a board, no signboard and F1 does nothing.
        const POINT centre = CentreOf(run.window);
        ASSERT_TRUE(PointerAt(centre.x, centre.y));
        run.Tick();
        EXPECT_EQ(c.unavailable ? 3 : 11, assistant->GetState()) << c.name;
        ASSERT_TRUE(PointerAt(5, 5));
        run.Tick();
        SendMessageA(run.window, Host::UM_ASSISTANT_HELP, 0, 0);
        EXPECT_EQ(c.unavailable ? 3 : 12, assistant->GetState()) << c.name;
    }
}

// The version window runs its own loop: what a test does inside it runs from a timer.
struct VersionVisit {
    static VersionVisit*& Current()
    {
        static VersionVisit* current = nullptr;
        return current;
    }
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR id, DWORD)
    {
        KillTimer(nullptr, id);
        if (Current() != nullptr) Current()->inside();
    }
    // Opens the version window from the menu and runs inside within its loop.
    void Run(Session& run, std::function<void()> body)
    {
        inside = std::move(body);
        Current() = this;
        SetTimer(nullptr, 0, 200, OnTimer);
        SendCommand(run.window, Command::AC_MENU_ITEM, 5);
        ASSERT_TRUE(PointerAt(5, 5));
        Pump(600);
        Current() = nullptr;
    }
    std::function<void()> inside;
};

TEST_F(AssistantTalk, TheVersionWindowRollsItsCreditsOnAClickAndClosesCleanly)
{
    Session run;
    ASSERT_NE(nullptr, run.StartShown("000100000000"));
    Tobrin_Assistant* assistant = run.Object();
    OpenMenu(run);
    int visible = 0;
    int stopped = 0;
    int hostEnabledInside = 1;
    VersionVisit visit;
    visit.Run(run, [&]() {
        const HWND dialog = assistant->GetVersionWindow();
        visible = dialog != nullptr && IsWindowVisible(dialog);
        hostEnabledInside = IsWindowEnabled(run.host.Window());
        StaffRoll* roll = assistant->GetStaffRoll();
        if (roll == nullptr || dialog == nullptr) return;
        SendMessageA(dialog, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
        for (int i = 0; i < 2000 && roll->GetPosition() < roll->GetEndPosition(); ++i) {
            SendMessageA(roll->GetWindow(), WM_TIMER, StaffRoll::kTimerId, 0);
        }
        stopped = roll->GetPosition() == roll->GetEndPosition() && roll->GetEndPosition() > 0;
        SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(1, visible);
    EXPECT_EQ(0, hostEnabledInside);
    EXPECT_EQ(1, stopped);
    EXPECT_EQ(3, assistant->GetState());
    EXPECT_EQ(nullptr, assistant->GetVersionWindow());
    EXPECT_TRUE(IsWindowEnabled(run.host.Window()));

    // Hidden from outside while it runs: closed as its OK does, the host usable again.
    OpenMenu(run);
    visit.Run(run, [&]() { SendMessageA(run.window, Host::UM_ASSISTANT_HIDE, 0, 0); });
    EXPECT_EQ(14, assistant->GetState());
    EXPECT_EQ(nullptr, assistant->GetVersionWindow());
    EXPECT_TRUE(IsWindowEnabled(run.host.Window()));

    // "相談に戻る" while it runs: the board opens, the pane is asked back.
    SendMessageA(run.window, Host::UM_ASSISTANT_SHOW, 0, 0);
    OpenMenu(run);
    visit.Run(run, [&]() {
        SendMessageA(run.window, Command::UM_ASSISTANT_POPUP, Command::AP_OPEN_BOARD, 0);
    });
    EXPECT_EQ(12, assistant->GetState());
    EXPECT_EQ(nullptr, assistant->GetVersionWindow());

    // The program ended while it runs: nothing touches the object that went.
    SendMessageA(run.window, Host::UM_ASSISTANT_HIDE, 0, 0);
    SendMessageA(run.window, Host::UM_ASSISTANT_SHOW, 0, 0);
    OpenMenu(run);
    HWND window = run.window;
    visit.Run(run, [&]() { SendMessageA(window, Host::UM_HOST_CLOSING, 0, 0); });
    run.window = nullptr;
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ("000100000000", run.host.Record(kUser));
    EXPECT_TRUE(IsWindowEnabled(run.host.Window()));
}

TEST_F(AssistantTalk, WithoutTheVersionPictureString29Tells)
{
    RemoveFile("help\\bitmap\\version.bmp");
    Session run;
    ASSERT_NE(nullptr, run.StartShown("000100000000"));
    OpenMenu(run);
    SendCommand(run.window, Command::AC_MENU_ITEM, 5);
    ASSERT_TRUE(PointerAt(5, 5));
    Pump(100);
    EXPECT_EQ(3, run.Object()->GetState());
    ASSERT_EQ(1u, RecordedBoxes().size());
    EXPECT_EQ("FERROWYN バージョン情報", RecordedBoxes()[0].caption);
    EXPECT_NE(std::string::npos, RecordedBoxes()[0].text.find("ver1.1"));
}

// Every command and popup code with arguments out of range, from idle and from the picture
// menu (the table itself is walked for every state natively): nothing crashes, and the
// assistant can always be hidden and shown back to idle.
TEST_F(AssistantTalk, EveryCodeOutOfRangeLeavesAStateTheUserCanLeave)
{
    Session run;
    ASSERT_NE(nullptr, run.StartShown("000100000000"));
    Tobrin_Assistant* assistant = run.Object();
    KillTimer(run.window, Tobrin_Assistant::kTimerId);
    const auto backToIdle = [&](const std::string& what) {
        const int state = assistant->GetState();
        EXPECT_TRUE(state >= 3 && state <= 14) << what;
        SendMessageA(run.window, Host::UM_ASSISTANT_HIDE, 0, 0);
        EXPECT_EQ(14, assistant->GetState()) << what;
        SendMessageA(run.window, Host::UM_ASSISTANT_SHOW, 0, 0);
        EXPECT_EQ(3, assistant->GetState()) << what;
    };
    for (int fromMenu = 0; fromMenu < 2; ++fromMenu) {
        for (int code : {0, 1, 2, 5, 6, 7, 8, 9}) {
            for (LPARAM argument : {static_cast<LPARAM>(-7), static_cast<LPARAM>(0x7FFFFFFF)}) {
                if (fromMenu) OpenMenu(run);
                SendCommand(run.window, code, argument);
                backToIdle("code " + std::to_string(code) + "(" + std::to_string(argument) + ")");
            }
        }
        for (WPARAM code : {0, 1, 2, 5}) {
            if (fromMenu) OpenMenu(run);
            SendMessageA(run.window, Command::UM_ASSISTANT_POPUP, code, 7);
            backToIdle("popup " + std::to_string(code));
        }
    }
}

// The credits' offscreen picture: a script of our own, its colours read back through the
// palette-relative rule, and where the roll stops, with its end picture and without.
TEST_F(AssistantTalk, TheCreditsDrawTheirColoursAndStopWithTheEndPictureCentred)
{
    const std::string script =
        "!0,0\r\n#200,100\r\n$\\help\\bitmap\\staffend.bmp\r\n%400\r\n&40\r\n?3\r\n"
        "10,0,\x81\xa1\x81\xa1\x81\xa1,0\r\n10,40,\x81\xa1\x81\xa1\x81\xa1,1\r\n"
        "10,80,\x81\xa1\x81\xa1\x81\xa1,5\r\n10,300,end,2\r\n";
    std::string bytes = script;
    InvertBytes(reinterpret_cast<unsigned char*>(&bytes[0]), bytes.size());
    WriteFile("help\\text\\StaffRoll.dat", bytes);
    StandInHost host;
    StaffRoll roll(GetModuleHandleA(nullptr));
    ASSERT_EQ(1, roll.RegisterClass());
    ASSERT_EQ(1, roll.Create(host.Window()));
    ASSERT_NE(nullptr, roll.GetOffscreen());
    const COLORREF expected[] = {RGB(255, 255, 0), RGB(255, 0, 115), RGB(173, 206, 206)};
    for (int line = 0; line < 3; ++line) {
        // The glyphs' edges may be blended; their insides have the line's colour.
        int found = 0;
        int others = 0;
        for (int y = 100 + 40 * line; y < 100 + 40 * line + 30; ++y) {
            for (int x = 10; x < 110; ++x) {
                const COLORREF pixel = GetPixel(roll.GetOffscreen(), x, y);
                found += pixel == expected[line];
                for (COLORREF other : expected) others += other != expected[line] && pixel == other;
            }
        }
        EXPECT_GT(found, 20) << "line " << line;
        EXPECT_EQ(0, others) << "line " << line;
    }
    int width = 0;
    int height = 0;
    CDib end;
    ASSERT_EQ(1, end.Load("help\\bitmap\\staffend.bmp"));
    end.GetSize(&width, &height);
    EXPECT_EQ(300 + 100 - (100 - height) / 2, roll.GetEndPosition());
    RECT client = {};
    GetClientRect(roll.GetWindow(), &client);
    EXPECT_EQ(200, client.right);
    EXPECT_EQ(100, client.bottom);

    // Without its end picture the roll stops 66 rows past the last line, and says why.
    RemoveFile("help\\bitmap\\staffend.bmp");
    ClearLog();
    StaffRoll bare(GetModuleHandleA(nullptr));
    ASSERT_EQ(1, bare.Create(host.Window()));
    EXPECT_EQ(300 + (100 + 32) / 2, bare.GetEndPosition());
    const std::vector<std::string> log = TobrinLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ("Tobrin Tobrin_StaffRoll(20)", log.back());
}

TEST_F(AssistantTalk, ACreditsScriptWithoutAPictureLineLeavesTheWindowBlank)
{
    std::string bytes = "#200,100\r\n&40\r\n?2\r\n";
    InvertBytes(reinterpret_cast<unsigned char*>(&bytes[0]), bytes.size());
    WriteFile("help\\text\\StaffRoll.dat", bytes);
    StandInHost host;
    StaffRoll roll(GetModuleHandleA(nullptr));
    ASSERT_EQ(1, roll.RegisterClass());
    ASSERT_EQ(1, roll.Create(host.Window()));
    EXPECT_EQ(nullptr, roll.GetOffscreen());
    roll.Start();
    SendMessageA(roll.GetWindow(), WM_TIMER, StaffRoll::kTimerId, 0);
    EXPECT_EQ(0, roll.GetPosition());
}

}  // namespace
