#include "MailLink.h"

#include "foundation/WaitCursor.h"
#include "foundation/protocol/OrgCommandBlock.h"
#include "plugins/messages/model/MessageRecord.h"
#include "plugins/messages/mailtransport/MailCommunicator.h"
#include "plugins/messages/window/NoticeContext.h"
#include "plugins/messages/window/QuelmResources.h"

namespace {

// The communicator's failure codes that have a notice.
const int kNoSmtpServer = 3;
const int kNoPop3Server = 4;
const int kPasswordRefused = 6;

}  // namespace

MailLink::MailLink(HINSTANCE instance) : instance_(instance) {}

MailLink::~MailLink() = default;

void MailLink::Apply(int32_t userId, const UserInfo* info, const std::string& password,
                     int dispatch, HWND host, HWND window)
{
    password_ = password;
    if (info == nullptr || info->value != 1) {
        if (communicator_) OfferToSend(host, window);
        communicator_.reset();
        return;
    }
    Configure(userId, *info, dispatch);
}

// The communicator itself waits for a running session before it loads a box again, so that
// no spool entry in use is freed.
void MailLink::Configure(int32_t userId, const UserInfo& info, int dispatch)
{
    const bool starting = communicator_ == nullptr;
    if (starting) communicator_.reset(new MailCommunicator(instance_));
    const NoticeContext texts(instance_, nullptr);
    const std::string sendTitle = texts.LoadText(IDS_QUELM_SEND_CAPTION);
    const std::string receiveTitle = texts.LoadText(IDS_QUELM_RECEIVE_CAPTION);
    const std::string prefix = texts.LoadText(IDS_QUELM_PROCESSING);
    communicator_->Configure(userId, info.text1, info.text2, info.text3, info.text4,
                             password_.c_str(), sendTitle.c_str(), prefix.c_str(),
                             receiveTitle.c_str(), prefix.c_str());
    receiving_ = !password_.empty() && info.text3[0] != '\0' && info.text4[0] != '\0';
    if (receiving_) {
        communicator_->SetIntervals(1, dispatch);
    } else {
        communicator_->StopReceiveTimer();
        communicator_->SetIntervals(1, 0);
    }
    passwordNoticeShown_ = false;
}

// Each flag is set before its box, so that a tick let through by the box shows it no more.
void MailLink::Tick(HWND window)
{
    if (!communicator_) return;
    communicator_->SetIntervals(0, 0);
    const int code = communicator_->GetFailureCode();
    NoticeContext notices(instance_, window);
    if (code == kNoSmtpServer && !smtpNoticeShown_) {
        smtpNoticeShown_ = true;
        notices.ShowBadSmtpServer();
    } else if (code == kNoPop3Server && !pop3NoticeShown_) {
        pop3NoticeShown_ = true;
        notices.ShowBadPopServer();
    } else if (code == kPasswordRefused && !passwordNoticeShown_) {
        passwordNoticeShown_ = true;
        notices.ShowBadPopPassword();
    }
}

void MailLink::SendAndReceiveNow(HWND window)
{
    if (!communicator_) return;
    WaitCursor busy;
    // Sessions that take longer go on on the worker; the window hears of their end.
    const DWORD wait = MailCommunicator::kWindowWaitMs;
    if (receiving_)
        communicator_->SendAndReceiveNow(IDD_QUELM_PROGRESS, window, wait);
    else
        communicator_->SendNow(IDD_QUELM_PROGRESS, window, wait);
}

// Mail that a session is sending is on its way, not left unsent: the session goes on to its
// end within the worker's bound as the program closes, and what it did not send stays in the
// send box for the next start, as after No.
void MailLink::OfferToSend(HWND host, HWND window)
{
    if (!communicator_ || communicator_->IsSending() || communicator_->GetSendQueueCount() <= 0)
        return;
    if (NoticeContext(instance_, host).AskSendUnsent() != IDYES) return;
    WaitCursor busy;
    communicator_->FlushSendQueue(IDD_QUELM_PROGRESS, window);
}

int MailLink::GetReceivedCount()
{
    return communicator_ ? communicator_->GetReceivedCount() : 0;
}

SpoolEntry* MailLink::FetchReceived(MessageRecord* out)
{
    return communicator_ ? communicator_->FetchReceivedMail(out) : nullptr;
}

void MailLink::ReleaseReceived(SpoolEntry* entry)
{
    if (communicator_) communicator_->ReleaseReceivedMail(entry);
}

void MailLink::Queue(const MessageRecord& mail)
{
    if (communicator_) communicator_->QueueMail(&mail);
}
