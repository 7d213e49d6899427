#pragma once

#include <winsock2.h>
#include <windows.h>

#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "plugins/messages/mailtransport/Mailbox.h"
#include "plugins/messages/mailtransport/WinSpoolStore.h"

class CommunicatorThread;
class MessageRecord;
class SpoolEntry;

// Message of the communicator's notice window: notices of the worker are waiting.
const UINT UM_MAIL_NOTICE = WM_USER + 1;

// The one object through which the messages plug-in reaches the mail library: it keeps the
// send and receive boxes, hands mails to the send box, gives fetched mails back as records,
// reports failures and asks the worker thread to send or receive now. Every operation runs
// on the plug-in's thread (the thread that made the communicator) and none talks to a
// server itself. The worker's notices are shown on that thread, by a hidden window of the
// communicator, when the thread next takes its messages.
class MailCommunicator : public MailboxOwner {
public:
    static constexpr size_t kAccountTextSize = 257;
    // The longest a window waits for a "now" call (its update button): with the window's own
    // work the button is answered within 2 s.
    static constexpr DWORD kWindowWaitMs = 1500;

    explicit MailCommunicator(HINSTANCE instance);
    ~MailCommunicator() override;
    MailCommunicator(const MailCommunicator&) = delete;
    MailCommunicator& operator=(const MailCommunicator&) = delete;

    // Sets the account up; may be called again at any time (a settings change, a re-logon),
    // also while a session runs or a notice is up:
    // - a direction turns on when its account is complete and never turns off;
    // - a box is loaded from the spool only when it opens or its user changes; otherwise
    //   its queue, and the entries FetchReceivedMail handed out, stay as they are;
    // - servers, account, password and captions apply from each direction's next session;
    //   a session in progress ends with the ones it began with;
    // - a box that opens or changes user needs a worker of its own: the running one is
    //   ended first (its sessions get CommunicatorThread::kStopGraceMs, the wait is at most
    //   kStopWaitMs), so that no session holds an entry of a box being loaded.
    // The caller then sets the intervals again (SetIntervals).
    void Configure(int userIndex, const char* mailAddress, const char* smtpServer,
                   const char* pop3Server, const char* pop3User, const char* pop3Password,
                   const char* sendTitle, const char* sendPrefix, const char* receiveTitle,
                   const char* receivePrefix);

    // MailboxOwner: the mailbox lock (a critical section, which the owning thread may enter
    // again), the spool, and the sessions' notices, which go to this object's thread.
    void Lock() override { EnterCriticalSection(&mailboxLock_.section); }
    void Unlock() override { LeaveCriticalSection(&mailboxLock_.section); }
    SpoolStore* GetSpoolStore() override { return &spool_; }
    void PostNotice(const std::string& text) override;

    void QueueMail(const MessageRecord* mail);
    SpoolEntry* FetchReceivedMail(MessageRecord* out);
    void ReleaseReceivedMail(SpoolEntry* entry);
    void SetPop3Password(const char* password);
    int GetFailureCode() const;
    uint32_t GetReceiveStatus() const;
    uint32_t GetSendStatus() const;
    int GetSendQueueCount();
    // True while an SMTP session is sending the send box.
    bool IsSending() const;
    int GetReceivedCount();
    // Parts the last send session set aside (they reached no recipient).
    int GetSetAsideCount() const;
    void SetIntervals(int sendTicks, int receiveTicks);
    // The "now" calls wait until their sessions end (each command within its deadline), or
    // at most waitMs in all: the sessions then go on on the worker, and owner gets
    // PluginMessage::UM_MAIL_REQUEST_ENDED when they end. True when they have ended.
    bool SendAndReceiveNow(int progressDialogId, HWND owner, DWORD waitMs = 0);
    bool ReceiveNow(int progressDialogId, HWND owner, DWORD waitMs = 0);
    bool SendNow(int progressDialogId, HWND owner, DWORD waitMs = 0);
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
    // A new worker with the ports and time-out set for this communicator.
    void MakeWorker();
    static LRESULT CALLBACK NoticeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    bool TakeNotice(std::string* text);

    HINSTANCE instance_;
    SectionLock mailboxLock_;
    WinSpoolStore spool_;
    // Destroyed in reverse order: the receive box (which drops its stale parts) first.
    Mailbox sendBox_;
    Mailbox receiveBox_;
    std::unique_ptr<CommunicatorThread> worker_;
    unsigned short smtpPort_ = 25;
    unsigned short pop3Port_ = 110;
    DWORD replyTimeoutMs_ = 0;
    HWND noticeWindow_ = nullptr;
    std::mutex noticeLock_;
    std::deque<std::string> notices_;
    bool showingNotice_ = false;
    bool sendingOn_ = false;
    bool receivingOn_ = false;
    char pop3User_[kAccountTextSize] = {};
    char pop3ServerName_[kAccountTextSize] = {};
};
