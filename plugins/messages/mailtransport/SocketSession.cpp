#include "plugins/messages/mailtransport/SocketSession.h"

#include <new>

#include "foundation/LogWriter.h"
#include "plugins/messages/mailtransport/Mailbox.h"
#include "plugins/messages/mailtransport/SessionTransport.h"

SocketSession::SocketSession(Mailbox* box, SessionTransport* transport)
    : box_(box), transport_(transport)
{
}

SocketSession::~SocketSession()
{
    ClearCommands();
}

SessionCommand* SocketSession::GetCommand(int index) const
{
    if (index < 0 || index >= commands_.GetSize()) return nullptr;
    return static_cast<SessionCommand*>(commands_.GetAt(index));
}

void SocketSession::ClearCommands()
{
    for (int i = 0; i < commands_.GetSize(); ++i) delete GetCommand(i);
    commands_.RemoveAll();
    current_ = 0;
}

void SocketSession::AddCommand(SessionCommand* command)
{
    if (!command) return;
    command->SetState(SessionCommand::kQueued);
    if (commands_.Add(command) < 0) delete command;
}

bool SocketSession::Queue(int code, const ByteBuffer& text)
{
    SessionCommand* command = new (std::nothrow) SessionCommand(code);
    if (!command || !command->AppendText(text) || commands_.Add(command) < 0) {
        delete command;
        Close();
        return false;
    }
    command->SetState(SessionCommand::kQueued);
    return true;
}

int SocketSession::Begin(unsigned short port, const char* address, uint32_t nowMs)
{
    busy_ = true;
    ClearCommands();
    surplus_.Empty();
    box_->ClearAllStatus();
    progressShown_ = false;
    progressCount_ = 0;
    SessionCommand* greeting = new (std::nothrow) SessionCommand(1);
    if (!greeting) {
        Close();
        return 0;
    }
    AddCommand(greeting);
    // The greeting step sends nothing: it only collects the server's first reply.
    greeting->SetState(SessionCommand::kSent);
    lastActivityMs_ = nowMs;
    // Connecting and the greeting share the greeting's deadline.
    StartDeadline(*greeting, nowMs);
    open_ = true;
    connected_ = false;
    if (!address || !*address || !transport_->Connect(port, address)) {
        Close();
        return 0;
    }
    return 1;
}

void SocketSession::OnConnected(bool connected, uint32_t nowMs)
{
    if (!open_) return;
    if (!connected) {
        Close();
        return;
    }
    connected_ = true;
    lastActivityMs_ = nowMs;
}

void SocketSession::OnReceived(const unsigned char* data, uint32_t length, uint32_t nowMs)
{
    if (!open_ || !CurrentCommand() || length == 0) return;
    lastActivityMs_ = nowMs;
    connected_ = true;
    Deliver(data, length, nowMs);
    // Replies that came together with the one just judged go to the commands they answer.
    while (open_ && !surplus_.IsEmpty() && CurrentCommand()) {
        // Taken, not copied: the next reply may leave a surplus of its own.
        ByteBuffer ahead;
        ahead.Swap(surplus_);
        if (ahead.HasFailed()) {
            Close();
            return;
        }
        Deliver(ahead.GetData(), ahead.GetLength(), nowMs);
    }
}

void SocketSession::Deliver(const unsigned char* data, uint32_t length, uint32_t nowMs)
{
    SessionCommand* command = CurrentCommand();
    if (!command->AppendReply(data, length)) {
        Close();
        return;
    }
    int result = OnReply();
    // OnReply may have closed the session (and cleared its commands) itself.
    if (!open_) return;
    if (result == kWait) return;
    command = CurrentCommand();
    if (command) command->SetState(SessionCommand::kReplied);
    if (result == kNext)
        Advance(nowMs);
    else
        Close();
}

void SocketSession::KeepSurplus(uint32_t replyEnd)
{
    SessionCommand* command = CurrentCommand();
    if (!command || replyEnd >= command->GetReply().GetLength()) return;
    ByteBuffer& reply = command->GetReply();
    surplus_.Append(reply.GetData() + replyEnd, reply.GetLength() - replyEnd);
    reply.Remove(replyEnd, reply.GetLength() - replyEnd);
}

void SocketSession::Advance(uint32_t nowMs)
{
    ++current_;
    SendNext();
    if (!open_) return;
    SessionCommand* command = CurrentCommand();
    if (!command) {
        // Nothing more to say: a subclass that queues nothing has ended the exchange.
        Close();
        return;
    }
    StartDeadline(*command, nowMs);
    SendPending(nowMs);
}

void SocketSession::StartDeadline(const SessionCommand& command, uint32_t nowMs)
{
    uint64_t allowed = uint64_t(replyTimeoutMs_) + ExtraTimeMs(command);
    // Ticks wrap after 49 days: no deadline lies further ahead than half of that.
    if (allowed > 0x7FFFFFFFu) allowed = 0x7FFFFFFFu;
    deadlineMs_ = nowMs + uint32_t(allowed);
}

uint32_t SocketSession::TransferTimeMs(uint64_t bytes)
{
    uint64_t ms = bytes * 1000 / kFloorBytesPerSecond;
    return ms > 0x7FFFFFFFu ? 0x7FFFFFFFu : uint32_t(ms);
}

namespace {

uint32_t UnsentBytes(const SessionCommand& command)
{
    return command.GetText().GetLength() - command.GetSentBytes();
}

}  // namespace

int SocketSession::JoinShortTexts(int first, ByteBuffer* joined) const
{
    const SessionCommand* command = GetCommand(first);
    uint32_t total = UnsentBytes(*command);
    int last = first;
    while (last + 1 < commands_.GetSize() && total <= kJoinedSendBytes) {
        const SessionCommand* next = GetCommand(last + 1);
        if (next->GetState() != SessionCommand::kQueued ||
            total + next->GetText().GetLength() > kJoinedSendBytes)
            break;
        total += next->GetText().GetLength();
        ++last;
    }
    if (last == first) return first;
    joined->Append(command->GetText().GetData() + command->GetSentBytes(), UnsentBytes(*command));
    for (int index = first + 1; index <= last; ++index)
        joined->Append(GetCommand(index)->GetText());
    return joined->HasFailed() ? first : last;
}

void SocketSession::SendPending(uint32_t nowMs)
{
    for (int index = current_; open_ && index < commands_.GetSize();) {
        SessionCommand* command = GetCommand(index);
        if (command->GetState() != SessionCommand::kQueued) {
            ++index;
            continue;
        }
        if (UnsentBytes(*command) == 0) {
            command->SetState(SessionCommand::kSent);
            ++index;
            continue;
        }
        ByteBuffer joined;
        const int last = JoinShortTexts(index, &joined);
        const unsigned char* data = command->GetText().GetData() + command->GetSentBytes();
        uint32_t length = UnsentBytes(*command);
        if (last > index) {
            data = joined.GetData();
            length = joined.GetLength();
        }
        // A non-blocking socket may take part of the bytes: the rest goes when it has room.
        int taken = transport_->Send(data, length);
        if (taken < 0) {
            Close();
            return;
        }
        if (taken == 0) return;
        lastActivityMs_ = nowMs;
        // The bytes taken go to the commands in their order.
        for (uint32_t left = uint32_t(taken); left > 0;) {
            SessionCommand* sending = GetCommand(index);
            const uint32_t part = left < UnsentBytes(*sending) ? left : UnsentBytes(*sending);
            sending->AddSentBytes(part);
            left -= part;
            if (UnsentBytes(*sending) > 0) break;
            sending->SetState(SessionCommand::kSent);
            ++index;
        }
    }
}

void SocketSession::OnWritable(uint32_t nowMs)
{
    SendPending(nowMs);
}

void SocketSession::OnPeerClosed()
{
    if (!open_) return;
    ClearCommands();
    Close();
}

void SocketSession::OnClock(uint32_t nowMs)
{
    if (!open_) return;
    bool silent = nowMs - lastActivityMs_ >= replyTimeoutMs_;
    bool late = int32_t(nowMs - deadlineMs_) >= 0;
    if (silent || late) OnTimeout();
}

void SocketSession::Close()
{
    if (open_) {
        open_ = false;
        if (progressShown_) transport_->CloseProgress();
        progressShown_ = false;
        progressCount_ = 0;
        transport_->Disconnect();
    }
    connected_ = false;
    surplus_.Empty();
    box_->SetStatus(Mailbox::kEnded);
    currentEntry_ = nullptr;
    busy_ = false;
    OnClosed();
}

void SocketSession::ShowProgress(int total)
{
    if (progressShown_) transport_->CloseProgress();
    progressShown_ = true;
    progressCount_ = 0;
    transport_->ShowProgress(total);
}

void SocketSession::ProgressStep()
{
    if (!progressShown_) return;
    ++progressCount_;
    transport_->StepProgress(progressCount_);
}

void SocketSession::LogReply(const char* direction, const char* tag, const ByteBuffer& reply)
{
    uint32_t end = reply.Find("\r\n", 0, 1002);
    if (end == ByteBuffer::kNotFound) end = reply.GetLength() < 1000 ? reply.GetLength() : 1000;
    if (end > 1000) end = 1000;
    LogWriter log(1);
    // The reply is the server's text: it is written as it stands, never used as a format.
    log.Write("%s%s%.*s", direction, tag, int(end), reinterpret_cast<const char*>(reply.GetData()));
}
