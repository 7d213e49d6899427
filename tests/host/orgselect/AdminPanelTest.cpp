// The administrator's panel in a frame of the test that answers the organisation queries over
// the demo organisation as the main window does; a window standing for the organisation library
// notes the commands it receives. The pick dialogs are driven as real dialogs, the section
// picker that dialog 195 opens by clicks on its rows.
#include "foundation/LinkedList.h"
#include "foundation/protocol/MainWindowMessages.h"
#include "foundation/protocol/OrgLibraryMessages.h"
#include "host/data/OrgCommandDispatcher.h"
#include "host/data/OrgData.h"
#include "host/data/OrgFileWin.h"
#include "host/orgselect/AdminPanel.h"
#include "plugins/shared/orgselect/CommandItem.h"
#include "plugins/shared/orgselect/OrgQueryProxy.h"
#include "host/orgselect/OrgSelectResources.h"
#include "plugins/shared/orgselect/OrgWindowSender.h"
#include "host/orgselect/VantorSectionPickerWnd.h"
#include "plugins/shared/orgselect/SelectorPane.h"
#include "plugins/shared/orgselect/Vantor_SelectUser.h"
#include "support/DialogDriver.h"
#include "support/FixtureFiles.h"
#include "support/MessageBoxDriver.h"
#include "support/TestWindow.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include <memory>
#include <string>
#include <vector>

namespace {

struct Received {
    UINT message;
    WPARAM wParam;
    int32_t id;
    std::string name;
};

OrgData* g_org = nullptr;
std::vector<Received> g_frameLog;
std::vector<Received> g_libraryLog;

LRESULT CALLBACK FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == MainWindowMessage::UM_ORG_COMMAND) {
        return DispatchOrgCommand(*g_org, static_cast<int>(wParam),
                                  reinterpret_cast<OrgCommandBlock*>(lParam));
    }
    if (message == WM_SYSCOMMAND || message == MainWindowMessage::UM_RELOGON_REQUEST) {
        g_frameLog.push_back({message, wParam, 0, ""});
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK LibraryProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && lParam) {
        const CommandItem* item = reinterpret_cast<const CommandItem*>(lParam);
        g_libraryLog.push_back({message, wParam, item->id, static_cast<const char*>(item->name)});
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND MakeWindow(const char* className, WNDPROC proc, DWORD style, HWND parent)
{
    RegisterTestClass(className, proc);
    return CreateWindowExA(0, className, className, style, 0, 0, 700, 500, parent, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

// The section picker of the open dialog 195, or null: found among the module's window objects.
VantorSectionPickerWnd* Picker()
{
    const LinkedList& objects = WindowObject::Registry();
    LinkedList::Node* position = objects.GetHead();
    for (int i = 0; i < objects.GetCount(); ++i) {
        const WindowBinding* binding = static_cast<const WindowBinding*>(objects.GetNext(position));
        if (auto* picker = dynamic_cast<VantorSectionPickerWnd*>(binding->object)) return picker;
    }
    return nullptr;
}

void Click(HWND button)
{
    SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    SendMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
}

// The shown row of the pane bound to the id, or -1.
int RowOf(SelectorPane& pane, int32_t id)
{
    for (int i = 0; i < pane.RowCount(); ++i) {
        if (IsWindowVisible(pane.RowButton(i).GetHwnd()) && pane.RowButton(i).Item().id == id)
            return i;
    }
    return -1;
}

std::vector<int32_t> ShownRows(SelectorPane& pane)
{
    std::vector<int32_t> ids;
    if (!IsWindowVisible(pane.GetHwnd())) return ids;
    for (int i = 0; i < pane.RowCount(); ++i) {
        if (IsWindowVisible(pane.RowButton(i).GetHwnd()))
            ids.push_back(pane.RowButton(i).Item().id);
    }
    return ids;
}

// Opens the picker of dialog 195 with its button, goes down to the section's parent by the
// arrows and clicks the section's row; twice when asked, the second click of the double click
// waiting in the queue while the first is handled.
void ChooseSection(HWND dialog, HWND frame, int32_t section, bool twice = false)
{
    SendMessageA(dialog, WM_COMMAND, IDC_PICK_BUTTON, 0);
    VantorSectionPickerWnd* picker = Picker();
    ASSERT_NE(nullptr, picker);
    // Tall enough for the path of eight levels and a row below it.
    SetWindowPos(picker->GetHwnd(), nullptr, 0, 0, 300, 400, SWP_NOMOVE | SWP_NOZORDER);
    OrgWindowSender sender(frame);
    OrgQueryProxy proxy(sender);
    std::vector<int32_t> down;
    int32_t parent = section;
    while (proxy.GetParent(parent, &parent) == 1 && parent != ORG_ROOT_SECTION) {
        down.insert(down.begin(), parent);
    }
    SelectorUserWnd& rows = *picker->UserPane();
    for (int32_t step : down) {
        ASSERT_NE(-1, RowOf(rows, step)) << step;
        Click(rows.RowArrow(RowOf(rows, step)).GetHwnd());
    }
    ASSERT_NE(-1, RowOf(rows, section)) << section;
    const HWND row = rows.RowButton(RowOf(rows, section)).GetHwnd();
    if (twice) {
        PostMessageA(row, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
        PostMessageA(row, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    }
    Click(row);
}

int LineMiddle(int line)
{
    return AdminPanel::kFirstLineTop + AdminPanel::kLineHeight * line + AdminPanel::kLineHeight / 2;
}

class AdminPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CopyDemoOrganisation("Data"));
        org_ = std::make_unique<OrgData>(files_);
        ASSERT_EQ(1, org_->Init("Data", 1));
        g_org = org_.get();
        g_frameLog.clear();
        g_libraryLog.clear();
        frame_ = MakeWindow("PanelFrame", FrameProc, WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr);
        library_ = MakeWindow("OrgLibrary", LibraryProc, WS_CHILD, frame_);
        ASSERT_TRUE(frame_ && library_);
        SetActiveWindow(frame_);
        const RECT rect = {0, 0, 400, 340};
        ASSERT_NE(nullptr,
                  panel_.Create(frame_, library_, GetModuleHandleA(nullptr), rect, "佐々木美咲"));
    }

    void TearDown() override
    {
        panel_.Destroy();
        DestroyWindow(frame_);
        g_org = nullptr;
    }

    void Key(WPARAM key)
    {
        SendMessageA(panel_.Window(), WM_KEYDOWN, key, 0);
        SendMessageA(panel_.Window(), WM_KEYUP, key, 0);
    }

    int Highlighted()
    {
        for (int line = 0; line < AdminPanel::kLineCount; ++line) {
            if (panel_.IsHighlighted(line)) return line;
        }
        return -1;
    }

    OrgFileWin files_;
    std::unique_ptr<OrgData> org_;
    HWND frame_ = nullptr;
    HWND library_ = nullptr;
    AdminPanel panel_;
};

TEST_F(AdminPanelTest, TitleAndLines)
{
    char title[128] = "";
    GetWindowTextA(frame_, title, sizeof title);
    EXPECT_STREQ("FERROWYN  管理機能 - 佐々木美咲", title);
    EXPECT_EQ(-1, AdminPanel::LineAt(AdminPanel::kFirstLineTop - 1));
    EXPECT_EQ(0, AdminPanel::LineAt(AdminPanel::kFirstLineTop));
    EXPECT_EQ(9, AdminPanel::LineAt(LineMiddle(9)));
    EXPECT_EQ(-1, AdminPanel::LineAt(LineMiddle(10)));
}

// The mouse picks a line, the arrows move it within the ten, Enter runs it: lines 6 to 8 send
// the main window their commands, line 9 the way back to normal use.
TEST_F(AdminPanelTest, KeyboardMovesTheLineAndRunsIt)
{
    SendMessageA(panel_.Window(), WM_MOUSEMOVE, 0, MAKELPARAM(10, LineMiddle(7)));
    ASSERT_EQ(7, Highlighted());
    Key(VK_DOWN);
    EXPECT_EQ(8, Highlighted());
    Key(VK_DOWN);
    Key(VK_DOWN);  // stays on the last line
    EXPECT_EQ(9, Highlighted());
    Key(VK_RETURN);
    ASSERT_EQ(1u, g_frameLog.size());
    EXPECT_EQ(MainWindowMessage::UM_RELOGON_REQUEST, g_frameLog[0].message);

    Key(VK_UP);
    Key(VK_UP);
    Key(VK_UP);
    EXPECT_EQ(6, Highlighted());
    Key(VK_SPACE);
    ASSERT_EQ(2u, g_frameLog.size());
    EXPECT_EQ(static_cast<UINT>(WM_SYSCOMMAND), g_frameLog[1].message);
    EXPECT_EQ(133u, g_frameLog[1].wParam);

    // A key released without its press (the press went to a dialog) moves nothing.
    SendMessageA(panel_.Window(), WM_KEYUP, VK_DOWN, 0);
    EXPECT_EQ(6, Highlighted());
    for (int line : {7, 8}) {
        ASSERT_EQ(1, panel_.RunLine(line));
        EXPECT_EQ(line == 7 ? 136u : 134u, g_frameLog.back().wParam);
    }
    EXPECT_EQ(0, panel_.RunLine(10));
    EXPECT_TRUE(g_libraryLog.empty());
}

// Lines 0 to 3 name a section in dialog 195, lines 4 and 5 a user in dialog 196; the
// organisation library receives WM_COMMAND 130 + line with the picked entry. OK waits for a
// pick; Cancel sends nothing.
TEST_F(AdminPanelTest, LinesZeroToFiveSendThePickToTheOrganisationLibrary)
{
    OrgWindowSender sender(frame_);
    OrgQueryProxy proxy(sender);
    int count = 0;
    ASSERT_EQ(1, proxy.GetChildSectionCount(10, &count));
    ASSERT_GT(count, 0);
    std::vector<int32_t> children(static_cast<size_t>(count));
    ASSERT_EQ(1, proxy.GetChildSections(10, children.data()));
    const int32_t section = children[0];
    const int32_t user = 10002;

    bool okWaited = true;
    for (int line = 0; line <= 5; ++line) {
        SCOPED_TRACE(line);
        const bool picksSection = line <= 3;
        DialogDriver driver(IDC_PICK_BUTTON, [&](HWND dialog) {
            okWaited = okWaited && !IsWindowEnabled(GetDlgItem(dialog, IDOK));
            if (!picksSection) {
                SendMessageA(dialog, SelectorAnchorMessage::UM_SELECTION_CHANGED, 0, user);
                return IDOK;
            }
            ChooseSection(dialog, frame_, section);
            return IDOK;
        });
        ASSERT_EQ(1, panel_.RunLine(line));
        ASSERT_EQ(static_cast<size_t>(line + 1), g_libraryLog.size());
        const Received& got = g_libraryLog.back();
        EXPECT_EQ(130u + static_cast<unsigned>(line), got.wParam);
        const int32_t expected = picksSection ? section : user;
        EXPECT_EQ(expected, got.id);
        EXPECT_EQ(std::string(proxy.GetName(expected, picksSection ? 1 : 0)), got.name);
    }
    EXPECT_TRUE(okWaited);

    for (int line : {0, 4}) {
        DialogDriver driver(IDC_PICK_BUTTON, [](HWND) { return IDCANCEL; });
        ASSERT_EQ(1, panel_.RunLine(line));
    }
    EXPECT_EQ(6u, g_libraryLog.size());
}

// A chain of sections below the root, so that "depth<n>" lies at depth n (the root is 1).
void AddSectionChain(HWND frame, int deepest)
{
    int32_t parent = ORG_ROOT_SECTION;
    for (int depth = 2; depth <= deepest; ++depth) {
        SectionInfo info = {};
        info.parentId = parent;
        std::snprintf(info.name, sizeof info.name, "depth%d", depth);
        OrgCommandBlock add = {0, 0, &info, nullptr};
        ASSERT_EQ(1, SendMessageA(frame, MainWindowMessage::UM_ORG_COMMAND, ORG_ADD_SECTION,
                                  reinterpret_cast<LPARAM>(&add)));
        OrgCommandBlock find = {0, 0, info.name, nullptr};
        ASSERT_EQ(1, SendMessageA(frame, MainWindowMessage::UM_ORG_COMMAND, ORG_FIND_SECTION,
                                  reinterpret_cast<LPARAM>(&find)));
        parent = find.result;
    }
}

int32_t FindSection(HWND frame, const char* name)
{
    char text[32] = "";
    std::snprintf(text, sizeof text, "%s", name);
    OrgCommandBlock find = {0, 0, text, nullptr};
    SendMessageA(frame, MainWindowMessage::UM_ORG_COMMAND, ORG_FIND_SECTION,
                 reinterpret_cast<LPARAM>(&find));
    return find.result;
}

// Creating a section (line 0) under one at depth 8 is refused with a notice and no pick, also
// when the row is double-clicked: the second click, taken in while the notice shows, brings
// no second notice. Depth 7 is taken, and so is depth 8 for the other section operations.
TEST_F(AdminPanelTest, ANewSectionNeedsRoomForOneMoreLevel)
{
    ASSERT_NO_FATAL_FAILURE(AddSectionChain(frame_, 8));
    MessageBoxDriver boxes(IDOK);
    const struct {
        int line;
        const char* section;
        bool twice;
        bool taken;
    } cases[] = {{0, "depth8", false, false},
                 {0, "depth8", true, false},
                 {0, "depth7", false, true},
                 {1, "depth8", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.line) + " " + c.section + (c.twice ? " twice" : ""));
        const size_t sent = g_libraryLog.size();
        const size_t shown = boxes.Boxes().size();
        DialogDriver driver(IDC_PICK_BUTTON, [&c, this](HWND dialog) {
            ChooseSection(dialog, frame_, FindSection(frame_, c.section), c.twice);
            return IDOK;
        });
        ASSERT_EQ(1, panel_.RunLine(c.line));
        EXPECT_EQ(c.taken ? 0u : 1u, boxes.Boxes().size() - shown);
        ASSERT_EQ(c.taken ? sent + 1 : sent, g_libraryLog.size());
        if (c.taken) {
            EXPECT_EQ(c.section, g_libraryLog.back().name);
        }
    }
    EXPECT_EQ("階層が深すぎるため部門を作成できません。", boxes.Boxes().front().text);
}

// The picker opens beside dialog 195 at a third of the main window, at the root, and lists
// sections only; a section with nothing below it has no arrow. A release over a row on which
// no press began picks that section too: the picker hides and the dialog takes the pick.
TEST_F(AdminPanelTest, ThePickerOpensBesideTheDialogAndItsPickReachesIt)
{
    DialogDriver driver(IDC_PICK_BUTTON, [this](HWND dialog) {
        SendMessageA(dialog, WM_COMMAND, IDC_PICK_BUTTON, 0);
        VantorSectionPickerWnd* picker = Picker();
        if (!picker) return IDCANCEL;
        const HWND window = picker->GetHwnd();
        char className[32] = "";
        GetClassNameA(window, className, sizeof className);
        EXPECT_STREQ("LUNNET2_WINDOW", className);
        RECT own, beside, frame;
        GetWindowRect(dialog, &own);
        GetWindowRect(window, &beside);
        GetClientRect(frame_, &frame);
        EXPECT_TRUE(beside.left == own.right || beside.right == own.left);
        EXPECT_EQ(own.top, beside.top);
        EXPECT_EQ(frame.right / 3, beside.right - beside.left);
        EXPECT_EQ(frame.bottom / 3, beside.bottom - beside.top);

        SelectorUserWnd& rows = *picker->UserPane();
        EXPECT_EQ(std::vector<int32_t>({10}), ShownRows(*picker->SectionPane()));
        EXPECT_EQ(std::vector<int32_t>({100, 200, 300}), ShownRows(rows));
        Click(rows.RowArrow(RowOf(rows, 200)).GetHwnd());
        EXPECT_EQ(std::vector<int32_t>({210, 220}), ShownRows(rows));  // not the user 10003
        const int osaka = RowOf(rows, 220);
        EXPECT_FALSE(IsWindowVisible(rows.RowArrow(osaka).GetHwnd()));
        RECT row, pane;
        GetWindowRect(rows.RowButton(osaka).GetHwnd(), &row);
        GetClientRect(rows.GetHwnd(), &pane);
        EXPECT_EQ(pane.right, row.right - row.left);

        SendMessageA(rows.RowButton(osaka).GetHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
        EXPECT_FALSE(IsWindowVisible(window));
        char shown[64] = "";
        GetDlgItemTextA(dialog, IDC_PICK_SECTION, shown, sizeof shown);
        EXPECT_STREQ("大阪営業課", shown);
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDOK)));
        return IDOK;
    });
    ASSERT_EQ(1, panel_.RunLine(3));
    ASSERT_EQ(1u, g_libraryLog.size());
    EXPECT_EQ(133u, g_libraryLog[0].wParam);
    EXPECT_EQ(220, g_libraryLog[0].id);
    EXPECT_EQ(nullptr, Picker());
}

// The chart button of dialog 196 shows the chart, hides it, and shows it again, also after a
// pick has hidden it, so that a pick can be changed.
TEST_F(AdminPanelTest, TheUserDialogsChartButtonShowsAndHidesTheChartEveryTime)
{
    std::vector<BOOL> shown;
    DialogDriver driver(IDC_PICK_BUTTON, [&shown](HWND dialog) {
        const HWND button = GetDlgItem(dialog, IDC_PICK_BUTTON);
        const auto chartShown = [] {
            Vantor_SelectUser* chart = Vantor_SelectUser::Current();
            return chart && chart->GetHwnd() ? IsWindowVisible(chart->GetHwnd()) : FALSE;
        };
        for (int press = 0; press < 3; ++press) {
            Click(button);
            shown.push_back(chartShown());
        }
        SendMessageA(dialog, SelectorAnchorMessage::UM_SELECTION_CHANGED, 0, 10002);
        shown.push_back(chartShown());
        Click(button);
        shown.push_back(chartShown());
        SendMessageA(dialog, SelectorAnchorMessage::UM_SELECTION_CHANGED, 0, 10003);
        return IDOK;
    });
    ASSERT_EQ(1, panel_.RunLine(4));
    EXPECT_EQ(std::vector<BOOL>({TRUE, FALSE, TRUE, FALSE, TRUE}), shown);
    ASSERT_EQ(1u, g_libraryLog.size());
    EXPECT_EQ(10003, g_libraryLog[0].id);  // the second pick replaced the first
}

// Escape and closing only hide the picker and pick nothing; the dialog's button hides and
// shows it, each showing at the root again.
TEST_F(AdminPanelTest, EscapeOrClosingThePickerPicksNothing)
{
    bool okStayedOff = true;
    DialogDriver driver(IDC_PICK_BUTTON, [&okStayedOff](HWND dialog) {
        SendMessageA(dialog, WM_COMMAND, IDC_PICK_BUTTON, 0);
        VantorSectionPickerWnd* picker = Picker();
        if (!picker) return IDCANCEL;
        const HWND window = picker->GetHwnd();
        SelectorUserWnd& rows = *picker->UserPane();
        Click(rows.RowArrow(RowOf(rows, 300)).GetHwnd());
        SendMessageA(window, WM_KEYDOWN, VK_ESCAPE, 0);
        EXPECT_FALSE(IsWindowVisible(window));

        SendMessageA(dialog, WM_COMMAND, IDC_PICK_BUTTON, 0);
        EXPECT_TRUE(IsWindowVisible(window));
        EXPECT_EQ(std::vector<int32_t>({10}), ShownRows(*picker->SectionPane()));
        SendMessageA(dialog, WM_COMMAND, IDC_PICK_BUTTON, 0);
        EXPECT_FALSE(IsWindowVisible(window));
        SendMessageA(dialog, WM_COMMAND, IDC_PICK_BUTTON, 0);
        SendMessageA(window, WM_CLOSE, 0, 0);
        EXPECT_FALSE(IsWindowVisible(window));
        EXPECT_TRUE(IsWindow(window));
        okStayedOff = !IsWindowEnabled(GetDlgItem(dialog, IDOK));
        return IDOK;  // refused: nothing was picked, and the driver cancels next
    });
    ASSERT_EQ(1, panel_.RunLine(0));
    EXPECT_TRUE(okStayedOff);
    EXPECT_TRUE(g_libraryLog.empty());
    EXPECT_EQ(nullptr, Picker());
}

}  // namespace
