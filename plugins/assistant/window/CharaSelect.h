#pragma once

#include <windows.h>

#include "plugins/assistant/window/HotSpotPicture.h"

// The character choice: a captioned window of class "CharaSelect" ("キャラクタ選択") with the
// three characters in a picture; a click on one sends AC_CHARACTER with it, Esc or the close
// box AC_CHARACTER(-1).
class CharaSelect {
public:
    static constexpr const char* kClassName = "CharaSelect";

    explicit CharaSelect(HINSTANCE module);
    ~CharaSelect();

    CharaSelect(const CharaSelect&) = delete;
    CharaSelect& operator=(const CharaSelect&) = delete;

    int Init();
    int Create(HWND owner);
    // Centred over the host window and kept on the screen.
    void Place(HWND host);
    // 1 shows and updates it; 0 resets the hot spots and hides it.
    void Show(int flag);
    HWND GetWindow() const { return window_; }
    HPALETTE GetPalette() const;

private:
    template <class Object>
    friend LRESULT DispatchToObject(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void Send(int character);

    HINSTANCE module_;
    HWND owner_ = nullptr;
    HWND window_ = nullptr;
    HotSpotPicture picture_;
    int initialised_ = 0;
};
