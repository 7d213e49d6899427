/*
 * Checks that painting covers the whole client area even when a small part was invalidated.
 * UpdateWindow makes the window call OnPaint at once, where a PaintScope supplies the paint
 * rectangle that the test compares with the client area.
 */
#include <gtest/gtest.h>

#include "foundation/PaintScope.h"
#include "foundation/WindowObject.h"

namespace {

class PaintRecorder : public WindowObject {
public:
    RECT painted = {};
    int paints = 0;

protected:
    LRESULT OnPaint(HWND hwnd, UINT, WPARAM, LPARAM) override
    {
        PaintScope scope(hwnd, TRUE);
        EXPECT_NE(nullptr, scope.GetDC());
        painted = scope.GetPaint().rcPaint;
        ++paints;
        return 0;
    }
};

TEST(PaintScope, PartialInvalidationRepaintsTheWholeClientArea)
{
    PaintRecorder window;
    ASSERT_EQ(
        1, window.Create("FwTestPaint", "paint", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200,
                         nullptr, nullptr, GetModuleHandleA(nullptr), nullptr, nullptr, 1));
    HWND hwnd = window.GetHwnd();
    // Gets the first paint out of the way, so the count below rises by the invalidation alone.
    UpdateWindow(hwnd);
    RECT client;
    GetClientRect(hwnd, &client);

    RECT small = {10, 10, 20, 20};
    InvalidateRect(hwnd, &small, FALSE);
    int paintsBefore = window.paints;
    UpdateWindow(hwnd);
    EXPECT_EQ(paintsBefore + 1, window.paints);
    // The invalid part was 10 by 10, so equality needs the scope to widen it.
    EXPECT_TRUE(EqualRect(&client, &window.painted))
        << window.painted.left << "," << window.painted.top << "," << window.painted.right << ","
        << window.painted.bottom;
    // Once painted, nothing is left to paint.
    EXPECT_FALSE(GetUpdateRect(hwnd, nullptr, FALSE));
}

}  // namespace
