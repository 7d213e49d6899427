#include "plugins/messages/mailtransport/SmtpSession.h"

#include "plugins/messages/mailtransport/MailNotice.h"
#include "plugins/messages/mailtransport/Mailbox.h"
#include "plugins/messages/mailtransport/SmtpReply.h"
#include "plugins/messages/mailtransport/SpoolEntry.h"

namespace {

struct StepInfo {
    int code;
    const char* tag;
    const char* expected;
    uint32_t bit;
};

const StepInfo kSteps[] = {
    {SmtpSession::kGreeting, "[CNCT]", "220", Mailbox::kGreeting},
    {SmtpSession::kHelo, "[HELO]", "250", Mailbox::kHelo},
    {SmtpSession::kMailFrom, "[MAIL]", "250", Mailbox::kMailFrom},
    {SmtpSession::kRcptTo, "[RCPT]", "250", Mailbox::kRcptTo},
    {SmtpSession::kData, "[DATA]", "354", Mailbox::kData},
    {SmtpSession::kText, "[DEND]", "250", Mailbox::kTextAccepted},
    {SmtpSession::kQuit, "[QUIT]", "221", Mailbox::kQuit},
    {SmtpSession::kReset, "[RSET]", "250", 0},
};

const StepInfo* StepOf(int code)
{
    for (const StepInfo& step : kSteps) {
        if (step.code == code) return &step;
    }
    return nullptr;
}

}  // namespace

SmtpSession::SmtpSession(Mailbox* sendBox, SessionTransport* transport)
    : SocketSession(sendBox, transport)
{
}

int SmtpSession::Start(const char* serverAddress, unsigned short port, bool withProgress,
                       uint32_t nowMs)
{
    if (!box_ || IsBusy()) return 0;
    box_->ClearAllStatus();
    int count = box_->GetCount();
    if (count <= 0) {
        mailsLeft_ = 0;
        return 0;
    }
    box_->LoadEnvelopes();
    setAside_ = 0;
    resetPending_ = false;
    recipientCount_ = 0;
    recipientIndex_ = 0;
    if (!Begin(port, serverAddress, nowMs)) return 0;
    mailsLeft_ = count;
    if (withProgress) ShowProgress(count);
    return 1;
}

void SmtpSession::CloseSession()
{
    Close();
    mailsLeft_ = 0;
}

void SmtpSession::OnClosed()
{
    mailsLeft_ = 0;
    resetPending_ = false;
    if (setAside_ > 0) {
        MailNotice().ShowUndeliverableDeleted();
        setAside_ = 0;
    }
}

bool SmtpSession::PickNextEntry()
{
    if (currentEntry_ || !box_) return false;
    for (int i = 0; i < box_->GetCount(); ++i) {
        SpoolEntry* entry = box_->GetAt(i);
        if (!entry) break;
        if (entry->GetRecipientCount() == 0) entry->LoadEnvelope();
        if (entry->GetRecipientCount() > 0) {
            currentEntry_ = entry;
            return true;
        }
    }
    return false;
}

void SmtpSession::DropEntriesWithoutRecipients()
{
    if (!box_) return;
    MailNotice().ShowUndeliverableDeleted();
    for (int i = box_->GetCount() - 1; i >= 0; --i) {
        SpoolEntry* entry = box_->GetAt(i);
        if (!entry) continue;
        if (entry->GetRecipientCount() == 0) entry->LoadEnvelope();
        if (entry->GetRecipientCount() == 0) box_->Remove(entry);
    }
}

void SmtpSession::RemoveSentEntry()
{
    if (currentEntry_) box_->Remove(currentEntry_);
    currentEntry_ = nullptr;
}

void SmtpSession::SetAside()
{
    RemoveSentEntry();
    ++setAside_;
    resetPending_ = true;
}

bool SmtpSession::QueueMailFrom()
{
    const ByteBuffer& sender = currentEntry_->GetSender();
    if (!SpoolEntry::IsCommandSafe(sender)) {
        CloseSession();
        return false;
    }
    ByteBuffer text("MAIL FROM:<");
    text.Append(sender);
    text.Append(">\r\n");
    return Queue(kMailFrom, text);
}

bool SmtpSession::QueueRecipient(int index)
{
    const ByteBuffer* recipient = currentEntry_->GetRecipient(index);
    if (!recipient || !SpoolEntry::IsCommandSafe(*recipient)) {
        CloseSession();
        return false;
    }
    ByteBuffer text("RCPT TO:<");
    text.Append(*recipient);
    text.Append(">\r\n");
    return Queue(kRcptTo, text);
}

void SmtpSession::SendNext()
{
    SessionCommand* previous = PreviousCommand();
    if (!previous) {
        CloseSession();
        return;
    }
    switch (previous->GetCode()) {
    case kGreeting: {
        if (mailsLeft_ <= 0) {
            CloseSession();
            return;
        }
        if (!PickNextEntry()) {
            CloseSession();
            DropEntriesWithoutRecipients();
            return;
        }
        const ByteBuffer& name = currentEntry_->GetHeloName();
        if (name.IsEmpty() || !SpoolEntry::IsCommandSafe(name)) {
            CloseSession();
            return;
        }
        ByteBuffer text("HELO ");
        text.Append(name);
        text.Append("\r\n");
        Queue(kHelo, text);
        return;
    }
    case kHelo:
        if (currentEntry_)
            QueueMailFrom();
        else
            CloseSession();
        return;
    case kMailFrom:
        if (!currentEntry_) {
            CloseSession();
            return;
        }
        recipientCount_ = currentEntry_->GetRecipientCount();
        recipientIndex_ = 0;
        if (recipientCount_ > 0)
            QueueRecipient(0);
        else
            CloseSession();
        return;
    case kRcptTo:
        if (resetPending_) {
            Queue(kReset, "RSET\r\n");
            return;
        }
        if (!currentEntry_) {
            CloseSession();
            return;
        }
        ++recipientIndex_;
        if (recipientIndex_ < recipientCount_)
            QueueRecipient(recipientIndex_);
        else
            Queue(kData, "DATA\r\n");
        return;
    case kData:
        if (!currentEntry_ || currentEntry_->GetText().IsEmpty()) {
            CloseSession();
            return;
        }
        Queue(kText, currentEntry_->GetText());
        return;
    case kText:
        if (resetPending_) {
            Queue(kReset, "RSET\r\n");
            return;
        }
        [[fallthrough]];
    case kReset:
        if (currentEntry_) {
            CloseSession();
            currentEntry_ = nullptr;
            return;
        }
        resetPending_ = false;
        --mailsLeft_;
        recipientIndex_ = 0;
        if (mailsLeft_ == 0) {
            Queue(kQuit, "QUIT\r\n");
        } else if (mailsLeft_ > 0) {
            if (PickNextEntry()) {
                QueueMailFrom();
            } else {
                // Parts set aside may have been the last ones with recipients.
                CloseSession();
                if (box_->GetCount() > 0) DropEntriesWithoutRecipients();
            }
        } else {
            CloseSession();
        }
        return;
    default: CloseSession(); return;
    }
}

int SmtpSession::OnReply()
{
    SessionCommand* command = CurrentCommand();
    if (!command) {
        CloseSession();
        return kClose;
    }
    SmtpReply reply;
    if (!reply.Scan(command)) return kWait;
    const StepInfo* step = StepOf(command->GetCode());
    if (!step) {
        CloseSession();
        return kClose;
    }
    LogReply("[SEND]", step->tag, command->GetReply());
    bool accepted = reply.CodeIs(step->expected);
    switch (step->code) {
    case kGreeting:
    case kHelo:
    case kMailFrom:
    case kData:
        if (step->code != kGreeting && !currentEntry_) accepted = false;
        break;
    case kRcptTo:
        if (!currentEntry_) {
            accepted = false;
        } else if (!accepted && reply.IsPermanentFailure()) {
            // This part can never reach this recipient: it must not hold up the others.
            SetAside();
            return kNext;
        }
        break;
    case kText:
        if (!currentEntry_) {
            accepted = false;
        } else if (accepted) {
            RemoveSentEntry();
            ProgressStep();
        } else if (reply.IsPermanentFailure()) {
            SetAside();
            box_->ClearStatus(step->bit);
            return kNext;
        }
        break;
    case kQuit:
        if (currentEntry_) accepted = false;
        if (accepted)
            box_->SetStatus(step->bit);
        else
            box_->ClearStatus(step->bit);
        CloseSession();
        return kClose;
    case kReset: break;
    }
    if (!accepted) {
        if (step->bit) box_->ClearStatus(step->bit);
        CloseSession();
        return kClose;
    }
    if (step->bit) box_->SetStatus(step->bit);
    return kNext;
}
