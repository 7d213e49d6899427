#pragma once
// A received mail as the mail library hands it over: from dave@example.jp to the user, with
// the body "本文" and no attachments.

#include <cstdint>
#include <memory>

#include "plugins/messages/model/MessageRecord.h"

inline std::unique_ptr<MessageRecord> ReceivedMail(int32_t user, int32_t sent, const char* subject)
{
    std::unique_ptr<MessageRecord> mail(new MessageRecord);
    mail->SetKind(MessageRecord::kKindReceivedMail);
    mail->SetSenderId(user);
    mail->SetReceiverId(user);
    mail->SetSentTime(TimeValue(sent));
    mail->SetWriteTime(TimeValue(sent));
    mail->SetSubject(subject);
    mail->SetText("本文");
    mail->SetSenderAddress("dave@example.jp");
    mail->SetMailSender("");
    return mail;
}
