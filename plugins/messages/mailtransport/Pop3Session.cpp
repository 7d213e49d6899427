#include "plugins/messages/mailtransport/Pop3Session.h"

#include <algorithm>
#include <cstdio>

#include "plugins/messages/mailtransport/MailMessage.h"
#include "plugins/messages/mailtransport/MailNotice.h"
#include "plugins/messages/mailtransport/Mailbox.h"
#include "plugins/messages/mailtransport/Pop3Reply.h"
#include "plugins/messages/mailtransport/SessionTransport.h"
#include "plugins/messages/mailtransport/SpoolEntry.h"

namespace {

const char* TagOf(int code)
{
    static const char* const kTags[] = {"",       "[CNCT]", "[USER]", "[PASS]", "[QUIT]", "[STAT]",
                                        "[RETR]", "[DELE]", "[LIST]", "[CAPA]", "[LIST]"};
    return code >= 1 && code <= 10 ? kTags[code] : "";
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

// Bytes a reply's block may have beyond the mail it holds for the mail to keep that block;
// a block grown in doublings is copied at the mail's size instead (the receive box holds
// each mail until its set is joined).
const uint32_t kTakeSlack = 4096;

// The mail of a whole RETR reply (status line and anything behind the end marker left
// out) into text: the reply's own block when it fits the mail closely, else a copy.
void TakeMail(ByteBuffer* reply, uint32_t statusEnd, uint32_t end, ByteBuffer* text)
{
    const uint32_t mailStart = statusEnd + 2;
    const uint32_t mailEnd = end + 5;
    if (reply->GetCapacity() - (mailEnd - mailStart) > kTakeSlack) {
        text->Append(reply->GetData() + mailStart, mailEnd - mailStart);
        return;
    }
    text->Swap(*reply);
    text->Remove(mailEnd, text->GetLength() - mailEnd);
    text->Remove(0, mailStart);
}

// Retrieve step's stored flag for a mail that is too large: its bytes are dropped as they
// come until its end.
const int kDiscarding = -1;
// Retrieve step's stored flag for a mail whose spooling failed: it is asked for once more.
const int kAskAgain = 3;
// What a LIST reply may hold per mail, beyond its status line.
const uint64_t kListingBytesPerMail = 32;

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
    deleteRefused_ = false;
    quitQueued_ = false;
    number_ = 0;
    left_ = 0;
    storeFailures_.clear();
    pipelining_ = false;
    count_ = 0;
    sizes_.clear();
    nextNumber_ = 0;
    inFlight_ = 0;
    statSize_ = 0;
    mailSize_ = 0;
    skipCurrent_ = false;
    tellTooLarge_ = false;
    discarded_ = 0;
    oversizeHere_.clear();
    deletedHere_.clear();
    statAnswered_ = false;
    quitAnswered_ = false;
    box_->HoldIndexKey();
    box_->BeginFetch();
    return Begin(port, serverAddress, nowMs);
}

void Pop3Session::OnClosed()
{
    left_ = 0;
    if (statAnswered_) {
        // The deletions hold only once QUIT was answered; the mails behind a deleted one then
        // move up.
        std::vector<std::pair<int32_t, uint64_t>> next;
        for (const auto& mail : oversizeHere_) {
            int32_t moved = 0;
            if (quitAnswered_)
                moved = int32_t(std::count_if(deletedHere_.begin(), deletedHere_.end(),
                                              [&](int32_t n) { return n < mail.first; }));
            next.emplace_back(mail.first - moved, mail.second);
        }
        box_->SaveOversizeAt(next);
    }
    statAnswered_ = false;
    if (tellTooLarge_) box_->PostNotice(MailNotice::TooLargeText());
    tellTooLarge_ = false;
    box_->ReleaseIndexKey();
}

uint32_t Pop3Session::ExtraTimeMs(const SessionCommand& command) const
{
    if (command.GetCode() != kRetr) return 0;
    // The size the server gave for the mail, else its total for the maildrop, else the most
    // a mail may have.
    uint64_t size = MailSizeOf(command);
    if (!size) size = statSize_ ? statSize_ : kMaxMailBytes;
    return TransferTimeMs(size);
}

bool Pop3Session::QueueNumbered(int code, const char* verb, int32_t number, uint64_t digest)
{
    char text[32];
    std::snprintf(text, sizeof text, "%s %d\r\n", verb, number);
    if (!Queue(code, text)) return false;
    SessionCommand* command = GetCommand(GetCommandCount() - 1);
    command->SetNumber(number);
    command->SetDigest(digest);
    return true;
}

void Pop3Session::QueueNextMail()
{
    if (left_ > 0 && number_ > 0) {
        mailSize_ = 0;
        discarded_ = 0;
        skipCurrent_ = false;
        QueueNumbered(kList, "LIST", number_);
        return;
    }
    quitQueued_ = true;
    Queue(kQuit, "QUIT\r\n");
}

uint64_t Pop3Session::MailSizeOf(const SessionCommand& command) const
{
    return pipelining_ ? ListedSize(command.GetNumber()) : mailSize_;
}

void Pop3Session::SizeReply(SessionCommand* command, uint32_t statusEnd) const
{
    uint64_t size = MailSizeOf(*command);
    ByteBuffer& reply = command->GetReply();
    uint64_t whole = uint64_t(statusEnd) + 2 + size + 5;
    if (!size || size > kMaxMailBytes || whole <= reply.GetCapacity() ||
        command->GetStored() == kDiscarding)
        return;
    // One byte more than the mail: a block grows by whole steps past what it needs.
    reply.SetGrowStep(uint32_t(whole) + 1);
}

uint64_t Pop3Session::ListedSize(int32_t number) const
{
    auto size = sizes_.find(number);
    return size == sizes_.end() ? 0 : size->second;
}

void Pop3Session::FillWindow()
{
    while (inFlight_ < kWindow && nextNumber_ >= 1 && nextNumber_ <= count_) {
        int32_t number = nextNumber_++;
        uint64_t size = ListedSize(number);
        if (size > kMaxMailBytes) {
            // Never downloaded: it stays on the server, and the user hears of it once.
            if (box_->NoteOversize(size)) tellTooLarge_ = true;
            SkipMail();
            continue;
        }
        uint64_t known = size ? 0 : box_->OversizeAt(number);
        if (known) {
            NoteOversizeHere(number, known);
            SkipMail();
            continue;
        }
        if (!QueueNumbered(kRetr, "RETR", number)) return;
        ++inFlight_;
    }
    if (inFlight_ > 0 || quitQueued_) return;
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
        // Replies to the commands sent ahead are still read, up to QUIT's.
        if (quitQueued_) {
            if (!CurrentCommand()) Close();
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
    case kStat:
        // Pipelining pays only where there is more than one mail.
        if (left_ > 1)
            Queue(kCapa, "CAPA\r\n");
        else
            QueueNextMail();
        return;
    case kCapa:
        if (pipelining_)
            Queue(kListAll, "LIST\r\n");
        else
            QueueNextMail();
        return;
    case kListAll:
        nextNumber_ = 1;
        FillWindow();
        return;
    case kList:
        if (skipCurrent_)
            QueueNextMail();
        else
            QueueNumbered(kRetr, "RETR", number_);
        return;
    case kRetr:
        if (previous->GetStored() == 1)
            QueueNumbered(kDele, "DELE", previous->GetNumber(), previous->GetDigest());
        if (!pipelining_) {
            if (previous->GetStored() != 1) QueueNextMail();
            return;
        }
        if (previous->GetStored() == kAskAgain &&
            QueueNumbered(kRetr, "RETR", previous->GetNumber()))
            ++inFlight_;
        FillWindow();
        return;
    case kDele:
        if (!pipelining_)
            QueueNextMail();
        else if (!CurrentCommand())
            FillWindow();
        return;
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
    // A pipelining session numbers its mails as it asks for them.
    if (!pipelining_) ++number_;
    --left_;
    ProgressStep();
    box_->SetStatus(Mailbox::kDele);
}

int Pop3Session::OnListed(const ByteBuffer& reply, bool ok)
{
    uint64_t size = 0;
    // A server that gives no size leaves the mail to RETR and its cap.
    if (!ok || !Pop3Reply::ParseListSize(reply, &size)) return PassOverKnownOversize();
    mailSize_ = size;
    if (size <= kMaxMailBytes) return kNext;
    // Never downloaded: it stays on the server, and the user hears of it once.
    if (box_->NoteOversize(size)) tellTooLarge_ = true;
    skipCurrent_ = true;
    SkipMail();
    return kNext;
}

int Pop3Session::PassOverKnownOversize()
{
    uint64_t size = box_->OversizeAt(number_);
    if (!size) return kNext;
    NoteOversizeHere(number_, size);
    skipCurrent_ = true;
    SkipMail();
    return kNext;
}

void Pop3Session::NoteOversizeHere(int32_t number, uint64_t size)
{
    if (box_->NoteOversize(size)) tellTooLarge_ = true;
    oversizeHere_.emplace_back(number, size);
}

int Pop3Session::OnRetrieved(SessionCommand* command, uint32_t statusEnd)
{
    SizeReply(command, statusEnd);
    ByteBuffer& reply = command->GetReply();
    uint32_t end = Pop3Reply::FindMailEnd(command, statusEnd);
    if (end == ByteBuffer::kNotFound) {
        if (reply.GetLength() > kMaxMailBytes) {
            // Keep the status line and the last bytes, where the end marker may begin.
            discarded_ += reply.GetLength() - 4 - (statusEnd + 2);
            ByteBuffer tail(reply.GetData() + reply.GetLength() - 4, 4);
            reply = ByteBuffer("+OK\r\n");
            reply.Append(tail);
            command->SetScanned(reply.GetLength());
            command->SetLineScanned(0);
            command->SetStored(kDiscarding);
        }
        return kWait;
    }
    LogReply("[RECV]", TagOf(kRetr), reply);
    box_->SetStatus(Mailbox::kRetr);
    // The mail with its end marker, the bytes dropped before included.
    uint64_t mailBytes = discarded_ + end + 5 - (statusEnd + 2);
    discarded_ = 0;
    if (pipelining_) {
        --inFlight_;
        KeepSurplus(end + 5);
    }
    int32_t number = command->GetNumber();
    if (command->GetStored() == kDiscarding || mailBytes > kMaxMailBytes) {
        // Never retrieved again, and told of once, as a size from LIST would have it.
        command->SetStored(0);
        NoteOversizeHere(number, mailBytes);
        SkipMail();
        return kNext;
    }
    ByteBuffer text;
    TakeMail(&reply, statusEnd, end, &text);
    if (text.HasFailed() || !HasSender(text)) {
        // Left on the server: the next RETR asks for the following mail.
        SkipMail();
        return kNext;
    }
    uint64_t digest = 0;
    if (box_->StoreFetched(&text, &digest)) {
        command->SetStored(1);
        command->SetDigest(digest);
        return kNext;
    }
    // Not spooled: asked for once more, then left on the server.
    if (++storeFailures_[number] >= kMaxStoreAttempts)
        SkipMail();
    else
        command->SetStored(kAskAgain);
    return kNext;
}

uint32_t Pop3Session::MultiLineEnd(SessionCommand* command, uint32_t statusEnd, uint64_t limit,
                                   bool* failed)
{
    uint32_t end = Pop3Reply::FindMailEnd(command, statusEnd);
    *failed = end == ByteBuffer::kNotFound && command->GetReply().GetLength() > limit;
    return end;
}

int Pop3Session::OnCapabilities(SessionCommand* command, uint32_t statusEnd, bool ok)
{
    // A server without CAPA answers one line: the session goes on one command at a time.
    if (!ok) return kNext;
    bool failed = false;
    uint32_t end = MultiLineEnd(command, statusEnd, Pop3Reply::kMaxStatusBytes, &failed);
    if (failed) return Fail(Mailbox::kStat);
    if (end == ByteBuffer::kNotFound) return kWait;
    LogReply("[RECV]", TagOf(kCapa), command->GetReply());
    pipelining_ = Pop3Reply::ListsPipelining(command->GetReply(), statusEnd, end);
    if (pipelining_) KeepSurplus(end + 5);
    return kNext;
}

int Pop3Session::OnListing(SessionCommand* command, uint32_t statusEnd, bool ok)
{
    // No sizes: every mail is left to RETR and its cap.
    if (!ok) return kNext;
    bool failed = false;
    uint64_t limit = Pop3Reply::kMaxStatusBytes + kListingBytesPerMail * uint64_t(count_);
    uint32_t end =
        MultiLineEnd(command, statusEnd, std::min<uint64_t>(limit, kMaxMailBytes), &failed);
    if (failed) return Fail(Mailbox::kStat);
    if (end == ByteBuffer::kNotFound) return kWait;
    LogReply("[RECV]", TagOf(kListAll), command->GetReply());
    Pop3Reply::ParseListing(command->GetReply(), statusEnd, end, count_, &sizes_);
    KeepSurplus(end + 5);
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
    int code = command->GetCode();
    uint32_t statusEnd = 0;
    Pop3Reply::StatusLine line = Pop3Reply::ReadStatusLine(command, &statusEnd);
    if (line == Pop3Reply::kIncomplete) return kWait;
    // A status line that does not end within its cap is a refusal, whatever it begins with;
    // it is never searched for the end of a mail.
    bool ok = line == Pop3Reply::kComplete && Pop3Reply::IsOk(reply);
    // A retrieved mail is logged once it is whole.
    if (code == kRetr && ok) {
        int result = OnRetrieved(command, statusEnd);
        // The mail is spooled or left on the server: the session keeps no copy of every mail
        // until it ends.
        if (result != kWait) command->GetReply() = ByteBuffer();
        return result;
    }
    // A status line past its cap cannot be told from the replies behind it.
    if ((code == kCapa || code == kListAll) && line == Pop3Reply::kOverlong)
        return Fail(Mailbox::kStat);
    if (code == kCapa) return OnCapabilities(command, statusEnd, ok);
    if (code == kListAll) return OnListing(command, statusEnd, ok);
    // The replies to the commands sent behind this one follow its line.
    if (pipelining_ && line == Pop3Reply::kComplete) KeepSurplus(statusEnd + 2);
    LogReply("[RECV]", TagOf(code), reply);
    if (code == kRetr) return Fail(Mailbox::kRetr);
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
        if (!ok || !Pop3Reply::ParseStatCount(reply, &count, &statSize_))
            return Fail(Mailbox::kStat);
        left_ = count;
        count_ = count;
        number_ = count > 0 ? 1 : 0;
        statAnswered_ = true;
        if (count > 0 && withProgress_) ShowProgress(count);
        box_->SetStatus(Mailbox::kStat);
        return kNext;
    }
    case kList: return OnListed(reply, ok);
    case kDele:
        if (ok) deletedHere_.push_back(command->GetNumber());
        if (!pipelining_) ++number_;
        --left_;
        if (!ok) {
            // The mail's digest stays pending: when the server hands the mail out again, it
            // is recognised and not spooled twice. The mails behind it are still fetched.
            box_->ClearStatus(Mailbox::kDele);
            deleteRefused_ = true;
            return kNext;
        }
        box_->DeleteAccepted(command->GetDigest());
        ProgressStep();
        box_->SetStatus(Mailbox::kDele);
        return kNext;
    case kQuit:
        quitAnswered_ = ok;
        if (ok && !failed_ && !deleteRefused_)
            box_->SetStatus(Mailbox::kQuit);
        else
            box_->ClearStatus(Mailbox::kQuit);
        // The server has now removed what it took the deletion of.
        if (ok) box_->ConfirmFetched(!failed_ && left_ <= 0);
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
