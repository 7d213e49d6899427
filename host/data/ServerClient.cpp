/*
 * Sends requests to the data server one at a time, each over its own TCP connection, and keeps the
 * outcome for the caller to fetch. A command gives Run a callable that fills frame_; Transact then
 * connects, sends, receives and closes, and reply_ parses what came. A server must be set first,
 * since a request without a resolved address ends before dialling. Deadlines nest: a single wait,
 * the exchange and a bounded run of requests each cap the time left. A waiter's refusal travels
 * back through givenUp_ to Run, which makes it the status.
 */
#include "host/data/ServerClient.h"

#include <cstring>

#include "host/data/ServerAddress.h"

namespace {

// The small values are added to SRV_STATUS_CONNECT to make the request's status, so renumbering
// them changes what callers see: kNoServer (4) gives 34. kConnectTimedOut stays out of that sum;
// Transact reports it as a receive time-out. SendResult works the same way with SRV_STATUS_SEND.
enum ConnectResult {
    kConnected = 0,
    kNotStarted = 1,
    kSocketFailed = 2,
    kConnectFailed = 3,
    kNoServer = 4,
    // The requests' bound ran out before a connection was made.
    kConnectTimedOut = 100
};
enum SendResult {
    kSent = 0,
    kSendFailed = 1,
    kSendNoServer = 2,
    kSendNoSocket = 3,
    kSendNotStarted = 4,
    // The exchange's time ran out while the server took none of the request.
    kSendTimedOut = 100
};

}  // namespace

// Holds the client's lock and busy flag for one request. A request that arrives while
// another is in progress (re-entry on the same thread, as from a window message that a wait
// hook dispatches) is refused, not run inside it.
class ServerClient::RequestScope {
public:
    // A critical section lets its owning thread enter again, so the lock holds back other threads
    // but not re-entry; busy_, read and set under the lock, catches that.
    explicit RequestScope(ServerClient& client) : client_(client)
    {
        EnterCriticalSection(&client_.lock_);
        refused_ = client_.busy_ != 0;
        if (!refused_) client_.busy_ = 1;
    }
    ~RequestScope()
    {
        // A refused scope must leave busy_ set, because the mark belongs to the outer request that
        // is still running. The lock is left either way, to match each entry.
        if (!refused_) client_.busy_ = 0;
        LeaveCriticalSection(&client_.lock_);
    }
    bool Refused() const { return refused_; }

private:
    ServerClient& client_;
    bool refused_ = false;
};

ServerClient::ServerClient()
{
    InitializeCriticalSection(&lock_);
    StartSockets();
}

// Delegates first, so that Winsock is started before SetHost may look up a name. The result is
// dropped: a bad host or port shows at the first request.
ServerClient::ServerClient(const char* host, int port, long seconds, long microseconds)
    : ServerClient()
{
    SetHost(host, port, seconds, microseconds);
}

ServerClient::~ServerClient()
{
    reply_.FreeData();
    frame_.Clear();
    busy_ = 1;
    CloseSocket();
    DeleteCriticalSection(&lock_);
    reply_.FreeRaw();
    if (socketsStarted_) WSACleanup();
}

void ServerClient::StartSockets()
{
    WSADATA data;
    socketsStarted_ = WSAStartup(MAKEWORD(1, 1), &data) == 0;
}

// The scope keeps the server from changing under a running request. A refused call leaves the old
// server in place, while a host or port that SetHost rejects leaves none resolved.
int ServerClient::SetServer(const char* host, int port, long seconds, long microseconds)
{
    RequestScope scope(*this);
    if (scope.Refused() || SetHost(host, port, seconds, microseconds) != 0) {
        lastStatus_ = SRV_STATUS_BAD_ARGUMENT;
        return 0;
    }
    return 1;
}

int ServerClient::SetTimeout(long seconds, long microseconds)
{
    // Zero in one part is accepted, as in 0 seconds and 500000 microseconds. A refused pair leaves
    // the former time-out in force.
    if ((seconds == 0 && microseconds == 0) || seconds < 0 || microseconds < 0) {
        lastStatus_ = SRV_STATUS_BAD_ARGUMENT;
        return 0;
    }
    timeout_.tv_sec = seconds;
    timeout_.tv_usec = microseconds;
    return 1;
}

// Returns 0 when the server's address is known; anything else leaves it unresolved, which
// the next request reports as status 34.
int ServerClient::SetHost(const char* host, int port, long seconds, long microseconds)
{
    // Cleared before the checks, so that an early return cannot leave the former server's address
    // in use.
    address_ = INADDR_NONE;
    if (!host || !*host || port <= 0 || port > 0xFFFF) return 1;
    if (std::strlen(host) >= sizeof(hostText_)) return 1;
    if (ServerAddress::LooksDotted(host)) {
        char dotted[ServerAddress::kTextSize];
        hostText_[0] = '\0';
        if (!ServerAddress::Normalise(host, dotted)) return 1;
        std::strcpy(hostText_, dotted);
        address_ = inet_addr(hostText_);
        if (address_ == INADDR_NONE) {
            socketError_ = WSAGetLastError();
            return 1;
        }
    } else {
        if (host != hostText_) std::strcpy(hostText_, host);
        hostent* entry = gethostbyname(hostText_);
        // address_ holds one IPv4 address, so the first one listed is taken. It is already in
        // network byte order, as sin_addr needs it.
        if (!entry || entry->h_length != 4 || !entry->h_addr_list[0]) {
            socketError_ = WSAGetLastError();
            return 1;
        }
        std::memcpy(&address_, entry->h_addr_list[0], 4);
    }
    port_ = port;
    timeout_.tv_sec = seconds;
    timeout_.tv_usec = microseconds;
    return 0;
}

void ServerClient::FreeRequest()
{
    RequestScope scope(*this);
    if (!scope.Refused()) frame_.Clear();
}

void ServerClient::FreeRawReply()
{
    RequestScope scope(*this);
    if (!scope.Refused()) reply_.FreeRaw();
}

// Runs one command: build fills frame_ and answers a status, and Transact does the network part.
// The scope spans the whole exchange, so a command issued while the waiter handles messages is
// refused before it can touch frame_ or reply_.
template <typename Build>
int ServerClient::Run(Build build)
{
    RequestScope scope(*this);
    if (scope.Refused()) {
        lastStatus_ = SRV_STATUS_BAD_ARGUMENT;
        return 0;
    }
    lastStatus_ = SRV_STATUS_OK;
    // The previous reply's data goes here, so a caller must take what it needs from GetReplyData
    // before the next command. If the frame cannot be built, the request ends without a connection
    // and without asking the waiter.
    reply_.FreeData();
    int status = build(frame_);
    if (status != SRV_STATUS_OK) {
        lastStatus_ = status;
        return 0;
    }
    givenUp_ = false;
    if (!waiter_) return Transact();
    givenUp_ = !waiter_->Begin();
    const int result = givenUp_ ? 0 : Transact();
    // A wait that was given up comes back as a time-out, so the status is overwritten here. End is
    // called even when Begin answered false.
    if (givenUp_) lastStatus_ = SRV_STATUS_GIVEN_UP;
    waiter_->End();
    return result;
}

// Lends one command its own time-out, which governs its connect attempts, its waits and its
// exchange limit, since they all read timeout_. RestartSockets passes the current value on, so a
// retry keeps it.
template <typename Build>
int ServerClient::RunWithTimeout(long seconds, long microseconds, Build build)
{
    timeval saved = timeout_;
    timeout_.tv_sec = seconds;
    timeout_.tv_usec = microseconds;
    int result = Run(build);
    timeout_ = saved;
    return result;
}

// With a time-out of 5 seconds this is 5000 * (3 + 2) + 300 * 2 = 25600 ms. The sum is made in 64
// bits and capped, so a huge time-out cannot wrap round to a short one.
DWORD ServerClient::RequestLimit(const timeval& timeout)
{
    const uint64_t limit =
        uint64_t(Milliseconds(timeout)) * (kConnectAttempts + kExchangeTimeouts) +
        uint64_t(kConnectRetryDelay) * (kConnectAttempts - 1);
    return limit > 0x7FFFFFFFu ? 0x7FFFFFFFu : DWORD(limit);
}

// The clock starts at this call, not at the first request, and the limit is fixed from the
// time-out in force now: three requests at 5 seconds get 3 * 25600 = 76800 ms. A count of zero or
// less lifts the bound.
void ServerClient::BoundRequests(int requests)
{
    requestsBounded_ = requests > 0;
    const uint64_t limit = requestsBounded_ ? uint64_t(RequestLimit(timeout_)) * requests : 0;
    boundLimit_ = limit > 0x7FFFFFFFu ? 0x7FFFFFFFu : DWORD(limit);
    boundStart_ = GetTickCount();
}

DWORD ServerClient::BoundLeft() const
{
    if (!requestsBounded_) return 0x7FFFFFFFu;
    // Unsigned subtraction stays right when the tick count wraps: a start of 0xFFFFFFF0 and a
    // present count of 0x10 give 32 ms.
    const DWORD spent = GetTickCount() - boundStart_;
    return spent >= boundLimit_ ? 0 : boundLimit_ - spent;
}

int ServerClient::Transact()
{
    const int timedOut = SRV_STATUS_RECEIVE + SRV_RECEIVE_TIMEOUT;
    if (BoundLeft() == 0) {
        lastStatus_ = timedOut;
        return 0;
    }
    int result = Connect();
    if (result != kConnected) {
        lastStatus_ = result == kConnectTimedOut ? timedOut : SRV_STATUS_CONNECT + result;
        return 0;
    }
    // The exchange's clock starts once connected, so a slow connect takes nothing from it; at 5
    // seconds, sending and receiving share 10000 ms. exchangeBounded_ is cleared on each way out,
    // or the next request's connect would be held to this old deadline.
    uint64_t limit = uint64_t(Milliseconds(timeout_)) * kExchangeTimeouts;
    exchangeLimit_ = limit > 0x7FFFFFFFu ? 0x7FFFFFFFu : DWORD(limit);
    exchangeStart_ = GetTickCount();
    exchangeBounded_ = true;
    result = SendAll();
    if (result != kSent) {
        exchangeBounded_ = false;
        CloseSocket();
        lastStatus_ = result == kSendTimedOut ? timedOut : SRV_STATUS_SEND + result;
        return 0;
    }
    result = Receive();
    exchangeBounded_ = false;
    CloseSocket();
    if (result != SRV_RECEIVE_OK) {
        lastStatus_ = SRV_STATUS_RECEIVE + result;
        return 0;
    }
    lastStatus_ = reply_.Parse();
    return lastStatus_ == SRV_STATUS_OK ? 1 : 0;
}

// Within a bounded run of requests a server that refused a connection (or let it time out)
// is not dialled again: the run ends at its first failed attempt.
int ServerClient::Connect()
{
    socketError_ = 0;
    int result = kConnectFailed;
    for (int attempt = 1; attempt <= kConnectAttempts; ++attempt) {
        result = ConnectOnce();
        // Another attempt follows only a failed socket or a failed connect. Without Winsock or a
        // resolved address the request ends at once.
        if (result == kConnected || result == kNotStarted || result == kNoServer) return result;
        if (givenUp_ || requestsBounded_) return result;
        // An attempt that the requests' bound cut short, or no room left for another.
        if (BoundLeft() <= kConnectRetryDelay) return kConnectTimedOut;
        if (attempt < kConnectAttempts) {
            RestartSockets();
            if (!Pause(kConnectRetryDelay)) return result;
        }
    }
    return result;
}

bool ServerClient::Pause(DWORD milliseconds)
{
    // Time is measured from one start instead of by adding up slices, because Sleep may overrun.
    // With a waiter, 300 ms goes in slices of at most 20 ms.
    const DWORD start = GetTickCount();
    for (;;) {
        const DWORD spent = GetTickCount() - start;
        if (spent >= milliseconds) return true;
        const DWORD left = milliseconds - spent;
        Sleep(waiter_ && left > kWaitSliceMs ? kWaitSliceMs : left);
        if (!GoesOn()) return false;
    }
}

bool ServerClient::GoesOn()
{
    if (!waiter_ || givenUp_) return !givenUp_;
    givenUp_ = !waiter_->Waiting();
    return !givenUp_;
}

int ServerClient::ConnectOnce()
{
    if (!socketsStarted_) return kNotStarted;
    if (port_ == 0 || hostText_[0] == '\0' || address_ == INADDR_NONE) return kNoServer;
    socket_ = socket(AF_INET, SOCK_STREAM, 0);
    if (socket_ == INVALID_SOCKET) {
        socketError_ = WSAGetLastError();
        return kSocketFailed;
    }
    socketAddress_ = {};
    socketAddress_.sin_family = AF_INET;
    socketAddress_.sin_port = htons(static_cast<u_short>(port_));
    socketAddress_.sin_addr.s_addr = address_;
    // Non-blocking, so that an address that drops connection attempts costs one time-out
    // per attempt, not the system's minutes; send and receive wait with select as well.
    u_long nonBlocking = 1;
    if (ioctlsocket(socket_, FIONBIO, &nonBlocking) == SOCKET_ERROR) {
        socketError_ = WSAGetLastError();
        CloseSocket();
        return kSocketFailed;
    }
    // On a non-blocking socket WSAEWOULDBLOCK means that the handshake is still running, and the
    // socket turning writable means that it succeeded. WaitReady stores its own socket error, so
    // only an immediate error of connect is stored here.
    if (connect(socket_, reinterpret_cast<sockaddr*>(&socketAddress_), sizeof(socketAddress_)) ==
        SOCKET_ERROR) {
        const int error = WSAGetLastError();
        if (error != WSAEWOULDBLOCK || WaitReady(true, timeout_) != SRV_RECEIVE_OK) {
            if (error != WSAEWOULDBLOCK) socketError_ = error;
            CloseSocket();
            return kConnectFailed;
        }
    }
    return kConnected;
}

// A fresh socket layer and a fresh name look-up before the next connect attempt.
void ServerClient::RestartSockets()
{
    // SetHost empties hostText_ before it reads a dotted host, so it must be given a copy.
    // ConnectOnce has closed its socket by now, so WSACleanup cuts off no connection of this
    // client. If the new look-up fails, the next attempt ends with kNoServer.
    char host[kHostTextSize];
    std::strcpy(host, hostText_);
    int port = port_;
    timeval timeout = timeout_;
    reply_.FreeRaw();
    if (socketsStarted_) WSACleanup();
    StartSockets();
    SetHost(host, port, timeout.tv_sec, timeout.tv_usec);
}

int ServerClient::SendAll()
{
    if (!socketsStarted_) return kSendNotStarted;
    if (port_ == 0 || hostText_[0] == '\0') return kSendNoServer;
    if (socket_ == INVALID_SOCKET) return kSendNoSocket;
    const char* bytes = reinterpret_cast<const char*>(frame_.Data());
    int remaining = frame_.Length();
    while (remaining > 0) {
        // send may take only part of the frame: if it accepts 600 of 1000 bytes, the loop goes on
        // with the other 400.
        int sent = send(socket_, bytes, remaining, 0);
        if (sent == SOCKET_ERROR && WSAGetLastError() == WSAEWOULDBLOCK) {
            // The server takes nothing for now: wait for room, within the time-outs.
            const int ready = WaitReady(true, timeout_);
            if (ready == SRV_RECEIVE_TIMEOUT) return kSendTimedOut;
            if (ready != SRV_RECEIVE_OK) return kSendFailed;
            continue;
        }
        if (sent == SOCKET_ERROR || sent <= 0) {
            socketError_ = WSAGetLastError();
            return kSendFailed;
        }
        bytes += sent;
        remaining -= sent;
    }
    return kSent;
}

DWORD ServerClient::Milliseconds(const timeval& value)
{
    // 2 seconds and 500000 microseconds give 2500 ms. Less than a millisecond rounds down to 0,
    // which turns a wait into a poll.
    const uint64_t ms = uint64_t(value.tv_sec) * 1000 + uint64_t(value.tv_usec) / 1000;
    return ms > 0x7FFFFFFFu ? 0x7FFFFFFFu : DWORD(ms);
}

DWORD ServerClient::ExchangeLeft() const
{
    // The nearer deadline wins: 3000 ms left of the exchange and 2000 ms of the bound give 2000.
    // Outside an exchange, as while connecting, the bound alone counts.
    const DWORD bound = BoundLeft();
    if (!exchangeBounded_) return bound;
    const DWORD spent = GetTickCount() - exchangeStart_;
    const DWORD left = spent >= exchangeLimit_ ? 0 : exchangeLimit_ - spent;
    return left < bound ? left : bound;
}

int ServerClient::WaitReady(bool forWriting, const timeval& timeout)
{
    const DWORD start = GetTickCount();
    const DWORD allowed = Milliseconds(timeout);
    for (;;) {
        // Worked out anew on each pass, so that the slices together stay within the time-out. With
        // nothing left, select still polls once, and a socket that is ready then counts as a
        // success.
        const DWORD spent = GetTickCount() - start;
        DWORD left = spent >= allowed ? 0 : allowed - spent;
        const DWORD exchange = ExchangeLeft();
        if (exchange < left) left = exchange;
        // With a waiter the wait goes in slices, the waiter asked between them.
        const bool sliced = waiter_ != nullptr && left > kWaitSliceMs;
        const DWORD wait = sliced ? kWaitSliceMs : left;
        fd_set ready;
        fd_set failed;
        // select overwrites its sets, so they are rebuilt on each pass. failed is emptied for
        // reads too, because the test after select looks at it in both cases.
        FD_ZERO(&ready);
        FD_ZERO(&failed);
        FD_SET(socket_, &ready);
        // A failed connect shows in the exception set; a read waits on the read set only.
        if (forWriting) FD_SET(socket_, &failed);
        timeval slice = {static_cast<long>(wait / 1000), static_cast<long>(wait % 1000) * 1000};
        const int count = forWriting ? select(0, nullptr, &ready, &failed, &slice)
                                     : select(0, &ready, nullptr, nullptr, &slice);
        if (count == SOCKET_ERROR) {
            socketError_ = WSAGetLastError();
            return SRV_RECEIVE_SOCKET_ERROR;
        }
        if (count > 0 && FD_ISSET(socket_, &failed)) {
            // A connect that failed: its error is the socket's own.
            int error = 0;
            int size = sizeof error;
            getsockopt(socket_, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &size);
            socketError_ = error;
            return SRV_RECEIVE_SOCKET_ERROR;
        }
        if (count > 0) return SRV_RECEIVE_OK;
        // An unsliced wait covered all the time left, so that time is up; a sliced one goes round
        // again unless the waiter refuses. Both ends answer a time-out, and Run tells them apart
        // by givenUp_.
        if (!sliced || !GoesOn()) {
            if (forWriting) socketError_ = WSAETIMEDOUT;
            return SRV_RECEIVE_TIMEOUT;
        }
    }
}

// Reads the 4-byte length first, then never asks the socket for more than the announced
// reply still needs; each wait has the full time-out, within the exchange's deadline.
int ServerClient::Receive()
{
    if (port_ == 0 || hostText_[0] == '\0') return SRV_RECEIVE_NO_SERVER;
    if (socket_ == INVALID_SOCKET) return SRV_RECEIVE_NO_SOCKET;
    if (!socketsStarted_) return SRV_RECEIVE_NOT_STARTED;
    reply_.Restart();
    while (!reply_.IsComplete()) {
        int result = WaitReadable(timeout_);
        if (result != SRV_RECEIVE_OK) return result;
        int room = 0;
        char* chunk = reinterpret_cast<char*>(reply_.NextChunk(&room));
        int count = recv(socket_, chunk, room, 0);
        // Readiness can be gone by the time recv runs, so this goes back to waiting, with the
        // exchange's deadline still running.
        if (count == SOCKET_ERROR && WSAGetLastError() == WSAEWOULDBLOCK) continue;
        if (count == SOCKET_ERROR) {
            socketError_ = WSAGetLastError();
            return SRV_RECEIVE_SOCKET_ERROR;
        }
        // The peer closed the connection before the reply was complete.
        if (count == 0) return SRV_RECEIVE_MALFORMED;
        result = reply_.Commit(count);
        if (result != SRV_RECEIVE_OK) return result;
    }
    return HasExcessBytes() ? SRV_RECEIVE_MALFORMED : SRV_RECEIVE_OK;
}

// Bytes already waiting behind a complete reply mean the peer sent more than it announced.
bool ServerClient::HasExcessBytes()
{
    // A zero time-out only polls, so a proper reply is not delayed. A closed connection also reads
    // as ready, but recv then gives 0, so it is not taken for excess.
    timeval now = {0, 0};
    if (WaitReadable(now) != SRV_RECEIVE_OK) return false;
    char next = 0;
    return recv(socket_, &next, 1, MSG_PEEK) > 0;
}

void ServerClient::CloseSocket()
{
    if (socket_ == INVALID_SOCKET) return;
    closesocket(socket_);
    socket_ = INVALID_SOCKET;
}

// Runs either logon and reads the session id from the reply's first four bytes, low byte first: 01
// 02 00 00 gives 513. An id of 0 would look like a failure to the caller, so it is given a failure
// status too. A logon that fails earlier leaves sessionWord_ at its former value.
int32_t ServerClient::RunLogon(int command, int32_t userId, const char* password)
{
    int answered = Run([&](ServerFrame& frame) {
        return command == SRV_LOGON ? frame.Logon(userId, password)
                                    : frame.AdminLogon(userId, password);
    });
    if (!answered) return 0;
    if (reply_.DataLength() < 4) {
        lastStatus_ = SRV_STATUS_SHORT_REPLY;
        return 0;
    }
    const unsigned char* data = reply_.Data();
    sessionWord_ = static_cast<int32_t>(
        static_cast<uint32_t>(data[0]) | (static_cast<uint32_t>(data[1]) << 8) |
        (static_cast<uint32_t>(data[2]) << 16) | (static_cast<uint32_t>(data[3]) << 24));
    if (sessionWord_ == 0) lastStatus_ = SRV_STATUS_SHORT_REPLY;
    return sessionWord_;
}

// Commands such as this one differ only in the frame they build. Run calls the lambda before it
// returns, so the arguments can be captured by reference.
int ServerClient::GetOrgData(int32_t session, const unsigned char* block, int blockLength)
{
    return Run([&](ServerFrame& frame) { return frame.GetOrgData(session, block, blockLength); });
}

int32_t ServerClient::Logon(int32_t userId, const char* password)
{
    return RunLogon(SRV_LOGON, userId, password);
}

int32_t ServerClient::AdminLogon(int32_t userId, const char* password)
{
    return RunLogon(SRV_ADMIN_LOGON, userId, password);
}

// The session to end is the one passed in; sessionWord_ is neither read nor cleared.
int ServerClient::Logoff(int32_t session)
{
    return Run([&](ServerFrame& frame) { return frame.Logoff(session); });
}

int ServerClient::ChangePassword(int32_t session, const char* oldPassword, const char* newPassword)
{
    return Run([&](ServerFrame& frame) {
        return frame.ChangePassword(session, oldPassword, newPassword);
    });
}

int ServerClient::Link(int32_t session, const unsigned char* payload, int length)
{
    return Run([&](ServerFrame& frame) { return frame.Link(session, payload, length); });
}

int ServerClient::GetData(int32_t session, const unsigned char* payload, int length,
                          int32_t appended)
{
    return Run(
        [&](ServerFrame& frame) { return frame.GetData(session, payload, length, appended); });
}

int ServerClient::AddRecords(int32_t session, const unsigned char* payload, int length)
{
    return Run([&](ServerFrame& frame) { return frame.AddRecords(session, payload, length); });
}

int ServerClient::ChangeRecords(int32_t session, const unsigned char* payload, int length)
{
    return Run([&](ServerFrame& frame) { return frame.ChangeRecords(session, payload, length); });
}

int ServerClient::DeleteRecords(int32_t session, const unsigned char* payload, int length)
{
    return Run([&](ServerFrame& frame) { return frame.DeleteRecords(session, payload, length); });
}

int ServerClient::Command10(int32_t session, const unsigned char* payload, int length)
{
    return Run([&](ServerFrame& frame) { return frame.Command10(session, payload, length); });
}

int ServerClient::Command11(int32_t session, const char* tag, int32_t value, long seconds,
                            long microseconds)
{
    return RunWithTimeout(seconds, microseconds,
                          [&](ServerFrame& frame) { return frame.Command11(session, tag, value); });
}

// The time-out given here counts several times over: 60 seconds allow up to 60000 * 5 + 600 =
// 300600 ms in all, unless a bounded run ends sooner.
int ServerClient::Cleanup(int32_t session, long seconds, long microseconds)
{
    return RunWithTimeout(seconds, microseconds,
                          [&](ServerFrame& frame) { return frame.Cleanup(session); });
}

int ServerClient::AddUser(int32_t session, const unsigned char* payload, int length)
{
    return Run([&](ServerFrame& frame) { return frame.AddUser(session, payload, length); });
}

int ServerClient::ChangeUser(int32_t session, const unsigned char* payload, int length)
{
    return Run([&](ServerFrame& frame) { return frame.ChangeUser(session, payload, length); });
}

int ServerClient::DeleteUser(int32_t session, int32_t userId)
{
    return Run([&](ServerFrame& frame) { return frame.DeleteUser(session, userId); });
}

int ServerClient::AddSection(int32_t session, const char* name, int32_t parentId)
{
    return Run([&](ServerFrame& frame) { return frame.AddSection(session, name, parentId); });
}

int ServerClient::ChangeSection(int32_t session, int32_t sectionId, const char* name,
                                int32_t parentId, int32_t displayOrder)
{
    return Run([&](ServerFrame& frame) {
        return frame.ChangeSection(session, sectionId, name, parentId, displayOrder);
    });
}

int ServerClient::DeleteSection(int32_t session, int32_t sectionId)
{
    return Run([&](ServerFrame& frame) { return frame.DeleteSection(session, sectionId); });
}

int ServerClient::SetAuthorities(int32_t session, const unsigned char* block, int length)
{
    return Run([&](ServerFrame& frame) { return frame.SetAuthorities(session, block, length); });
}

int ServerClient::AdminLogoff(int32_t session)
{
    return Run([&](ServerFrame& frame) { return frame.AdminLogoff(session); });
}

int ServerClient::DeleteData(int32_t session, const char* tag, int32_t value)
{
    return Run([&](ServerFrame& frame) { return frame.DeleteData(session, tag, value); });
}

// The result tells only success or failure; what the server sent is read through GetReplyData and
// GetReplyDataLength.
int ServerClient::GetUpdateTable(int32_t session)
{
    return Run([&](ServerFrame& frame) { return frame.GetUpdateTable(session); });
}

int ServerClient::LogoffAll(int32_t session)
{
    return Run([&](ServerFrame& frame) { return frame.LogoffAll(session); });
}

// As with the other commands, a call from inside a running request answers 0 with
// SRV_STATUS_BAD_ARGUMENT, so a message handler must allow for a failure that the server never
// sent.
int ServerClient::GetLogonUsers(int32_t session)
{
    return Run([&](ServerFrame& frame) { return frame.GetLogonUsers(session); });
}
