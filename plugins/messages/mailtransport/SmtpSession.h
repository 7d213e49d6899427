#pragma once

#include <cstdint>

#include "plugins/messages/mailtransport/SocketSession.h"

// Sends every part waiting in the send box over one SMTP connection: HELO, then per part
// MAIL FROM, one RCPT TO per recipient, DATA and the text, then QUIT. A part leaves the box
// only after the server accepted its text. A part refused for good (5xx to a recipient or
// to the text) is set aside with a notice and the transaction reset, so it never blocks the
// parts behind it; a refusal for now (4xx) ends the session and the part is tried again.
class SmtpSession : public SocketSession {
public:
    enum Code {
        kGreeting = 1,
        kHelo = 2,
        kMailFrom = 3,
        kRcptTo = 4,
        kData = 5,
        kText = 6,
        kQuit = 7,
        kReset = 8
    };
    static constexpr unsigned short kDefaultPort = 25;

    SmtpSession(Mailbox* sendBox, SessionTransport* transport);

    // Starts a session when the box holds parts; 1 when one was started.
    int Start(const char* serverAddress, unsigned short port, bool withProgress, uint32_t nowMs);
    int GetMailsLeft() const { return mailsLeft_; }
    // Parts set aside in the last session (the notice was shown once for them).
    int GetSetAsideCount() const { return setAside_; }

protected:
    void SendNext() override;
    int OnReply() override;
    void OnClosed() override;

private:
    bool PickNextEntry();
    void DropEntriesWithoutRecipients();
    void RemoveSentEntry();
    void SetAside();
    // The part's command for the next recipient, or false when its address is unsafe.
    bool QueueRecipient(int index);
    bool QueueMailFrom();
    void CloseSession();

    int mailsLeft_ = 0;
    int recipientCount_ = 0;
    int recipientIndex_ = 0;
    int setAside_ = 0;
    bool resetPending_ = false;
};
