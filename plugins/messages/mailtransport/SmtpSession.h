#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plugins/messages/mailtransport/SocketSession.h"

// Sends every part waiting in the send box over one SMTP connection: HELO, then per part
// MAIL FROM, one RCPT TO per recipient, DATA and the text, then QUIT. A part leaves the box
// only after the server accepted its text. A recipient the server refuses for good (5xx) is
// dropped from the part, which goes on to the others; a part that reaches no recipient, or
// whose sender, DATA or text the server refuses for good, is set aside and the transaction
// reset, so it never blocks the parts behind it. One notice at the end names what was
// dropped. A refusal for now (4xx) ends the session and the part is tried again.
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

protected:
    void SendNext() override;
    int OnReply() override;
    void OnClosed() override;
    uint32_t ExtraTimeMs(const SessionCommand& command) const override;

private:
    bool PickNextEntry();
    // Sets aside every part that has no recipient, even from its own headers.
    void SetAsideEntriesWithoutRecipients();
    void RemoveSentEntry();
    // The current part can reach nobody: it leaves the box, and the transaction is reset.
    void SetAsidePart();
    // The server refused the current recipient for good.
    void RefuseRecipient();
    // The part's command for the next recipient, or false when its address is unsafe.
    bool QueueRecipient(int index);
    bool QueueMailFrom();
    // After the last recipient: DATA when one was accepted, else the part is set aside.
    void AfterRecipients();
    void NextPart();
    void CloseSession();

    int mailsLeft_ = 0;
    int recipientIndex_ = 0;
    int acceptedRecipients_ = 0;
    int setAside_ = 0;
    bool resetPending_ = false;
    // Addresses refused for good in this session, each once.
    std::vector<std::string> refused_;
};
