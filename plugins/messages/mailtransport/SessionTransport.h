#pragma once

#include <cstdint>

// The connection and the progress window of one mail session as the protocol logic sees
// them. The Windows build drives an asynchronous socket and a progress window; tests
// script the server. The transport reports back through SocketSession::OnConnected,
// OnReceived, OnWritable and OnPeerClosed.
class SessionTransport {
public:
    virtual ~SessionTransport() = default;

    // Starts connecting to a dotted IPv4 address; 1 when under way, 0 when it failed at once.
    virtual int Connect(unsigned short port, const char* address) = 0;
    // Takes up to length bytes: the count taken, 0 when the connection takes nothing now
    // (OnWritable follows once it does), -1 when the connection failed.
    virtual int Send(const unsigned char* data, uint32_t length) = 0;
    virtual void Disconnect() = 0;

    // The progress window of a requested session (nothing for a scheduled one).
    virtual void ShowProgress(int total) = 0;
    virtual void StepProgress(int done) = 0;
    virtual void CloseProgress() = 0;
};
