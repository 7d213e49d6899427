#pragma once

#include <windows.h>

// The time ruler's cursors: zoom over its body and scroll over its date strip, each with a
// picture of its own while the drag runs.
class RulerCursors {
public:
    enum Drag { kNone, kScrolling, kZooming };

    // Loads the four cursors from the plug-in's module.
    explicit RulerCursors(HINSTANCE instance);

    // The cursor for a pointer at client x during drag.
    HCURSOR At(int x, Drag drag) const;
    // Sets that cursor.
    void Set(int x, Drag drag) const { SetCursor(At(x, drag)); }

private:
    HCURSOR zoom_;
    HCURSOR scroll_;
    HCURSOR zooming_;
    HCURSOR scrolling_;
};
