// Mirrel.DLL in the real Vantor.exe (MirrelPc.h) worked with the display's pointer and keys as
// a person would: the header's buttons clicked, their boundary dragged and a button moved, and
// the list's row boundary dragged. What each leaves is read from the settings item the program
// writes when it closes. A desktop label made and closed leaves the host its keys.
#include "MirrelPc.h"
#include "foundation/GdiOwners.h"
#include "plugins/activity/model/ActivityCommand.h"
#include "plugins/activity/window/MirrelResources.h"
#include "support/DcPixels.h"
#include "support/PointerInput.h"
#include "support/ShownDialog.h"
#include "support/ShownWindows.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// The header's button of a column (0 check, 1 requester, 2 worker, 3 start, 4 title, 5 start
// date, 6 end date) in screen coordinates.
RECT ButtonRect(HWND header, int column)
{
    const std::string name = "HeaderButtonClass" + std::to_string(column);
    const HWND button = FindWindowExA(header, nullptr, name.c_str(), nullptr);
    RECT rect = {};
    if (button != nullptr) GetWindowRect(button, &rect);
    return rect;
}

POINT Middle(const RECT& rect)
{
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// The height of the list's rows as its grid shows them: each cell's top line is black, one
// pixel below the row's top, and the rows follow each other from the 24-px header down.
int RowHeightOnScreen(HWND list, int x)
{
    const int kTopLine = 25;
    POINT origin = {0, 0};
    ClientToScreen(list, &origin);
    const WindowDC screen(nullptr);
    int found = 0;
    for (int height = 10; height < 150 && found == 0; ++height) {
        const bool first = GetPixel(screen, origin.x + x, origin.y + kTopLine + height) == 0;
        const bool second = GetPixel(screen, origin.x + x, origin.y + kTopLine + 2 * height) == 0;
        if (first && second) found = height;
    }
    return found;
}

// The middle of the title's column in the list's coordinates.
int TitleX(HWND list, HWND header)
{
    POINT middle = Middle(ButtonRect(header, 4));
    ScreenToClient(list, &middle);
    return middle.x;
}

// Does an action of the pointer until what it changes has changed, at most three times: a
// program of another test that comes up on the display meanwhile takes the activation from
// the list, which gives up a press or a drag (as it should) and leaves everything as it was.
// Whether the change came.
bool UntilChanged(const std::function<void()>& act, const std::function<bool()>& changed)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        act();
        // The list repaints after the header's change in its own process.
        Sleep(500);
        if (changed()) return true;
    }
    return false;
}

// A click on the requester's button of the header, until its sort mark changes.
void ClickRequester(const MirrelPc& pc, HWND header)
{
    const RECT button = ButtonRect(header, 1);
    const std::vector<DWORD> before = ScreenPixels(button);
    EXPECT_TRUE(UntilChanged(
        [&] {
            ASSERT_TRUE(BringUnderPointer(pc.mainWindow, Middle(button), header));
            ClickAt(Middle(button));
        },
        [&] { return ScreenPixels(ButtonRect(header, 1)) != before; }));
}

// A press at from carried to to, the pointer coming onto from along the strip and resting
// there first, as a hand does.
void Drag(const MirrelPc& pc, HWND target, POINT from, POINT to, POINT approach)
{
    ASSERT_TRUE(BringUnderPointer(pc.mainWindow, from, target));
    MouseTo({from.x + approach.x, from.y + approach.y});
    Sleep(150);
    MouseTo(from);
    Sleep(300);
    DragPointer(from, to);
}

// The first row's bottom boundary dragged by dy pixels, until the rows' height changes.
void DragRowBoundary(const MirrelPc& pc, HWND list, HWND header, int dy)
{
    const int x = TitleX(list, header);
    const int height = RowHeightOnScreen(list, x);
    ASSERT_GT(height, 0);
    POINT from = {x, 24 + height};
    ClientToScreen(list, &from);
    EXPECT_TRUE(UntilChanged(
        [&] {
            Drag(pc, list, from, {from.x, from.y + dy}, {0, -6});
        },
        [&] { return RowHeightOnScreen(list, x) != height; }));
}

// One start of the program on the list, the pointer's work on it, and its close.
void Session(MirrelPc& pc, const std::function<void(HWND list, HWND header)>& work)
{
    pc.Start();
    ASSERT_TRUE(pc.mainWindow);
    pc.Show(kShowActivity);
    const HWND list = pc.WaitForVisible("Mirrel_WINDOW");
    ASSERT_TRUE(list);
    const HWND header = FindWindowExA(list, nullptr, "HeaderControlClass", nullptr);
    ASSERT_TRUE(header);
    // In the display's top right corner, away from where the programs of other tests open
    // their windows (the top left) and their splash and logon windows (the middle).
    RECT place = {};
    GetWindowRect(pc.mainWindow, &place);
    SetWindowPos(pc.mainWindow, HWND_TOPMOST,
                 GetSystemMetrics(SM_CXSCREEN) - (place.right - place.left), 0, 0, 0, SWP_NOSIZE);
    ASSERT_TRUE(BringUnderPointer(pc.mainWindow, Middle(ButtonRect(header, 1)), header));
    Sleep(500);
    work(list, header);
    Sleep(300);
    pc.Close();
}

std::vector<uint8_t> Entry(const MirrelPc& pc, const char* key)
{
    return pc.Settings()[key];
}

int32_t At(const std::vector<uint8_t>& entry, size_t index)
{
    return static_cast<int32_t>(ByteOrder::ReadI32(entry.data() + 4 * index));
}

// A click sorts the column ascending, the next descending, the next ascending again; a drag
// of a boundary shares the two columns' ratios out anew; a press moved along the strip
// reorders without sorting; the row boundary dragged up makes rows of one line, dragged down
// of five.
TEST(MirrelPointer, TheHeaderSortsResizesAndMovesAndTheRowsFollowTheirBoundary)
{
    MirrelPc pc("mirrel_pointer");
    Session(pc, [&](HWND list, HWND header) {
        ClickRequester(pc, header);
        const RECT left = ButtonRect(header, 0);
        const int leftWidth = left.right - left.left;
        const POINT boundary = {left.right - 1, (left.top + left.bottom) / 2};
        const auto width = [&] {
            const RECT now = ButtonRect(header, 0);
            return now.right - now.left;
        };
        EXPECT_TRUE(UntilChanged(
            [&] {
                Drag(pc, header, boundary, {boundary.x + 30, boundary.y}, {-6, 0});
            },
            [&] { return width() != leftWidth; }));
        EXPECT_NEAR(leftWidth + 30, width(), 2);
        EXPECT_TRUE(IsWindowVisible(list));
    });
    EXPECT_EQ(Int32s({0, 1, 0, 0, 0, 0, 0}), Entry(pc, "HD_SORT"));
    const std::vector<uint8_t> ratios = Entry(pc, "HD_RATIO");
    ASSERT_EQ(28u, ratios.size());
    EXPECT_GT(At(ratios, 0), 600);
    EXPECT_EQ(2300, At(ratios, 0) + At(ratios, 1));
    for (size_t column = 2; column < 7; ++column)
        EXPECT_EQ(At(Int32s({600, 1700, 1700, 2100, 2600, 900, 900}), column), At(ratios, column));
    EXPECT_EQ(Int32s({0, 1, 2, 3, 4, 5, 6}), Entry(pc, "HD_ORDER"));

    Session(pc, [&](HWND list, HWND header) {
        ClickRequester(pc, header);
        // The start's button carried until its left edge is 10 px past the worker's middle.
        const RECT start = ButtonRect(header, 3);
        const POINT from = Middle(start);
        const int to = Middle(ButtonRect(header, 2)).x + (start.right - start.left) / 2 - 10;
        EXPECT_TRUE(UntilChanged(
            [&] {
                Drag(pc, header, from, {to, from.y}, {0, 0});
            },
            [&] { return ButtonRect(header, 3).left != start.left; }));
        DragRowBoundary(pc, list, header, -80);
    });
    EXPECT_EQ(Int32s({0, 2, 0, 0, 0, 0, 0}), Entry(pc, "HD_SORT"));
    EXPECT_EQ(Int32s({0, 1, 3, 2, 4, 5, 6}), Entry(pc, "HD_ORDER"));
    EXPECT_EQ(Int32s({1}), Entry(pc, "LINEHEIGHT"));

    Session(pc, [&](HWND list, HWND header) {
        ClickRequester(pc, header);
        DragRowBoundary(pc, list, header, 100);
    });
    EXPECT_EQ(Int32s({0, 1, 0, 0, 0, 0, 0}), Entry(pc, "HD_SORT"));
    EXPECT_EQ(Int32s({5}), Entry(pc, "LINEHEIGHT"));
}

// A shown top-level window of the program whose class begins with prefix (a desktop label, a
// menu), or null.
HWND ShownWindow(HWND mainWindow, const char* prefix)
{
    DWORD process = 0;
    GetWindowThreadProcessId(mainWindow, &process);
    const std::vector<HWND> shown = ShownTopLevels(process, prefix);
    return shown.empty() ? nullptr : shown.front();
}

// The window of the program's main thread that has the keyboard focus, or null.
HWND FocusOf(HWND mainWindow)
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(mainWindow, nullptr), &info)) return nullptr;
    return info.hwndFocus;
}

// Waits until what is asked holds; whether it did within the bound.
bool Within(const std::function<bool()>& holds, DWORD timeoutMs = kTimeoutMs)
{
    for (DWORD waited = 0; waited < timeoutMs; waited += 50) {
        if (holds()) return true;
        Sleep(50);
    }
    return holds();
}

// Presses Alt+Space until the main window's system menu shows, at most three times. Keys
// pressed through SendInput are not down on the display: as a window of the program is
// activated (the dialog's, the label's, the main window's, as they come and go), Wine reads
// the display's modifiers again and takes the Alt that only we pressed for let go, so a Space
// that comes just then is a plain one. A window that does not get the keys gets none of the
// three.
bool UntilMenuShown(HWND mainWindow)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        KeyWith(VK_MENU, VK_SPACE);
        if (Within([&] { return ShownWindow(mainWindow, "#32768") != nullptr; }, 2000)) {
            return true;
        }
        std::printf("Alt+Space opened no menu at attempt %d\n", attempt + 1);
    }
    return false;
}

// A label made by the activity dialog's box and closed by its own menu leaves the host's main
// window the keys it had: Alt+Space opens its system menu after the one, Alt+F4 closes the
// program after the other.
TEST(MirrelPointer, TheHostKeepsItsKeysWhileALabelIsMadeAndClosed)
{
    MirrelPc pc("mirrel_label_keys");
    ASSERT_TRUE(pc.OpenList());
    RECT place = {};
    GetWindowRect(pc.mainWindow, &place);
    SetWindowPos(pc.mainWindow, HWND_TOPMOST,
                 GetSystemMetrics(SM_CXSCREEN) - (place.right - place.left), 0, 0, 0, SWP_NOSIZE);
    ASSERT_TRUE(BringUnderPointer(pc.mainWindow, CentreOf(pc.list), pc.list));

    DWORD process = 0;
    GetWindowThreadProcessId(pc.mainWindow, &process);
    pc.PostCommand(ActivityCommand::kCreate);
    const HWND dialog =
        WaitForShownDialog("アクティビティ", IDC_MIRREL_SELECTOR, process, kTimeoutMs);
    ASSERT_TRUE(dialog);
    SetDlgItemTextA(dialog, IDC_MIRREL_TITLE, "貼り付ける仕事");
    SendDlgItemMessageA(dialog, IDC_MIRREL_TO_DESKTOP, BM_SETCHECK, BST_CHECKED, 0);
    const HWND ok = GetDlgItem(dialog, IDOK);
    ASSERT_TRUE(BringUnderPointer(dialog, CentreOf(ok), ok));
    ClickAt(CentreOf(ok));
    ASSERT_TRUE(
        Within([&] { return ShownWindow(pc.mainWindow, "Mirrel_LabelWndClass") != nullptr; }));
    const HWND label = ShownWindow(pc.mainWindow, "Mirrel_LabelWndClass");

    // The host stays in front and takes Alt+Space; Escape closes its menu, a second Escape
    // ends the menu mode that stays.
    EXPECT_TRUE(Within([&] { return GetForegroundWindow() == pc.mainWindow; }, 3000))
        << "in front: " << GetForegroundWindow();
    EXPECT_TRUE(UntilMenuShown(pc.mainWindow))
        << "in front: " << GetForegroundWindow() << ", focus: " << FocusOf(pc.mainWindow);
    Key(VK_ESCAPE);
    Key(VK_ESCAPE);
    ASSERT_TRUE(Within([&] { return ShownWindow(pc.mainWindow, "#32768") == nullptr; }, 5000));

    // The label's own menu closes it: its last entry, "閉じる", chosen with the keys while the
    // right button that opened it is held (the menu opens as the button goes down, and a
    // release off its entries would end it).
    ASSERT_TRUE(BringUnderPointer(label, CentreOf(label), label));
    MouseTo(CentreOf(label));
    Sleep(60);
    Mouse(MOUSEEVENTF_RIGHTDOWN);
    const bool menuShown =
        Within([&] { return ShownWindow(pc.mainWindow, "#32768") != nullptr; }, 5000);
    Key(VK_UP);
    Key(VK_RETURN);
    Mouse(MOUSEEVENTF_RIGHTUP);
    ASSERT_TRUE(menuShown);
    ASSERT_TRUE(Within([&] { return !IsWindow(label); }));
    EXPECT_TRUE(Within([&] { return GetForegroundWindow() == pc.mainWindow; }, 3000))
        << "in front: " << GetForegroundWindow();
    KeyWith(VK_MENU, VK_F4);
    EXPECT_EQ(0, pc.program->WaitForExit(kTimeoutMs));
}

}  // namespace
