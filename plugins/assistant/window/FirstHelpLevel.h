#pragma once

#include <windows.h>

#include "plugins/assistant/window/HotSpotPicture.h"

// The first start's help level choice: a captioned window of class "FirstHelpLevel"
// ("ヘルプレベル選択") in the middle of the screen asking beginner or expert. A click, or Enter
// or Space pressed and let go on the same hovered choice, sends AC_FIRST_START_DONE with the
// level to its owner; Tab moves the pointer to the other choice.
class FirstHelpLevel {
public:
    static constexpr const char* kClassName = "FirstHelpLevel";
    enum { kExpertSpot = 0, kBeginnerSpot = 1 };
    static const int kNoKey = 2;  // no Enter or Space pending

    explicit FirstHelpLevel(HINSTANCE module);
    ~FirstHelpLevel();

    FirstHelpLevel(const FirstHelpLevel&) = delete;
    FirstHelpLevel& operator=(const FirstHelpLevel&) = delete;

    int Init();
    int Create(HWND owner);
    // 1 shows, updates and focuses it; 0 resets the hot spots and hides it.
    void Show(int flag);
    HWND GetWindow() const { return window_; }

private:
    template <class Object>
    friend LRESULT DispatchToObject(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void Choose(int spot);

    HINSTANCE module_;
    HWND owner_ = nullptr;
    HWND window_ = nullptr;
    HotSpotPicture picture_;
    int keyState_ = kNoKey;
    int initialised_ = 0;
};
