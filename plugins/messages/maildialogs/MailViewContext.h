#pragma once

#include <windows.h>

#include "plugins/messages/maildialogs/AttachmentList.h"
#include "plugins/messages/maildialogs/MailDialogFields.h"
#include "plugins/shared/dialogs/HostTimerHold.h"

class MessageRecord;

// Dialogs 4004 (with attachments) and 4005 (without) "見る": a mail's message part (mode 1000)
// or answer part (2000), read only. In 4004 attachments open with their program and Delete
// removes them; OK gives the record that part's remaining attachments, Cancel leaves the
// record as it was. The host's timers are held while the context lives.
class MailViewContext {
public:
    static const int kMessagePart = 1000;
    static const int kAnswerPart = 2000;

    MailViewContext(HINSTANCE module, HWND owner, HWND centre, MessageRecord& record, int mode);
    ~MailViewContext();
    MailViewContext(const MailViewContext&) = delete;
    MailViewContext& operator=(const MailViewContext&) = delete;

    // 1 OK, 2 cancelled, 0 when the dialog could not be made.
    int Run();

private:
    static INT_PTR CALLBACK Proc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
    void OnInit(HWND dialog);
    void OnOk(HWND dialog);
    void Finish(HWND dialog, int result);
    bool AnswerPart() const { return mode_ == kAnswerPart; }
    int AttachmentCount() const;

    HostTimerHold timers_;
    HINSTANCE module_;
    HWND owner_;
    HWND centre_;
    MessageRecord& record_;
    int mode_;
    int withList_ = 0;
    AttachmentList attachments_;
};
