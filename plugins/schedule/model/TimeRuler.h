#pragma once

#include "plugins/schedule/model/TimeScale.h"

#include <cstdint>

// The time ruler down the schedule's left ("TimeWndClass") apart from its window, which
// TimeRulerPainter draws: the period shown (a TimeScale with the top aligned to its row),
// the last hour scale used and the remembered row heights of the hour, day and month views;
// switching scales, scrolling to a time and the zoom and time drags.
class TimeRuler {
public:
    static const int kDefaultRowHeight = 40;
    static const int kFontHeight = 15;
    // A time drag moves this much per row at the month scale (28 days).
    static const int kMonthRowSeconds = 2419200;

    // The saved settings; 0 stands for absent.
    struct Saved {
        int viewMode;
        int viewModeB;
        int hourHeight, dayHeight, monthHeight;
        int32_t beginTime;  // only its time of day is used
    };

    // view is the period that the ruler moves (the main window's); not owned.
    explicit TimeRuler(TimeScale& view) : view(view) { view.fontHeight = kFontHeight; }

    // Sets the ruler up from the settings for a ruler of clientHeight pixels; today is now's.
    void Restore(const Saved& saved, int32_t now, int clientHeight);
    // The settings to save: the row height in use goes back to its view.
    Saved Save();

    // time aligned to the start of its row at scale: the hour (a multiple of 2, 3, 6 or 12
    // hours at 120 to 720), midnight at 1440, the first of its month at 43200; time itself
    // when it cannot be converted.
    static int32_t AlignToRow(int32_t time, int scale);
    int32_t GetTopTime() const { return AlignToRow(view.top, view.scale); }
    int32_t GetEndTime() const;
    // The ruler of clientHeight pixels ends where its last row ends.
    void UpdateEnd(int clientHeight);
    // The step in minutes for a scale (0: the scale in use).
    int GetStep(int scale) const;

    // The hour view (60 stands for it: the last hour scale), 1440 or 43200, each with its
    // remembered row height. 0 when the scale was already in use.
    int SetScale(int scale);
    // Moves the top so that t comes into view, keeping the span shown; 0 when nothing moved.
    int ScrollTo(int32_t t, int clientHeight);
    // Sets the top (aligned to its row) inside the supported years; 0 when it cannot be.
    int SetTopTime(int32_t top);
    // The time at half the ruler's height: what a change of scale keeps in view.
    int32_t GetMiddleTime(int clientHeight) const { return view.YToTime(clientHeight / 2, 1, 0); }

    // The zoom drag's adjustment of a row height and scale, capped at the client height.
    static void AdjustZoom(int* height, int* scale, int fontHeight, int clientHeight);
    // The top that a time drag of rows rows from dragTop gives at scale; 0 when it is not
    // taken (not positive, unchanged, or outside 1990-2029).
    static int32_t DragTop(int32_t dragTop, int scale, int rows);
    // The rows a time drag has moved: 2 per row height dragged up (0 with no height).
    static int DragRows(int startY, int y, int rowHeight);

    TimeScale& view;
    int scaleB = 60;
    int hourHeight = kDefaultRowHeight;
    int dayHeight = kDefaultRowHeight;
    int monthHeight = kDefaultRowHeight;
    int32_t end = 0;

private:
    void KeepRowHeight();
    int32_t Clamped(int64_t top, int64_t span) const;
};
