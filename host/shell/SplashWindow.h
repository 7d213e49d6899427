#pragma once

#include <windows.h>

#include "foundation/GdiOwners.h"

// The splash window "FWDesktop" shown between the logon and the first showing of the main
// window: bitmap resource IDB_VANTOR_SPLASH in a frame of one pixel, centred on the desktop, drawn
// through a palette of the bitmap's own colours.
class SplashWindow {
public:
    static const char kClassName[];

    // Time source and sleep, replaceable so that tests can move the clock.
    struct Clock {
        DWORD (*tick)();
        void (*sleep)(DWORD milliseconds);
    };
    static Clock SystemClock();

    explicit SplashWindow(Clock clock = SystemClock());
    ~SplashWindow();

    SplashWindow(const SplashWindow&) = delete;
    SplashWindow& operator=(const SplashWindow&) = delete;

    // Registers the class, creates the window owned by owner and paints it at once. 1 or 0.
    int Show(HWND owner, HINSTANCE instance);
    // Destroys the window, first holding it up to 2500 ms when it was shown for less than
    // 2000 ms. Nothing when no splash is up.
    void Close();
    HWND Handle() const { return window_; }

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void OnCreate(HWND window);
    int LoadPicture();
    void BuildPalette();
    void Draw(HDC dc);
    void CentreOnDesktop(HWND window);

    Clock clock_;                   // the tick and the sleep; moved by tests
    HINSTANCE instance_ = nullptr;  // the module with the bitmap
    HWND window_ = nullptr;         // the splash; null when none is up
    DWORD shownAt_ = 0;             // the tick it was shown at
    GdiPalette palette_;            // the bitmap's own colours
    // Inside the bitmap resource, which lives as long as the module.
    const BITMAPINFO* picture_ = nullptr;
    const void* bits_ = nullptr;
    int colourCount_ = 0;
};
