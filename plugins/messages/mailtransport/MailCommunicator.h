#pragma once

#include <winsock2.h>
#include <windows.h>

#include <memory>

#include "plugins/messages/mailtransport/Mailbox.h"
#include "plugins/messages/mailtransport/WinSpoolStore.h"

class CommunicatorThread;
class MessageRecord;
class SpoolEntry;

// The one object through which the messages plug-in reaches the mail library: it keeps the
// send and receive boxes, hands mails to the send box, gives fetched mails back as records,
// reports failures and asks the worker thread to send or receive now. Every operation runs
// on the plug-in's thread and none talks to a server itself.
class MailCommunicator : public MailboxOwner {
public:
    static constexpr size_t kAccountTextSize = 257;

    explicit MailCommunicator(HINSTANCE instance);
    ~MailCommunicator() override;
    MailCommunicator(const MailCommunicator&) = delete;
    MailCommunicator& operator=(const MailCommunicator&) = delete;

    void Configure(int userIndex, const char* mailAddress, const char* smtpServer,
                   const char* pop3Server, const char* pop3User, const char* pop3Password,
                   const char* sendTitle, const char* sendPrefix, const char* receiveTitle,
                   const char* receivePrefix);

    // MailboxOwner: the mailbox lock (a critical section, which the owning thread may enter
    // again) and the spool.
    void Lock() override { EnterCriticalSection(&mailboxLock_.section); }
    void Unlock() override { LeaveCriticalSection(&mailboxLock_.section); }
    SpoolStore* GetSpoolStore() override { return &spool_; }

    void QueueMail(const MessageRecord* mail);
    SpoolEntry* FetchReceivedMail(MessageRecord* out);
    void ReleaseReceivedMail(SpoolEntry* entry);
    void SetPop3Password(const char* password);
    int GetFailureCode() const;
    uint32_t GetReceiveStatus() const;
    uint32_t GetSendStatus() const;
    int GetSendQueueCount();
    int GetReceivedCount();
    void SetIntervals(int sendTicks, int receiveTicks);
    void SendAndReceiveNow(int progressDialogId, HWND owner);
    void ReceiveNow(int progressDialogId, HWND owner);
    void SendNow(int progressDialogId, HWND owner);
    void FlushSendQueue(int progressDialogId, HWND owner);
    void StopSendTimer();
    void StopReceiveTimer();

    // The servers' ports (25 and 110 unless set) and how long a server may stay silent.
    // For the test servers and the driver tool; call before Configure.
    void SetServerPorts(unsigned short smtpPort, unsigned short pop3Port);
    void SetReplyTimeout(DWORD milliseconds);

    const char* GetPop3User() const { return pop3User_; }
    const char* GetPop3ServerName() const { return pop3ServerName_; }

private:
    // Lives longer than the boxes, which take it until their last moment.
    struct SectionLock {
        SectionLock() { InitializeCriticalSection(&section); }
        ~SectionLock() { DeleteCriticalSection(&section); }
        CRITICAL_SECTION section;
    };

    void Init();
    void Release();

    HINSTANCE instance_;
    SectionLock mailboxLock_;
    WinSpoolStore spool_;
    // Destroyed in reverse order: the receive box (which drops its stale parts) first.
    Mailbox sendBox_;
    Mailbox receiveBox_;
    std::unique_ptr<CommunicatorThread> worker_;
    bool sendingOn_ = false;
    bool receivingOn_ = false;
    char pop3User_[kAccountTextSize] = {};
    char pop3ServerName_[kAccountTextSize] = {};
};
