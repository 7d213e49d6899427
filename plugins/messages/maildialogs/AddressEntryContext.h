#pragma once

#include <windows.h>

#include <string>

#include "plugins/messages/mailforms/AddressBook.h"
#include "plugins/messages/maildialogs/MailDialogFields.h"
#include "plugins/shared/dialogs/HostTimerHold.h"
#include "plugins/shared/datalink/DataServiceLink.h"
#include "plugins/shared/datalink/HostWindowSender.h"

// Dialog 4001 "アドレス登録" as the message window opens it for a received mail: the sender's
// address filled in, the reading and the name typed, and on OK the entry filed in the user's
// address book, which is saved at once. The host's timers are held while the context lives.
class AddressEntryContext {
public:
    // owner: the host's main window (the book's data requests go to it); centre: the window
    // the dialog is centred on.
    AddressEntryContext(HINSTANCE module, HWND owner, HWND centre, int userId, const char* address);
    AddressEntryContext(const AddressEntryContext&) = delete;
    AddressEntryContext& operator=(const AddressEntryContext&) = delete;

    // 1 stored, 2 cancelled, 0 when the book could not be loaded or saved.
    int Run();

private:
    HostTimerHold timers_;
    HINSTANCE module_;
    HWND owner_;
    HWND centre_;
    int userId_;
    std::string address_;
    HostWindowSender sender_;
    DataServiceLink link_;
    AddressBook book_;
};
