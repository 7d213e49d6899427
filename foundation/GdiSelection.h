#pragma once

#include <windows.h>

// A GDI object made for one drawing (a pen, a brush, a font), selected into a device context
// for the life of the scope, then put back and deleted. A null object selects nothing.
class GdiSelection {
public:
    GdiSelection(HDC dc, HGDIOBJ object)
        : dc_(dc), object_(object), old_(object ? SelectObject(dc, object) : nullptr)
    {
    }
    ~GdiSelection()
    {
        if (old_) SelectObject(dc_, old_);
        if (object_) DeleteObject(object_);
    }
    GdiSelection(const GdiSelection&) = delete;
    GdiSelection& operator=(const GdiSelection&) = delete;

private:
    HDC dc_;
    HGDIOBJ object_;
    HGDIOBJ old_;
};
