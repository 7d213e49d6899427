// The selector container over the demo organisation: a window of the test answers the
// organisation queries as the main window does, another stands for the anchor dialog.
#include "foundation/protocol/MainWindowMessages.h"
#include "host/data/OrgCommandDispatcher.h"
#include "host/data/OrgData.h"
#include "host/data/OrgFileWin.h"
#include "plugins/shared/orgselect/OrgTreeModel.h"
#include "plugins/shared/orgselect/SelectorPane.h"
#include "plugins/shared/orgselect/Vantor_SelectUser.h"
#include "support/DcPixels.h"
#include "support/FixtureFiles.h"
#include "support/PointerInput.h"
#include "support/TestWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

OrgData* g_org = nullptr;
std::vector<LPARAM> g_picked;

LRESULT CALLBACK OrgOwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == MainWindowMessage::UM_ORG_COMMAND) {
        return DispatchOrgCommand(*g_org, static_cast<int>(wParam),
                                  reinterpret_cast<OrgCommandBlock*>(lParam));
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK AnchorProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == SelectorAnchorMessage::UM_SELECTION_CHANGED && wParam == 1) {
        g_picked.push_back(lParam);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

HWND MakeWindow(const char* className, WNDPROC proc, DWORD style, int x, int y, int width,
                int height)
{
    RegisterTestClass(className, proc);
    return CreateWindowExA(0, className, className, style, x, y, width, height, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

void Click(HWND button, int x = 2, int y = 2)
{
    const LPARAM at = MAKELPARAM(x, y);
    SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(button, WM_LBUTTONUP, 0, at);
}

class SelectUserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CopyDemoOrganisation("Data"));
        org_ = std::make_unique<OrgData>(files_);
        ASSERT_EQ(1, org_->Init("Data", 1));
        g_org = org_.get();
        g_picked.clear();
        owner_ = MakeWindow("OrgOwner", OrgOwnerProc, WS_OVERLAPPEDWINDOW, 0, 0, 900, 600);
        anchor_ =
            MakeWindow("Anchor", AnchorProc, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 400);
        ASSERT_NE(owner_, nullptr);
        ASSERT_NE(anchor_, nullptr);
        selector_ = std::make_unique<Vantor_SelectUser>();
        ASSERT_EQ(1, selector_->Create(owner_, anchor_, GetModuleHandleA(nullptr), 0,
                                       Vantor_SelectUser::kPlaceBesideAnchor));
        UpdateWindow(selector_->GetHwnd());
    }

    void TearDown() override
    {
        selector_.reset();
        DestroyWindow(anchor_);
        DestroyWindow(owner_);
        g_org = nullptr;
    }

    // Ids and names bound to the shown rows of a pane.
    static std::vector<int32_t> ShownIds(SelectorPane& pane)
    {
        std::vector<int32_t> ids;
        if (!IsWindowVisible(pane.GetHwnd())) return ids;
        for (int i = 0; i < pane.RowCount(); ++i) {
            if (IsWindowVisible(pane.RowButton(i).GetHwnd()))
                ids.push_back(pane.RowButton(i).Item().id);
        }
        return ids;
    }
    std::vector<int32_t> PathRows() { return ShownIds(*selector_->SectionPane()); }
    std::vector<int32_t> UserRows() { return ShownIds(*selector_->UserPane()); }

    int UserRowOf(int32_t id)
    {
        SelectorUserWnd& pane = *selector_->UserPane();
        for (int i = 0; i < pane.RowCount(); ++i) {
            if (IsWindowVisible(pane.RowButton(i).GetHwnd()) && pane.RowButton(i).Item().id == id)
                return i;
        }
        return -1;
    }

    OrgFileWin files_;
    std::unique_ptr<OrgData> org_;
    HWND owner_ = nullptr;
    HWND anchor_ = nullptr;
    std::unique_ptr<Vantor_SelectUser> selector_;
};

TEST_F(SelectUserTest, OpensBesideTheAnchorAtTheRootWithItsSections)
{
    EXPECT_EQ(selector_.get(), Vantor_SelectUser::Current());
    RECT anchor, window;
    GetWindowRect(anchor_, &anchor);
    GetWindowRect(selector_->GetHwnd(), &window);
    EXPECT_EQ(anchor.right, window.left);
    EXPECT_EQ(anchor.top, window.top);
    EXPECT_EQ(anchor.right - anchor.left, window.right - window.left);
    EXPECT_EQ(anchor.bottom - anchor.top, window.bottom - window.top);

    EXPECT_EQ(std::vector<int32_t>({10}), PathRows());
    SelectorSectionWnd& path = *selector_->SectionPane();
    EXPECT_STREQ("フェロウィン商事", path.RowButton(0).Item().name);
    EXPECT_FALSE(IsWindowVisible(path.RowArrow(0).GetHwnd()));
    EXPECT_EQ(std::vector<int32_t>({100, 200, 300}), UserRows());
    SelectorUserWnd& entries = *selector_->UserPane();
    EXPECT_STREQ("総務部", entries.RowButton(0).Item().name);
    EXPECT_TRUE(IsWindowVisible(entries.RowArrow(0).GetHwnd()));
}

TEST_F(SelectUserTest, ArrowsOpenSectionsDownAndUpTheTree)
{
    Click(selector_->UserPane()->RowArrow(UserRowOf(200)).GetHwnd());
    EXPECT_EQ(std::vector<int32_t>({10, 200}), PathRows());
    EXPECT_EQ(std::vector<int32_t>({10003, 210, 220}), UserRows());
    EXPECT_STREQ("高橋大輔", selector_->UserPane()->RowButton(0).Item().name);
    EXPECT_FALSE(IsWindowVisible(selector_->UserPane()->RowArrow(0).GetHwnd()));

    Click(selector_->UserPane()->RowArrow(UserRowOf(220)).GetHwnd());
    EXPECT_EQ(std::vector<int32_t>({10, 200, 220}), PathRows());
    EXPECT_EQ(std::vector<int32_t>({10006, 10007}), UserRows());

    // Up again through the path: the root's row arrow.
    Click(selector_->SectionPane()->RowArrow(0).GetHwnd());
    EXPECT_EQ(std::vector<int32_t>({10}), PathRows());
    EXPECT_EQ(std::vector<int32_t>({100, 200, 300}), UserRows());
    EXPECT_TRUE(g_picked.empty());
}

TEST_F(SelectUserTest, PickingAUserTellsTheAnchorAndPressesItsRow)
{
    Click(selector_->UserPane()->RowArrow(UserRowOf(200)).GetHwnd());
    // A section row's name is not a button.
    Click(selector_->UserPane()->RowButton(UserRowOf(210)).GetHwnd());
    EXPECT_TRUE(g_picked.empty());

    WndButton& user = selector_->UserPane()->RowButton(UserRowOf(10003));
    Click(user.GetHwnd());
    EXPECT_EQ(std::vector<LPARAM>({10003}), g_picked);
    EXPECT_EQ(1, user.Item().pressed);
    EXPECT_EQ(0,
              SendMessageA(selector_->GetHwnd(), OrgLibraryMessage::UM_GET_SELECTION_COUNT, 0, 0));

    // Released outside the row: nothing is picked and the row springs back.
    SendMessageA(user.GetHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    SendMessageA(user.GetHwnd(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(2, 500));
    EXPECT_EQ(0, user.Item().pressed);
    SendMessageA(user.GetHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(2, 500));
    EXPECT_EQ(std::vector<LPARAM>({10003}), g_picked);
}

TEST_F(SelectUserTest, SelectionMessagesAndClosingOnlyHides)
{
    const int32_t block[] = {2, 2, 200, 10003};
    EXPECT_EQ(1, SendMessageA(selector_->GetHwnd(), OrgLibraryMessage::UM_SELECT_ENTRIES, 0,
                              reinterpret_cast<LPARAM>(block)));
    EXPECT_EQ(2,
              SendMessageA(selector_->GetHwnd(), OrgLibraryMessage::UM_GET_SELECTION_COUNT, 0, 0));
    int32_t copied[2] = {};
    EXPECT_EQ(1, SendMessageA(selector_->GetHwnd(), OrgLibraryMessage::UM_COPY_SELECTION, 0,
                              reinterpret_cast<LPARAM>(copied)));
    EXPECT_EQ(200, copied[0]);
    EXPECT_EQ(10003, copied[1]);

    // A selected section presses its path row and every entry under it.
    Click(selector_->UserPane()->RowArrow(UserRowOf(200)).GetHwnd());
    SendMessageA(selector_->GetHwnd(), OrgLibraryMessage::UM_SELECT_ENTRIES, 0,
                 reinterpret_cast<LPARAM>(block));
    EXPECT_EQ(0, selector_->SectionPane()->RowButton(0).Item().pressed);
    EXPECT_EQ(1, selector_->SectionPane()->RowButton(1).Item().pressed);
    EXPECT_EQ(1, selector_->UserPane()->RowButton(UserRowOf(220)).Item().pressed);

    SendMessageA(selector_->GetHwnd(), WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_FALSE(IsWindowVisible(selector_->GetHwnd()));
    // Hidden: only the mode changes now.
    const int32_t none[] = {1, 0};
    SendMessageA(selector_->GetHwnd(), OrgLibraryMessage::UM_SELECT_ENTRIES, 0,
                 reinterpret_cast<LPARAM>(none));
    EXPECT_EQ(2,
              SendMessageA(selector_->GetHwnd(), OrgLibraryMessage::UM_GET_SELECTION_COUNT, 0, 0));

    // Shown again: the root, the same window.
    ASSERT_EQ(1, selector_->Create(owner_, anchor_, GetModuleHandleA(nullptr), 1,
                                   Vantor_SelectUser::kPlaceBesideAnchor));
    EXPECT_TRUE(IsWindowVisible(selector_->GetHwnd()));
    EXPECT_EQ(std::vector<int32_t>({10}), PathRows());
    SendMessageA(selector_->GetHwnd(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindowVisible(selector_->GetHwnd()));
    EXPECT_TRUE(IsWindow(selector_->GetHwnd()));
}

TEST_F(SelectUserTest, OpensLeftOfAnAnchorAtTheScreenEdgeAndKeepsTheAnchorSize)
{
    SendMessageA(selector_->GetHwnd(), WM_CLOSE, 0, 0);
    RECT desktop;
    GetWindowRect(GetDesktopWindow(), &desktop);
    MoveWindow(anchor_, desktop.right - 350, 50, 300, 400, TRUE);
    ASSERT_EQ(1, selector_->Create(owner_, anchor_, GetModuleHandleA(nullptr), 1,
                                   Vantor_SelectUser::kPlaceBesideAnchor));
    RECT window;
    GetWindowRect(selector_->GetHwnd(), &window);
    EXPECT_EQ(desktop.right - 650, window.left);
    EXPECT_EQ(50, window.top);

    MoveWindow(selector_->GetHwnd(), window.left, window.top, 200, 150, TRUE);
    GetWindowRect(selector_->GetHwnd(), &window);
    EXPECT_EQ(300, window.right - window.left);
    EXPECT_EQ(400, window.bottom - window.top);
}

TEST_F(SelectUserTest, ButtonsWithoutEntryOrModeSendNothingOrPressNothing)
{
    // The right and bottom edge pixels of an arrow still open its section.
    ArrowButton& arrow = selector_->UserPane()->RowArrow(UserRowOf(300));
    RECT client;
    GetClientRect(arrow.GetHwnd(), &client);
    Click(arrow.GetHwnd(), client.right, client.bottom);
    EXPECT_EQ(std::vector<int32_t>({10, 300}), PathRows());

    // An unbound button: the path pane's spare row after going back up.
    Click(selector_->SectionPane()->RowArrow(0).GetHwnd());
    ArrowButton& spare = selector_->SectionPane()->RowArrow(1);
    spare.Item().id = -1;
    Click(spare.GetHwnd());
    EXPECT_EQ(std::vector<int32_t>({10}), PathRows());

    // Without a block the mode is -1: the pick is reported, no row stays pressed.
    SendMessageA(selector_->GetHwnd(), OrgLibraryMessage::UM_SELECT_ENTRIES, 0, 0);
    Click(selector_->UserPane()->RowArrow(UserRowOf(200)).GetHwnd());
    WndButton& user = selector_->UserPane()->RowButton(UserRowOf(10003));
    Click(user.GetHwnd());
    EXPECT_EQ(std::vector<LPARAM>({10003}), g_picked);
    EXPECT_EQ(0, user.Item().pressed);
}

// A short window: the root's three sections do not all fit, a scroll bar takes the right
// edge and line-down stops with the last entry at the bottom.
TEST_F(SelectUserTest, ShortWindowScrollsTheEntries)
{
    SendMessageA(selector_->GetHwnd(), WM_CLOSE, 0, 0);
    RECT anchor;
    GetWindowRect(anchor_, &anchor);
    MoveWindow(anchor_, anchor.left, anchor.top, 300, 100, TRUE);
    ASSERT_EQ(1, selector_->Create(owner_, anchor_, GetModuleHandleA(nullptr), 1,
                                   Vantor_SelectUser::kPlaceBesideAnchor));
    RECT client;
    GetClientRect(selector_->GetHwnd(), &client);
    const int rowsFit = (client.bottom - 20) / 20;
    ASSERT_GE(rowsFit, 1);
    ASSERT_LT(rowsFit, 3);

    SelectorUserWnd& pane = *selector_->UserPane();
    const HWND scrollBar = pane.Scroll().GetHwnd();
    EXPECT_TRUE(IsWindowVisible(scrollBar));
    RECT bar;
    GetWindowRect(scrollBar, &bar);
    EXPECT_EQ(20 * rowsFit, bar.bottom - bar.top);
    RECT row;
    GetWindowRect(pane.RowButton(0).GetHwnd(), &row);
    EXPECT_EQ(client.right - 32, row.right - row.left);
    EXPECT_EQ(static_cast<size_t>(rowsFit), UserRows().size());
    EXPECT_EQ(100, UserRows()[0]);

    for (int step = 0; step < 4; ++step) {
        SendMessageA(pane.GetHwnd(), WM_VSCROLL, SB_LINEDOWN, reinterpret_cast<LPARAM>(scrollBar));
    }
    EXPECT_EQ(3 - rowsFit, pane.Scroll().State().position);
    EXPECT_EQ(300, UserRows().back());
    SendMessageA(pane.GetHwnd(), WM_VSCROLL, SB_LINEUP, reinterpret_cast<LPARAM>(scrollBar));
    EXPECT_EQ(2 - rowsFit, pane.Scroll().State().position);
}

// A row button's name as the button's own picture shows it, from x 20 to where the row cuts its
// text (two pixels short of the frame's right), and that width.
Ink InkOfName(HWND button, int* width)
{
    RECT client = {};
    GetClientRect(button, &client);
    const RECT text = {20, 2, client.right - 2, client.bottom - 2};
    *width = text.right - text.left;
    const WindowDC dc(button);
    return InkOf(DcPixels(dc, text), *width, text.bottom - text.top);
}

// In a selector as narrow as a window may be, the root's name on its path row is never drawn
// smaller than a user reads; as the row cannot hold it whole at that height, it keeps the font
// and shows the whole characters that fit, none cut at the row's end. (The organisation pane's
// rows draw their names alike, in the side area 98 pixels wide.)
TEST_F(SelectUserTest, ALongNameInANarrowSelectorStaysReadable)
{
    SendMessageA(selector_->GetHwnd(), WM_CLOSE, 0, 0);
    RECT anchor = {};
    GetWindowRect(anchor_, &anchor);
    MoveWindow(anchor_, anchor.left, anchor.top, 40, 300, TRUE);
    ASSERT_EQ(1, selector_->Create(owner_, anchor_, GetModuleHandleA(nullptr), 1,
                                   Vantor_SelectUser::kPlaceBesideAnchor));
    RECT frame = {0, 0, 80, 300};
    AdjustWindowRectEx(
        &frame, static_cast<DWORD>(GetWindowLongPtrA(selector_->GetHwnd(), GWL_STYLE)), FALSE,
        static_cast<DWORD>(GetWindowLongPtrA(selector_->GetHwnd(), GWL_EXSTYLE)));
    SetWindowPos(selector_->GetHwnd(), nullptr, 0, 0, frame.right - frame.left,
                 frame.bottom - frame.top, SWP_NOMOVE | SWP_NOZORDER);

    const HWND button = selector_->SectionPane()->RowButton(0).GetHwnd();
    RedrawWindow(selector_->GetHwnd(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    int width = 0;
    const Ink ink = InkOfName(button, &width);
    RECT client = {};
    GetClientRect(button, &client);
    const WindowDC dc(button);
    KeepShot("selector-narrow-path-row", DcPixels(dc, client), client.right, client.bottom);
    EXPECT_GT(ink.runs, 0) << "nothing drawn";
    // The path's row draws in bold. Even at the readable height the name is wider than the row,
    // so the row keeps its font: its first character as wide as the font draws it.
    ASSERT_GT(InkInGuiFont("フェロウィン商事", true, kReadableHeight).last, width);
    EXPECT_EQ(InkInGuiFont("フ", true, 0).firstWidth, ink.firstWidth) << "the characters' size";
    EXPECT_LT(ink.last, width - 1) << "a character cut at " << width;
}

}  // namespace
