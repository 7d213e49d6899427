/*
 * Answers the messages that picture windows with hot spots have in common and leaves the others to
 * the caller. Moves and activation update the hovered spot, a button press and release give the
 * chosen one, and Paint draws the picture with the frame on top.
 */
#include "plugins/assistant/window/HotSpotPicture.h"

#include "plugins/assistant/window/PicturePalette.h"

int HotSpotPicture::Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam, int offset,
                           int* chosen, LRESULT* result)
{
    *chosen = -1;
    *result = 0;
    if (PicturePalette::Handle(window, message, wParam, picture_.GetPalette(), result)) return 1;
    switch (message) {
    case WM_PAINT: Paint(window, offset); return 1;
    case WM_MOUSEMOVE:
        // The casts keep the sign: under capture the mouse can be left of or above the window,
        // where 0xFFFB means -5, not 65531.
        spots_.OnMouseMove(window, static_cast<short>(LOWORD(lParam)),
                           static_cast<short>(HIWORD(lParam)));
        return 1;
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE) TrackCursor(window);
        return 0;  // the default handling still gives the focus
    case WM_LBUTTONDOWN: spots_.Press(); return 1;
    case WM_LBUTTONUP: *chosen = spots_.Release(); return 1;
    default: return 0;
    }
}

void HotSpotPicture::Hide(HWND window)
{
    // Reset comes first, so that a hidden window does not keep the mouse capture.
    spots_.Reset();
    ShowWindow(window, SW_HIDE);
}

SIZE HotSpotPicture::PictureSize() const
{
    int width = 0;
    int height = 0;
    picture_.GetSize(&width, &height);
    return SIZE{width, height};
}

SIZE HotSpotPicture::WindowSize() const
{
    const SIZE picture = PictureSize();
    // A 200 x 100 picture under a 23 pixel caption gives 206 x 129.
    return SIZE{picture.cx + 6, picture.cy + GetSystemMetrics(SM_CYCAPTION) + 6};
}

void HotSpotPicture::Paint(HWND window, int offset)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    if (dc == nullptr) return;
    PicturePalette::Realize(dc, picture_.GetPalette());
    picture_.Draw(dc, 0, 0);
    // Must follow the picture, which would otherwise cover the frame.
    spots_.PaintChange(window, dc, offset);
    EndPaint(window, &paint);
}

void HotSpotPicture::TrackCursor(HWND window)
{
    POINT cursor = {};
    GetCursorPos(&cursor);
    ScreenToClient(window, &cursor);
    spots_.OnMouseMove(window, cursor.x, cursor.y);
}
