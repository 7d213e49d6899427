#pragma once

#include <windows.h>

#include "plugins/assistant/window/CDib.h"
#include "plugins/assistant/window/DrawFrame.h"

// The picture menu: a 120 x 180 popup of class "DetailOmakeKanban" opened by a right click on
// the character, six items drawn in a picture (introduction, level question, character choice,
// speak on or off, hide, version). While open it holds the mouse capture: a click elsewhere
// closes it and reaches the window clicked. The speak item swaps the picture between
// "DetailSpeak.bmp" (chatter on) and "DetailSilent.bmp".
class DetailOmakeKanban {
public:
    static constexpr const char* kClassName = "DetailOmakeKanban";
    static const int kWidth = 120;
    static const int kHeight = 180;
    static const int kItems = 6;
    static const int kSpeakItem = 3;

    // mode: the assistant's speak mode, 0 for the silent picture, else the speak picture.
    DetailOmakeKanban(HINSTANCE module, int mode);
    ~DetailOmakeKanban();

    DetailOmakeKanban(const DetailOmakeKanban&) = delete;
    DetailOmakeKanban& operator=(const DetailOmakeKanban&) = delete;

    // The picture of the mode, else the other one: 0 neither loads, 1, or 2 with the other.
    int Init();
    int Create(HWND owner);
    // At (x, y) inside the owner, opening to the right (side 0) or left (1), downward or upward.
    void Place(int x, int y, int side, int down);
    // 1 shows it and takes the capture when no window holds it; 0 resets the hot spots, gives
    // the capture back and hides it.
    void Show(int flag);
    HWND GetWindow() const { return window_; }
    // 0 with the silent picture, 1 or 2 with the speak picture.
    int GetMode() const { return mode_; }

private:
    template <class Object>
    friend LRESULT DispatchToObject(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

    void OnPaint();
    void OnMouseMove(int x, int y);
    // A button while the menu holds the capture and the cursor is over another window: 1 when
    // the message went there.
    int Forward(UINT message, WPARAM wParam, LPARAM lParam);
    void OnItem(int item);
    void SwapPicture();
    CDib& Picture() { return pictures_[shown_]; }
    int HoldsCapture() const { return window_ != nullptr && GetCapture() == window_; }

    HINSTANCE module_;
    HWND window_ = nullptr;
    HWND owner_ = nullptr;
    CDib pictures_[2];  // the one shown and the spare that a swap loads
    int shown_ = 0;
    DrawFrame spots_;
    int mode_;
    int initialised_ = 0;
};
