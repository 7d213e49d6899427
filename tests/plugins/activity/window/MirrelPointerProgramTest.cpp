// Mirrel.DLL in the real Vantor.exe (MirrelPc.h) worked with the display's pointer as a person
// would: the header's buttons clicked, their boundary dragged and a button moved, and the
// list's row boundary dragged. What each leaves is read from the settings item the program
// writes when it closes.
#include "MirrelPc.h"
#include "support/PointerInput.h"

#include <gtest/gtest.h>

#include <windows.h>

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
    const HDC screen = GetDC(nullptr);
    int found = 0;
    for (int height = 10; height < 150 && found == 0; ++height) {
        const bool first = GetPixel(screen, origin.x + x, origin.y + kTopLine + height) == 0;
        const bool second = GetPixel(screen, origin.x + x, origin.y + kTopLine + 2 * height) == 0;
        if (first && second) found = height;
    }
    ReleaseDC(nullptr, screen);
    return found;
}

// The middle of the title's column in the list's coordinates.
int TitleX(HWND list, HWND header)
{
    POINT middle = Middle(ButtonRect(header, 4));
    ScreenToClient(list, &middle);
    return middle.x;
}

// The first row's bottom boundary dragged by dy pixels.
void DragRowBoundary(HWND list, int x, int dy)
{
    // The list repaints after the header's last change in its own process.
    Sleep(500);
    const int height = RowHeightOnScreen(list, x);
    ASSERT_GT(height, 0);
    POINT from = {x, 24 + height};
    ClientToScreen(list, &from);
    // The pointer comes onto the boundary from above, as a hand does, and rests there.
    MouseTo({from.x, from.y - 6});
    Sleep(150);
    MouseTo(from);
    Sleep(300);
    DragPointer(from, {from.x, from.y + dy});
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
    SetWindowPos(pc.mainWindow, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
    SetForegroundWindow(pc.mainWindow);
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
    int leftWidth = 0;
    Session(pc, [&](HWND list, HWND header) {
        ClickAt(Middle(ButtonRect(header, 1)));
        const RECT left = ButtonRect(header, 0);
        leftWidth = left.right - left.left;
        const POINT boundary = {left.right - 1, (left.top + left.bottom) / 2};
        MouseTo({boundary.x - 6, boundary.y});
        Sleep(150);
        MouseTo(boundary);
        Sleep(300);
        DragPointer(boundary, {boundary.x + 30, boundary.y});
        const RECT widened = ButtonRect(header, 0);
        EXPECT_NEAR(leftWidth + 30, widened.right - widened.left, 2);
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
        ClickAt(Middle(ButtonRect(header, 1)));
        // The start's button carried until its left edge is 10 px past the worker's middle.
        const RECT start = ButtonRect(header, 3);
        const POINT from = Middle(start);
        const int to = Middle(ButtonRect(header, 2)).x + (start.right - start.left) / 2 - 10;
        MouseTo(from);
        Sleep(200);
        DragPointer(from, {to, from.y});
        DragRowBoundary(list, TitleX(list, header), -80);
    });
    EXPECT_EQ(Int32s({0, 2, 0, 0, 0, 0, 0}), Entry(pc, "HD_SORT"));
    EXPECT_EQ(Int32s({0, 1, 3, 2, 4, 5, 6}), Entry(pc, "HD_ORDER"));
    EXPECT_EQ(Int32s({1}), Entry(pc, "LINEHEIGHT"));

    Session(pc, [&](HWND list, HWND header) {
        ClickAt(Middle(ButtonRect(header, 1)));
        DragRowBoundary(list, TitleX(list, header), 100);
    });
    EXPECT_EQ(Int32s({0, 1, 0, 0, 0, 0, 0}), Entry(pc, "HD_SORT"));
    EXPECT_EQ(Int32s({5}), Entry(pc, "LINEHEIGHT"));
}

}  // namespace
