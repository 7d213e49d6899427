#pragma once

#include <cstdint>

#include "foundation/PtrArray.h"
#include "plugins/messages/mailtransport/SessionCommand.h"

class Mailbox;
class SessionTransport;
class SpoolEntry;

// Base of the two mail protocol clients: one connection, a queue of commands, and the reply
// collected for each. The subclasses know the protocol: SendNext queues the next command(s)
// after a reply was accepted, OnReply judges the reply collected so far. Every queued command
// goes out in order; a client that queues one command per reply has one in flight, one that
// queues several (a server that takes pipelined commands) has their replies handed to each in
// turn.
// The outcome goes into the mailbox's status bits. Everything runs on the mail worker
// thread; the transport calls in when the connection moves.
class SocketSession {
public:
    // A server that sends nothing for this long, or takes none of our bytes, ends the session.
    static constexpr uint32_t kDefaultReplyTimeoutMs = 60000;
    // Each command has a deadline too: its whole reply within the reply time-out, plus, for
    // a command that moves a mail, the time the mail's bytes take at this rate. A server that
    // trickles a few bytes now and then (never silent long enough) still ends there.
    static constexpr uint32_t kFloorBytesPerSecond = 16384;
    // Texts of queued commands that go out together in one send are at most this long.
    static constexpr uint32_t kJoinedSendBytes = 4096;

    SocketSession(Mailbox* box, SessionTransport* transport);
    virtual ~SocketSession();
    SocketSession(const SocketSession&) = delete;
    SocketSession& operator=(const SocketSession&) = delete;

    bool IsBusy() const { return busy_; }
    Mailbox* GetMailbox() const { return box_; }
    void SetReplyTimeout(uint32_t milliseconds) { replyTimeoutMs_ = milliseconds; }

    // Transport notifications.
    void OnConnected(bool connected, uint32_t nowMs);
    void OnReceived(const unsigned char* data, uint32_t length, uint32_t nowMs);
    void OnWritable(uint32_t nowMs);
    void OnPeerClosed();
    // Called now and then by the worker: ends a session whose server went quiet or whose
    // current command is past its deadline.
    void OnClock(uint32_t nowMs);
    // The tick by which the current command ends, answered or not (0 while no session runs).
    uint32_t GetDeadline() const { return open_ ? deadlineMs_ : 0; }
    // Milliseconds that bytes take at the floor rate.
    static uint32_t TransferTimeMs(uint64_t bytes);
    // Ends a running session as if its server had gone quiet.
    void Abort()
    {
        if (open_) OnTimeout();
    }

    int GetCommandCount() const { return commands_.GetSize(); }
    SessionCommand* GetCommand(int index) const;

protected:
    enum Result { kWait = 0, kNext = 1, kClose = 2 };

    // Slot 0: appends the next command(s) after the previous one was answered, or closes.
    virtual void SendNext() = 0;
    // Slot 1: kWait while the reply is incomplete, kNext to go on, kClose to end.
    virtual int OnReply() = 0;
    // The server stopped answering; the base closes.
    virtual void OnTimeout() { Close(); }
    // The session has ended (socket gone); subclasses reset their counters.
    virtual void OnClosed() {}
    // Time a command may take beyond the reply time-out (the mail it moves).
    virtual uint32_t ExtraTimeMs(const SessionCommand&) const { return 0; }

    // busy, commands cleared, status 0, the greeting step queued, connecting. 0 when the
    // connection could not even be started (the session has then ended).
    int Begin(unsigned short port, const char* address, uint32_t nowMs);
    void Close();
    void AddCommand(SessionCommand* command);
    // Appends a command with the given text; false (session closed) when memory fails.
    bool Queue(int code, const ByteBuffer& text);
    bool Queue(int code, const char* text) { return Queue(code, ByteBuffer(text)); }
    SessionCommand* CurrentCommand() const { return GetCommand(current_); }
    SessionCommand* PreviousCommand() const { return GetCommand(current_ - 1); }
    void ClearCommands();
    bool IsConnected() const { return connected_; }
    // Sends what is left of the queued commands' texts, in order; closes on failure. Short
    // texts queued one behind another go out in one send (a pipelining client's DELE and next
    // RETR): under Wine each send is a round trip to the server.
    void SendPending(uint32_t nowMs);
    // The current reply ends at replyEnd: the bytes behind it answer the commands sent after
    // it, and are handed to them once it was judged.
    void KeepSurplus(uint32_t replyEnd);

    void ShowProgress(int total);
    void ProgressStep();

    // "[SEND]"/"[RECV]", the step's tag and the reply's first line (at most 1000 bytes).
    static void LogReply(const char* direction, const char* tag, const ByteBuffer& reply);

    Mailbox* box_;
    SessionTransport* transport_;
    SpoolEntry* currentEntry_ = nullptr;

private:
    void Deliver(const unsigned char* data, uint32_t length, uint32_t nowMs);
    void Advance(uint32_t nowMs);
    void StartDeadline(const SessionCommand& command, uint32_t nowMs);
    // The queued commands from first on whose texts (what is left of first's) together stay
    // within kJoinedSendBytes, joined into joined when more than one; the last one's index.
    int JoinShortTexts(int first, ByteBuffer* joined) const;

    PtrArray commands_;
    int current_ = 0;
    // Bytes read past the current reply (see KeepSurplus).
    ByteBuffer surplus_;
    bool busy_ = false;
    bool connected_ = false;
    bool open_ = false;
    bool progressShown_ = false;
    int progressCount_ = 0;
    uint32_t replyTimeoutMs_ = kDefaultReplyTimeoutMs;
    uint32_t lastActivityMs_ = 0;
    uint32_t deadlineMs_ = 0;
};
