#include "plugins/messages/mailtransport/CommunicatorThread.h"

#include <process.h>

#include <new>

#include "foundation/LogWriter.h"
#include "foundation/WindowContextOf.h"
#include "plugins/messages/mailtransport/Pop3Session.h"
#include "plugins/messages/mailtransport/SmtpSession.h"
#include "plugins/messages/mailtransport/SocketTransport.h"

namespace {

const char kClassName[] = "Sarnic_Communicator_Thread_Class";
const UINT_PTR kClockTimer = 1;
const UINT kClockPeriodMs = 250;
// First sessions start on the fifth tick after a start.
const int kStartCountdown = 5;
// Receiving waits this many ticks after a flush of the send box at close.
const int kHoldReceiveTicks = 100;
const size_t kMaxAccountText = 256;
const DWORD kStartupWaitMs = 5000;
const size_t kMaxCaption = 100;

class LockScope {
public:
    explicit LockScope(CRITICAL_SECTION* lock) : lock_(lock) { EnterCriticalSection(lock_); }
    ~LockScope() { LeaveCriticalSection(lock_); }
    LockScope(const LockScope&) = delete;
    LockScope& operator=(const LockScope&) = delete;

private:
    CRITICAL_SECTION* lock_;
};

// Takes text when it has at most limit characters (and at least one when it must not be
// empty); a text outside the limits leaves the field as it was.
// The most paint messages one wait hands out: a window that never validates its area does not
// hold the wait.
const int kPaintsPerWait = 16;

// Waits up to milliseconds while the calling thread answers the messages other threads send
// to its windows and repaints them; nothing posted to it (input, commands, closing) is taken,
// so a window waiting on a session stays responsive without running anything anew.
void WaitAnswering(DWORD milliseconds)
{
    MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds, QS_SENDMESSAGE | QS_PAINT);
    MSG message;
    PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
    for (int paints = 0;
         paints < kPaintsPerWait && PeekMessageA(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE);
         ++paints)
        DispatchMessageA(&message);
}

void TakeText(const char* text, size_t minimum, size_t limit, std::string* field)
{
    if (!text) return;
    size_t length = strnlen(text, limit + 1);
    if (length >= minimum && length <= limit) *field = text;
}

}  // namespace

CommunicatorThread::CommunicatorThread(HINSTANCE instance) : instance_(instance)
{
    InitializeCriticalSection(&lock_);
}

CommunicatorThread::~CommunicatorThread()
{
    running_ = 0;
    if (thread_) {
        HWND window = window_;
        if (window) PostMessageA(window, WM_NULL, 0, 0);
        // The worker ends its sessions within kStopGraceMs and waits for nothing else; a
        // worker that has still not ended is stuck in the system, and the program's end
        // must not wait for it.
        if (WaitForSingleObject(thread_, kStopWaitMs) != WAIT_OBJECT_0) {
            LogWriter(1).Write("%s", "[MAIL] the mail worker did not end and was stopped");
            TerminateThread(thread_, 1);
        }
        CloseHandle(thread_);
    }
    DeleteCriticalSection(&lock_);
}

ATOM CommunicatorThread::RegisterWindowClass(HINSTANCE instance)
{
    WNDCLASSA existing;
    if (GetClassInfoA(instance, kClassName, &existing)) return ATOM(1);
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kClassName;
    return RegisterClassA(&windowClass);
}

unsigned long CommunicatorThread::ResolveHost(const char* name, std::string* address)
{
    address->clear();
    if (!name || !*name) return 0;
    unsigned long numeric = inet_addr(name);
    if (numeric != INADDR_NONE) {
        *address = name;
        return numeric;
    }
    hostent* host = gethostbyname(name);
    if (!host || !host->h_addr_list || !host->h_addr_list[0] || host->h_length != 4) return 0;
    in_addr first;
    memcpy(&first, host->h_addr_list[0], sizeof first);
    *address = inet_ntoa(first);
    return first.s_addr;
}

int CommunicatorThread::Start(Mailbox* sendBox, const char* smtpServer, Mailbox* receiveBox,
                              const char* pop3Server, const char* pop3User,
                              const char* pop3Password, const char* sendTitle,
                              const char* sendPrefix, const char* receiveTitle,
                              const char* receivePrefix)
{
    {
        LockScope scope(&lock_);
        if (sendBox) {
            sendBox_ = sendBox;
            // An overlong name is no server.
            smtpServer_.clear();
            TakeText(smtpServer, 0, kMaxAccountText, &smtpServer_);
            // The send window's captions come with the send box, whether or not there is a
            // receive box.
            TakeText(sendTitle, 0, kMaxCaption, &sendTitle_);
            TakeText(sendPrefix, 0, kMaxCaption, &sendPrefix_);
        }
        if (receiveBox) {
            receiveBox_ = receiveBox;
            pop3Server_.clear();
            TakeText(pop3Server, 0, kMaxAccountText, &pop3Server_);
            TakeText(pop3User, 1, kMaxAccountText, &pop3User_);
            if (pop3Password && strnlen(pop3Password, kMaxAccountText + 1) <= kMaxAccountText) {
                pop3Password_ = pop3Password;
                hasPassword_ = true;
            }
            TakeText(receiveTitle, 0, kMaxCaption, &receiveTitle_);
            TakeText(receivePrefix, 0, kMaxCaption, &receivePrefix_);
        }
        sendCountdown_ = kStartCountdown;
        receiveCountdown_ = kStartCountdown;
    }
    // A running worker's sessions take the new settings when they next start: a session in
    // progress keeps the account it began with.
    if (running_ || alive_) return 1;
    running_ = 1;
    alive_ = 1;
    thread_ = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, ThreadProc, this, 0, nullptr));
    if (!thread_) {
        running_ = 0;
        alive_ = 0;
        return -1;
    }
    return 0;
}

unsigned __stdcall CommunicatorThread::ThreadProc(void* argument)
{
    auto* self = static_cast<CommunicatorThread*>(argument);
    self->Run();
    self->alive_ = 0;
    return 0;
}

void CommunicatorThread::Run()
{
    HWND window =
        CreateWindowExA(0, kClassName, "", 0, 0, 0, 0, 0, nullptr, nullptr, instance_, this);
    if (!window) return;
    std::string user;
    std::string password;
    bool hasPassword = false;
    DWORD timeout = 0;
    {
        LockScope scope(&lock_);
        user = pop3User_;
        password = pop3Password_;
        hasPassword = hasPassword_;
        timeout = replyTimeoutMs_;
    }
    if (receiveBox_) {
        pop3Transport_.reset(new (std::nothrow) SocketTransport(window, UM_POP3_SOCKET));
        if (pop3Transport_)
            pop3_.reset(new (std::nothrow)
                            Pop3Session(receiveBox_, pop3Transport_.get(), user.c_str(),
                                        hasPassword ? password.c_str() : nullptr));
        if (pop3_) {
            pop3Transport_->SetSession(pop3_.get());
            pop3_->SetReplyTimeout(timeout);
            hasPop3_ = 1;
        }
    }
    if (sendBox_) {
        smtpTransport_.reset(new (std::nothrow) SocketTransport(window, UM_SMTP_SOCKET));
        if (smtpTransport_)
            smtp_.reset(new (std::nothrow) SmtpSession(sendBox_, smtpTransport_.get()));
        if (smtp_) {
            smtpTransport_->SetSession(smtp_.get());
            smtp_->SetReplyTimeout(timeout);
            hasSmtp_ = 1;
        }
    }
    SetTimer(window, kClockTimer, kClockPeriodMs, nullptr);
    window_ = window;
    Pump(kStopGraceMs);
    window_ = nullptr;
    KillTimer(window, kClockTimer);
    hasSmtp_ = 0;
    hasPop3_ = 0;
    smtp_.reset();
    pop3_.reset();
    smtpTransport_.reset();
    pop3Transport_.reset();
    DestroyWindow(window);
    UpdateBusy();
}

void CommunicatorThread::Pump(DWORD drainLimit)
{
    DWORD drainStart = 0;
    for (;;) {
        if (!running_) {
            if (!AnySessionBusy()) return;
            // Sessions still running when the worker is asked to end get a short grace.
            if (!drainStart)
                drainStart = GetTickCount();
            else if (GetTickCount() - drainStart > drainLimit) {
                CloseSessions();
                return;
            }
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            // Every window (the progress window too) gets its own messages; a message posted
            // to the thread goes to the hidden window.
            if (!message.hwnd) message.hwnd = window_;
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        if (smtpTransport_) smtpTransport_->DestroyRetiredProgress();
        if (pop3Transport_) pop3Transport_->DestroyRetiredProgress();
    }
}

LRESULT CALLBACK CommunicatorThread::WindowProc(HWND window, UINT message, WPARAM wParam,
                                                LPARAM lParam)
{
    auto* self = WindowContextOf<CommunicatorThread>(window, message, lParam);
    if (!self) return DefWindowProcA(window, message, wParam, lParam);
    switch (message) {
    case UM_MAIL_THREAD_TICK: self->OnTick(window, wParam, lParam); return 0;
    case UM_SMTP_SOCKET:
    case UM_POP3_SOCKET: {
        SocketTransport* transport =
            message == UM_SMTP_SOCKET ? self->smtpTransport_.get() : self->pop3Transport_.get();
        int handled = transport ? transport->OnSocketMessage(wParam, lParam) : 1;
        self->UpdateBusy();
        if (handled) return 0;
        break;
    }
    case WM_TIMER:
        if (wParam == kClockTimer) {
            self->OnClock();
            return 0;
        }
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void CommunicatorThread::OnTick(HWND, WPARAM wParam, LPARAM lParam)
{
    HWND owner = wParam >= 0x10000 ? reinterpret_cast<HWND>(lParam) : nullptr;
    int dialogId = int(wParam & 0xFFFF);
    int requested = int((wParam >> 16) & 0xFFFF);
    bool startReceive = false;
    bool startSend = false;
    std::string smtpServer, pop3Server, sendTitle, sendPrefix, receiveTitle, receivePrefix;
    std::string pop3User, pop3Password;
    bool hasPassword = false;
    unsigned short smtpPort = 0;
    unsigned short pop3Port = 0;
    {
        // The lock covers the countdowns only: sessions start after it is released, so the
        // plug-in's thread never waits here for a server.
        LockScope scope(&lock_);
        if (receiveInterval_ > 0 && pop3_ && --receiveCountdown_ <= 0) {
            startReceive = true;
            receiveCountdown_ = receiveInterval_;
        }
        if (sendInterval_ > 0 && smtp_ && --sendCountdown_ <= 0) {
            startSend = true;
            sendCountdown_ = sendInterval_;
        }
        smtpServer = smtpServer_;
        pop3Server = pop3Server_;
        smtpPort = smtpPort_;
        pop3Port = pop3Port_;
        sendTitle = sendTitle_;
        sendPrefix = sendPrefix_;
        receiveTitle = receiveTitle_;
        receivePrefix = receivePrefix_;
        pop3User = pop3User_;
        pop3Password = pop3Password_;
        hasPassword = hasPassword_;
    }
    if (requested == kSend && owner) sendOwner_ = owner;
    if (requested == kReceive && owner) receiveOwner_ = owner;
    if (startReceive) {
        // Resolved here, on the worker: a slow name service holds up no window.
        std::string pop3Address;
        ResolveHost(pop3Server.c_str(), &pop3Address);
        // The account as it stands now; a change while a session runs waits for the next.
        if (!pop3_->IsBusy())
            pop3_->SetAccount(pop3User.c_str(), hasPassword ? pop3Password.c_str() : nullptr);
        pop3Transport_->SetProgress(instance_, owner, dialogId, receiveTitle.c_str(),
                                    receivePrefix.c_str());
        pop3_->Start(pop3Address.c_str(), pop3Port, dialogId != 0, GetTickCount());
    }
    if (startSend) {
        std::string smtpAddress;
        ResolveHost(smtpServer.c_str(), &smtpAddress);
        smtpTransport_->SetProgress(instance_, owner, dialogId, sendTitle.c_str(),
                                    sendPrefix.c_str());
        smtp_->Start(smtpAddress.c_str(), smtpPort, dialogId != 0, GetTickCount());
    }
    UpdateBusy();
    // The request has been taken up, whether or not it started a session.
    if (requested == kSend)
        sendServed_ = sendRequested_.load();
    else if (requested == kReceive)
        receiveServed_ = receiveRequested_.load();
}

void CommunicatorThread::OnClock()
{
    DWORD now = GetTickCount();
    if (smtp_) smtp_->OnClock(now);
    if (pop3_) pop3_->OnClock(now);
    UpdateBusy();
}

bool CommunicatorThread::AnySessionBusy() const
{
    return (smtp_ && smtp_->IsBusy()) || (pop3_ && pop3_->IsBusy());
}

void CommunicatorThread::CloseSessions()
{
    if (smtp_) smtp_->Abort();
    if (pop3_) pop3_->Abort();
    UpdateBusy();
}

void CommunicatorThread::UpdateBusy()
{
    sendDeadline_ = smtp_ ? smtp_->GetDeadline() : 0;
    receiveDeadline_ = pop3_ ? pop3_->GetDeadline() : 0;
    bool sendBusy = smtp_ && smtp_->IsBusy();
    bool receiveBusy = pop3_ && pop3_->IsBusy();
    if (!sendBusy) TellEnded(&sendOwner_);
    if (!receiveBusy) TellEnded(&receiveOwner_);
    sendBusy_ = sendBusy;
    receiveBusy_ = receiveBusy;
}

void CommunicatorThread::TellEnded(HWND* owner)
{
    if (*owner) PostMessageA(*owner, PluginMessage::UM_MAIL_REQUEST_ENDED, 0, 0);
    *owner = nullptr;
}

bool CommunicatorThread::HasSession(Direction direction) const
{
    return direction == kSend ? hasSmtp_ != 0 : hasPop3_ != 0;
}

void CommunicatorThread::SetIntervals(int sendTicks, int receiveTicks)
{
    {
        LockScope scope(&lock_);
        if (sendTicks > 0) sendInterval_ = sendTicks;
        if (receiveTicks > 0) receiveInterval_ = receiveTicks;
    }
    Post(0, 0);
}

bool CommunicatorThread::Post(WPARAM wParam, LPARAM lParam)
{
    HWND window = window_;
    return window && PostMessageA(window, UM_MAIL_THREAD_TICK, wParam, lParam);
}

bool CommunicatorThread::Request(Direction direction, int progressDialogId, HWND owner,
                                 DWORD waitEnd)
{
    auto pastEnd = [waitEnd](DWORD now) { return waitEnd && int32_t(now - waitEnd) >= 0; };
    // A worker started a moment ago is still making its window and sessions.
    for (DWORD start = GetTickCount();
         alive_ && !window_ && GetTickCount() - start < kStartupWaitMs && !pastEnd(GetTickCount());)
        WaitAnswering(1);
    if (!window_ || !HasSession(direction)) return true;
    std::atomic<int>& requested = direction == kSend ? sendRequested_ : receiveRequested_;
    std::atomic<int>& served = direction == kSend ? sendServed_ : receiveServed_;
    std::atomic<int>& busy = direction == kSend ? sendBusy_ : receiveBusy_;
    std::atomic<DWORD>& deadline = direction == kSend ? sendDeadline_ : receiveDeadline_;
    int ticket = ++requested;
    WPARAM wParam = (WPARAM(direction) << 16) | WPARAM(progressDialogId & 0xFFFF);
    if (!Post(wParam, reinterpret_cast<LPARAM>(owner))) return true;
    DWORD start = GetTickCount();
    // The session ends by itself at its command's deadline; the wait follows that deadline
    // as the session moves from command to command, and never outlasts it by more than the
    // margin, even when the worker cannot run. A bounded wait ends at waitEnd in any case.
    while (alive_) {
        bool taken = served == ticket;
        if (taken && !busy) return true;
        DWORD now = GetTickCount();
        if (pastEnd(now)) return false;
        if (!taken) {
            if (now - start > kTakeUpWaitMs) return false;
        } else if (!waitEnd && int32_t(now - (deadline + kWaitMarginMs)) > 0) {
            return false;
        }
        WaitAnswering(10);
    }
    return true;
}

bool CommunicatorThread::SendNow(int progressDialogId, HWND owner, DWORD waitEnd)
{
    {
        LockScope scope(&lock_);
        sendCountdown_ = 1;
    }
    return Request(kSend, progressDialogId, owner, waitEnd);
}

bool CommunicatorThread::ReceiveNow(int progressDialogId, HWND owner, DWORD waitEnd)
{
    {
        LockScope scope(&lock_);
        receiveCountdown_ = 1;
    }
    return Request(kReceive, progressDialogId, owner, waitEnd);
}

bool CommunicatorThread::SendAndReceiveNow(int progressDialogId, HWND owner, DWORD waitEnd)
{
    {
        LockScope scope(&lock_);
        sendCountdown_ = 1;
        receiveCountdown_ = 2;
    }
    bool sent = Request(kSend, progressDialogId, owner, waitEnd);
    {
        LockScope scope(&lock_);
        receiveCountdown_ = 1;
    }
    // The receipt is asked for even when the send goes on past the bound: the two sessions
    // run side by side on the worker.
    bool received = Request(kReceive, progressDialogId, owner, waitEnd);
    return sent && received;
}

bool CommunicatorThread::SendNowHoldReceive(int progressDialogId, HWND owner)
{
    {
        LockScope scope(&lock_);
        sendCountdown_ = 1;
        receiveCountdown_ = kHoldReceiveTicks;
    }
    return Request(kSend, progressDialogId, owner, 0);
}

void CommunicatorThread::StopSendTimer()
{
    LockScope scope(&lock_);
    sendInterval_ = 0;
}

void CommunicatorThread::StopReceiveTimer()
{
    LockScope scope(&lock_);
    receiveInterval_ = 0;
}

void CommunicatorThread::SetPop3Password(const char* password)
{
    if (!password || !*password || strnlen(password, kMaxAccountText + 1) > kMaxAccountText) return;
    LockScope scope(&lock_);
    pop3Password_ = password;
    hasPassword_ = true;
}

void CommunicatorThread::SetServerPorts(unsigned short smtpPort, unsigned short pop3Port)
{
    LockScope scope(&lock_);
    smtpPort_ = smtpPort;
    pop3Port_ = pop3Port;
}

void CommunicatorThread::SetReplyTimeout(DWORD milliseconds)
{
    LockScope scope(&lock_);
    replyTimeoutMs_ = milliseconds;
}
