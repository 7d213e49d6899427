#pragma once

#include <windows.h>

#include "plugins/messages/maildialogs/AddressSelectWnd.h"
#include "plugins/messages/maildialogs/MailDialogFields.h"
#include "plugins/shared/dialogs/HostTimerHold.h"
#include "plugins/shared/datalink/HostWindowSender.h"

// Dialog 4002 "アドレス帳": the user's address book in the address book control (1058), to
// look at and to register, change and delete entries through the control's own menu. The
// view the control shows on closing is the window's "AddressBook" setting for next time. The
// host's timers are held while the context lives.
class AddressBookDialogContext {
public:
    // owner: the host's main window (the book's data requests go to it); centre: the window
    // the dialog is centred on; view: the control's view to start with.
    AddressBookDialogContext(HINSTANCE module, HWND owner, HWND centre, int userId, int view);
    AddressBookDialogContext(const AddressBookDialogContext&) = delete;
    AddressBookDialogContext& operator=(const AddressBookDialogContext&) = delete;

    // 1 (OK) or 2 (Escape); 0 when the book could not be loaded or the dialog not made.
    int Run();
    // The control's view when the dialog closed (the starting view until then).
    int GetViewState() const { return view_; }

private:
    static INT_PTR CALLBACK Proc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
    void OnInit(HWND dialog);

    HostTimerHold timers_;
    HINSTANCE module_;
    HWND owner_;
    HWND centre_;
    int userId_;
    int view_;
    HostWindowSender sender_;
    AddressSelectWnd book_;
};
