#pragma once

#include <windows.h>

// The schedule's modal dialogs: one parameter object each, bound to its dialog at the
// dialog's first message, with five handlers. WM_INITDIALOG centres the dialog on its owner
// and runs OnInitDialog; WM_COMMAND goes to OnOK (IDOK; 1 ends the dialog with 1), OnCancel
// (IDCANCEL; 1 ends it with 2), OnCommand (a click, menu or accelerator: notification 0) or
// OnEditChange (EN_CHANGE); anything else answers 0. A handler returning 0 from OnOK keeps the
// dialog open: this is how input checks refuse a value.
class DialogObject {
public:
    DialogObject() = default;
    DialogObject(int templateId, HINSTANCE instance, HWND owner);
    virtual ~DialogObject();

    DialogObject(const DialogObject&) = delete;
    DialogObject& operator=(const DialogObject&) = delete;

    // The value given to EndDialog, or -1 when the dialog could not be made.
    INT_PTR DoModal();

protected:
    virtual INT_PTR OnInitDialog(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    virtual INT_PTR OnEditChange(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    virtual INT_PTR OnOK(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    virtual INT_PTR OnCancel(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    virtual INT_PTR OnCommand(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    HWND owner_ = nullptr;
    int templateId_ = 0;
    HINSTANCE instance_ = nullptr;

private:
    friend INT_PTR CALLBACK DialogObjectProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    INT_PTR HandleMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    INT_PTR RouteCommand(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
};

// The dialog procedure of every DialogObject of the module.
INT_PTR CALLBACK DialogObjectProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
