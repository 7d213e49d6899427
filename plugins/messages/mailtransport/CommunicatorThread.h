#pragma once

#include <winsock2.h>
#include <windows.h>

#include <atomic>
#include <memory>
#include <string>

#include "foundation/protocol/PluginMessages.h"

class Mailbox;
class Pop3Session;
class SmtpSession;
class SocketTransport;

// Messages of the mail worker's hidden window "Sarnic_Communicator_Thread_Class".
// Scheduler tick: wParam 0, or for a request (1 send, 2 receive) << 16 | progress dialog id;
// lParam 0, or the owner window of the progress window.
const UINT UM_MAIL_THREAD_TICK = WM_USER + 1;
// Socket notices of the SMTP and POP3 sessions: wParam the socket, lParam event and error.
const UINT UM_SMTP_SOCKET = WM_USER + 2;
const UINT UM_POP3_SOCKET = WM_USER + 3;

// The mail worker: one thread with a hidden window that owns the SMTP and POP3 sessions and
// their asynchronous sockets. Scheduler ticks count a send and a receive countdown down and
// start a session at 0; the plug-in's thread posts the ticks and the immediate requests to
// the hidden window. Server names are resolved there too, when a session starts: a slow name
// service holds no window. A "now" request waits for its sessions until a given tick (the
// window's bound), after which they go on on the worker and the owner of the request is told
// by UM_MAIL_REQUEST_ENDED when they end; without a given tick it waits for the sessions'
// deadlines (every command of a session has one, SocketSession) and a margin. Nothing on the
// worker waits for a person: its notices go to the plug-in's thread (MailCommunicator).
class CommunicatorThread {
public:
    // What the waiting thread allows the worker beyond a session's deadline (the worker
    // looks at its sessions' clocks every quarter second).
    static constexpr DWORD kWaitMarginMs = 1500;
    // How long the worker may take to take a posted request up.
    static constexpr DWORD kTakeUpWaitMs = 5000;
    // When asked to end, sessions still running get this long to end by themselves (a QUIT
    // on its way is answered), and are then ended; the destructor waits for the thread no
    // longer than kStopWaitMs.
    static constexpr DWORD kStopGraceMs = 1000;
    static constexpr DWORD kStopWaitMs = 5000;

    explicit CommunicatorThread(HINSTANCE instance);
    ~CommunicatorThread();
    CommunicatorThread(const CommunicatorThread&) = delete;
    CommunicatorThread& operator=(const CommunicatorThread&) = delete;

    static ATOM RegisterWindowClass(HINSTANCE instance);

    // 0 when the thread was started now, 1 when it runs already (it then takes the new
    // settings, which each session takes at its start), -1 when it could not be started.
    // A box given to a running thread gets no session: a new box needs a new worker.
    // Returns at once: the names are resolved by the worker when a session starts.
    int Start(Mailbox* sendBox, const char* smtpServer, Mailbox* receiveBox, const char* pop3Server,
              const char* pop3User, const char* pop3Password, const char* sendTitle,
              const char* sendPrefix, const char* receiveTitle, const char* receivePrefix);
    void SetIntervals(int sendTicks, int receiveTicks);
    // The "now" requests. waitEnd: the tick by which the call returns (its sessions then go
    // on, and owner gets UM_MAIL_REQUEST_ENDED when they end), or 0 to wait for the sessions'
    // deadlines. True when every session the call started has ended.
    bool SendNow(int progressDialogId, HWND owner, DWORD waitEnd = 0);
    bool ReceiveNow(int progressDialogId, HWND owner, DWORD waitEnd = 0);
    bool SendAndReceiveNow(int progressDialogId, HWND owner, DWORD waitEnd = 0);
    bool SendNowHoldReceive(int progressDialogId, HWND owner);
    void StopSendTimer();
    void StopReceiveTimer();
    // Taken by the next POP3 session.
    void SetPop3Password(const char* password);
    // True once Start started the thread.
    bool IsStarted() const { return thread_ != nullptr; }
    // True while the SMTP session runs (as the worker last looked at it).
    bool IsSending() const { return sendBusy_ != 0; }

    // Ports and the reply time-out; the defaults are the protocols' ports and a minute.
    void SetServerPorts(unsigned short smtpPort, unsigned short pop3Port);
    void SetReplyTimeout(DWORD milliseconds);

    // The server's dotted IPv4 address, or 0 (and an empty text) when it cannot be found.
    static unsigned long ResolveHost(const char* name, std::string* address);

private:
    enum Direction { kSend = 1, kReceive = 2 };

    static unsigned __stdcall ThreadProc(void* argument);
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Run();
    // Runs the thread's messages until it is asked to end and its sessions have ended, or
    // have had drainLimit to do so.
    void Pump(DWORD drainLimit);
    void OnTick(HWND window, WPARAM wParam, LPARAM lParam);
    void OnClock();
    bool AnySessionBusy() const;
    void CloseSessions();
    void UpdateBusy();
    // Posts UM_MAIL_REQUEST_ENDED to an owner waiting for its sessions, and forgets it.
    static void TellEnded(HWND* owner);
    // Posts a request and waits until its session has ended, or until waitEnd (0: until the
    // session is past its deadline); true when it has ended.
    bool Request(Direction direction, int progressDialogId, HWND owner, DWORD waitEnd);
    bool HasSession(Direction direction) const;
    // Posts to the hidden window, which a modal loop on the worker would not drop.
    bool Post(WPARAM wParam, LPARAM lParam);

    HINSTANCE instance_;
    CRITICAL_SECTION lock_;
    // Guarded by lock_: intervals, countdowns, addresses, account and caption texts.
    int sendInterval_ = 0;
    int sendCountdown_ = 0;
    int receiveInterval_ = 0;
    int receiveCountdown_ = 0;
    std::string smtpServer_;
    std::string pop3Server_;
    std::string pop3User_;
    std::string pop3Password_;
    bool hasPassword_ = false;
    std::string sendTitle_;
    std::string sendPrefix_;
    std::string receiveTitle_;
    std::string receivePrefix_;
    unsigned short smtpPort_ = 25;
    unsigned short pop3Port_ = 110;
    DWORD replyTimeoutMs_ = 60000;

    Mailbox* sendBox_ = nullptr;
    Mailbox* receiveBox_ = nullptr;
    // Worker thread's own.
    std::unique_ptr<SocketTransport> smtpTransport_;
    std::unique_ptr<SocketTransport> pop3Transport_;
    std::unique_ptr<SmtpSession> smtp_;
    std::unique_ptr<Pop3Session> pop3_;
    // Owners of "now" requests whose sessions run, told when they end.
    HWND sendOwner_ = nullptr;
    HWND receiveOwner_ = nullptr;
    std::atomic<HWND> window_{nullptr};

    HANDLE thread_ = nullptr;
    std::atomic<int> running_{0};
    std::atomic<int> alive_{0};
    std::atomic<int> hasSmtp_{0};
    std::atomic<int> hasPop3_{0};
    std::atomic<int> sendBusy_{0};
    std::atomic<int> receiveBusy_{0};
    // Requests posted by the plug-in's thread and requests the worker has taken up.
    std::atomic<int> sendRequested_{0};
    std::atomic<int> sendServed_{0};
    std::atomic<int> receiveRequested_{0};
    std::atomic<int> receiveServed_{0};
    // Deadlines of the sessions' current commands, for the plug-in thread's bounded waits.
    std::atomic<DWORD> sendDeadline_{0};
    std::atomic<DWORD> receiveDeadline_{0};
};
