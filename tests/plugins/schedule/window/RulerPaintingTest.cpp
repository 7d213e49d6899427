// The time ruler's day labels take the calendar's day colours through the host window, and
// stay black when nobody answers.
#include "foundation/GdiOwners.h"
#include "foundation/protocol/CalendarMessages.h"
#include "foundation/protocol/MainWindowMessages.h"
#include "plugins/schedule/window/TimeRulerPainter.h"
#include "foundation/LocalTime.h"
#include "support/TestWindow.h"

#include <gtest/gtest.h>

#include <ctime>
#include <vector>

namespace {

const COLORREF kRed = 0x0000FF;
const COLORREF kBlue = 0xFF0000;

// The host window: passes day colour requests to a calendar that colours Sundays red and
// Saturdays blue, or answers 0 without a calendar.
struct Host {
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        if (msg != MainWindowMessage::UM_CALENDAR_DAY_COLOURS)
            return DefWindowProcA(hwnd, msg, wParam, lParam);
        const auto* block = reinterpret_cast<const DayColoursBlock*>(lParam);
        requests.push_back(*block);
        if (!withCalendar) return 0;
        std::tm day = {};
        LocalTime::Split(block->first, &day);
        block->colours[0] = day.tm_wday == 0 ? kRed : day.tm_wday == 6 ? kBlue : 0;
        return 1;
    }
    static std::vector<DayColoursBlock> requests;
    static bool withCalendar;
};
std::vector<DayColoursBlock> Host::requests;
bool Host::withCalendar = true;

// Pixels of colour in a rectangle of the picture.
int CountColour(HDC dc, const RECT& rect, COLORREF colour)
{
    int count = 0;
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) count += GetPixel(dc, x, y) == colour ? 1 : 0;
    }
    return count;
}

TEST(TimeRulerPainter, DayLabelsTakeTheCalendarsColoursOrStayBlack)
{
    RegisterTestClass("RulerTestHost", Host::Proc);
    const TestWindow host("RulerTestHost", 0, {0, 0, 10, 10});
    ASSERT_TRUE(host.Get());
    const WindowDC screen(nullptr);
    const MemoryDC dc(screen);
    const GdiBitmap picture(CreateCompatibleBitmap(screen, 60, 160));
    const SelectedObject selectedPicture(dc, picture);
    const GdiFont font(CreateFontA(-15, 0, 0, 0, FW_BOLD, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0,
                                   NONANTIALIASED_QUALITY, 0, "MS UI Gothic"));
    const SelectedObject selectedFont(dc, font);

    TimeScale scale;
    scale.scale = TimeScale::kDayScale;
    scale.pitch = 40;
    scale.top = LocalTime::Make(2026, 12, 12, 0, 0, 0);  // a Saturday
    TimeRulerPainter painter("日月火水木金土", host);
    for (bool withCalendar : {true, false}) {
        Host::withCalendar = withCalendar;
        Host::requests.clear();
        const RECT client = {0, 0, 60, 160};
        FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        int32_t end = 0;
        painter.Paint(dc, client, scale, 0, scale.top, &end);
        // One request per day row, for one day each.
        ASSERT_EQ(5u, Host::requests.size());  // the rows to the bottom edge and the one there
        EXPECT_EQ(scale.top, Host::requests[0].first);
        EXPECT_EQ(1, Host::requests[0].count);
        EXPECT_EQ(LocalTime::Make(2026, 12, 17, 0, 0, 0), end);
        const RECT saturday = {TimeRulerPainter::kStripWidth, 2, 58, 38};
        const RECT sunday = {TimeRulerPainter::kStripWidth, 42, 58, 78};
        const RECT monday = {TimeRulerPainter::kStripWidth, 82, 58, 118};
        EXPECT_EQ(withCalendar, CountColour(dc, saturday, kBlue) > 10) << withCalendar;
        EXPECT_EQ(withCalendar, CountColour(dc, sunday, kRed) > 10) << withCalendar;
        EXPECT_EQ(0, CountColour(dc, monday, kRed) + CountColour(dc, monday, kBlue));
        EXPECT_GT(CountColour(dc, monday, RGB(0, 0, 0)), 10);
    }
}

}  // namespace
