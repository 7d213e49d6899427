#pragma once
// Drawing shared by the selector's buttons in every form and window-object variant: the 3-D
// frame, the 16 x 16 pictures and a row's name. The pictures' ids are the caller's: each
// module that shows a selector brings its own (SelectorPictures).

#include <windows.h>

#include "foundation/GdiOwners.h"
#include "foundation/RefString.h"

// The resource ids of a selector's pictures; 0 where the selector has none of that kind.
struct SelectorPictures {
    int user = 0;
    int section = 0;
    int currentSection = 0;  // the shown section's row in the path
    int arrow = 0;
    int arrowPressed = 0;
};

// The pictures of one pane, loaded from the module's resources at construction and deleted
// with it; the pane's buttons borrow them. Each stays selected into a memory DC of its own for
// the pane's life, which the buttons copy it from: under Wine each selection of a device
// bitmap asks the window system's server about the display in three round trips, and a row
// selected its picture at every paint (a page of the chart's user list, eight rows).
class PaneBitmaps {
public:
    PaneBitmaps(HINSTANCE instance, const SelectorPictures& ids);
    ~PaneBitmaps();
    PaneBitmaps(const PaneBitmaps&) = delete;
    PaneBitmaps& operator=(const PaneBitmaps&) = delete;

    // The memory DC that holds bitmap selected, for a picture of this pane; null for any
    // other bitmap, or when no DC could be made for it.
    HDC SourceOf(HBITMAP bitmap) const;

    const GdiBitmap user;
    const GdiBitmap section;
    const GdiBitmap currentSection;
    const GdiBitmap arrow;
    const GdiBitmap arrowPressed;

private:
    // A picture, the DC it is selected into and the DC's own bitmap, put back at the end.
    struct Source {
        HBITMAP bitmap = nullptr;
        OwnedDC dc;
        HGDIOBJ own = nullptr;
    };
    void Hold(Source* source, HBITMAP bitmap);

    // After the pictures, so that the DCs go first: GDI deletes no bitmap still selected.
    Source sources_[5];
};

// The raised or sunken frame of a button: each line 1 pixel, drawn up to but not including
// its end point.
void DrawButtonFrame(HDC dc, const RECT& rect, int pressed);

// Copies the bitmap to (x, y), from the pane's DC that holds it when it is one of pane's
// pictures, or the resource `fallbackId` when the handle is null, loaded for this call;
// nothing when neither exists.
void DrawSelectorBitmap(HDC dc, HINSTANCE instance, const PaneBitmaps* pane, HBITMAP bitmap,
                        int fallbackId, int x, int y, int width, int height);

// Size of a bitmap; 0 x 0 for a null handle.
SIZE SelectorBitmapSize(HBITMAP bitmap);

// A row button's name right of its picture, in the GUI font (bold when asked), smaller where
// that makes a long name fit, transparent, one line, centred vertically; nothing in a button
// too narrow for text.
void DrawRowName(HDC dc, const RECT& client, const RefString& name, int bold, COLORREF colour);
