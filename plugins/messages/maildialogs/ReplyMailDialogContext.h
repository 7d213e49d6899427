#pragma once

#include <windows.h>

#include <string>

#include "plugins/messages/maildialogs/AttachmentList.h"
#include "plugins/messages/maildialogs/MailDialogFields.h"
#include "plugins/shared/dialogs/HostTimerHold.h"

class MessageRecord;

// Dialog 4008 "返答": the answer to a received mail, with one of the two fixed answers. The
// buttons fill the record's answer part: its addresses (the sender's, as shown), time, answer,
// subject ("RE:" before the mail's), text and attachments. Without a typed body the text is
// the button's fixed answer, with the signature after it while the body still shows only the
// signature. The host's timers are held while the context lives.
class ReplyMailDialogContext {
public:
    ReplyMailDialogContext(HINSTANCE module, HWND owner, HWND centre, MessageRecord& record,
                           const std::string& goodText, const std::string& badText,
                           const std::string& sign);
    ~ReplyMailDialogContext();
    ReplyMailDialogContext(const ReplyMailDialogContext&) = delete;
    ReplyMailDialogContext& operator=(const ReplyMailDialogContext&) = delete;

    // 1 answered, 2 cancelled, 0 when the dialog could not be made.
    int Run();

private:
    static INT_PTR CALLBACK Proc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
    void OnInit(HWND dialog);
    void OnAnswer(HWND dialog, int button);
    void Finish(HWND dialog, int result);

    HostTimerHold timers_;
    HINSTANCE module_;
    HWND owner_;
    HWND centre_;
    MessageRecord& record_;
    std::string goodText_;
    std::string badText_;
    std::string sign_;
    AttachmentList attachments_;
};
