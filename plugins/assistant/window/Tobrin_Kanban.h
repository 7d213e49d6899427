#pragma once

#include <windows.h>

#include "plugins/assistant/window/CDib.h"

// The signboard: a 98 x 40 popup of class "kanban" directly above the character while the mouse
// rests on it; a click asks the assistant to open the board.
class Tobrin_Kanban {
public:
    static constexpr const char* kClassName = "kanban";
    static const int kWidth = 98;
    static const int kHeight = 40;

    explicit Tobrin_Kanban(HINSTANCE module);
    ~Tobrin_Kanban();

    int Init();
    int Create(HWND owner);
    void Place();
    void Show(int flag);
    HWND GetWindow() const { return window_; }

private:
    template <class Object>
    friend LRESULT DispatchToObject(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

    HINSTANCE module_;       // the assistant's module, where the class is registered
    HWND owner_ = nullptr;   // the character it stands above
    HWND window_ = nullptr;  // the signboard; null until made
    CDib picture_;           // the signboard's picture
    int initialised_ = 0;    // 1 once the picture is loaded and the class registered
};
