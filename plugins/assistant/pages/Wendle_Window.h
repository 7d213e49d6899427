#pragma once

#include <windows.h>

#include <cstdint>

#include "foundation/GdiOwners.h"
#include "foundation/PtrArray.h"
#include "foundation/RefString.h"

class Wendle_Html;

// The view of one help page: a child window of class "HTML VIEWER" below its parent's
// 40-pixel button bar. The page is laid out at the window's width, drawn once into an
// offscreen bitmap and painted by copying the visible part; both scroll bars and the keyboard
// operations the parent forwards move the view.
class Wendle_Window {
public:
    static constexpr const char* kClassName = "HTML VIEWER";
    static constexpr int kButtonBarHeight = 40;
    // A longer page gets no offscreen copy: every paint then draws the visible band directly.
    static constexpr uint64_t kMaxOffscreenBytes = 64u * 1024u * 1024u;

    Wendle_Window();
    ~Wendle_Window();

    Wendle_Window(const Wendle_Window&) = delete;
    Wendle_Window& operator=(const Wendle_Window&) = delete;

    HWND Create(HWND parent, HINSTANCE instance, HPALETTE palette);
    // Shows the page at path; the page shown already is not read again.
    void LoadPage(const RefString& path);
    void OnParentSize(int sizeType, LPARAM packedSize);

    void LineUp();
    void LineDown();
    void PageUp();
    void PageDown();
    void LineLeft();
    void LineRight();
    void PageLeft();
    void PageRight();
    void ScrollHome();
    void ScrollEnd();
    void SetVertPos(int position);
    void SetHorzPos(int position);

    HWND GetWindow() const { return window_; }
    Wendle_Html* GetCurrentPage() const { return current_; }
    int HasOffscreenCopy() const { return memoryDC_ != nullptr; }
    int GetScrollX() const { return scrollX_; }
    int GetScrollY() const { return scrollY_; }

private:
    static LRESULT CALLBACK WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void OnScroll(int bar, WPARAM wParam);
    int Layout();
    void RenderOffscreen(int pageWidth, int pageHeight, HDC dc);
    void DropOffscreen();
    void OnPaint();
    void UpdateScrollBars(int pageWidth, int pageHeight, int clientWidth, int clientHeight);
    void UpdateBar(int bar, int pageExtent, int viewExtent, int* stored);
    // Moves the stored position of a bar to position, the bar with it, and scrolls the view.
    void MoveTo(int bar, int position, const SCROLLINFO& info);
    SCROLLINFO ReadBar(int bar) const;
    void ScrollView(int bar, int oldPosition);
    void DeleteCache();

    Wendle_Html* current_ = nullptr;
    PtrArray cache_;  // owned pages; at most one, the page shown
    HWND window_ = nullptr;
    HPALETTE palette_ = nullptr;  // not owned: the parent deletes it
    int scrollX_ = 0;
    int scrollY_ = 0;
    GdiBitmap offscreen_;
    HGDIOBJ oldBitmap_ = nullptr;
    OwnedDC memoryDC_;
    int newPage_ = 1;  // the next scroll-bar update starts at 0, 0
};
