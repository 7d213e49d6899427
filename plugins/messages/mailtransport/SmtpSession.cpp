#include "plugins/messages/mailtransport/SmtpSession.h"

#include <algorithm>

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
    refused_.clear();
    resetPending_ = false;
    recipientIndex_ = 0;
    acceptedRecipients_ = 0;
    box_->HoldIndexKey();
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
    // One notice for the whole session, naming every address the server refused.
    if (setAside_ > 0)
        box_->PostNotice(MailNotice::UndeliverableText(refused_));
    else if (!refused_.empty())
        box_->PostNotice(MailNotice::RecipientsRefusedText(refused_));
    setAside_ = 0;
    refused_.clear();
    box_->ReleaseIndexKey();
}

uint32_t SmtpSession::ExtraTimeMs(const SessionCommand& command) const
{
    return command.GetCode() == kText ? TransferTimeMs(command.GetText().GetLength()) : 0;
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

void SmtpSession::SetAsideEntriesWithoutRecipients()
{
    if (!box_) return;
    for (int i = box_->GetCount() - 1; i >= 0; --i) {
        SpoolEntry* entry = box_->GetAt(i);
        if (!entry) continue;
        if (entry->GetRecipientCount() == 0) entry->LoadEnvelope();
        if (entry->GetRecipientCount() > 0) continue;
        box_->SetAside(entry);
        ++setAside_;
    }
}

void SmtpSession::RemoveSentEntry()
{
    if (currentEntry_) box_->Remove(currentEntry_);
    currentEntry_ = nullptr;
}

void SmtpSession::SetAsidePart()
{
    if (currentEntry_) box_->SetAside(currentEntry_);
    currentEntry_ = nullptr;
    ++setAside_;
    resetPending_ = true;
}

void SmtpSession::RefuseRecipient()
{
    const ByteBuffer* recipient = currentEntry_->GetRecipient(recipientIndex_);
    if (recipient) {
        std::string address(reinterpret_cast<const char*>(recipient->GetData()),
                            recipient->GetLength());
        if (std::find(refused_.begin(), refused_.end(), address) == refused_.end())
            refused_.push_back(address);
    }
    // The list closes up: the next recipient is now at the same index.
    box_->DropRecipient(currentEntry_, recipientIndex_);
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

void SmtpSession::AfterRecipients()
{
    if (acceptedRecipients_ > 0) {
        Queue(kData, "DATA\r\n");
        return;
    }
    SetAsidePart();
    resetPending_ = false;
    Queue(kReset, "RSET\r\n");
}

void SmtpSession::NextPart()
{
    --mailsLeft_;
    recipientIndex_ = 0;
    acceptedRecipients_ = 0;
    if (mailsLeft_ == 0) {
        Queue(kQuit, "QUIT\r\n");
        return;
    }
    if (mailsLeft_ < 0) {
        CloseSession();
        return;
    }
    if (PickNextEntry()) {
        QueueMailFrom();
        return;
    }
    // Parts set aside may have been the last ones with recipients.
    if (box_->GetCount() > 0) SetAsideEntriesWithoutRecipients();
    CloseSession();
}

void SmtpSession::SendNext()
{
    SessionCommand* previous = PreviousCommand();
    if (!previous) {
        CloseSession();
        return;
    }
    if (resetPending_) {
        resetPending_ = false;
        Queue(kReset, "RSET\r\n");
        return;
    }
    switch (previous->GetCode()) {
    case kGreeting: {
        if (mailsLeft_ <= 0) {
            CloseSession();
            return;
        }
        if (!PickNextEntry()) {
            SetAsideEntriesWithoutRecipients();
            CloseSession();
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
        if (!currentEntry_ || currentEntry_->GetRecipientCount() == 0) {
            CloseSession();
            return;
        }
        recipientIndex_ = 0;
        acceptedRecipients_ = 0;
        QueueRecipient(0);
        return;
    case kRcptTo:
        if (!currentEntry_) {
            CloseSession();
            return;
        }
        if (recipientIndex_ < currentEntry_->GetRecipientCount())
            QueueRecipient(recipientIndex_);
        else
            AfterRecipients();
        return;
    case kData:
        if (!currentEntry_ || currentEntry_->GetText().IsEmpty()) {
            CloseSession();
            return;
        }
        Queue(kText, currentEntry_->GetText());
        return;
    case kText:
    case kReset:
        // A part still set here was neither accepted nor set aside.
        if (currentEntry_) {
            CloseSession();
            return;
        }
        NextPart();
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
    bool partStep = step->code != kGreeting && step->code != kQuit && step->code != kReset;
    if (partStep && !currentEntry_) accepted = false;
    switch (step->code) {
    case kMailFrom:
    case kData:
    case kText:
        if (!currentEntry_ || accepted || !reply.IsPermanentFailure()) break;
        // The server will never take this part: it must not hold up the parts behind it.
        SetAsidePart();
        box_->ClearStatus(step->bit);
        return kNext;
    case kRcptTo:
        if (!currentEntry_) break;
        if (accepted) {
            ++acceptedRecipients_;
            ++recipientIndex_;
            box_->SetStatus(step->bit);
            return kNext;
        }
        if (!reply.IsPermanentFailure()) break;
        // This recipient can never be reached; the others still get the part.
        RefuseRecipient();
        return kNext;
    case kQuit:
        if (currentEntry_) accepted = false;
        if (accepted)
            box_->SetStatus(step->bit);
        else
            box_->ClearStatus(step->bit);
        CloseSession();
        return kClose;
    }
    if (!accepted) {
        if (step->bit) box_->ClearStatus(step->bit);
        CloseSession();
        return kClose;
    }
    if (step->code == kText) {
        RemoveSentEntry();
        ProgressStep();
    }
    if (step->bit) box_->SetStatus(step->bit);
    return kNext;
}
