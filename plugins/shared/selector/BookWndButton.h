#pragma once
// The row button of the address book's panes (window class "WndButton"; the class style is
// that of whichever row button of the module registered it first). Ids below 12 are tabs, the
// others entries. Only an entry row is pressed; a release over any row sends the click, even
// without a press, so a tab row reaches the control too. A right click is handed to the
// control with the row's id. While the control is disabled every row draws grey.

#include <windows.h>

#include "plugins/shared/orgselect/WndButton.h"
#include "plugins/shared/quelmwindow/QuelmWindow.h"

class BookWndButton : public WndButtonOf<QuelmWindow> {
public:
    static const int32_t kFirstEntry = 12;

    // enabled: the address book control's flag, read at every paint; null: always enabled.
    BookWndButton(HINSTANCE instance, const int* enabled)
        : WndButtonOf(instance, nullptr, SelectorForm::kRecipientSelector)
    {
        SetEnabledFlag(enabled);
    }

protected:
    LRESULT OnPaint(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnLButtonUp(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnLButtonDown(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnRButtonDown(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
};
