#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "plugins/messages/view/ToolTipRules.h"
#include "plugins/shared/tabtext/TabTextDrawer.h"

// The pale yellow box ("Quelm_ToolTips") that shows a list cell's whole text when the pointer
// rests over a cell whose text does not fit: a bordered popup with its own 100 ms timer that
// shows the box after half a second of stillness, next to the pointer and inside the work
// area, and hides it at the next move or button. The message window only hands it the text,
// the cell's text rectangle and the font.
class ToolTipWindow : public TabTextDrawer {
public:
    static const char kClassName[];
    static const UINT_PTR kTimerId = 1;
    static const UINT kTickMs = 100;

    ToolTipWindow();
    ~ToolTipWindow() override;
    ToolTipWindow(const ToolTipWindow&) = delete;
    ToolTipWindow& operator=(const ToolTipWindow&) = delete;

    // Registers the class and makes the hidden box over list; 1 when it exists.
    int Create(HINSTANCE module, HWND list);
    void Destroy();
    // A null text is ignored.
    void SetText(const char* text);
    // The cell's text rectangle in the list's client coordinates, or null for none.
    void SetTextRect(const RECT* rect);
    void SetFont(const LOGFONTA* font);
    void Hide();
    void Cancel() { Hide(); }
    // Hides the box when the pointer moved since the last look.
    void OnMouseMove();
    HWND GetHwnd() const { return window_; }

    // Paints the shown text into rect, or only measures it: the text's rectangle, with the
    // box's 2-pixel margins.
    RECT Paint(HDC dc, const RECT& rect, bool measure);

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void OnTick();
    // Shows the box for the new text; false when it must not show.
    bool Show();
    // The box's size for the new text at most width wide; false when the text fits the cell it
    // is in, which needs no box.
    bool MeasureToShow(int width, RECT* measured);
    // Where the box may go: the work area, the owner's window and the pointer.
    static ToolTipRules::Placement PlacementFor(HWND owner, POINT pointer);
    // true when the pointer moved since the last look, which takes the new position.
    bool PointerMoved();

    std::string newText_;                // the text the window last handed over
    std::string shownText_;              // the text the box shows
    ToolTipRules::Countdown countdown_;  // the half second of stillness, in ticks
    std::unique_ptr<RECT> textRect_;     // the cell the text is in; null: none given
    std::unique_ptr<LOGFONTA> font_;     // the list's font; null: the default one
    HWND list_ = nullptr;                // the message window
    HWND window_ = nullptr;              // "Quelm_ToolTips"; null until made
    POINT lastPointer_ = {};             // the pointer at the last look
};
