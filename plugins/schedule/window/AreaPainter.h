#pragma once

#include <windows.h>

#include "plugins/schedule/model/ScheduleColumns.h"
#include "plugins/shared/tabtext/TabTextDrawer.h"

#include <string>

// Paints the appointment area from the view and the column model: the grid, the result
// strips, each shown column's boxes with their labels, the "now" line and the selection.
// It only draws what the model computed.
class AreaPainter : public TabTextDrawer {
public:
    // secretLabel: what other users see on a private item.
    AreaPainter(ScheduleView& view, ScheduleColumns& columns, const std::string& secretLabel)
        : view_(view), columns_(columns), secretLabel_(secretLabel)
    {
    }

    // Paints into dc over client with font selected; now is the current time.
    void Paint(HDC dc, const RECT& client, HFONT font, int32_t now, int shownUsers);

private:
    void PaintColumnLines(HDC dc, const RECT& client) const;
    void PaintGrid(HDC dc, const RECT& client) const;
    void PaintColumns(HDC dc, const RECT& client);
    void PaintBox(HDC dc, const LayoutEntry& entry, int ownColumn, int offset,
                  const RECT& client) const;
    void PaintLabel(HDC dc, const char* text, int length, RECT box, const RECT& client) const;
    void PaintNow(HDC dc, const RECT& client, int32_t now) const;
    void PaintSelection(HDC dc, const RECT& client);

    ScheduleView& view_;
    ScheduleColumns& columns_;
    std::string secretLabel_;
    int maxCharWidth_ = 0;
};
