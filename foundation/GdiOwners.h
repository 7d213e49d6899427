#pragma once

#include <windows.h>

// Owners of the GDI objects and device contexts a window or a page is drawn with, beside
// GdiSelection: each deletes or releases what it holds when its scope ends, on every path (a
// member's when its object is destroyed). An owner converts to its handle, so it is
// passed to SelectObject, FillRect and the like as the handle was. Put back what was selected
// before the owner's scope ends: GDI does not delete an object still selected into a DC.
template <typename Handle, void (*Delete)(Handle)>
class GdiOwner {
public:
    explicit GdiOwner(Handle handle = nullptr) : handle_(handle) {}
    ~GdiOwner() { Reset(); }
    GdiOwner(const GdiOwner&) = delete;
    GdiOwner& operator=(const GdiOwner&) = delete;

    operator Handle() const { return handle_; }
    Handle Get() const { return handle_; }
    // Deletes the held handle and holds handle in its place.
    void Reset(Handle handle = nullptr)
    {
        if (handle_ != nullptr) Delete(handle_);
        handle_ = handle;
    }
    // Gives the handle up undeleted, to whom takes it over (SetWindowRgn owns the region it
    // was given).
    Handle Release()
    {
        const Handle handle = handle_;
        handle_ = nullptr;
        return handle;
    }

private:
    Handle handle_;
};

// How each kind goes: a pen, a brush, a font, a bitmap, a region or a palette, and a DC made
// by the program (not one lent by GetDC).
template <typename Handle>
void DeleteGdiObject(Handle object)
{
    DeleteObject(object);
}
inline void DeleteMadeDC(HDC dc)
{
    DeleteDC(dc);
}

template <typename Handle>
using GdiObject = GdiOwner<Handle, DeleteGdiObject<Handle>>;
using GdiFont = GdiObject<HFONT>;
using GdiPen = GdiObject<HPEN>;
using GdiBrush = GdiObject<HBRUSH>;
using GdiBitmap = GdiObject<HBITMAP>;
using GdiRegion = GdiObject<HRGN>;
using GdiPalette = GdiObject<HPALETTE>;

// A device context made by CreateDC or CreateCompatibleDC (a printer's, a memory one).
using OwnedDC = GdiOwner<HDC, DeleteMadeDC>;

// A memory device context compatible with dc, deleted when the scope ends (null when it could
// not be made).
class MemoryDC : public OwnedDC {
public:
    explicit MemoryDC(HDC dc) : OwnedDC(CreateCompatibleDC(dc)) {}
};

// The DC of a window's client area, or of the whole window with its frame (of the screen for a
// null window), released when the scope ends (null when the system gave none).
class WindowDC {
public:
    enum Part { kClientArea, kWholeWindow };

    explicit WindowDC(HWND window, Part part = kClientArea)
        : window_(window), dc_(part == kWholeWindow ? GetWindowDC(window) : GetDC(window))
    {
    }
    ~WindowDC()
    {
        if (dc_ != nullptr) ReleaseDC(window_, dc_);
    }
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;

    operator HDC() const { return dc_; }
    HDC Get() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

// An object selected into dc for the scope and the one before put back; the object stays its
// owner's (GdiSelection is the same for an object made for the scope alone).
class SelectedObject {
public:
    SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), old_(SelectObject(dc, object)) {}
    ~SelectedObject()
    {
        if (old_ != nullptr) SelectObject(dc_, old_);
    }
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;

private:
    HDC dc_;
    HGDIOBJ old_;
};

// A memory DC that bitmaps are copied from, keeping the last one selected until another is
// asked for: under Wine each selection of a device bitmap asks the window system's server about
// the display, three round trips, so rows that copy the same picture select it once. The DC's
// own bitmap is put back when the scope ends.
class BitmapSource {
public:
    explicit BitmapSource(HDC dc) : memory_(dc) {}
    ~BitmapSource() { Release(); }
    BitmapSource(const BitmapSource&) = delete;
    BitmapSource& operator=(const BitmapSource&) = delete;

    // The DC with bitmap selected; null when it could not be.
    HDC With(HBITMAP bitmap)
    {
        if (memory_ == nullptr || bitmap == nullptr) return nullptr;
        if (bitmap == selected_) return memory_;
        const HGDIOBJ before = SelectObject(memory_, bitmap);
        if (before == nullptr) return nullptr;
        if (original_ == nullptr) original_ = before;
        selected_ = bitmap;
        return memory_;
    }
    // Puts the DC's own bitmap back, so that the one selected may be deleted.
    void Release()
    {
        if (original_ != nullptr) SelectObject(memory_, original_);
        original_ = nullptr;
        selected_ = nullptr;
    }

private:
    MemoryDC memory_;
    HGDIOBJ original_ = nullptr;
    HBITMAP selected_ = nullptr;
};
