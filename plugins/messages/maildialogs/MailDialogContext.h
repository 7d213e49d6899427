#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "plugins/messages/mailforms/ListedAddresses.h"
#include "plugins/messages/maildialogs/AddressSelectWnd.h"
#include "plugins/messages/maildialogs/AttachmentList.h"
#include "plugins/messages/maildialogs/MailDialogFields.h"
#include "plugins/shared/dialogs/HostTimerHold.h"
#include "plugins/shared/datalink/HostWindowSender.h"

class MessageRecord;

// Dialog 4009 "メール": a new mail (mode 1000, the body starting with the signature) or a
// forward of a record's message part (1001) or answer part (1002, "FW:" before the subject,
// its text and attachments taken over). Addresses are typed or picked from the address book
// control beside them; "送信" checks them, asks about an empty subject or body and fills the
// record: kind 1, the addresses, subject, body, times and attachments. The caller then reads
// Addresses() and BookView() and hands the record to the window's mail creation. The host's
// timers are held while the context lives.
class MailDialogContext {
public:
    static const int kNewMail = 1000;
    static const int kForwardMessage = 1001;
    static const int kForwardAnswer = 1002;

    // owner: the host's main window (the address book's data requests go to it); centre: the
    // window the dialog is centred on.
    MailDialogContext(HINSTANCE module, HWND owner, HWND centre, int userId, int bookView,
                      MessageRecord& record, const std::string& initialBody, int mode);
    ~MailDialogContext();
    MailDialogContext(const MailDialogContext&) = delete;
    MailDialogContext& operator=(const MailDialogContext&) = delete;

    // 1 sent, 2 cancelled, 0 when the address book could not be loaded or the dialog not made.
    int Run();

    const std::vector<ListedAddress>& Addresses() const { return addresses_; }
    int BookView() const { return bookView_; }

private:
    static INT_PTR CALLBACK Proc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
    void OnInit(HWND dialog);
    void OnCommand(HWND dialog, int id, int code);
    void OnAddressText(HWND dialog, const char* address);
    void OnSend(HWND dialog);
    int CheckField(HWND dialog, int id, int kind);
    void Finish(HWND dialog, int result);
    void EnableBook(HWND dialog, int enabled);

    HostTimerHold timers_;
    HINSTANCE module_;
    HWND owner_;
    HWND centre_;
    int userId_;
    MessageRecord& record_;
    std::string initialBody_;
    int mode_;
    int bookView_;
    std::vector<ListedAddress> addresses_;
    HostWindowSender bookSender_;
    AddressSelectWnd book_;
    AttachmentList attachments_;
};
