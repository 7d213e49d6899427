// The desktop labels in the test's own process, with Mirrel's resources: a host window and an
// activity window of the test's own, labels made as the collection makes them, their common
// dialogs answered by the test (and once, in a smoke test, the system's dialogs answered by a
// hook). Some tests work the labels with the display's pointer.
#include "foundation/GdiOwners.h"
#include "foundation/protocol/LabelMessages.h"
#include "plugins/activity/model/ActivityClock.h"
#include "plugins/activity/model/ActivityItem.h"
#include "plugins/activity/model/LabelRules.h"
#include "plugins/activity/window/DesktopLabels.h"
#include "plugins/activity/window/LabelDialogs.h"
#include "plugins/activity/window/MirrelResources.h"
#include "support/DialogDriver.h"
#include "support/PointerInput.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<std::pair<WPARAM, LPARAM>> g_commands;

LRESULT CALLBACK ActivityProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_COMMAND) {
        g_commands.push_back({wParam, lParam});
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

HWND MakeWindow(const char* className, WNDPROC proc, DWORD style, HWND parent)
{
    RegisterTestClass(className, proc);
    return CreateWindowExA(0, className, className, style, 100, 100, 600, 400, parent, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

// The answers the test gives in place of the user.
class AnsweringDialogs : public LabelDialogs {
public:
    int answer = 1;
    COLORREF colour = 0;
    LOGFONTA font = {};
    HWND owner = nullptr;
    COLORREF* custom = nullptr;
    int ChooseColour(HWND dialogOwner, COLORREF* chosen, COLORREF* customColours) override
    {
        owner = dialogOwner;
        custom = customColours;
        if (answer == 1) *chosen = colour;
        return answer;
    }
    int ChooseLabelFont(HWND dialogOwner, LOGFONTA* chosen, COLORREF* chosenColour) override
    {
        owner = dialogOwner;
        if (answer == 1) {
            *chosen = font;
            *chosenColour = colour;
        }
        return answer;
    }
};

POINT ScreenPoint(HWND window, int x, int y)
{
    POINT point = {x, y};
    ClientToScreen(window, &point);
    return point;
}

// Clicks the entry of the command in the popup menu that is open, once, from a timer that the
// menu's own loop runs.
UINT g_menuCommand = 0;
void CALLBACK ClickMenuEntry(HWND, UINT, UINT_PTR timer, DWORD)
{
    KillTimer(nullptr, timer);
    const HWND popup = FindWindowA("#32768", nullptr);
    if (popup == nullptr) return;
    const auto menu = reinterpret_cast<HMENU>(SendMessageA(popup, 0x01E1 /* MN_GETHMENU */, 0, 0));
    for (int position = 0; position < GetMenuItemCount(menu); ++position) {
        RECT entry;
        if (GetMenuItemID(menu, position) != g_menuCommand ||
            !GetMenuItemRect(nullptr, menu, position, &entry))
            continue;
        SetCursorPos((entry.left + entry.right) / 2, (entry.top + entry.bottom) / 2);
        Pump(100);
        Mouse(MOUSEEVENTF_LEFTDOWN);
        Mouse(MOUSEEVENTF_LEFTUP);
        return;
    }
    SendMessageA(popup, WM_KEYDOWN, VK_ESCAPE, 0);
}

// The label's menu opened by the display's pointer on its body and the command's entry clicked
// from inside the menu's loop.
void ChooseFromMenu(HWND label, UINT command)
{
    RECT client = {};
    GetClientRect(label, &client);
    g_menuCommand = command;
    SetTimer(nullptr, 0, 300, ClickMenuEntry);
    const POINT body = ScreenPoint(label, 30, client.bottom - 10);
    SetCursorPos(body.x, body.y);
    Pump(100);
    Mouse(MOUSEEVENTF_RIGHTDOWN);
    Mouse(MOUSEEVENTF_RIGHTUP);
}

std::string ClassOf(HWND window)
{
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

RECT Rect(HWND window)
{
    RECT rect = {};
    GetWindowRect(window, &rect);
    return rect;
}

bool Same(const RECT& a, const RECT& b)
{
    return EqualRect(&a, &b) != 0;
}

class DesktopLabelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_commands.clear();
        host_ =
            MakeWindow("LabelTestHost", DefWindowProcA, WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr);
        activity_ = MakeWindow("LabelTestActivity", ActivityProc, WS_CHILD | WS_VISIBLE, host_);
        ASSERT_NE(nullptr, activity_);
        labels_.Attach(activity_);
        // An important activity whose end date has passed: red on pale yellow.
        ActivityItem::Values values;
        values.important = 1;
        values.title = "見積\tの確認";
        values.details = "三社分を比べる";
        values.start = 1700000000;
        values.end = 1700000000;
        const ActivityKey key = ActivityKey::FromWords(20260301, 1, 7);
        item_.Set(&key, values, 1700000000);
        item_.UpdateDueState(FixedActivityClock(1800000000, 0));
    }

    void TearDown() override { DestroyWindow(host_); }

    DesktopLabel& MakeLabel(const LabelRecord& layout, int number = 1)
    {
        const intptr_t id = labels_.Create(item_, layout, number);
        EXPECT_NE(0, id);
        return *labels_.Find(id);
    }

    static int ClientHeight(HWND window)
    {
        RECT client = {};
        GetClientRect(window, &client);
        return client.bottom;
    }

    static HINSTANCE Instance() { return GetModuleHandleA(nullptr); }

    HWND host_ = nullptr;
    HWND activity_ = nullptr;
    AnsweringDialogs dialogs_;
    ActivityItem item_;
    DesktopLabels labels_{Instance(), dialogs_};
};

TEST_F(DesktopLabelTest, LabelsAreOwnedByAHiddenParentAndEachHasAClassOfItsOwn)
{
    RECT area;
    ASSERT_EQ(1, DesktopLabel::GetWorkArea(&area));
    const LabelRecord layout = labels_.NewLayout();
    const LabelRules::Box expected =
        LabelRules::FitIntoArea({layout.left, layout.top, layout.right, layout.bottom},
                                {area.left, area.top, area.right, area.bottom});
    std::vector<intptr_t> ids;
    std::vector<HWND> windows;
    for (int number = 1; number <= 9; ++number) {
        ids.push_back(labels_.Create(item_, layout, number));
        ASSERT_NE(0, ids.back());
        windows.push_back(labels_.Find(ids.back())->GetHwnd());
    }
    EXPECT_EQ("Mirrel_LabelWndClass1", ClassOf(windows[0]));
    EXPECT_EQ("Mirrel_LabelWndClass10", ClassOf(windows[7]));
    EXPECT_EQ("Mirrel_LabelWndClass11", ClassOf(windows[8]));

    const HWND parent = labels_.ParentWindow();
    ASSERT_NE(nullptr, parent);
    EXPECT_EQ("Mirrel_LabelParentClass", ClassOf(parent));
    char text[32] = {};
    GetWindowTextA(parent, text, sizeof text);
    EXPECT_STREQ("LabelWnd", text);
    EXPECT_EQ(static_cast<LONG_PTR>(WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT),
              GetWindowLongPtrA(parent, GWL_EXSTYLE) & (WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT));
    // Made 0 x 0 far off the screen; the system gives it its smallest size there.
    EXPECT_EQ(-10000, Rect(parent).left);
    EXPECT_EQ(-10000, Rect(parent).top);

    const HWND label = windows[0];
    const LONG_PTR style = GetWindowLongPtrA(label, GWL_STYLE);
    EXPECT_EQ(static_cast<LONG_PTR>(WS_POPUP | WS_VISIBLE | WS_THICKFRAME),
              style & (WS_POPUP | WS_VISIBLE | WS_THICKFRAME | WS_CAPTION | WS_CHILD));
    EXPECT_EQ(parent, GetWindow(label, GW_OWNER));
    EXPECT_TRUE(
        Same(RECT{expected.left, expected.top, expected.right, expected.bottom}, Rect(label)));
    EXPECT_EQ(200, expected.Width());

    // Alt+F4 closes neither a label nor the parent.
    SendMessageA(label, WM_SYSCOMMAND, SC_CLOSE, 0);
    SendMessageA(parent, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(IsWindowVisible(label));
    EXPECT_TRUE(IsWindow(parent));

    // The custom colours start as all 0xFF bytes; every label asks the same parent for them.
    const auto* custom = reinterpret_cast<const COLORREF*>(
        SendMessageA(parent, LabelParentMessage::UM_LABEL_CUSTOM_COLORS, 0, 0));
    ASSERT_NE(nullptr, custom);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(0xFFFFFFFFu, custom[i]) << i;

    // Re-stacked: right behind the host's main window.
    labels_.RaiseParent();
    HWND below = GetWindow(host_, GW_HWNDNEXT);
    while (below != nullptr && below != parent && GetWindow(below, GW_OWNER) == parent)
        below = GetWindow(below, GW_HWNDNEXT);
    EXPECT_EQ(parent, below);

    // One label goes with its class; the rest go with their owner.
    labels_.Destroy(ids[0]);
    EXPECT_FALSE(IsWindow(label));
    WNDCLASSA cls;
    EXPECT_FALSE(GetClassInfoA(Instance(), "Mirrel_LabelWndClass1", &cls));
    EXPECT_TRUE(GetClassInfoA(Instance(), "Mirrel_LabelWndClass2", &cls));
}

TEST_F(DesktopLabelTest, TheMenuTogglesThePartsAndGreysItsActionsWhileAHostDialogIsOpen)
{
    DesktopLabel& label = MakeLabel(labels_.NewLayout());
    const HWND window = label.GetHwnd();
    const struct {
        WPARAM command;
        int32_t state;
    } steps[] = {
        {DesktopLabel::kTitle, 2}, {DesktopLabel::kTitle, 3},   {DesktopLabel::kDetails, 1},
        {DesktopLabel::kTitle, 2}, {DesktopLabel::kDetails, 1}, {DesktopLabel::kDetails, 3},
    };
    for (const auto& step : steps) {
        SendMessageA(window, WM_COMMAND, step.command, 0);
        EXPECT_EQ(step.state, label.State()) << step.command;
    }

    const auto menuState = [&](UINT id) {
        HMENU menu = label.MakeMenu();
        const UINT state = GetMenuState(menu, id, MF_BYCOMMAND);
        DestroyMenu(menu);
        return state;
    };
    SendMessageA(window, WM_COMMAND, DesktopLabel::kDetails, 0);  // the title alone
    EXPECT_TRUE(menuState(DesktopLabel::kTitle) & MF_CHECKED);
    EXPECT_FALSE(menuState(DesktopLabel::kDetails) & MF_CHECKED);
    EXPECT_FALSE(menuState(DesktopLabel::kClose) & MF_GRAYED);
    HMENU menu = label.MakeMenu();
    EXPECT_EQ(8, GetMenuItemCount(menu));
    char text[32] = {};
    GetMenuStringA(menu, DesktopLabel::kEdit, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ("ｱｸﾃｨﾋﾞﾃｨ変更", text);
    GetMenuStringA(menu, 7, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ("閉じる", text);
    DestroyMenu(menu);

    // A dialog box of the host: a modal frame owned by the host's main window.
    const HWND dialog = CreateWindowExA(0, "LabelTestHost", "", WS_POPUP | DS_MODALFRAME, 0, 0, 10,
                                        10, host_, nullptr, Instance(), nullptr);
    for (UINT id :
         {DesktopLabel::kEdit, DesktopLabel::kColour, DesktopLabel::kFont, DesktopLabel::kClose})
        EXPECT_TRUE(menuState(id) & MF_GRAYED) << id;
    EXPECT_FALSE(menuState(DesktopLabel::kTitle) & MF_GRAYED);
    EXPECT_FALSE(menuState(DesktopLabel::kDetails) & MF_GRAYED);
    DestroyWindow(dialog);
    EXPECT_FALSE(menuState(DesktopLabel::kColour) & MF_GRAYED);

    // Close and change reach the activity window through the parent, with the item.
    SendMessageA(window, WM_COMMAND, DesktopLabel::kEdit, 0);
    SendMessageA(window, WM_COMMAND, DesktopLabel::kClose, 0);
    const auto item = reinterpret_cast<LPARAM>(&item_);
    EXPECT_EQ((std::vector<std::pair<WPARAM, LPARAM>>{{10306, item}, {10303, item}}), g_commands);
}

TEST_F(DesktopLabelTest, TheLineIsDraggedWithinItsMarginsAndEscPutsItBack)
{
    DesktopLabel& label = MakeLabel(labels_.NewLayout());
    const HWND window = label.GetHwnd();
    const int height = ClientHeight(window);
    ASSERT_GT(height, 24);
    const auto at = [](int y) { return MAKELPARAM(20, y); };

    SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, at(height * 400 / 1000 + 2));
    ASSERT_EQ(window, GetCapture());
    SendMessageA(window, WM_MOUSEMOVE, MK_LBUTTON, at(0));
    EXPECT_EQ(12 * 1000 / height, label.Split());
    SendMessageA(window, WM_LBUTTONUP, 0, at(0));
    EXPECT_EQ(nullptr, GetCapture());
    const int32_t dropped = label.Split();
    EXPECT_EQ(12 * 1000 / height, dropped);

    SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, at(12));
    SendMessageA(window, WM_MOUSEMOVE, MK_LBUTTON, at(height + 50));
    EXPECT_EQ((height - 12) * 1000 / height, label.Split());
    SendMessageA(window, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(nullptr, GetCapture());
    EXPECT_EQ(dropped, label.Split());

    // A press away from the line moves the label by its body.
    MSG moved = {};
    PeekMessageA(&moved, window, WM_SYSCOMMAND, WM_SYSCOMMAND, PM_REMOVE);
    SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, at(height - 5));
    EXPECT_EQ(nullptr, GetCapture());
    ASSERT_TRUE(PeekMessageA(&moved, window, WM_SYSCOMMAND, WM_SYSCOMMAND, PM_REMOVE));
    EXPECT_EQ(0xF012u, moved.wParam);

    // Smaller: the line keeps 12 pixels from the edge it came near; never below 100 x 50;
    // minimised, it stays where it is.
    SetWindowPos(window, nullptr, 0, 0, 100, 10, SWP_NOMOVE | SWP_NOZORDER);
    const RECT small = Rect(window);
    EXPECT_EQ(100, small.right - small.left);
    EXPECT_EQ(50, small.bottom - small.top);
    const int smallHeight = ClientHeight(window);
    EXPECT_EQ(12 * 1000 / smallHeight, label.Split());
    const int32_t before = label.Split();
    SendMessageA(window, WM_SIZE, SIZE_MINIMIZED, 0);
    EXPECT_EQ(before, label.Split());
}

TEST_F(DesktopLabelTest, ColourAndFontFixTheOtherColourAndALayoutComesBack)
{
    DesktopLabel& label = MakeLabel(labels_.NewLayout());
    LabelRecord record;
    label.TakeLayout(&record);
    EXPECT_EQ(-1, record.background);
    EXPECT_EQ(-1, record.text);

    dialogs_.answer = 0;
    SendMessageA(label.GetHwnd(), WM_COMMAND, DesktopLabel::kColour, 0);
    label.TakeLayout(&record);
    EXPECT_EQ(-1, record.background);

    dialogs_.answer = 1;
    dialogs_.colour = 0x00FF00;
    SendMessageA(label.GetHwnd(), WM_COMMAND, DesktopLabel::kColour, 0);
    EXPECT_EQ(activity_, dialogs_.owner);
    EXPECT_EQ(reinterpret_cast<COLORREF*>(SendMessageA(
                  labels_.ParentWindow(), LabelParentMessage::UM_LABEL_CUSTOM_COLORS, 0, 0)),
              dialogs_.custom);
    label.TakeLayout(&record);
    EXPECT_EQ(0x00FF00, record.background);
    EXPECT_EQ(0x0000FF, record.text);  // the due activity's red, no longer automatic

    dialogs_.colour = 0x123456;
    std::strcpy(dialogs_.font.lfFaceName, "ＭＳ ゴシック");
    dialogs_.font.lfHeight = -20;
    SendMessageA(label.GetHwnd(), WM_COMMAND, DesktopLabel::kFont, 0);
    label.TakeLayout(&record);
    EXPECT_EQ(0x123456, record.text);
    EXPECT_EQ(0x00FF00, record.background);
    LOGFONTA font;
    std::memcpy(&font, record.font, sizeof font);
    EXPECT_EQ(-20, font.lfHeight);
    EXPECT_STREQ("ＭＳ ゴシック", font.lfFaceName);

    // Another layout, as a change of the activity puts the old one back.
    LabelRecord other = record;
    other.left = 300;
    other.top = 200;
    other.right = 560;
    other.bottom = 380;
    other.split = 700;
    other.state = 1;
    other.background = -1;
    label.ApplyLayout(other);
    LabelRecord back;
    back.key = ActivityKey::FromWords(1, 2, 3);
    label.TakeLayout(&back);
    EXPECT_EQ(0, back.key.Compare(ActivityKey::FromWords(1, 2, 3)));
    EXPECT_TRUE(Same(RECT{300, 200, 560, 380}, RECT{back.left, back.top, back.right, back.bottom}));
    EXPECT_EQ(700, back.split);
    EXPECT_EQ(1, back.state);
    EXPECT_EQ(-1, back.background);
    label.ToRecord(&back);
    EXPECT_EQ(0, back.key.Compare(item_.Key()));
}

// A new label on the 1280 x 1024 screen beside a taskbar at each edge, and without one; its
// stored layout brings it back in the same place, style and owner after a restart.
TEST_F(DesktopLabelTest, NewLabelsGoTopRightOfTheWorkAreaAndComeBackWhereTheyWere)
{
    ASSERT_EQ(1280, GetSystemMetrics(SM_CXSCREEN));
    ASSERT_EQ(1024, GetSystemMetrics(SM_CYSCREEN));
    const bool systemTray = FindWindowA("Shell_TrayWnd", nullptr) != nullptr;
    const struct {
        const char* edge;
        RECT tray;  // empty: none
        RECT label;
    } cases[] = {
        {"bottom", {0, 994, 1280, 1024}, {1070, 10, 1270, 110}},
        {"top", {0, 0, 1280, 30}, {1070, 30, 1270, 130}},
        {"left", {0, 0, 60, 1024}, {1070, 10, 1270, 110}},
        {"right", {1220, 0, 1280, 1024}, {1020, 10, 1220, 110}},
        {"none", {0, 0, 0, 0}, {1070, 10, 1270, 110}},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edge);
        ++number;
        const bool none = IsRectEmpty(&c.tray) != 0;
        if (none && systemTray) continue;  // the system's own taskbar stays
        std::optional<TestWindow> tray;
        if (!none) {
            RegisterTestClass("Shell_TrayWnd", DefWindowProcA);
            // Made last, so the first of its class that a search finds.
            tray.emplace("Shell_TrayWnd", WS_POPUP, c.tray, nullptr, WS_EX_TOOLWINDOW);
            ASSERT_NE(nullptr, tray->Get());
        }
        DesktopLabel& label = MakeLabel(labels_.NewLayout(), number);
        EXPECT_TRUE(Same(c.label, Rect(label.GetHwnd())));
        EXPECT_EQ(labels_.ParentWindow(), GetWindow(label.GetHwnd(), GW_OWNER));

        // A restart: the stored layout makes the label again under a new parent.
        LabelRecord written;
        label.ToRecord(&written);
        uint8_t bytes[LabelRecord::kSize];
        written.Write(bytes);
        const LabelRecord stored = LabelRecord::Read(bytes);
        {
            DesktopLabels again(Instance(), dialogs_);
            again.Attach(activity_);
            const intptr_t id = again.Create(item_, stored, 100 + number);
            ASSERT_NE(0, id);
            const HWND back = again.Find(id)->GetHwnd();
            EXPECT_TRUE(Same(c.label, Rect(back)));
            EXPECT_EQ(again.ParentWindow(), GetWindow(back, GW_OWNER));
            EXPECT_EQ(GetWindowLongPtrA(label.GetHwnd(), GWL_STYLE),
                      GetWindowLongPtrA(back, GWL_STYLE));
        }
    }
}

// The display's pointer drags the line, moves the label by its body and picks from its menu.
TEST_F(DesktopLabelTest, ThePointerDragsTheLineMovesTheLabelAndUsesItsMenu)
{
    DesktopLabel& label = MakeLabel(labels_.NewLayout());
    const HWND window = label.GetHwnd();
    const int height = ClientHeight(window);
    const int line = LabelRules::SplitLine(height, label.Split());
    ASSERT_TRUE(BringUnderPointer(window, ScreenPoint(window, 50, line), window));

    // Over the line the grip cursor shows; dragged up to the top it stops 12 pixels short.
    const HCURSOR grip = LoadCursorA(Instance(), MAKEINTRESOURCEA(IDC_MIRREL_SPLIT_GRIP));
    SetCursorPos(ScreenPoint(window, 50, line).x, ScreenPoint(window, 50, line).y);
    PumpUntil([&] { return GetCursor() == grip; }, 5000);
    EXPECT_EQ(grip, GetCursor());
    DragPointer(ScreenPoint(window, 50, line), ScreenPoint(window, 50, -30));
    EXPECT_EQ(12 * 1000 / height, label.Split());
    EXPECT_EQ(nullptr, GetCapture());

    // The body moves the label.
    const RECT before = Rect(window);
    DragPointer(ScreenPoint(window, 60, height - 10), ScreenPoint(window, -40, height + 40));
    const RECT moved = Rect(window);
    EXPECT_EQ(before.left - 100, moved.left);
    EXPECT_EQ(before.top + 50, moved.top);
    EXPECT_EQ(before.right - before.left, moved.right - moved.left);

    // The right button's menu: its title entry hides the title.
    ASSERT_EQ(3, label.State());
    ChooseFromMenu(window, DesktopLabel::kTitle);
    for (int waited = 0; label.State() == 3 && waited < 5000; waited += 50) Pump(50);
    EXPECT_EQ(2, label.State());
}

// The display's pointer takes the label's right edge and then its bottom edge: the label shows
// at the new size, keeps its line's share of the height, and its stored layout brings it back at
// that size after a restart.
TEST_F(DesktopLabelTest, ThePointerResizesTheLabelByItsEdgesAndTheSizeComesBack)
{
    LabelRecord layout = labels_.NewLayout();
    layout.left = 400;
    layout.top = 300;
    layout.right = 600;
    layout.bottom = 400;
    DesktopLabel& label = MakeLabel(layout);
    const HWND window = label.GetHwnd();
    ASSERT_TRUE(TakeForeground(window));
    const int frame = GetSystemMetrics(SM_CXSIZEFRAME);
    ASSERT_GT(frame, 1);
    const RECT before = Rect(window);
    ASSERT_TRUE(Same(RECT{400, 300, 600, 400}, before));

    const POINT rightEdge = {before.right - 1 - frame / 2, (before.top + before.bottom) / 2};
    ASSERT_EQ(HTRIGHT, SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(rightEdge.x, rightEdge.y)));
    DragPointer(rightEdge, POINT{rightEdge.x + 80, rightEdge.y});
    EXPECT_TRUE(Same(RECT{400, 300, 680, 400}, Rect(window)));

    const POINT bottomEdge = {(before.left + before.right) / 2, before.bottom - 1 - frame / 2};
    ASSERT_EQ(HTBOTTOM,
              SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(bottomEdge.x, bottomEdge.y)));
    DragPointer(bottomEdge, POINT{bottomEdge.x, bottomEdge.y + 60});
    const RECT resized = Rect(window);
    EXPECT_TRUE(Same(RECT{400, 300, 680, 460}, resized));
    EXPECT_EQ(nullptr, GetCapture());

    // Shown at that size: the client area follows the frame and nothing is left unpainted.
    RECT border = {};
    AdjustWindowRectEx(&border, static_cast<DWORD>(GetWindowLongPtrA(window, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrA(window, GWL_EXSTYLE)));
    RECT client = {};
    GetClientRect(window, &client);
    EXPECT_EQ(280 - (border.right - border.left), client.right);
    EXPECT_EQ(160 - (border.bottom - border.top), client.bottom);
    EXPECT_FALSE(GetUpdateRect(window, nullptr, FALSE));
    EXPECT_EQ(400, label.Split());

    // A restart: the stored layout brings the label back at its new size.
    LabelRecord written;
    label.ToRecord(&written);
    uint8_t bytes[LabelRecord::kSize];
    written.Write(bytes);
    DesktopLabels again(Instance(), dialogs_);
    again.Attach(activity_);
    const intptr_t id = again.Create(item_, LabelRecord::Read(bytes), 2);
    ASSERT_NE(0, id);
    EXPECT_TRUE(Same(resized, Rect(again.Find(id)->GetHwnd())));
}

// The font entry of the label's menu, chosen with the pointer, opens the system's font dialog
// on the face the label draws with and its size, and the dialog offers no vertical face ("@"
// before the name), which would draw the label's text sideways.
TEST_F(DesktopLabelTest, TheFontDialogOpensOnTheLabelsFontWithoutVerticalFaces)
{
    SystemLabelDialogs system;
    DesktopLabels labels(Instance(), system);
    labels.Attach(activity_);
    const LabelRecord layout = labels.NewLayout();
    const intptr_t id = labels.Create(item_, layout, 1);
    ASSERT_NE(0, id);
    const HWND window = labels.Find(id)->GetHwnd();
    LOGFONTA font = {};
    std::memcpy(&font, layout.font, sizeof font);
    char drawn[LF_FACESIZE] = "";
    int points = 0;
    {
        const WindowDC dc(window);
        const GdiFont made(CreateFontIndirectA(&font));
        const SelectedObject selected(dc, made);
        GetTextFaceA(dc, sizeof drawn, drawn);
        points = MulDiv(font.lfHeight < 0 ? -font.lfHeight : font.lfHeight, 72,
                        GetDeviceCaps(dc, LOGPIXELSY));
    }
    const int faceList = 0x470, sizeList = 0x472;
    std::string face, size;
    int faces = 0, vertical = 0;
    bool answered = false;
    DialogDriver driver(faceList, [&](HWND dialog) {
        char text[LF_FACESIZE + 1] = "";
        GetDlgItemTextA(dialog, faceList, text, sizeof text);
        face = text;
        GetDlgItemTextA(dialog, sizeList, text, sizeof text);
        size = text;
        faces = static_cast<int>(SendDlgItemMessageA(dialog, faceList, CB_GETCOUNT, 0, 0));
        for (int item = 0; item < faces; ++item) {
            SendDlgItemMessageA(dialog, faceList, CB_GETLBTEXT, item,
                                reinterpret_cast<LPARAM>(text));
            vertical += text[0] == '@' ? 1 : 0;
        }
        answered = true;
        return IDCANCEL;
    });
    ASSERT_TRUE(TakeForeground(window));
    ChooseFromMenu(window, DesktopLabel::kFont);
    ASSERT_TRUE(PumpUntil([&] { return answered; }, 10000));
    EXPECT_EQ(drawn, face);
    EXPECT_EQ(std::to_string(points), size);
    EXPECT_GT(faces, 1);
    EXPECT_EQ(0, vertical);
}

// The system's colour and font dialogs, each answered with OK once.
TEST_F(DesktopLabelTest, TheSystemsDialogsAnswerOk)
{
    SystemLabelDialogs dialogs;
    COLORREF custom[16];
    std::memset(custom, 0xFF, sizeof custom);
    COLORREF colour = 0x80FFFF;
    {
        DialogDriver ok(IDOK, [](HWND) { return IDOK; });
        EXPECT_EQ(1, dialogs.ChooseColour(activity_, &colour, custom));
    }
    EXPECT_EQ(0x80FFFFu, colour);
    LOGFONTA font = {};
    GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
    colour = 0x0000FF;
    {
        DialogDriver ok(IDOK, [](HWND) { return IDOK; });
        EXPECT_EQ(1, dialogs.ChooseLabelFont(activity_, &font, &colour));
    }
    EXPECT_NE('\0', font.lfFaceName[0]);
}

}  // namespace
