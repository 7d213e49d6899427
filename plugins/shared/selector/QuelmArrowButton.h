#pragma once
// The arrow button of the messages plug-in's selector panes (window class "ArrowButton"): the
// program's arrow button on the 15-slot window objects, which also hands a right click on to
// the selector (WM_RBUTTONDOWN with wParam 0 and the point in the selector's client area).

#include <windows.h>

#include "plugins/shared/orgselect/ArrowButton.h"
#include "plugins/shared/quelmwindow/QuelmWindow.h"

// Sends the selector (the button's grandparent) WM_RBUTTONDOWN(wParam, the cursor in its
// client co-ordinates).
void SendRightClick(HWND button, WPARAM wParam);

class QuelmArrowButton : public ArrowButtonOf<QuelmWindow> {
public:
    QuelmArrowButton(HINSTANCE instance, const SelectorPictures& ids)
        : ArrowButtonOf(instance, SelectorForm::kRecipientSelector, ids)
    {
    }

protected:
    LRESULT OnRButtonDown(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
};
