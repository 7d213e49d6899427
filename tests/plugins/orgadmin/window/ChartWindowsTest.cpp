// The organisation chart's windows in windows of the test's own, over an organisation in memory
// answered by the host's real dispatcher: which messages reach which slot of the 18-slot window
// objects, an object outliving its window, the four stacked panes with their rows, colours,
// clicks, menus and scrolling, and the section chooser beside a dialog of the test's.
#include "plugins/orgadmin/model/ChartOrganisation.h"

#include "foundation/GdiOwners.h"
#include "foundation/MessageBoxSeam.h"
#include "foundation/protocol/MainWindowMessages.h"
#include "foundation/protocol/OrgLibraryMessages.h"
#include "plugins/shared/orgselect/OrgTreeModel.h"
#include "plugins/shared/orgselect/SelectorDrawing.h"
#include "plugins/orgadmin/model/OrgLink.h"
#include "plugins/orgadmin/window/ChartButtons.h"
#include "plugins/orgadmin/window/ParentCheck.h"
#include "plugins/orgadmin/window/SectionPickerWnd.h"
#include "plugins/orgadmin/window/StackedPanes.h"
#include "plugins/shared/datalink/DataServiceLink.h"
#include "plugins/shared/quelmwindow/QuelmWindow.h"
#include "support/BoxRecorder.h"
#include "support/DcPixels.h"
#include "support/ServiceDataSender.h"
#include "support/TestWindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using Ids = std::vector<int32_t>;

HINSTANCE Module()
{
    return GetModuleHandleA(nullptr);
}

// ---- The slots ---------------------------------------------------------------------------

struct SlotCall {
    int slot;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const SlotCall& other) const
    {
        return slot == other.slot && msg == other.msg && wParam == other.wParam &&
               lParam == other.lParam;
    }
};

// Records each slot it is called on, then answers as the default slot does.
class RecordingWindow : public LunnetWindow {
public:
    std::vector<SlotCall> calls;

    int Create(HWND parent)
    {
        return SlotWindow::Create("ChartTestSlots", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, parent,
                                  nullptr, Module(), nullptr, nullptr, 1);
    }

protected:
    LRESULT CallSlot(int slot, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        recordingSlot_ = slot;
        return LunnetWindow::CallSlot(slot, hwnd, msg, wParam, lParam);
    }
    LRESULT OnHostNotice(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        calls.push_back({recordingSlot_, msg, wParam, lParam});
        return LunnetWindow::OnHostNotice(hwnd, msg, wParam, lParam);
    }
    LRESULT OnSelectEntries(HWND, UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        calls.push_back({recordingSlot_, msg, wParam, lParam});
        return 1;
    }
    LRESULT OnGetSelectionCount(HWND, UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        calls.push_back({recordingSlot_, msg, wParam, lParam});
        return 0;
    }
    LRESULT OnCopySelection(HWND, UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        calls.push_back({recordingSlot_, msg, wParam, lParam});
        return 1;
    }
    LRESULT OnCommand(HWND, UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        calls.push_back({recordingSlot_, msg, wParam, lParam});
        return 0;
    }
    LRESULT OnRButtonDown(HWND, UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        calls.push_back({recordingSlot_, msg, wParam, lParam});
        return 0;
    }
    LRESULT OnKeyDown(HWND, UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        calls.push_back({recordingSlot_, msg, wParam, lParam});
        return 0;
    }
    LRESULT OnClose(HWND, UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        calls.push_back({recordingSlot_, msg, wParam, lParam});
        return 0;
    }

private:
    int recordingSlot_ = -1;
};

HWND MakePlainWindow(const char* className, WNDPROC proc, DWORD style, int x, int y, int width,
                     int height, HWND parent = nullptr)
{
    WNDCLASSA cls = {};
    cls.lpfnWndProc = proc;
    cls.hInstance = Module();
    cls.hCursor = LoadCursor(nullptr, IDC_ARROW);
    cls.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    cls.lpszClassName = className;
    RegisterClassA(&cls);
    return CreateWindowExA(0, className, className, style, x, y, width, height, parent, nullptr,
                           Module(), nullptr);
}

TEST(LunnetWindowSlots, EachMessageReachesItsSlot)
{
    HWND parent =
        MakePlainWindow("ChartSlotParent", DefWindowProcA, WS_OVERLAPPEDWINDOW, 0, 0, 200, 200);
    RecordingWindow window;
    ASSERT_EQ(1, window.Create(parent));
    using namespace OrgLibraryMessage;
    const struct {
        UINT msg;
        WPARAM wParam;
        LPARAM lParam;
        std::vector<SlotCall> calls;
    } cases[] = {
        {UM_ADMIN_MODE, 5, 6, {{13, WM_SYSCOMMAND, HOST_NOTICE_ADMIN_MODE, 0}}},
        {UM_RELOGON, 0, 0, {{13, WM_SYSCOMMAND, HOST_NOTICE_RELOGON, 0}}},
        {UM_ORG_LINKS_CHANGED, 0, 0, {{13, WM_SYSCOMMAND, HOST_NOTICE_LINKS_CHANGED, 0}}},
        // A real system command goes to DefWindowProcA, never to the notices' slot: the close
        // command comes back as WM_CLOSE.
        {WM_SYSCOMMAND, SC_CLOSE, 0, {{17, WM_CLOSE, 0, 0}}},
        {WM_RBUTTONDBLCLK, 0, 0, {}},
        {WM_MBUTTONDOWN, 0, 0, {}},
        {UM_SELECT_ENTRIES, 0, 0, {{3, UM_SELECT_ENTRIES, 0, 0}}},
        {UM_GET_SELECTION_COUNT, 0, 0, {{4, UM_GET_SELECTION_COUNT, 0, 0}}},
        {UM_COPY_SELECTION, 0, 9, {{5, UM_COPY_SELECTION, 0, 9}}},
        {WM_COMMAND, 140, 7, {{0, WM_COMMAND, 140, 7}}},
        {WM_RBUTTONDOWN, 0, 3, {{12, WM_RBUTTONDOWN, 0, 3}}},
        {WM_KEYDOWN, VK_ESCAPE, 0, {{9, WM_KEYDOWN, VK_ESCAPE, 0}}},
    };
    for (const auto& c : cases) {
        window.calls.clear();
        SendMessageA(window.GetHwnd(), c.msg, c.wParam, c.lParam);
        EXPECT_EQ(c.calls, window.calls) << c.msg;
    }
    DestroyWindow(parent);
}

// The selector's widgets handle these; each must have a slot in both plug-in variants.
TEST(LunnetWindowSlots, SharedWidgetMessagesHaveASlotInBothVariants)
{
    for (UINT msg : std::vector<UINT>{
             WM_COMMAND, WM_CAPTURECHANGED, WM_SIZE, WM_CREATE, WM_PAINT, WM_LBUTTONUP,
             WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_VSCROLL, WM_RBUTTONDOWN, WM_SHOWWINDOW, WM_CLOSE,
             WM_DESTROY, static_cast<UINT>(OrgLibraryMessage::UM_COPY_SELECTION),
             static_cast<UINT>(OrgLibraryMessage::UM_GET_SELECTION_COUNT)}) {
        EXPECT_GE(LunnetWindow::SlotTable().SlotOf(msg), 0) << msg;
        EXPECT_GE(QuelmWindow::SlotTable().SlotOf(msg), 0) << msg;
    }
    EXPECT_EQ(18, LunnetWindow::SlotTable().SlotCount());
}

// A pane keeps each of its pictures selected into a memory DC of its own for its life, and its
// buttons copy them from there: the same pixels as a copy through a DC of the paint's own, and
// no paint selects a picture anew. A bitmap that is not the pane's has no DC there.
TEST(LunnetPictures, APaneHoldsEachPictureInADcOfItsOwn)
{
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    const SelectorPictures ids = Lunnet::ChartPictures();
    const PaneBitmaps pane(instance, ids);
    const struct {
        HBITMAP picture;
        int id;
    } pictures[] = {{pane.user, ids.user},
                    {pane.section, ids.section},
                    {pane.currentSection, ids.currentSection},
                    {pane.arrow, ids.arrow},
                    {pane.arrowPressed, ids.arrowPressed}};
    for (const auto& c : pictures) {
        ASSERT_NE(nullptr, c.picture) << c.id;
        const HDC held = pane.SourceOf(c.picture);
        ASSERT_NE(nullptr, held) << c.id;
        EXPECT_EQ(c.picture, GetCurrentObject(held, OBJ_BITMAP)) << c.id;
        const std::vector<DWORD> copied = DrawnPixels(20, 20, [&](HDC dc) {
            DrawSelectorBitmap(dc, instance, &pane, c.picture, 0, 2, 2, 16, 16);
        });
        // The resource loaded for the call and selected into a DC of the call's own.
        const std::vector<DWORD> loaded = DrawnPixels(20, 20, [&](HDC dc) {
            DrawSelectorBitmap(dc, instance, nullptr, nullptr, c.id, 2, 2, 16, 16);
        });
        EXPECT_EQ(loaded, copied) << c.id;
        EXPECT_NE(DrawnPixels(20, 20, [](HDC) {}), copied) << c.id;
        EXPECT_EQ(c.picture, GetCurrentObject(held, OBJ_BITMAP)) << c.id;
    }
    const GdiBitmap other(CreateCompatibleBitmap(WindowDC(nullptr), 16, 16));
    EXPECT_EQ(nullptr, pane.SourceOf(other));
    EXPECT_EQ(nullptr, pane.SourceOf(nullptr));
}

// A window destroyed with its parent is forgotten at once: deleting its object afterwards
// destroys nothing, even where the handle has been given to a new window.
TEST(LunnetWindowSlots, AnObjectWhoseWindowDiedWithItsParentDestroysNothing)
{
    const int bound = SlotWindow::Registry().GetCount();
    HWND parent =
        MakePlainWindow("ChartDyingParent", DefWindowProcA, WS_OVERLAPPEDWINDOW, 0, 0, 200, 200);
    auto window = std::make_unique<RecordingWindow>();
    ASSERT_EQ(1, window->Create(parent));
    const HWND old = window->GetHwnd();
    EXPECT_EQ(bound + 1, SlotWindow::Registry().GetCount());
    DestroyWindow(parent);
    EXPECT_EQ(nullptr, window->GetHwnd());
    EXPECT_EQ(bound, SlotWindow::Registry().GetCount());
    std::vector<HWND> others;
    for (int i = 0; i < 20; ++i) {
        others.push_back(
            MakePlainWindow("ChartNewcomer", DefWindowProcA, WS_OVERLAPPEDWINDOW, 0, 0, 50, 50));
    }
    window.reset();
    for (HWND other : others) {
        EXPECT_TRUE(IsWindow(other)) << (other == old ? "the old handle reused" : "");
        DestroyWindow(other);
    }
    // Never created: nothing to forget or destroy.
    auto never = std::make_unique<RecordingWindow>();
    never.reset();
    EXPECT_EQ(bound, SlotWindow::Registry().GetCount());
}

// ---- The chart's panes ------------------------------------------------------------------

// The organisation of ChartOrganisation with twelve more sections under the root (so that the
// chooser has more children than fit), a user whose name takes 31 bytes, and a branch eight
// levels deep under 104.
const std::string kMoreSections = [] {
    std::string text;
    for (int i = 0; i < 12; ++i)
        text += std::to_string(200 + i) + ",課" + std::to_string(i) + ",20\r\n";
    for (int i = 0; i < 6; ++i)
        text += std::to_string(300 + i) + ",深" + std::to_string(i) + ",1\r\n";
    return text;
}();
const std::string kMoreRelations = [] {
    std::string text;
    for (int i = 0; i < 12; ++i) text += "10," + std::to_string(200 + i) + ",0\r\n";
    int32_t parent = 104;
    for (int i = 0; i < 6; ++i) {
        text += std::to_string(parent) + "," + std::to_string(300 + i) + ",0\r\n";
        parent = 300 + i;
    }
    return text + "104,10006,0\r\n10004,10001,1\r\n";
}();
// 31 bytes: 15 double-byte characters and one letter.
const char kLongName[] = "あいうえおかきくけこさしすせそA";

class ChartOrg {
public:
    ChartOrg()
    {
        PutOrganisation(files, (kChartSections + kMoreSections).c_str(),
                        (kChartUsers + "10006," + kLongName + ",,4,0,0,,,,,,1\r\n").c_str(),
                        (kChartRelations + kMoreRelations).c_str());
        files.Put(OrgPath("AUTHOR10"), kHostMatrix);
        loaded = data.Init("data", 1);
    }
    OrgMemoryFiles files;
    OrgData data{files};
    DispatchingSender sender{data};
    int loaded = 0;
};

OrgData* g_org = nullptr;

// The main window's part: it answers the organisation commands.
LRESULT CALLBACK OwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == MainWindowMessage::UM_ORG_COMMAND && g_org != nullptr) {
        return DispatchOrgCommand(*g_org, static_cast<int>(wParam),
                                  reinterpret_cast<OrgCommandBlock*>(lParam));
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

struct Command {
    WPARAM command;
    int32_t id;
    int kind;
    bool operator==(const Command& other) const
    {
        return command == other.command && id == other.id && kind == other.kind;
    }
};

// A window of the test's own in place of the chart: the four panes stacked in it, and the
// commands its rows send recorded.
class TestChart : public LunnetWindow {
public:
    TestChart(OrgLink& link) : panes(Module(), link) {}
    ~TestChart() override { panesMade = false; }

    int Create(int height)
    {
        WNDCLASSA cls = {};
        cls.hInstance = Module();
        cls.hCursor = LoadCursor(nullptr, IDC_ARROW);
        cls.hbrBackground = CreateSolidBrush(RGB(255, 191, 225));
        cls.lpszClassName = "ChartTestWindow";
        RECT frame = {0, 0, 200, height};
        AdjustWindowRect(&frame, WS_POPUP | WS_VISIBLE, FALSE);
        return SlotWindow::Create("ChartTestWindow", "", WS_POPUP | WS_VISIBLE, 40, 40,
                                  frame.right - frame.left, frame.bottom - frame.top, nullptr,
                                  nullptr, Module(), nullptr, &cls, 1);
    }
    void Resize(int height)
    {
        SetWindowPos(GetHwnd(), nullptr, 0, 0, 200, height, SWP_NOMOVE | SWP_NOZORDER);
    }

    Lunnet::StackedPanes panes;
    bool panesMade = false;
    std::vector<Command> commands;

protected:
    LRESULT OnCreate(HWND hwnd, UINT, WPARAM, LPARAM) override
    {
        panesMade = panes.Create(hwnd) == 1;
        return panesMade ? 0 : -1;
    }
    LRESULT OnSize(HWND, UINT, WPARAM, LPARAM) override
    {
        if (panesMade) panes.Relayout();
        return 0;
    }
    LRESULT OnCommand(HWND, UINT, WPARAM wParam, LPARAM lParam) override
    {
        const ChartItem* item = reinterpret_cast<const ChartItem*>(lParam);
        commands.push_back({wParam, item ? item->id : -1, item ? item->command : -1});
        return 0;
    }
};

// A row as the test reads it: id, name, y in the pane, width, arrow shown, rights, secretary.
struct ShownRow {
    int32_t id;
    std::string name;
    int y;
    int width;
    int arrow;
    bool operator==(const ShownRow& other) const
    {
        return id == other.id && name == other.name && y == other.y && width == other.width &&
               arrow == other.arrow;
    }
};

RECT PlaceIn(HWND window)
{
    RECT rect;
    GetWindowRect(window, &rect);
    MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

template <class Pane>
std::vector<ShownRow> RowsOf(Pane& pane)
{
    std::vector<ShownRow> rows;
    if (!IsWindowVisible(pane.GetHwnd())) return rows;
    for (int i = 0; i < pane.RowCount(); ++i) {
        HWND button = pane.RowButton(i).GetHwnd();
        if (!IsWindowVisible(button)) continue;
        const RECT place = PlaceIn(button);
        rows.push_back({pane.RowButton(i).Item().id,
                        static_cast<const char*>(pane.RowButton(i).Item().name), place.top,
                        place.right - place.left,
                        IsWindowVisible(pane.RowArrow(i).GetHwnd()) ? 1 : 0});
    }
    return rows;
}

template <class Pane>
int RowIndexOf(Pane& pane, int32_t id)
{
    for (int i = 0; i < pane.RowCount(); ++i) {
        if (IsWindowVisible(pane.RowButton(i).GetHwnd()) && pane.RowButton(i).Item().id == id)
            return i;
    }
    return -1;
}

void Click(HWND button, int x = 30, int y = 8)
{
    SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

const char kFolder[] = "chart_windows_data";

class ChartPanesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(1, org_.loaded);
        std::filesystem::remove_all(kFolder);
        std::filesystem::create_directory(kFolder);
        link_.ReadViewer();
        for (int list : {1, 2, 3}) link_.ReadFavourites(list);
    }
    void TearDown() override { chart_.reset(); }

    void Open(int height, OrgLink* link = nullptr)
    {
        chart_ = std::make_unique<TestChart>(link ? *link : link_);
        ASSERT_EQ(1, chart_->Create(height));
        chart_->panes.Rebuild(ORG_ROOT_SECTION, 20);
        UpdateWindow(chart_->GetHwnd());
    }

    ChartOrg org_;
    ServiceDataSender pc_{10000, 1, kFolder};
    DataServiceLink data_{pc_};
    // Viewer 10000 (level 5) may see levels 4 and 5, read level 4; 10001 is his secretary.
    OrgLink link_{org_.sender, 10000, &data_};
    std::unique_ptr<TestChart> chart_;
};

TEST_F(ChartPanesTest, ThePanesStackAndShowTheirRows)
{
    ASSERT_EQ(1, link_.AddFavourite(2, 10001));
    ASSERT_EQ(1, link_.AddFavourite(2, 101));
    Open(400);
    Lunnet::StackedPanes& panes = chart_->panes;
    EXPECT_EQ(std::vector<ShownRow>({{20, "いつもの", 0, 200, 0}}), RowsOf(panes.Strip()));
    EXPECT_TRUE(RowsOf(panes.Favourites()).empty());
    EXPECT_EQ(20, PlaceIn(panes.Path().GetHwnd()).top);
    EXPECT_EQ(std::vector<ShownRow>({{10, "本社", 0, 200, 0}}), RowsOf(panes.Path()));
    const std::vector<ShownRow> users = RowsOf(panes.UserList());
    ASSERT_EQ(15u, users.size());
    EXPECT_EQ((ShownRow{100, "営業部", 0, 184, 1}), users[0]);
    EXPECT_EQ(40, PlaceIn(panes.UserList().GetHwnd()).top);

    panes.Rebuild(103, 32);
    EXPECT_EQ(std::vector<ShownRow>({{30, "いつもの", 0, 200, 0}, {32, "いつもの2", 20, 184, 1}}),
              RowsOf(panes.Strip()));
    EXPECT_EQ(std::vector<ShownRow>({{10001, "佐藤花子", 0, 200, 0}, {101, "開発部", 20, 200, 0}}),
              RowsOf(panes.Favourites()));
    EXPECT_EQ(
        std::vector<ShownRow>(
            {{10, "本社", 0, 184, 1}, {101, "開発部", 20, 184, 1}, {103, "第二課", 40, 200, 0}}),
        RowsOf(panes.Path()));
    EXPECT_EQ(std::vector<ShownRow>({{10004, "田中三郎", 0, 200, 0}}), RowsOf(panes.UserList()));
    EXPECT_EQ(80, PlaceIn(panes.Path().GetHwnd()).top);
    const ChartItem& secretary = panes.Favourites().RowButton(0).Item();
    EXPECT_EQ(1, secretary.secretary);
    EXPECT_EQ(0, secretary.rights);  // level 3: hidden from level 5
    EXPECT_EQ(1, panes.Path().RowButton(2).Item().current);
    EXPECT_EQ(1, panes.Path().RowButton(2).Item().rights);  // 103 holds 10004, level 4: read

    // A name of 31 bytes shows whole.
    panes.Rebuild(104, 20);
    EXPECT_EQ(std::string(kLongName), RowsOf(panes.UserList())[0].name);
}

// Pane heights of 0, 19 and 50 pixels: no room, no whole row, and the favourites pane's one
// row of five with its scroll bar 20 pixels high.
TEST_F(ChartPanesTest, SmallWindowsShowTheRowsThatFit)
{
    for (int32_t id : {10000, 10001, 10002, 10003, 10004}) ASSERT_EQ(1, link_.AddFavourite(1, id));
    Open(400);
    Lunnet::StackedPanes& panes = chart_->panes;
    const struct {
        int height;
        int mode;
        size_t stripRows;
        size_t favouriteRows;
        int scrollHeight;  // 0: hidden
        size_t pathRows;
    } cases[] = {
        {50, 31, 2, 0, 0, 0},
        {50, 30, 1, 1, 20, 0},
        {19, 30, 1, 0, 0, 0},
        {0, 20, 1, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        chart_->Resize(c.height);
        panes.Rebuild(ORG_ROOT_SECTION, c.mode);
        EXPECT_EQ(c.stripRows, RowsOf(panes.Strip()).size());
        EXPECT_EQ(c.favouriteRows, RowsOf(panes.Favourites()).size());
        HWND scroll = panes.Favourites().Scroll().GetHwnd();
        EXPECT_EQ(c.scrollHeight != 0, IsWindowVisible(scroll) != 0);
        if (c.scrollHeight != 0) {
            EXPECT_EQ(c.scrollHeight, PlaceIn(scroll).bottom - PlaceIn(scroll).top);
        }
        EXPECT_EQ(c.pathRows, RowsOf(panes.Path()).size());
        EXPECT_TRUE(RowsOf(panes.UserList()).empty());
    }
}

// Scroll requests at both ends: nothing moves before the first entry, and the last entry ends
// the pane without an empty row below it.
TEST_F(ChartPanesTest, ScrollingStopsAtBothEnds)
{
    Open(120);  // strip, path, then four rows of the root's fifteen entries
    Lunnet::ChartUserPane& list = chart_->panes.UserList();
    auto first = [&] { return RowsOf(list).front().id; };
    auto last = [&] { return RowsOf(list).back().id; };
    ASSERT_EQ(4u, RowsOf(list).size());
    EXPECT_EQ(100, first());
    SendMessageA(list.GetHwnd(), WM_VSCROLL, SB_LINEUP, 0);
    EXPECT_EQ(100, first());
    SendMessageA(list.GetHwnd(), WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(201, first());
    for (int i = 0; i < 20; ++i) SendMessageA(list.GetHwnd(), WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(4u, RowsOf(list).size());
    EXPECT_EQ(211, last());
    EXPECT_EQ(11, list.Scroll().State().position);
    SendMessageA(list.GetHwnd(), WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(11, list.Scroll().State().position);
    // A taller window keeps the position but pulls it back so that the last page is full.
    chart_->Resize(200);
    EXPECT_EQ(8u, RowsOf(list).size());
    EXPECT_EQ(211, last());
}

// The pane's client area as the screen shows it, its buttons, arrows and bar included: the
// pane does not clip its children, so its DC reads their pixels.
std::vector<uint32_t> ScreenOf(HWND pane)
{
    RECT client;
    GetClientRect(pane, &client);
    std::vector<uint32_t> pixels(static_cast<size_t>(client.right * client.bottom));
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = client.right;
    info.bmiHeader.biHeight = -client.bottom;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    const WindowDC dc(pane);
    const MemoryDC memory(dc);
    const GdiBitmap bitmap(CreateCompatibleBitmap(dc, client.right, client.bottom));
    {
        const SelectedObject selected(memory, bitmap);
        BitBlt(memory, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
    }
    GetDIBits(memory, bitmap, 0, client.bottom, pixels.data(), &info, DIB_RGB_COLORS);
    return pixels;
}

// One scroll request and its paint, then what the screen shows against the pane painted anew
// whole.
template <class Pane>
void ExpectStepShowsARepaint(Pane& pane, WPARAM request)
{
    SendMessageA(pane.GetHwnd(), WM_VSCROLL, request, 0);
    RedrawWindow(pane.GetHwnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    const std::vector<uint32_t> scrolled = ScreenOf(pane.GetHwnd());
    RedrawWindow(pane.GetHwnd(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    EXPECT_TRUE(scrolled == ScreenOf(pane.GetHwnd()))
        << "request " << request << " to " << pane.Scroll().State().position;
}

// A scroll step moves the rows' pixels and paints only the rows that show something new; the
// list then shows exactly what a whole repaint shows: rows with their arrows and marks, one row
// and a page at a time, down to the end and back up to the top.
TEST_F(ChartPanesTest, AScrollShowsWhatARepaintShows)
{
    Open(160);  // strip, path, then six rows of the root's fifteen entries
    Lunnet::StackedPanes& panes = chart_->panes;
    const int32_t marked[] = {101, 200, 203};
    link_.SetSelection(3, marked);
    panes.Rebuild(ORG_ROOT_SECTION, 20);
    Lunnet::ChartUserPane& list = panes.UserList();
    RedrawWindow(list.GetHwnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    // The first step keeps the pixels of every row but the new last one.
    SendMessageA(list.GetHwnd(), WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_FALSE(GetUpdateRect(list.RowButton(0).GetHwnd(), nullptr, FALSE));
    EXPECT_TRUE(GetUpdateRect(list.RowButton(5).GetHwnd(), nullptr, FALSE));
    RedrawWindow(list.GetHwnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    const WPARAM steps[] = {SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN, SB_PAGEDOWN, SB_LINEDOWN,
                            SB_LINEDOWN, SB_LINEUP,   SB_LINEUP,   SB_PAGEUP,   SB_LINEUP};
    for (WPARAM step : steps) ExpectStepShowsARepaint(list, step);
}

// Pixels of about the colour in the window's client area.
int PixelsOf(HWND window, COLORREF colour)
{
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    RECT client;
    GetClientRect(window, &client);
    const WindowDC dc(window);
    int count = 0;
    for (int y = 0; y < client.bottom; ++y) {
        for (int x = 20; x < client.right; ++x) {
            const COLORREF at = GetPixel(dc, x, y);
            if (std::abs(GetRValue(at) - GetRValue(colour)) < 24 &&
                std::abs(GetGValue(at) - GetGValue(colour)) < 24 &&
                std::abs(GetBValue(at) - GetBValue(colour)) < 24) {
                ++count;
            }
        }
    }
    return count;
}

// Viewer 10004 (level 4) may change level 5, read level 3 and not see level 2; 10001 is his
// secretary.
TEST_F(ChartPanesTest, NamesTakeTheColourOfTheViewersRights)
{
    OrgLink viewer(org_.sender, 10004);
    viewer.ReadViewer();
    Open(400, &viewer);
    chart_->panes.Rebuild(100, 20);
    Lunnet::ChartUserPane& list = chart_->panes.UserList();
    const struct {
        int32_t id;
        COLORREF colour;
    } cases[] = {
        {10000, RGB(0, 0, 0)},
        {10001, RGB(0, 0x80, 0)},
        {10002, RGB(0x64, 0x64, 0x64)},
    };
    for (const auto& c : cases) {
        const int row = RowIndexOf(list, c.id);
        ASSERT_GE(row, 0);
        EXPECT_GT(PixelsOf(list.RowButton(row).GetHwnd(), c.colour), 10) << c.id;
    }
    EXPECT_GT(PixelsOf(chart_->panes.Path().RowButton(1).GetHwnd(), RGB(0, 0, 255)), 10);
    chart_.reset();
}

// Reads the open popup menu and then chooses the item of command choose, or none (0): each
// item as "text/command/flags", flags c checked and g greyed.
std::vector<std::string> g_menu;
UINT g_choose = 0;
bool g_read = false;

void CALLBACK ReadMenu(HWND, UINT, UINT_PTR timer, DWORD)
{
    KillTimer(nullptr, timer);
    g_read = true;
    HWND popup = FindWindowA("#32768", nullptr);
    HMENU menu = popup ? reinterpret_cast<HMENU>(SendMessageA(popup, MN_GETHMENU, 0, 0)) : nullptr;
    g_menu.clear();
    int chosen = -1;
    for (int i = 0; menu && i < GetMenuItemCount(menu); ++i) {
        char text[64] = "";
        GetMenuStringA(menu, i, text, sizeof text, MF_BYPOSITION);
        const UINT state = GetMenuState(menu, i, MF_BYPOSITION);
        const UINT id = GetMenuItemID(menu, i);
        if (state & MF_SEPARATOR) {
            g_menu.push_back("-");
            continue;
        }
        g_menu.push_back(std::string(text) + "/" + std::to_string(id) + "/" +
                         ((state & MF_CHECKED) ? "c" : "") + ((state & MF_GRAYED) ? "g" : ""));
        if (id == g_choose) chosen = i;
    }
    if (chosen < 0 || popup == nullptr) {
        EndMenu();
        return;
    }
    for (int i = 0; i <= chosen; ++i) PostMessageA(popup, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageA(popup, WM_KEYDOWN, VK_RETURN, 0);
}

std::vector<std::string> RightClick(HWND row, UINT choose, UINT button = WM_RBUTTONDOWN)
{
    g_choose = choose;
    g_menu.clear();
    g_read = false;
    SetTimer(nullptr, 0, 200, ReadMenu);
    SendMessageA(row, button, button == WM_RBUTTONDOWN ? MK_RBUTTON : MK_LBUTTON,
                 MAKELPARAM(30, 8));
    if (button == WM_LBUTTONDOWN) SendMessageA(row, WM_LBUTTONUP, 0, MAKELPARAM(30, 8));
    // Without a menu the reading comes after; either way it ends before the next click.
    for (int waited = 0; !g_read && waited < 3000; waited += 10) {
        Pump();
        Sleep(10);
    }
    Pump();
    return g_menu;
}

TEST_F(ChartPanesTest, RowsClickAndOpenTheirMenus)
{
    Open(400);
    Lunnet::StackedPanes& panes = chart_->panes;
    panes.Rebuild(100, 20);
    Lunnet::ChartUserPane& list = panes.UserList();
    Click(list.RowButton(RowIndexOf(list, 10000)).GetHwnd());
    Click(list.RowButton(RowIndexOf(list, 10002)).GetHwnd());  // hidden: no click
    Click(panes.Path().RowArrow(0).GetHwnd(), 8, 8);
    Click(panes.Strip().RowButton(0).GetHwnd());
    EXPECT_EQ(std::vector<Command>({{0, 10000, 3}, {0, 10, 2}, {0, 20, 5}}), chart_->commands);

    chart_->commands.clear();
    EXPECT_EQ(std::vector<std::string>({"いつもの1に登録/140/", "いつもの2に登録/141/",
                                        "いつもの3に登録/142/", "秘書登録する/160/"}),
              RightClick(list.RowButton(RowIndexOf(list, 10002)).GetHwnd(), 140));
    EXPECT_EQ(std::vector<Command>({{140, 10002, 3}}), chart_->commands);
    ASSERT_EQ(1, link_.AddFavourite(1, 10002));
    EXPECT_EQ("いつもの1から外す/150/c",
              RightClick(list.RowButton(RowIndexOf(list, 10002)).GetHwnd(), 0)[0]);
    EXPECT_EQ("秘書登録を解除する/161/c",
              RightClick(list.RowButton(RowIndexOf(list, 10001)).GetHwnd(), 0)[3]);
    EXPECT_EQ("秘書登録する/160/g",
              RightClick(list.RowButton(RowIndexOf(list, 10000)).GetHwnd(), 0)[3]);
    EXPECT_TRUE(RightClick(panes.Strip().RowButton(0).GetHwnd(), 0).empty());

    // In edit mode either button opens the edit menu, its moves greyed where no sibling is.
    panes.SetEditFlag(2);
    chart_->commands.clear();
    const std::vector<std::string> edit = {"ユーザー変更/134/", "ユーザー削除/135/", "-",
                                           "上に移動/138/g",    "下に移動/139/",     "-",
                                           "先頭に移動/147/g",  "最後尾に移動/148/"};
    EXPECT_EQ(edit,
              RightClick(list.RowButton(RowIndexOf(list, 10000)).GetHwnd(), 0, WM_LBUTTONDOWN));
    EXPECT_EQ(edit, RightClick(list.RowButton(RowIndexOf(list, 10000)).GetHwnd(), 135));
    EXPECT_EQ(std::vector<Command>({{135, 10000, 3}}), chart_->commands);
    panes.SetEditFlag(1);
    EXPECT_EQ(4u, RightClick(list.RowButton(RowIndexOf(list, 10000)).GetHwnd(), 0).size());
}

// ---- The chooser ------------------------------------------------------------------------

std::vector<LPARAM> g_offered;
int g_accept = 1;
OrgLink* g_link = nullptr;
int32_t g_moving = 0;

// The dialog of the test's own: it takes or refuses each section the chooser offers, by the
// depth rule when it moves a section, else as the test says.
LRESULT CALLBACK TargetProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == ChooserTargetMessage::UM_SELECTION_CHANGED) {
        g_offered.push_back(lParam);
        int32_t* answer = reinterpret_cast<int32_t*>(wParam);
        if (g_moving != 0) {
            *answer =
                AcceptNewParent(hwnd, Module(), *g_link, g_moving, static_cast<int32_t>(lParam));
        } else if (!g_accept) {
            *answer = 0;
        }
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

class ChooserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(1, org_.loaded);
        g_org = &org_.data;
        g_link = &link_;
        g_offered.clear();
        g_accept = 1;
        g_moving = 0;
        RecordedBoxes().clear();
        previous_ = SetMessageBoxHandler(RecordBox);
        owner_ = MakePlainWindow("ChooserOwner", OwnerProc, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                 800, 600);
        target_ = MakePlainWindow("ChooserTarget", TargetProc, WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                  100, 100, 300, 200);
        ASSERT_EQ(1, chooser_.Create(owner_, target_, Module(), 1));
        UpdateWindow(chooser_.GetHwnd());
    }
    void TearDown() override
    {
        SetMessageBoxHandler(previous_);
        DestroyWindow(target_);
        DestroyWindow(owner_);
        g_org = nullptr;
    }
    RECT Place() const
    {
        RECT rect;
        GetWindowRect(chooser_.GetHwnd(), &rect);
        return rect;
    }
    ChartItem* PathItem(int row) { return &chooser_.SectionPane()->RowButton(row).Item(); }

    ChartOrg org_;
    OrgLink link_{org_.sender, 10000};
    MessageBoxHandler previous_ = nullptr;
    HWND owner_ = nullptr;
    HWND target_ = nullptr;
    Lunnet::SectionPickerWnd chooser_;
};

TEST_F(ChooserTest, OpensBesideItsTargetAtTheRootAndScrolls)
{
    HWND window = chooser_.GetHwnd();
    EXPECT_TRUE(IsWindowVisible(window));
    char text[32] = "";
    GetClassNameA(window, text, sizeof text);
    EXPECT_STREQ("LUNNET2_WINDOWforLUNNET", text);
    GetWindowTextA(window, text, sizeof text);
    EXPECT_STREQ("組織図", text);
    EXPECT_EQ(0, GetClassLongA(window, GCL_STYLE) & CS_GLOBALCLASS);
    EXPECT_EQ(400, Place().left);
    EXPECT_EQ(100, Place().top);
    EXPECT_EQ(200, Place().right - Place().left);
    EXPECT_EQ(250, Place().bottom - Place().top);
    EXPECT_EQ(Ids({10}), chooser_.Model()->Path());

    // Fifteen child sections do not fit: the scroll bar shows, and the rows of sections with
    // children of their own are 32 pixels narrower than the pane.
    Lunnet::UserWnd& list = *chooser_.UserPane();
    RECT client;
    GetClientRect(list.GetHwnd(), &client);
    EXPECT_TRUE(IsWindowVisible(list.Scroll().GetHwnd()));
    EXPECT_EQ((ShownRow{100, "営業部", 0, client.right - 16, 0}), RowsOf(list)[0]);
    EXPECT_EQ((ShownRow{101, "開発部", 20, client.right - 32, 1}), RowsOf(list)[1]);
    EXPECT_EQ((ShownRow{200, "課0", 60, client.right - 16, 0}), RowsOf(list)[3]);
    SendMessageA(list.GetHwnd(), WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_NE(100, RowsOf(list)[0].id);
    SendMessageA(list.GetHwnd(), WM_VSCROLL, SB_PAGEUP, 0);
    ASSERT_GE(RowIndexOf(list, 101), 0);

    // An arrow opens its section: the path pane grows and its first child row follows it.
    Click(list.RowArrow(RowIndexOf(list, 101)).GetHwnd(), 8, 8);
    EXPECT_EQ(Ids({10, 101}), chooser_.Model()->Path());
    EXPECT_EQ(40, PlaceIn(list.GetHwnd()).top);
    EXPECT_EQ(102, RowsOf(list)[0].id);

    // Hidden and shown again, it starts at the root.
    SendMessageA(window, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_FALSE(IsWindowVisible(window));
    ASSERT_EQ(1, chooser_.Create(owner_, target_, Module(), Lunnet::SectionPickerWnd::kShowOnly));
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(Ids({10}), chooser_.Model()->Path());
    SendMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_TRUE(IsWindow(window));
    SendMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_FALSE(IsWindowVisible(window));
}

// Beside the target's right edge, on its left where the desktop ends first, and centred on
// the owner when the target is gone.
TEST_F(ChooserTest, KeepsOnTheDesktop)
{
    RECT desktop;
    GetWindowRect(GetDesktopWindow(), &desktop);
    SetWindowPos(target_, nullptr, desktop.right - 150, 50, 100, 100, SWP_NOZORDER);
    ShowWindow(chooser_.GetHwnd(), SW_HIDE);
    ShowWindow(chooser_.GetHwnd(), SW_SHOW);
    EXPECT_EQ(desktop.right - 150 - 200, Place().left);
    EXPECT_EQ(50, Place().top);

    DestroyWindow(target_);
    target_ = nullptr;
    ShowWindow(chooser_.GetHwnd(), SW_HIDE);
    ShowWindow(chooser_.GetHwnd(), SW_SHOW);
    EXPECT_EQ((800 - 200) / 2, Place().left);
    EXPECT_EQ((600 - 250) / 2, Place().top);
}

TEST_F(ChooserTest, AnAcceptedPickHidesItARefusedOneNot)
{
    HWND window = chooser_.GetHwnd();
    Lunnet::UserWnd& list = *chooser_.UserPane();
    g_accept = 0;
    Click(list.RowButton(RowIndexOf(list, 104)).GetHwnd());
    EXPECT_EQ(std::vector<LPARAM>({104}), g_offered);
    EXPECT_TRUE(IsWindowVisible(window));
    g_accept = 1;
    Click(list.RowButton(RowIndexOf(list, 101)).GetHwnd());
    EXPECT_EQ(std::vector<LPARAM>({104, 101}), g_offered);
    EXPECT_FALSE(IsWindowVisible(window));

    // The depth rule: 104 holds a branch six levels deep (depth 8 at its end); section 100 with
    // no children may go under 304 (depth 7) but not under 305 (depth 8).
    g_moving = 100;
    for (int32_t parent : {305, 304}) {
        chooser_.Create(owner_, target_, Module(), Lunnet::SectionPickerWnd::kShowOnly);
        ChartItem item;
        item.id = parent;
        item.command = kUserRowCommand;
        SendMessageA(window, WM_COMMAND, kUserRowCommand, reinterpret_cast<LPARAM>(&item));
    }
    ASSERT_EQ(1u, RecordedBoxes().size());
    EXPECT_EQ("階層が深すぎるため部門を移動できません。", RecordedBoxes()[0].text);
    EXPECT_EQ("FERROWYN 通知", RecordedBoxes()[0].caption);
    EXPECT_EQ(static_cast<unsigned>(MB_ICONINFORMATION), RecordedBoxes()[0].flags);
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_EQ(std::vector<LPARAM>({104, 101, 305, 304}), g_offered);
}

// The selection messages: the mode from the block, several picks in mode 2 and their counts.
TEST_F(ChooserTest, TakesTheSelectionItIsGiven)
{
    HWND window = chooser_.GetHwnd();
    struct {
        SelectEntriesBlock block;
        int32_t ids[2];
    } entries = {{2, 2}, {101, 10004}};
    EXPECT_EQ(1, SendMessageA(window, OrgLibraryMessage::UM_SELECT_ENTRIES, 0,
                              reinterpret_cast<LPARAM>(&entries)));
    EXPECT_EQ(2, chooser_.SelectionMode());
    EXPECT_EQ(2, SendMessageA(window, OrgLibraryMessage::UM_GET_SELECTION_COUNT, 0, 0));
    ChartItem user;
    user.id = 10004;
    user.command = kUserRowCommand;
    SendMessageA(window, WM_COMMAND, kUserRowCommand, reinterpret_cast<LPARAM>(&user));
    // 10004 lies in 103 inside the selected 101: 101 leaves, 102 stands for the rest of it.
    EXPECT_EQ(Ids({102}), chooser_.Model()->Selection());
    EXPECT_EQ(0, user.pressed);
    int32_t copied[2] = {};
    EXPECT_EQ(1, SendMessageA(window, OrgLibraryMessage::UM_COPY_SELECTION, 0,
                              reinterpret_cast<LPARAM>(copied)));
    EXPECT_EQ(102, copied[0]);
    SendMessageA(window, WM_COMMAND, kUserRowCommand, reinterpret_cast<LPARAM>(&user));
    EXPECT_EQ(Ids({102, 10004}), chooser_.Model()->Selection());
    EXPECT_EQ(1, user.pressed);

    // A null block: no mode, nothing selected.
    SendMessageA(window, OrgLibraryMessage::UM_SELECT_ENTRIES, 0, 0);
    EXPECT_EQ(-1, chooser_.SelectionMode());
    EXPECT_TRUE(chooser_.Model()->Selection().empty());
    // Hidden, it keeps its selection and takes only the mode.
    ShowWindow(window, SW_HIDE);
    SendMessageA(window, OrgLibraryMessage::UM_SELECT_ENTRIES, 0,
                 reinterpret_cast<LPARAM>(&entries));
    EXPECT_EQ(2, chooser_.SelectionMode());
    EXPECT_TRUE(chooser_.Model()->Selection().empty());
}

}  // namespace
