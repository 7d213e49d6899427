#pragma once
// The organisation chart as a control of a dialog: the selector from which a plug-in's edit
// dialog fills a party (control 1031 of the activity dialog). The module registers the
// control's class (Create), named by its string 10 and painted with the selector's pink brush,
// under its own instance; the dialog manager makes the window from the template, and the
// dialog binds this object to it in WM_INITDIALOG (Bind, SetAnchor, OnCreate). Until Bind the
// control's procedure leaves every message to DefWindowProc, so the dialog can make it.
//
// The dialog switches the control on while one of the fields it fills has the focus
// (UM_SELECTOR_ENABLE): the rows are grey while it is off, and a picked user reaches the anchor
// only while it is on. A pick is forgotten as soon as it is reported: no row stays pressed.
// The object is the module's selector (Vantor_SelectUser::Current); the dialog's parameter
// object deletes it when the dialog ends, which takes the class with it.

#include <windows.h>

#include "plugins/shared/orgselect/Vantor_SelectUser.h"

class SelectUserControl : public Vantor_SelectUser {
public:
    // The string of the calling module that names the control's class (at most 31 bytes).
    static const int kClassNameString = 10;

    SelectUserControl();
    ~SelectUserControl() override;

    // Registers the control's class under instance, the calling module, with the control's
    // procedure, the arrow cursor and the pink brush; organisation is the window that answers
    // the organisation queries (the host's main window). Creates no window. 1, or 0 when the
    // class name cannot be loaded or the class cannot be registered.
    int Create(HWND organisation, HINSTANCE instance);
    // Puts this object into the user data of the dialog's control. 1, or 0 without it.
    int Bind(HWND dialog, int controlId);
    // The dialog that hears of the picks, unless one is set already.
    void SetAnchor(HWND dialog);
    // Makes the panes in the bound control and shows the root section. 1, or 0 when the panes
    // cannot be made.
    int OnCreate(HWND control);

protected:
    using Vantor_SelectUser::OnCreate;
    void OnRowPicked(const CommandItem& item) override;

private:
    static LRESULT CALLBACK ControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    void OnSelectorEnable(HWND hwnd, LPARAM on);

    char className_[32] = {};
    int registered_ = 0;
};
