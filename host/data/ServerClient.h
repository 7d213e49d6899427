#pragma once

#include <winsock2.h>
#include <windows.h>

#include <cstdint>
#include <functional>

#include "host/data/DataServerLink.h"
#include "host/data/ServerFrame.h"
#include "host/data/ServerReply.h"

// What the program does while a request of the window thread waits, and whether the request
// goes on: the window's messages are handed on, and a closing program gives the request up.
class ServerClientWaiter {
public:
    virtual ~ServerClientWaiter() = default;
    // At the start of a request: false gives it up before anything is sent.
    virtual bool Begin() = 0;
    // Every ServerClient::kWaitSliceMs of a wait: false gives the request up.
    virtual bool Waiting() = 0;
    // After each request that began, given up or not.
    virtual void End() = 0;
};

// The client of the data server: one TCP connection per request (connect, send the whole
// frame, receive the whole reply, close). Every command operation answers 1 when the server
// answered status 0 and 0 otherwise (the logons answer the session id, 0 on failure); the
// last status and the reply data stay in the client.
// Every wait is bounded: each connect attempt and each wait for the server by the time-out
// (SV_TIMEOUT), and the exchange as a whole (sending the request and receiving the reply)
// by kExchangeTimeouts time-outs, after which the request ends with status 52: a server
// that trickles its reply holds the program no longer than that. A run of requests (a data
// update) can be bounded as a whole as well (BoundRequests); within such a run a connect
// attempt that failed is not made again. A waiter (SetWaiter) is asked along every wait, which
// it may give up (status SRV_STATUS_GIVEN_UP).
class ServerClient : public DataServerLink {
public:
    static constexpr int kHostTextSize = 255;
    static constexpr int kConnectAttempts = 3;
    static constexpr DWORD kConnectRetryDelay = 300;
    static constexpr int kExchangeTimeouts = 2;
    // How often a wait asks its waiter.
    static constexpr DWORD kWaitSliceMs = 20;

    ServerClient();
    ServerClient(const char* host, int port, long seconds, long microseconds);
    ~ServerClient() override;
    ServerClient(const ServerClient&) = delete;
    ServerClient& operator=(const ServerClient&) = delete;

    int SetServer(const char* host, int port, long seconds, long microseconds);
    int SetTimeout(long seconds, long microseconds);
    // The longest one request may take with this time-out: its connect attempts with their
    // pauses, and its exchange.
    static DWORD RequestLimit(const timeval& timeout);
    void BoundRequests(int requests) override;
    // None by default: the waits are the network's alone.
    void SetWaiter(ServerClientWaiter* waiter) { waiter_ = waiter; }

    int GetLastStatus() const override { return lastStatus_; }
    int GetSocketError() const { return socketError_; }
    int GetPort() const { return port_; }
    const char* GetHost() const { return hostText_; }
    long GetTimeoutSeconds() const { return timeout_.tv_sec; }
    long GetTimeoutMicroseconds() const { return timeout_.tv_usec; }
    bool IsBusy() const { return busy_ != 0; }
    const unsigned char* GetRequest() const { return frame_.Data(); }
    int GetRequestLength() const { return frame_.Length(); }
    void FreeRequest();
    const unsigned char* GetRawReply() const { return reply_.Raw(); }
    int GetRawReplyLength() const { return reply_.RawLength(); }
    void FreeRawReply();
    const unsigned char* GetReplyData() const override { return reply_.Data(); }
    int GetReplyDataLength() const override { return reply_.DataLength(); }
    int32_t GetSessionWord() const { return sessionWord_; }

    int GetOrgData(int32_t session, const unsigned char* block, int blockLength);
    int32_t Logon(int32_t userId, const char* password);
    int Logoff(int32_t session);
    int ChangePassword(int32_t session, const char* oldPassword, const char* newPassword);
    int Link(int32_t session, const unsigned char* payload, int length);
    int GetData(int32_t session, const unsigned char* payload, int length,
                int32_t appended) override;
    int AddRecords(int32_t session, const unsigned char* payload, int length) override;
    int ChangeRecords(int32_t session, const unsigned char* payload, int length) override;
    int DeleteRecords(int32_t session, const unsigned char* payload, int length) override;
    // Commands 10 and 11 belong to the server's command table but no part of the program sends
    // them: the client builds and checks them as it does every command, and they answer no data.
    int Command10(int32_t session, const unsigned char* payload, int length);
    int Command11(int32_t session, const char* tag, int32_t value, long seconds, long microseconds);
    int Cleanup(int32_t session, long seconds, long microseconds);
    int AddUser(int32_t session, const unsigned char* payload, int length);
    int ChangeUser(int32_t session, const unsigned char* payload, int length);
    int DeleteUser(int32_t session, int32_t userId);
    int AddSection(int32_t session, const char* name, int32_t parentId);
    int ChangeSection(int32_t session, int32_t sectionId, const char* name, int32_t parentId,
                      int32_t displayOrder);
    int DeleteSection(int32_t session, int32_t sectionId);
    int SetAuthorities(int32_t session, const unsigned char* block, int length);
    int32_t AdminLogon(int32_t userId, const char* password);
    int AdminLogoff(int32_t session);
    int DeleteData(int32_t session, const char* tag, int32_t value) override;
    int GetUpdateTable(int32_t session) override;
    int LogoffAll(int32_t session);
    int GetLogonUsers(int32_t session);

private:
    class RequestScope;

    template <typename Build>
    int Run(Build build);
    template <typename Build>
    int RunWithTimeout(long seconds, long microseconds, Build build);
    int32_t RunLogon(int command, int32_t userId, const char* password);

    void StartSockets();
    int SetHost(const char* host, int port, long seconds, long microseconds);
    int Transact();
    int Connect();
    int ConnectOnce();
    void RestartSockets();
    int SendAll();
    int Receive();
    // Waits until the socket can be read (or written), for at most the time-out and never
    // past the exchange's deadline or the requests' bound: SRV_RECEIVE_OK, _TIMEOUT or
    // _SOCKET_ERROR.
    int WaitReady(bool forWriting, const timeval& timeout);
    // Sleeps the pause between connect attempts, asking the waiter along; false when it gave
    // the request up.
    bool Pause(DWORD milliseconds);
    // Asks the waiter whether the request goes on; a request it gives up ends with
    // SRV_STATUS_GIVEN_UP.
    bool GoesOn();
    int WaitReadable(const timeval& timeout) { return WaitReady(false, timeout); }
    // Milliseconds left of the exchange and of the requests' bound (0 when past either).
    DWORD ExchangeLeft() const;
    DWORD BoundLeft() const;
    static DWORD Milliseconds(const timeval& value);
    bool HasExcessBytes();
    void CloseSocket();

    char hostText_[kHostTextSize] = {};    // the server's name or address, normalised
    int port_ = 0;                         // the server's port; 0 none
    SOCKET socket_ = INVALID_SOCKET;       // the request's connection; open only within it
    sockaddr_in socketAddress_ = {};       // what each connect goes to
    unsigned long address_ = INADDR_NONE;  // the resolved address; INADDR_NONE none
    timeval timeout_ = {};                 // SV_TIMEOUT: each connect attempt and each wait
    int socketError_ = 0;                  // the last socket error, apart from the status
    bool socketsStarted_ = false;          // WSAStartup succeeded and is not cleaned up
    ServerFrame frame_;                    // the last request's frame
    int lastStatus_ = 0;                   // GetLastStatus's
    ServerReply reply_;                    // the last reply and its data
    int32_t sessionWord_ = 0;              // the session id a logon answered
    // Held for each request; busy_ refuses a request that arrives within another (re-entry).
    CRITICAL_SECTION lock_;
    volatile char busy_ = 0;
    ServerClientWaiter* waiter_ = nullptr;  // asked along every wait; null none
    bool givenUp_ = false;                  // the waiter gave the current request up
    // The bound of the current exchange (kExchangeTimeouts time-outs) from its start.
    bool exchangeBounded_ = false;
    DWORD exchangeStart_ = 0;
    DWORD exchangeLimit_ = 0;
    // The bound of a run of requests (BoundRequests) from its start.
    bool requestsBounded_ = false;
    DWORD boundStart_ = 0;
    DWORD boundLimit_ = 0;
};
