// The recipient selector's panes and buttons in a selector window of the test's own, over the
// organisation of RecipientOrganisation.h answered in-process by the host's dispatcher: the
// panes laid out, arrows opening lists and sections, rows pressed and released by the mouse
// messages, the lists scrolling; and the address book's rows, and which messages reach the
// 15 slots of the window objects they are built on.
#include "RecipientOrganisation.h"
#include "plugins/shared/orgselect/CommandItem.h"
#include "plugins/shared/orgselect/FakeOrganisation.h"
#include "plugins/shared/selector/BookWndButton.h"
#include "plugins/shared/selector/RecipientPanes.h"
#include "support/TestWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Ids = std::vector<int32_t>;

// The selector window of the test: clicks go to the model, the panes follow it, and what the
// selector would tell its owner is kept.
struct TestSelector {
    // Declared before the panes, which are built over it, so that it is destroyed after them.
    std::unique_ptr<RecipientTreeModel> model;
    std::unique_ptr<RecipientPanes> panes;
    // Row ids in the order the model asked for the owner to be told; dropping a row is recorded as
    // well as picking one.
    std::vector<int32_t> notified;
    std::vector<std::pair<int, int32_t>> commands;  // every WM_COMMAND: command and row id
    // The wParam of each WM_RBUTTONDOWN that reached the selector window.
    std::vector<LPARAM> rightClicks;
};

// Lets the window procedure find the selector. It is null while the window is being created or
// destroyed, and messages then fall through to DefWindowProcA.
TestSelector* g_selector = nullptr;

// Plays the selector's part. A row or arrow reports a click as WM_COMMAND with its CommandItem in
// lParam; the model turns that into a set of effect flags, and the flags decide whether the panes
// are laid out again, marked again, or the owner told.
LRESULT CALLBACK SelectorProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // lParam is dereferenced as a CommandItem below, so a WM_COMMAND without one has to go to the
    // default handling.
    if (msg == WM_COMMAND && g_selector != nullptr && lParam != 0) {
        const CommandItem* item = reinterpret_cast<const CommandItem*>(lParam);
        g_selector->commands.emplace_back(LOWORD(wParam), item->id);
        const int effect = g_selector->model->Click(LOWORD(wParam), item->id, item->pressed);
        const int favourites = effect & kRecipientFavouritesRebuilt ? 1 : 0;
        const int organisation = effect & kRecipientOrganisationRebuilt ? 1 : 0;
        // The second argument is 1 even when only the favourites were rebuilt, because their
        // height moves the panes below: opening the three lists pushes the section path from 20
        // down to 80.
        if (favourites || organisation) g_selector->panes->Layout(favourites, 1);
        if (effect & kRecipientMarksChanged) g_selector->panes->Mark();
        g_selector->panes->Repaint();
        if (effect & kRecipientNotifyOwner) g_selector->notified.push_back(item->id);
        return 0;
    }
    if (msg == WM_RBUTTONDOWN && g_selector != nullptr) {
        g_selector->rightClicks.push_back(static_cast<LPARAM>(wParam));
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Sends the mouse messages straight to the button, without moving the real cursor. SendMessageA
// returns only once each message is handled, so the tests can check the outcome right after the
// call. The default point lies inside rows and arrows alike.
void Click(HWND button, int x = 2, int y = 2)
{
    SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

// Ids of the visible rows from top to bottom, or none for a hidden pane. RowCount also counts row
// windows that are currently hidden, so each button's visibility has to be checked.
template <class Pane>
Ids ShownIds(Pane& pane)
{
    Ids ids;
    if (!IsWindowVisible(pane.GetHwnd())) return ids;
    for (int i = 0; i < pane.RowCount(); ++i) {
        if (IsWindowVisible(pane.RowButton(i).GetHwnd()))
            ids.push_back(pane.RowButton(i).Item().id);
    }
    return ids;
}

// Index of the visible row showing this id, or -1. The callers pass the result straight to
// RowButton or RowArrow, so the id must be on show at that moment; rows are reused, and the index
// can change after a click or a scroll.
template <class Pane>
int RowOf(Pane& pane, int32_t id)
{
    for (int i = 0; i < pane.RowCount(); ++i) {
        if (IsWindowVisible(pane.RowButton(i).GetHwnd()) && pane.RowButton(i).Item().id == id)
            return i;
    }
    return -1;
}

// One digit for each visible row, from top to bottom: "01000" means that of five rows only the
// second is pressed.
template <class Pane>
std::string Pressed(Pane& pane)
{
    std::string marks;
    for (int32_t id : ShownIds(pane))
        marks += pane.RowButton(RowOf(pane, id)).Item().pressed ? '1' : '0';
    return marks;
}

// The window's rectangle in the parent's client coordinates. Passing 2 points makes
// MapWindowPoints convert both corners of the RECT in one call.
RECT PlaceIn(HWND window, HWND parent)
{
    RECT rect;
    GetWindowRect(window, &rect);
    MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// Gives each test a fresh organisation in memory and an open selector window. A test that needs
// another window size calls Close and then Open again over the same data.
class RecipientPanesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The files have to be filled before Init reads the organisation from them.
        PutRecipientOrganisation(files_);
        ASSERT_EQ(1, data_.Init("data", 1));
        Open(240, 400);
    }

    void TearDown() override { Close(); }

    // A selector window whose client area is width x height, at the organisation's root with
    // the favourites closed.
    void Open(int width, int height)
    {
        RegisterTestClass("TestRecipientSelector", SelectorProc,
                          static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        // The rectangle starts as the wanted client area and is grown by the frame and caption, so
        // the panes really get width x height pixels.
        RECT frame = {0, 0, width, height};
        AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
        // WS_VISIBLE matters: IsWindowVisible is false for a child whose parent is hidden, and
        // every check of shown rows would then find nothing.
        window_ = CreateWindowExA(0, "TestRecipientSelector", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                  50, 50, frame.right - frame.left, frame.bottom - frame.top,
                                  nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(nullptr, window_);
        // The model gets its favourites, section path and organisation list before the panes are
        // first laid out from it.
        selector_.model = std::make_unique<RecipientTreeModel>(sender_);
        selector_.model->SetFavourites(RecipientFavourites());
        selector_.model->BuildSectionPath(ORG_ROOT_SECTION);
        selector_.model->FillOrgList(ORG_ROOT_SECTION);
        selector_.panes =
            std::make_unique<RecipientPanes>(GetModuleHandleA(nullptr), sender_, *selector_.model);
        ASSERT_EQ(1, selector_.panes->Create(window_));
        // Set only now, because SelectorProc uses both the model and the panes without checking
        // them.
        g_selector = &selector_;
        selector_.panes->Layout(1, 1);
        selector_.panes->Mark();
        UpdateWindow(window_);
    }

    // Undoes Open in reverse: the window procedure is cut off first, then the panes go before the
    // model they were built over, and the window last. A failed Open can be closed too, since
    // empty pointers and a null window are accepted.
    void Close()
    {
        g_selector = nullptr;
        selector_.panes.reset();
        selector_.model.reset();
        if (window_ != nullptr) DestroyWindow(window_);
        window_ = nullptr;
    }

    RecipientPanes& Panes() { return *selector_.panes; }

    // The order of these members matters: data_ is built on files_, sender_ on data_, and the
    // model in selector_ on sender_. Destruction runs the other way round.
    OrgMemoryFiles files_;
    OrgData data_{files_};
    DispatchingSender sender_{data_};
    TestSelector selector_;
    HWND window_ = nullptr;
};

TEST_F(RecipientPanesTest, PanesStackFromTheTopWithTheirRows)
{
    QuelmCustomSectionWnd& root = Panes().FavouritesPath();
    // The favourites' root row carries -30 while closed and 30 once opened.
    EXPECT_EQ(Ids({-30}), ShownIds(root));
    EXPECT_STREQ("いつもの", root.RowButton(0).Item().name);
    EXPECT_FALSE(IsWindowVisible(root.RowArrow(0).GetHwnd()));
    RECT row = PlaceIn(root.RowButton(0).GetHwnd(), root.GetHwnd());
    EXPECT_EQ(240, row.right - row.left);
    EXPECT_EQ(20, row.bottom - row.top);
    EXPECT_FALSE(IsWindowVisible(Panes().FavouritesList().GetHwnd()));

    EXPECT_EQ(Ids({10}), ShownIds(Panes().SectionPath()));
    EXPECT_EQ(20, PlaceIn(Panes().SectionPath().GetHwnd(), window_).top);
    EXPECT_STREQ("本社", Panes().SectionPath().RowButton(0).Item().name);
    AddressUserWnd& list = Panes().OrgList();
    EXPECT_EQ(40, PlaceIn(list.GetHwnd(), window_).top);
    // Sections follow their order numbers, not the relations file: 200 has order 10 and 100 has
    // order 20, although the relation to 100 is listed first.
    EXPECT_EQ(Ids({200, 100}), ShownIds(list));
    EXPECT_TRUE(IsWindowVisible(list.RowArrow(0).GetHwnd()));
    const RECT arrow = PlaceIn(list.RowArrow(0).GetHwnd(), list.GetHwnd());
    // The arrow takes the last 16 pixels of the 240-pixel row, so it starts at 224.
    EXPECT_EQ(224, arrow.left);
    EXPECT_EQ(16, arrow.right - arrow.left);
    EXPECT_FALSE(IsWindowVisible(list.Scroll().GetHwnd()));
}

TEST_F(RecipientPanesTest, ArrowsOpenSectionsAndListsAndTheRootRowOpensAndClosesTheFavourites)
{
    AddressUserWnd& list = Panes().OrgList();
    Click(list.RowArrow(RowOf(list, 100)).GetHwnd());
    EXPECT_EQ(Ids({10, 100}), ShownIds(Panes().SectionPath()));
    // Users come before sections, each group by its order number: 10002, 10003 and 10001 have 10,
    // 20 and 30, then 110 and 120 have 10 and 20.
    EXPECT_EQ(Ids({10002, 10003, 10001, 110, 120}), ShownIds(list));
    EXPECT_STREQ("佐藤花子", list.RowButton(0).Item().name);
    EXPECT_FALSE(IsWindowVisible(list.RowArrow(0).GetHwnd()));

    // The root row opens the three lists, pressed by nothing; arrows never notify.
    Click(Panes().FavouritesPath().RowButton(0).GetHwnd());
    QuelmCustomUserWnd& lists = Panes().FavouritesList();
    EXPECT_EQ(Ids({30}), ShownIds(Panes().FavouritesPath()));
    EXPECT_EQ(Ids({31, 32, 33}), ShownIds(lists));
    EXPECT_STREQ("いつもの２", lists.RowButton(1).Item().name);
    EXPECT_EQ(0, Panes().FavouritesPath().RowButton(0).Item().pressed);
    // One root row and three list rows of 20 pixels each now lie above the section path.
    EXPECT_EQ(80, PlaceIn(Panes().SectionPath().GetHwnd(), window_).top);

    Click(lists.RowArrow(1).GetHwnd());
    EXPECT_EQ(Ids({30, 32}), ShownIds(Panes().FavouritesPath()));
    // 99999 is not in the organisation, yet it keeps its row as a member of list 2.
    EXPECT_EQ(Ids({10011, 10021, 99999}), ShownIds(lists));
    EXPECT_FALSE(IsWindowVisible(lists.RowArrow(0).GetHwnd()));
    Click(Panes().FavouritesPath().RowArrow(1).GetHwnd());
    EXPECT_EQ(Ids({31, 32, 33}), ShownIds(lists));

    // The second click on the root row closes them again.
    Click(Panes().FavouritesPath().RowButton(0).GetHwnd());
    EXPECT_EQ(Ids({-30}), ShownIds(Panes().FavouritesPath()));
    EXPECT_FALSE(IsWindowVisible(lists.GetHwnd()));
    Click(Panes().SectionPath().RowArrow(0).GetHwnd());
    EXPECT_EQ(Ids({10}), ShownIds(Panes().SectionPath()));
    EXPECT_TRUE(selector_.notified.empty());
    EXPECT_TRUE(selector_.model->Selection().empty());
}

TEST_F(RecipientPanesTest, RowsPressToPickAndReleaseToDrop)
{
    AddressUserWnd& list = Panes().OrgList();
    Click(list.RowArrow(RowOf(list, 100)).GetHwnd());
    HWND user = list.RowButton(RowOf(list, 10003)).GetHwnd();
    Click(user);
    EXPECT_EQ(Ids({10003}), selector_.notified);
    // The rows are 10002, 10003, 10001, 110 and 120, so the second digit is the picked user.
    EXPECT_EQ("01000", Pressed(list));

    // Pressed, dragged out and back, released outside: nothing changes, nothing is told.
    SendMessageA(user, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    // While the button is held inside the row, the row already shows the state a release would
    // give; it was picked, so it shows as dropped.
    EXPECT_EQ("00000", Pressed(list));
    SendMessageA(user, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(2, 300));
    EXPECT_EQ("01000", Pressed(list));
    SendMessageA(user, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(2, 2));
    EXPECT_EQ("00000", Pressed(list));
    SendMessageA(user, WM_LBUTTONUP, 0, MAKELPARAM(2, 300));
    EXPECT_EQ("01000", Pressed(list));
    EXPECT_EQ(Ids({10003}), selector_.notified);

    // The section's path row picks it and everything below it.
    Click(Panes().SectionPath().RowButton(1).GetHwnd());
    // The earlier pick of 10003 is absorbed by its section: only 100 remains in the selection,
    // while all five rows below it show as pressed.
    EXPECT_EQ(Ids({100}), selector_.model->Selection());
    EXPECT_EQ("11111", Pressed(list));
    EXPECT_EQ("01", Pressed(Panes().SectionPath()));
    // Dropping one user leaves the others picked.
    Click(list.RowButton(RowOf(list, 10002)).GetHwnd());
    EXPECT_EQ("01111", Pressed(list));
    // Section 100 is no longer picked as a whole, so its path row is released although four of its
    // rows stay pressed.
    EXPECT_EQ("00", Pressed(Panes().SectionPath()));

    // A favourites list picked: its row, and the rows its members cover.
    Click(Panes().FavouritesPath().RowButton(0).GetHwnd());
    QuelmCustomUserWnd& lists = Panes().FavouritesList();
    Click(lists.RowButton(RowOf(lists, 33)).GetHwnd());
    EXPECT_EQ("001", Pressed(lists));
    EXPECT_EQ(Ids({10003, 100, 10002, 33}), selector_.notified);
}

TEST_F(RecipientPanesTest, AShortWindowScrollsTheListsAndHidesWhatHasNoRoom)
{
    Close();
    // After the 20-pixel root row, 50 pixels remain: room for two whole rows of the three lists,
    // and too little below them for the organisation list.
    Open(240, 70);
    Click(Panes().FavouritesPath().RowButton(0).GetHwnd());
    QuelmCustomUserWnd& lists = Panes().FavouritesList();
    EXPECT_EQ(Ids({31, 32}), ShownIds(lists));
    EXPECT_TRUE(IsWindowVisible(lists.Scroll().GetHwnd()));
    const RECT row = PlaceIn(lists.RowButton(0).GetHwnd(), lists.GetHwnd());
    // The button gives up 16 pixels to the arrow and another 16 to the scroll bar.
    EXPECT_EQ(240 - 32, row.right - row.left);
    EXPECT_FALSE(IsWindowVisible(Panes().OrgList().GetHwnd()));

    Click(lists.RowButton(1).GetHwnd());  // list 2 picked
    SendMessageA(lists.GetHwnd(), WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(Ids({32, 33}), ShownIds(lists));
    // The mark follows the list's id, not the row window: list 2 was picked in the second row and
    // is now shown pressed in the first.
    EXPECT_EQ("10", Pressed(lists));
    // With three lists and two rows on show, one line down is the end; a further step changes
    // nothing.
    SendMessageA(lists.GetHwnd(), WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(Ids({32, 33}), ShownIds(lists));
}

TEST_F(RecipientPanesTest, RightClicksOnArrowsReachTheSelector)
{
    AddressUserWnd& list = Panes().OrgList();
    SendMessageA(list.RowArrow(0).GetHwnd(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(2, 2));
    // An arrow reports 0, not the id of its row, which is 200 here.
    EXPECT_EQ(std::vector<LPARAM>({0}), selector_.rightClicks);
}

// The address book's panes in the same window: a tab row is never pressed but its release
// still reaches the control; an entry row is pressed while held; a right click names the row.
TEST_F(RecipientPanesTest, AddressBookRowsReportTabsEntriesAndRightClicks)
{
    // The book takes this by address, so it is declared first and outlives the book.
    const int enabled = 1;
    BookUserWnd book(GetModuleHandleA(nullptr), &enabled, nullptr);
    ASSERT_EQ(1, book.Create(window_, 0, 0, 240, 100));
    book.AddRows(5);
    EXPECT_EQ(5, book.RowCount());
    std::vector<RowPlacement> rows(2);
    rows[0].id = 3;
    rows[0].buttonWidth = 207;
    rows[1].id = 120;
    rows[1].y = 20;
    rows[1].buttonWidth = 223;
    book.PlaceRows(rows);
    const HWND tab = book.RowButton(0).GetHwnd();
    const HWND entry = book.RowButton(1).GetHwnd();
    SendMessageA(tab, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    EXPECT_EQ(0, book.RowButton(0).Item().pressed);
    SendMessageA(entry, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    EXPECT_EQ(1, book.RowButton(1).Item().pressed);
    SendMessageA(entry, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    EXPECT_EQ(0, book.RowButton(1).Item().pressed);
    SendMessageA(tab, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    SendMessageA(tab, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(2, 2));
    EXPECT_EQ(std::vector<LPARAM>({3}), selector_.rightClicks);
    // Commands are sent on release, not on press, so the entry comes first although the tab was
    // pressed before it.
    const std::vector<std::pair<int, int32_t>> sent = {{kUserRowCommand, 120},
                                                       {kUserRowCommand, 3}};
    EXPECT_EQ(sent, selector_.commands);
}

// Checks which window messages have a slot of their own and that the others give -1. WM_DESTROY
// and WM_CLOSE share slot 14, so 16 messages need only 15 slots.
TEST(QuelmWindowSlots, FifteenSlotsAndDefWindowProcForTheRest)
{
    const struct {
        unsigned int message;
        int slot;
    } cases[] = {
        {WM_COMMAND, 0},     {WM_CAPTURECHANGED, 1}, {WM_SIZE, 2},           {1049, 3},
        {1045, 4},           {WM_MOVE, 5},           {WM_CREATE, 6},         {WM_PAINT, 7},
        {WM_LBUTTONUP, 8},   {WM_LBUTTONDOWN, 9},    {WM_RBUTTONDOWN, 10},   {WM_MOUSEMOVE, 11},
        {WM_SHOWWINDOW, 12}, {WM_VSCROLL, 13},       {WM_DESTROY, 14},       {WM_CLOSE, 14},
        {1044, -1},          {WM_KEYDOWN, -1},       {WM_LBUTTONDBLCLK, -1}, {WM_TIMER, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.slot, QuelmWindow::SlotTable().SlotOf(c.message)) << c.message;
    }
    EXPECT_EQ(15, QuelmWindow::SlotTable().SlotCount());
}

}  // namespace
