#pragma once

#include <windows.h>

#include <memory>

#include "foundation/GdiOwners.h"

class FirstHelpLevel;
class IdleChoice;
class Tobrin_AnmBitmap;
class Tobrin_Fukidashi;

// A user's first start: the first character alone in the middle of the screen (class
// "FirstAssistant", its own animation on timer 100) introducing itself in its own balloon, then
// the help level choice. The level chosen goes to the assistant window as AC_FIRST_START_DONE.
class FirstAssistant {
public:
    static constexpr const char* kClassName = "FirstAssistant";
    static const UINT_PTR kTimerId = 100;
    static const UINT kTimerPeriodMs = 120;
    static const int kWindowSide = 98;

    FirstAssistant(HINSTANCE module, IdleChoice& idleChoice);
    // Deletes the balloon, the animation and the level choice, then the window.
    ~FirstAssistant();

    FirstAssistant(const FirstAssistant&) = delete;
    FirstAssistant& operator=(const FirstAssistant&) = delete;

    // The balloon with character 0's speech, the level choice, the class and character 0's
    // animation with its palette; 1 or 0.
    int Init();
    // The window owned by owner, its balloon and the level choice; 1 or 0 (either window null).
    int Create(HWND assistantWindow, HWND owner);
    // The animation, the window and the balloon's first-start talk; 1 or 0.
    int Start();

    HWND GetWindow() const { return window_; }
    HWND GetLevelWindow() const;
    Tobrin_Fukidashi* GetBalloon() const { return balloon_.get(); }

private:
    template <class Object>
    friend LRESULT DispatchToObject(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void OnPaint();
    void OnCommand(WPARAM code, LPARAM argument);

    HINSTANCE module_;
    HWND window_ = nullptr;
    HWND assistant_ = nullptr;
    std::unique_ptr<Tobrin_Fukidashi> balloon_;
    std::unique_ptr<Tobrin_AnmBitmap> animation_;
    std::unique_ptr<FirstHelpLevel> level_;
    GdiPalette palette_;
    int initialised_ = 0;
};
