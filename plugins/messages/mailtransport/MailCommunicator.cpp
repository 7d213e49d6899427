/*
 * Joins the send and receive boxes, the worker that runs the sessions and a hidden window for the
 * worker's notices. The constructor starts Winsock and makes the worker and the window; Configure
 * then loads the boxes, turns directions on and starts the worker. Until a direction is on, calls
 * that queue, fetch or run sessions for it return at once. Mails pass between records and boxes
 * through a short-lived MailItem. Notices wait in a deque under noticeLock_, and a posted message
 * wakes the window to show them.
 */
#include "plugins/messages/mailtransport/MailCommunicator.h"

#include <cstring>
#include <new>

#include "plugins/messages/model/MessageRecord.h"
#include "plugins/messages/mailtransport/CommunicatorThread.h"
#include "plugins/messages/mailtransport/MailFailure.h"
#include "plugins/messages/mailtransport/MailItem.h"
#include "plugins/messages/mailtransport/MailNotice.h"

namespace {

bool IsFilled(const char* text)
{
    return text && *text;
}

const char kNoticeClass[] = "Sarnic_Notice_Class";
// Notices shown for one posted message at most; each posted notice has its own message.
const int kNoticesPerMessage = 16;

// Copies at most size - 1 bytes and a NUL: a longer text from the settings is cut, never
// written past the field.
void CopyBounded(char* field, size_t size, const char* text)
{
    size_t length = strnlen(text, size - 1);
    std::memcpy(field, text, length);
    field[length] = '\0';
}

// The tick by which a wait of waitMs ends; 0 (no bound) for 0. Never 0 for a bound.
DWORD WaitEnd(DWORD waitMs)
{
    // Bit 0 is set because the sum can wrap to 0: tick 0xFFFFFC18 plus 1000 ms gives 0, which
    // would mean no bound, and becomes 1. The price is at most 1 ms.
    return waitMs ? (GetTickCount() + waitMs) | 1 : 0;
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
    // When the window class cannot be registered there is no worker: worker_ stays null, which is
    // why every use tests it. Mails can still be queued, but no session is started.
    if (CommunicatorThread::RegisterWindowClass(instance_)) MakeWorker();
    WNDCLASSA noticeClass = {};
    noticeClass.lpfnWndProc = NoticeProc;
    noticeClass.hInstance = instance_;
    noticeClass.lpszClassName = kNoticeClass;
    WNDCLASSA existing;
    // A class left registered for this instance is used again, as registering the same name twice
    // fails.
    if (GetClassInfoA(instance_, kNoticeClass, &existing) || RegisterClassA(&noticeClass)) {
        noticeWindow_ = CreateWindowExA(0, kNoticeClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                        instance_, nullptr);
        if (noticeWindow_)
            SetWindowLongPtrA(noticeWindow_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    sendingOn_ = false;
    receivingOn_ = false;
    pop3User_[0] = '\0';
    pop3ServerName_[0] = '\0';
}

void MailCommunicator::MakeWorker()
{
    // The old worker is destroyed before the new one is built; a single reset with the new object
    // would have both alive for a moment.
    worker_.reset();
    worker_.reset(new (std::nothrow) CommunicatorThread(instance_));
    if (!worker_) return;
    worker_->SetServerPorts(smtpPort_, pop3Port_);
    // 0 means that no time-out was set here, and the worker keeps its own.
    if (replyTimeoutMs_) worker_->SetReplyTimeout(replyTimeoutMs_);
}

void MailCommunicator::Release()
{
    // The worker ends first, while the notice window and the boxes it works with still exist.
    worker_.reset();
    if (noticeWindow_) {
        // A notice box that is up keeps running; its window procedure finds no object left.
        SetWindowLongPtrA(noticeWindow_, GWLP_USERDATA, 0);
        DestroyWindow(noticeWindow_);
        noticeWindow_ = nullptr;
    }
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
    bool send = userIndex > 0 && IsFilled(mailAddress) && IsFilled(smtpServer);
    // An empty password is accepted, a null one leaves receiving out.
    bool receive = userIndex > 0 && IsFilled(pop3Server) && IsFilled(pop3User) && pop3Password;
    bool loadSend = send && sendBox_.GetUserIndex() != userIndex;
    bool loadReceive = receive && receiveBox_.GetUserIndex() != userIndex;
    // A session may hold an entry of a box: the worker ends before a box is loaded anew, and
    // a new worker makes sessions for the boxes it is given.
    if ((loadSend || loadReceive) && worker_ && worker_->IsStarted()) MakeWorker();
    if (loadSend)
        sendBox_.Open(this, userIndex, mailAddress, 1);
    else if (send)
        sendBox_.SetAddress(mailAddress);
    if (loadReceive)
        receiveBox_.Open(this, userIndex, mailAddress, 0);
    else if (receive)
        receiveBox_.SetAddress(mailAddress);
    sendingOn_ = sendingOn_ || send;
    receivingOn_ = receivingOn_ || receive;
    // An empty value keeps the earlier text, which FetchReceivedMail still passes to the receive
    // box.
    if (IsFilled(pop3User)) CopyBounded(pop3User_, sizeof pop3User_, pop3User);
    if (IsFilled(pop3Server)) CopyBounded(pop3ServerName_, sizeof pop3ServerName_, pop3Server);
    // The boxes handed over follow this call's account, not sendingOn_ and receivingOn_: a
    // direction that is on from before but incomplete now is passed as null.
    if (worker_)
        worker_->Start(send ? &sendBox_ : nullptr, smtpServer, receive ? &receiveBox_ : nullptr,
                       pop3Server, pop3User, pop3Password, sendTitle, sendPrefix, receiveTitle,
                       receivePrefix);
}

void MailCommunicator::PostNotice(const std::string& text)
{
    {
        // The text is stored before the message is posted, so the window procedure finds it even
        // when it runs at once.
        std::lock_guard<std::mutex> guard(noticeLock_);
        notices_.push_back(text);
    }
    if (!noticeWindow_ || !PostMessageA(noticeWindow_, UM_MAIL_NOTICE, 0, 0)) {
        std::lock_guard<std::mutex> guard(noticeLock_);
        notices_.pop_back();
    }
}

bool MailCommunicator::TakeNotice(std::string* text)
{
    // The text is copied out under the lock and shown after it is dropped, so a worker posting a
    // notice does not wait for the user to close a box.
    std::lock_guard<std::mutex> guard(noticeLock_);
    if (notices_.empty()) return false;
    *text = notices_.front();
    notices_.pop_front();
    return true;
}

LRESULT CALLBACK MailCommunicator::NoticeProc(HWND window, UINT message, WPARAM wParam,
                                              LPARAM lParam)
{
    if (message != UM_MAIL_NOTICE) return DefWindowProcA(window, message, wParam, lParam);
    for (int shown = 0; shown < kNoticesPerMessage; ++shown) {
        // Looked up anew after every box: the communicator may have gone while it was up.
        auto* self = reinterpret_cast<MailCommunicator*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        // Notices that come while one is up wait for it: the boxes never pile up.
        if (!self || self->showingNotice_) return 0;
        std::string text;
        if (!self->TakeNotice(&text)) return 0;
        self->showingNotice_ = true;
        // While the box is up, another UM_MAIL_NOTICE can enter this procedure; it sees
        // showingNotice_ and leaves its text in the deque, where this loop finds it on its next
        // round.
        MailNotice().ShowText(text);
        // Release clears the pointer and destroys the window, so self reads null if the
        // communicator went while the box was up; writing the flag then would touch freed memory.
        self = reinterpret_cast<MailCommunicator*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        if (!self) return 0;
        self->showingNotice_ = false;
    }
    return 0;
}

void MailCommunicator::QueueMail(const MessageRecord* mail)
{
    if (!sendingOn_ || !mail) return;
    // FromRecord takes the From address from the item's account address, so the item is asked of
    // the box, not made here.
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
    // The entry stays in the box until the caller passes it to ReleaseReceivedMail. On null, out
    // is left unchanged.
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
    // A receive status with kEnded, kGreeting and kUser but neither kPass nor kQuit gives 6; with
    // kPass added it gives 2. The send status counts only when receiving gave no failure.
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

bool MailCommunicator::IsSending() const
{
    return worker_ && sendingOn_ && worker_->IsSending();
}

int MailCommunicator::GetReceivedCount()
{
    return receivingOn_ ? receiveBox_.GetCount() : 0;
}

int MailCommunicator::GetSetAsideCount() const
{
    return sendingOn_ ? sendBox_.GetSetAsideCount() : 0;
}

void MailCommunicator::SetIntervals(int sendTicks, int receiveTicks)
{
    if (worker_ && (sendingOn_ || receivingOn_)) worker_->SetIntervals(sendTicks, receiveTicks);
}

bool MailCommunicator::SendAndReceiveNow(int progressDialogId, HWND owner, DWORD waitMs)
{
    if (!worker_ || !(sendingOn_ || receivingOn_)) return true;
    // The end tick is taken once for both rounds: with 1500 ms, a first round of 1000 leaves 500
    // for the second. That one runs only if mails are still queued, and not after a time-out.
    DWORD waitEnd = WaitEnd(waitMs);
    if (!worker_->SendAndReceiveNow(progressDialogId, owner, waitEnd)) return false;
    if (GetSendQueueCount() == 0) return true;
    return worker_->SendAndReceiveNow(progressDialogId, owner, waitEnd);
}

bool MailCommunicator::ReceiveNow(int progressDialogId, HWND owner, DWORD waitMs)
{
    if (!worker_ || !receivingOn_) return true;
    return worker_->ReceiveNow(progressDialogId, owner, WaitEnd(waitMs));
}

bool MailCommunicator::SendNow(int progressDialogId, HWND owner, DWORD waitMs)
{
    if (!worker_ || !sendingOn_) return true;
    return worker_->SendNow(progressDialogId, owner, WaitEnd(waitMs));
}

void MailCommunicator::FlushSendQueue(int progressDialogId, HWND owner)
{
    if (!worker_ || !sendingOn_) return;
    // At most two rounds, neither with a time bound; mails still queued after the second stay in
    // the box.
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
    // Kept here as well, because MakeWorker must give the same ports to a worker made later by
    // Configure.
    smtpPort_ = smtpPort;
    pop3Port_ = pop3Port;
    if (worker_) worker_->SetServerPorts(smtpPort, pop3Port);
}

void MailCommunicator::SetReplyTimeout(DWORD milliseconds)
{
    replyTimeoutMs_ = milliseconds;
    if (worker_) worker_->SetReplyTimeout(milliseconds);
}
