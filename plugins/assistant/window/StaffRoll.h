#pragma once

#include <windows.h>

#include "foundation/GdiOwners.h"
#include "plugins/assistant/credits/StaffRollScript.h"

// The credits roll of the version window: a child window of class "StaffRoll" in which the
// lines of "help\text\StaffRoll.dat", then its end picture, scroll upward on timer 1. The whole
// roll is drawn once into an offscreen picture; a tick copies a window-sized slice of it.
class StaffRoll {
public:
    static constexpr const char* kClassName = "StaffRoll";
    static const UINT_PTR kTimerId = 1;

    explicit StaffRoll(HINSTANCE module);
    ~StaffRoll();

    StaffRoll(const StaffRoll&) = delete;
    StaffRoll& operator=(const StaffRoll&) = delete;

    // Registers the class unless it is registered; 1 or 0.
    int RegisterClass();
    // The window in parent, then the script read and drawn; 0 when either fails (the window
    // then stays blank).
    int Create(HWND parent);
    // Shows the window and starts rolling, unless it is shown already.
    void Start();
    // The timer, the offscreen picture and the window go; the scroll state is cleared.
    void Destroy();

    HWND GetWindow() const { return window_; }
    int GetPosition() const { return position_; }
    int GetEndPosition() const { return endPosition_; }
    // The offscreen picture's device context, null without one.
    HDC GetOffscreen() const { return memory_; }
    const StaffRollScript& GetScript() const { return script_; }

private:
    template <class Object>
    friend LRESULT DispatchToObject(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

    int LoadScript();
    int DrawRoll();
    // The offscreen picture of width x height and its DC, made for the window's device; 0 when
    // the device cannot copy such a picture or it could not be made.
    int MakeOffscreen(int width, int height);
    void DrawTexts(HPALETTE palette);
    int DrawEndPicture();
    void FreeOffscreen();
    void OnTimer();
    void OnPaint();

    HINSTANCE module_;
    HWND window_ = nullptr;
    GdiBitmap bitmap_;
    HGDIOBJ oldBitmap_ = nullptr;
    OwnedDC memory_;
    int position_ = 0;
    int endPosition_ = 0;
    StaffRollScript script_;
};
