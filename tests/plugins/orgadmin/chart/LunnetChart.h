#pragma once
// The real chart (SYS\Lunnet.DLL) as the program tests find it in the organisation pane of a
// Vantor.exe: its window, and its visible rows and arrows where they lie on the screen.

#include "support/ProgramFolder.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

namespace LunnetChart {

const DWORD kTimeoutMs = 20000;

struct Found {
    HWND chart = nullptr;
    int rows = 0;
    std::vector<RECT> places;  // the visible rows' screen rectangles, top first
    std::vector<RECT> arrows;  // the visible arrows' screen rectangles, top first
};

inline BOOL CALLBACK CountRow(HWND window, LPARAM lParam)
{
    char name[32] = "";
    GetClassNameA(window, name, sizeof name);
    if (!IsWindowVisible(window)) return TRUE;
    Found* found = reinterpret_cast<Found*>(lParam);
    RECT place = {};
    GetWindowRect(window, &place);
    if (std::string(name) == "WndButton") {
        ++found->rows;
        found->places.push_back(place);
    } else if (std::string(name) == "ArrowButton") {
        found->arrows.push_back(place);
    }
    return TRUE;
}

inline POINT Middle(const RECT& place)
{
    return {(place.left + place.right) / 2, (place.top + place.bottom) / 2};
}

inline bool WaitVisible(HWND window, bool visible, DWORD timeoutMs)
{
    for (DWORD waited = 0; (IsWindowVisible(window) != FALSE) != visible && waited < timeoutMs;
         waited += 50) {
        Sleep(50);
    }
    return (IsWindowVisible(window) != FALSE) == visible;
}

inline Found FindChart(HWND mainWindow)
{
    Found found;
    for (DWORD waited = 0; mainWindow && !found.chart && waited < kTimeoutMs; waited += 50) {
        found.chart = FindChildOfClass(mainWindow, "組織図");
        if (!found.chart) Sleep(50);
    }
    // The host keeps the pane's state in the registry: a pane a test left hidden is toggled.
    if (found.chart && !WaitVisible(found.chart, true, 3000)) {
        SendMessageA(found.chart, WM_SYSCOMMAND, SC_CLOSE, 0);
        WaitVisible(found.chart, true, kTimeoutMs);
    }
    // The rows as they stand once their count stays the same a moment: the chart makes them
    // one by one as it shows.
    for (DWORD waited = 0; found.chart && waited < kTimeoutMs; waited += 200) {
        Found now = found;
        now.rows = 0;
        now.places.clear();
        now.arrows.clear();
        EnumChildWindows(found.chart, CountRow, reinterpret_cast<LPARAM>(&now));
        const bool steady = now.rows > 0 && now.rows == found.rows;
        found = now;
        if (steady) break;
        Sleep(200);
    }
    for (std::vector<RECT>* places : {&found.places, &found.arrows}) {
        std::sort(places->begin(), places->end(),
                  [](const RECT& a, const RECT& b) { return a.top < b.top; });
    }
    return found;
}

}  // namespace LunnetChart
