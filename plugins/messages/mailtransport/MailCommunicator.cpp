#include "plugins/messages/mailtransport/MailCommunicator.h"

#include <cstring>
#include <new>

#include "plugins/messages/MessageRecord.h"
#include "plugins/messages/mailtransport/CommunicatorThread.h"
#include "plugins/messages/mailtransport/MailFailure.h"
#include "plugins/messages/mailtransport/MailItem.h"

namespace {

bool IsFilled(const char* text)
{
    return text && *text;
}

// Copies at most size - 1 bytes and a NUL: a longer text from the settings is cut, never
// written past the field.
void CopyBounded(char* field, size_t size, const char* text)
{
    size_t length = strnlen(text, size - 1);
    std::memcpy(field, text, length);
    field[length] = '\0';
}

}  // namespace

MailCommunicator::MailCommunicator(HINSTANCE instance) : instance_(instance)
{
    WSADATA data;
    if (WSAStartup(MAKEWORD(1, 1), &data) != 0) WSAGetLastError();
    Init();
}

MailCommunicator::~MailCommunicator()
{
    Release();
    WSACleanup();
}

void MailCommunicator::Init()
{
    if (CommunicatorThread::RegisterWindowClass(instance_))
        worker_.reset(new (std::nothrow) CommunicatorThread(instance_));
    sendingOn_ = false;
    receivingOn_ = false;
    pop3User_[0] = '\0';
    pop3ServerName_[0] = '\0';
}

void MailCommunicator::Release()
{
    worker_.reset();
    sendingOn_ = false;
    receivingOn_ = false;
    pop3User_[0] = '\0';
    pop3ServerName_[0] = '\0';
}

void MailCommunicator::Configure(int userIndex, const char* mailAddress, const char* smtpServer,
                                 const char* pop3Server, const char* pop3User,
                                 const char* pop3Password, const char* sendTitle,
                                 const char* sendPrefix, const char* receiveTitle,
                                 const char* receivePrefix)
{
    bool sendOpened = false;
    bool receiveOpened = false;
    if (userIndex > 0 && IsFilled(mailAddress) && IsFilled(smtpServer)) {
        sendBox_.Open(this, userIndex, mailAddress, 1);
        sendingOn_ = true;
        sendOpened = true;
    }
    if (userIndex > 0 && IsFilled(pop3Server) && IsFilled(pop3User) && pop3Password) {
        receiveBox_.Open(this, userIndex, mailAddress, 0);
        receivingOn_ = true;
        receiveOpened = true;
    }
    if (IsFilled(pop3User)) CopyBounded(pop3User_, sizeof pop3User_, pop3User);
    if (IsFilled(pop3Server)) CopyBounded(pop3ServerName_, sizeof pop3ServerName_, pop3Server);
    if (worker_)
        worker_->Start(sendOpened ? &sendBox_ : nullptr, smtpServer,
                       receiveOpened ? &receiveBox_ : nullptr, pop3Server, pop3User, pop3Password,
                       sendTitle, sendPrefix, receiveTitle, receivePrefix);
}

void MailCommunicator::QueueMail(const MessageRecord* mail)
{
    if (!sendingOn_ || !mail) return;
    std::unique_ptr<MailItem> item(sendBox_.NewMailItem());
    if (!item) return;
    item->FromRecord(*mail);
    sendBox_.Send(*item);
}

SpoolEntry* MailCommunicator::FetchReceivedMail(MessageRecord* out)
{
    if (!receivingOn_ || !out) return nullptr;
    std::unique_ptr<MailItem> item(receiveBox_.NewMailItem());
    if (!item || receiveBox_.GetCount() == 0) return nullptr;
    SpoolEntry* entry = receiveBox_.Receive(item.get(), pop3User_, pop3ServerName_);
    if (entry) item->ToRecord(out);
    return entry;
}

void MailCommunicator::ReleaseReceivedMail(SpoolEntry* entry)
{
    if (receivingOn_) receiveBox_.Remove(entry);
}

void MailCommunicator::SetPop3Password(const char* password)
{
    if (worker_ && IsFilled(password)) worker_->SetPop3Password(password);
}

int MailCommunicator::GetFailureCode() const
{
    return MailFailureCode(receivingOn_, receiveBox_.GetStatus(), sendingOn_, sendBox_.GetStatus());
}

uint32_t MailCommunicator::GetReceiveStatus() const
{
    return receivingOn_ ? receiveBox_.GetStatus() : 0;
}

uint32_t MailCommunicator::GetSendStatus() const
{
    return sendingOn_ ? sendBox_.GetStatus() : 0;
}

int MailCommunicator::GetSendQueueCount()
{
    return sendingOn_ ? sendBox_.GetCount() : 0;
}

int MailCommunicator::GetReceivedCount()
{
    return receivingOn_ ? receiveBox_.GetCount() : 0;
}

void MailCommunicator::SetIntervals(int sendTicks, int receiveTicks)
{
    if (worker_ && (sendingOn_ || receivingOn_)) worker_->SetIntervals(sendTicks, receiveTicks);
}

void MailCommunicator::SendAndReceiveNow(int progressDialogId, HWND owner)
{
    if (!worker_ || !(sendingOn_ || receivingOn_)) return;
    worker_->SendAndReceiveNow(progressDialogId, owner);
    if (GetSendQueueCount() > 0) worker_->SendAndReceiveNow(progressDialogId, owner);
}

void MailCommunicator::ReceiveNow(int progressDialogId, HWND owner)
{
    if (worker_ && receivingOn_) worker_->ReceiveNow(progressDialogId, owner);
}

void MailCommunicator::SendNow(int progressDialogId, HWND owner)
{
    if (worker_ && sendingOn_) worker_->SendNow(progressDialogId, owner);
}

void MailCommunicator::FlushSendQueue(int progressDialogId, HWND owner)
{
    if (!worker_ || !sendingOn_) return;
    worker_->SendNowHoldReceive(progressDialogId, owner);
    if (GetSendQueueCount() > 0) worker_->SendNowHoldReceive(progressDialogId, owner);
}

void MailCommunicator::StopSendTimer()
{
    if (worker_) worker_->StopSendTimer();
}

void MailCommunicator::StopReceiveTimer()
{
    if (worker_) worker_->StopReceiveTimer();
}

void MailCommunicator::SetServerPorts(unsigned short smtpPort, unsigned short pop3Port)
{
    if (worker_) worker_->SetServerPorts(smtpPort, pop3Port);
}

void MailCommunicator::SetReplyTimeout(DWORD milliseconds)
{
    if (worker_) worker_->SetReplyTimeout(milliseconds);
}
