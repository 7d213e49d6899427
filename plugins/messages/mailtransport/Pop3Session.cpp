#include "plugins/messages/mailtransport/Pop3Session.h"

#include <cstdio>

#include "plugins/messages/mailtransport/MailMessage.h"
#include "plugins/messages/mailtransport/Mailbox.h"
#include "plugins/messages/mailtransport/Pop3Reply.h"
#include "plugins/messages/mailtransport/SessionTransport.h"
#include "plugins/messages/mailtransport/SpoolEntry.h"

namespace {

const char* TagOf(int code)
{
    static const char* const kTags[] = {"",       "[CNCT]", "[USER]", "[PASS]",
                                        "[QUIT]", "[STAT]", "[RETR]", "[DELE]"};
    return code >= 1 && code <= 7 ? kTags[code] : "";
}

// The sender is looked for in the mail's header only: a long mail is not parsed whole here.
bool HasSender(const ByteBuffer& text)
{
    uint32_t headerEnd = text.Find("\r\n\r\n");
    MailMessage message;
    message.SetText(headerEnd == ByteBuffer::kNotFound ? text
                                                       : ByteBuffer(text.GetData(), headerEnd + 4));
    return message.HasSender();
}

// Retrieve step's stored flag for a mail that is too large: its bytes are dropped as they
// come until its end.
const int kDiscarding = -1;

}  // namespace

Pop3Session::Pop3Session(Mailbox* receiveBox, SessionTransport* transport, const char* user,
                         const char* password)
    : SocketSession(receiveBox, transport)
{
    SetAccount(user, password);
}

void Pop3Session::SetAccount(const char* user, const char* password)
{
    std::lock_guard<std::mutex> guard(accountLock_);
    user_ = user ? user : "";
    hasPassword_ = password != nullptr;
    password_ = password ? password : "";
}

bool Pop3Session::SetPassword(const char* password)
{
    std::lock_guard<std::mutex> guard(accountLock_);
    password_.clear();
    hasPassword_ = password && *password;
    if (hasPassword_) password_ = password;
    return hasPassword_;
}

int Pop3Session::Start(const char* serverAddress, unsigned short port, bool withProgress,
                       uint32_t nowMs)
{
    if (!box_ || IsBusy()) return 0;
    withProgress_ = withProgress;
    failed_ = false;
    quitQueued_ = false;
    number_ = 0;
    left_ = 0;
    storeAttempts_ = 0;
    box_->BeginFetch();
    return Begin(port, serverAddress, nowMs);
}

void Pop3Session::OnClosed()
{
    left_ = 0;
}

bool Pop3Session::QueueNumbered(int code, const char* verb)
{
    char text[32];
    std::snprintf(text, sizeof text, "%s %d\r\n", verb, number_);
    return Queue(code, text);
}

void Pop3Session::QueueNextMail()
{
    if (left_ > 0 && number_ > 0) {
        QueueNumbered(kRetr, "RETR");
        return;
    }
    quitQueued_ = true;
    Queue(kQuit, "QUIT\r\n");
}

void Pop3Session::SendNext()
{
    SessionCommand* previous = PreviousCommand();
    if (!previous) {
        Close();
        return;
    }
    if (failed_) {
        if (quitQueued_) {
            Close();
            return;
        }
        quitQueued_ = true;
        Queue(kQuit, "QUIT\r\n");
        return;
    }
    switch (previous->GetCode()) {
    case kGreeting: {
        std::string text;
        {
            std::lock_guard<std::mutex> guard(accountLock_);
            text = user_;
        }
        // A name that would end the command early and start another is never sent.
        ByteBuffer user(text.data(), uint32_t(text.size()));
        if (user.IsEmpty() || !SpoolEntry::IsCommandSafe(user)) {
            Close();
            return;
        }
        Queue(kUser, ByteBuffer("USER ") + user + ByteBuffer("\r\n"));
        return;
    }
    case kUser: {
        std::string text;
        bool has = false;
        {
            std::lock_guard<std::mutex> guard(accountLock_);
            text = password_;
            has = hasPassword_;
        }
        ByteBuffer password(text.data(), uint32_t(text.size()));
        if (!has || !SpoolEntry::IsCommandSafe(password)) {
            Fail(Mailbox::kPass);
            quitQueued_ = true;
            Queue(kQuit, "QUIT\r\n");
            return;
        }
        Queue(kPass, ByteBuffer("PASS ") + password + ByteBuffer("\r\n"));
        return;
    }
    case kPass: Queue(kStat, "STAT\r\n"); return;
    case kStat: QueueNextMail(); return;
    case kRetr:
        if (previous->GetStored() == 1) {
            QueueNumbered(kDele, "DELE");
            return;
        }
        QueueNextMail();
        return;
    case kDele: QueueNextMail(); return;
    default: Close(); return;
    }
}

int Pop3Session::Fail(uint32_t bit)
{
    box_->ClearStatus(bit);
    failed_ = true;
    return kNext;
}

void Pop3Session::SkipMail()
{
    ++number_;
    --left_;
    storeAttempts_ = 0;
    ProgressStep();
    box_->SetStatus(Mailbox::kDele);
}

int Pop3Session::OnRetrieved(SessionCommand* command)
{
    ByteBuffer& reply = command->GetReply();
    uint32_t statusEnd = Pop3Reply::StatusLineEnd(reply);
    if (!Pop3Reply::IsOk(reply)) {
        LogReply("[RECV]", TagOf(kRetr), reply);
        return Fail(Mailbox::kRetr);
    }
    uint32_t end = Pop3Reply::FindMailEnd(command, statusEnd);
    if (end == ByteBuffer::kNotFound) {
        if (reply.GetLength() > kMaxMailBytes) {
            // Keep the status line and the last bytes, where the end marker may begin.
            ByteBuffer tail(reply.GetData() + reply.GetLength() - 4, 4);
            reply = ByteBuffer("+OK\r\n");
            reply.Append(tail);
            command->SetScanned(reply.GetLength());
            command->SetStored(kDiscarding);
        }
        return kWait;
    }
    LogReply("[RECV]", TagOf(kRetr), reply);
    box_->SetStatus(Mailbox::kRetr);
    if (command->GetStored() == kDiscarding) {
        command->SetStored(0);
        SkipMail();
        return kNext;
    }
    ByteBuffer text(reply.GetData() + statusEnd + 2, end + 5 - (statusEnd + 2));
    if (text.HasFailed() || !HasSender(text)) {
        // Left on the server: the next RETR asks for the following mail.
        SkipMail();
        return kNext;
    }
    int stored = box_->StoreFetched(text);
    if (stored) {
        storeAttempts_ = 0;
        command->SetStored(1);
        return kNext;
    }
    // Not spooled: asked for once more, then left on the server.
    if (++storeAttempts_ >= kMaxStoreAttempts) SkipMail();
    return kNext;
}

int Pop3Session::OnReply()
{
    SessionCommand* command = CurrentCommand();
    if (!command) {
        Close();
        return kClose;
    }
    const ByteBuffer& reply = command->GetReply();
    if (Pop3Reply::StatusLineEnd(reply) == ByteBuffer::kNotFound) {
        if (reply.GetLength() <= kMaxStatusBytes) return kWait;
    }
    int code = command->GetCode();
    if (code == kRetr) return OnRetrieved(command);
    LogReply("[RECV]", TagOf(code), reply);
    bool ok = Pop3Reply::IsOk(reply);
    switch (code) {
    case kGreeting:
        if (!ok) {
            box_->ClearStatus(Mailbox::kGreeting);
            Close();
            return kClose;
        }
        box_->SetStatus(Mailbox::kGreeting);
        return kNext;
    case kUser:
    case kPass: {
        uint32_t bit = code == kUser ? Mailbox::kUser : Mailbox::kPass;
        if (!ok) return Fail(bit);
        box_->SetStatus(bit);
        return kNext;
    }
    case kStat: {
        int32_t count = 0;
        if (!Pop3Reply::ParseStatCount(reply, &count)) return Fail(Mailbox::kStat);
        left_ = count;
        number_ = count > 0 ? 1 : 0;
        if (count > 0 && withProgress_) ShowProgress(count);
        box_->SetStatus(Mailbox::kStat);
        return kNext;
    }
    case kDele:
        ++number_;
        --left_;
        if (!ok) return Fail(Mailbox::kDele);
        ProgressStep();
        box_->SetStatus(Mailbox::kDele);
        return kNext;
    case kQuit:
        if (ok && !failed_)
            box_->SetStatus(Mailbox::kQuit);
        else
            box_->ClearStatus(Mailbox::kQuit);
        // The server has now removed what was deleted: nothing fetched is pending.
        if (ok) box_->ConfirmFetched();
        Close();
        box_->Reassemble();
        return kClose;
    default: Close(); return kClose;
    }
}

void Pop3Session::OnTimeout()
{
    // The server may still read a last QUIT and keep the deletions made so far.
    if (IsConnected()) transport_->Send(reinterpret_cast<const unsigned char*>("QUIT\r\n"), 6);
    Close();
}
