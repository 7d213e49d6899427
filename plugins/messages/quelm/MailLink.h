#pragma once

#include <winsock2.h>
#include <windows.h>

#include "plugins/messages/model/MessageWrites.h"

#include <cstdint>
#include <memory>
#include <string>

class MailCommunicator;
struct UserInfo;

// The message window's mail: the communicator made and configured from the user's
// organisation record, the notices of its failures (each once while the plug-in runs), the
// update button's send and receive, the offer to send at closing, and the boxes as the
// writes see them.
class MailLink : public MailQueue {
public:
    explicit MailLink(HINSTANCE instance);
    ~MailLink() override;
    MailLink(const MailLink&) = delete;
    MailLink& operator=(const MailLink&) = delete;

    // The user's record: mail on for a placed user whose mail flag is 1 (null: no answer,
    // mail off). Turning off offers to send what is left first. dispatch: receive every
    // n-th mail tick, when a password is kept.
    void Apply(int32_t userId, const UserInfo* info, const std::string& password, int dispatch,
               HWND host, HWND window);
    bool IsOn() const { return communicator_ != nullptr; }

    // A tick of the window: one scheduling step of the mail thread and the failure notices.
    void Tick(HWND window);
    // The update button: send, and receive when the user has a POP3 account with its
    // password; returns within MailCommunicator::kWindowWaitMs, the sessions going on on the
    // worker, which posts PluginMessage::UM_MAIL_REQUEST_ENDED to window when they end.
    void SendAndReceiveNow(HWND window);
    // Closing: with mail waiting to be sent, asks once whether to send it now.
    void OfferToSend(HWND host, HWND window);

    // MailQueue.
    int GetReceivedCount() override;
    SpoolEntry* FetchReceived(MessageRecord* out) override;
    void ReleaseReceived(SpoolEntry* entry) override;
    void Queue(const MessageRecord& mail) override;

private:
    void Configure(int32_t userId, const UserInfo& info, int dispatch);

    HINSTANCE instance_;
    std::unique_ptr<MailCommunicator> communicator_;
    std::string password_;
    bool receiving_ = false;
    bool smtpNoticeShown_ = false;
    bool pop3NoticeShown_ = false;
    bool passwordNoticeShown_ = false;
};
