#pragma once
// The row button of the recipient selector's panes (window class "WndButton", registered
// with CS_DBLCLKS): a press shows the row toggled, a drag out and back shows the old and the
// toggled state, and a release over the row sends the click to the selector with the row's
// state before the click in the item's pressed flag (1: the click drops the pick), then shows
// the toggled state. The favourites root row is never pressed: its click opens or closes the
// favourites, and the row then stands for the other one of 30 and -30. The second press of a
// double click arrives as WM_LBUTTONDBLCLK, which the button leaves alone: the row toggles
// once.

#include <windows.h>

#include "plugins/shared/orgselect/WndButton.h"
#include "plugins/shared/quelmwindow/QuelmWindow.h"

class QuelmWndButton : public WndButtonOf<QuelmWindow> {
public:
    // sender: where the button asks whether its entry is a section.
    QuelmWndButton(HINSTANCE instance, OrgCommandSender* sender)
        : WndButtonOf(instance, sender, SelectorForm::kRecipientSelector, CS_DBLCLKS)
    {
    }

protected:
    LRESULT OnCaptureChanged(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnLButtonUp(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnLButtonDown(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnMouseMove(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    // The point inside the client rectangle, its right and bottom edges included.
    static int IsOver(HWND hwnd, LPARAM point);
    void Show(HWND hwnd, int pressed);

    int saved_ = 0;     // the row's state when the press began
    int pressing_ = 0;  // 1 from the press to its release
};
