#pragma once

#include <windows.h>

// The hidden owner of all desktop labels: a 0 x 0 tool window far off the screen, "LabelWnd"
// of the class "Mirrel_LabelParentClass". Owning the labels keeps them out of the taskbar and
// lets them hand their commands to the activity window: "閉じる" (10303) and "ｱｸﾃｨﾋﾞﾃｨ変更"
// (10306) go on with the label's item in lParam. It keeps the 16 custom colours that the
// labels' colour dialogs share for its life (UM_LABEL_CUSTOM_COLORS); Alt+F4 does not close
// it. Destroying its window destroys every label it owns.
class LabelParent {
public:
    static const int kCustomColours = 16;

    explicit LabelParent(HINSTANCE instance);
    // Destroys the window when it is still there, and forgets the class.
    ~LabelParent();
    LabelParent(const LabelParent&) = delete;
    LabelParent& operator=(const LabelParent&) = delete;

    // Registers the class (the module's icon 103, no cursor, light grey) and creates the
    // window; the window, or null.
    HWND Create(HWND activityWindow);
    HWND GetHwnd() const { return window_; }
    COLORREF* CustomColours() { return custom_; }

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    HINSTANCE instance_;
    HWND activity_ = nullptr;
    HWND window_ = nullptr;
    COLORREF custom_[kCustomColours];
};
