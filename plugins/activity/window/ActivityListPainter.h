#pragma once

#include <windows.h>

#include "plugins/shared/tabtext/TabTextDrawer.h"

#include <cstdint>

class ActivityClock;
class ActivityCollection;
class ActivityItem;
class ActivityListState;
class HeaderColumns;
class ListAppearance;

// Paints the activity list under its header: the rows that show, from the scroll position down
// (an important open row on pale yellow, the text red when due and green when running), each
// visible column's cell in the header's order and widths, the grid down to the window's
// bottom, the list's right edge and the cursor's frame. Texts go through the tab-expanding
// drawer.
class ActivityListPainter : public TabTextDrawer {
public:
    struct Sources {
        const ActivityCollection& rows;
        const HeaderColumns& columns;
        const ActivityListState& state;
        const ListAppearance& appearance;
        const ActivityClock& clock;
        HICON check;
    };

    // update: the part of the client area to draw; rows outside it are passed over.
    void Paint(HDC dc, const RECT& update, const Sources& sources) const;

private:
    void PaintRows(HDC dc, const RECT& update, const Sources& sources) const;
    void PaintCell(HDC dc, int column, ActivityItem& item, RECT rect, const Sources& sources) const;
    void PaintParty(HDC dc, const char* section, const char* user, const RECT& rect,
                    const Sources& sources) const;
    void PaintDate(HDC dc, int64_t time, const RECT& rect, const Sources& sources) const;
    static void PaintCheck(HDC dc, const RECT& rect, HICON check);
    static void PaintGrid(HDC dc, const Sources& sources);
    static void PaintCursor(HDC dc, const Sources& sources);
};
