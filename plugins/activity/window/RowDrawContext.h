#pragma once

#include <windows.h>

#include "foundation/GdiOwners.h"

// The brushes and text colours of one paint of the activity list, or one printed page: the
// background of an important open row (pale yellow) or none (white), and the text colour of a
// due (red), running (green) or other (black) row. Each is selected only when it changes.
class RowDrawContext {
public:
    enum Brush { kWhite = 0, kPaleYellow = 1 };
    enum TextColour { kBlack = 0, kDue = 1, kRunning = 2 };

    RowDrawContext() = default;
    ~RowDrawContext() { End(); }

    RowDrawContext(const RowDrawContext&) = delete;
    RowDrawContext& operator=(const RowDrawContext&) = delete;

    // Makes the brushes, selects the white one and black text, keeping what was selected.
    void Begin(HDC dc);
    // 0 white, 1 pale yellow, anything else white.
    void SelectBrush(int index);
    // 0 black, 1 red, 2 green, anything else black.
    void SetTextColourIndex(int index);
    // Gives the device context back what it had and deletes the brushes.
    void End();

private:
    HDC dc_ = nullptr;
    GdiBrush paleYellow_;
    GdiBrush white_;
    HGDIOBJ oldBrush_ = nullptr;
    int brush_ = kWhite;
    COLORREF oldText_ = 0;
    int text_ = kBlack;
};
