#pragma once

#include <winsock2.h>
#include <windows.h>

#include <memory>
#include <string>

#include "plugins/messages/mailtransport/SessionTransport.h"

class ProgressWindow;
class SocketSession;

// One session's asynchronous socket on Windows. Connecting, reading and writing never block:
// the socket reports to the worker's hidden window (FD_CONNECT, FD_READ, FD_WRITE,
// FD_CLOSE), and each report is handed on to the session. A read takes everything the
// socket holds, in large blocks, so a long mail is not read a kilobyte per message, and ends
// at the first block that is not filled.
class SocketTransport : public SessionTransport {
public:
    static constexpr uint32_t kReadBlock = 65536;
    // Bytes read per notification before the worker looks at its other messages.
    static constexpr uint32_t kReadsPerNotice = 64;

    SocketTransport(HWND window, UINT socketMessage);
    ~SocketTransport() override;
    SocketTransport(const SocketTransport&) = delete;
    SocketTransport& operator=(const SocketTransport&) = delete;

    void SetSession(SocketSession* session) { session_ = session; }
    // The progress window of the next session: none for dialog id 0.
    void SetProgress(HINSTANCE instance, HWND owner, int dialogId, const char* title,
                     const char* prefix);

    // 1 when the notice was for this session's socket, 0 for an old one.
    int OnSocketMessage(WPARAM socket, LPARAM event);

    int Connect(unsigned short port, const char* address) override;
    int Send(const unsigned char* data, uint32_t length) override;
    void Disconnect() override;
    void ShowProgress(int total) override;
    void StepProgress(int done) override;
    // The window is only retired here; DestroyRetiredProgress destroys it once the worker
    // has told the waiting thread that the session ended (destroying a shown window may
    // take a while, and the session's end must not wait for it).
    void CloseProgress() override;
    void DestroyRetiredProgress();

private:
    void ReadAll(bool untilClosed);

    HWND window_;
    UINT message_;
    SOCKET socket_ = INVALID_SOCKET;
    SocketSession* session_ = nullptr;
    std::unique_ptr<unsigned char[]> buffer_;
    HINSTANCE instance_ = nullptr;
    HWND progressOwner_ = nullptr;
    int dialogId_ = 0;
    std::string title_;
    std::string prefix_;
    std::unique_ptr<ProgressWindow> progress_;
    std::unique_ptr<ProgressWindow> retiredProgress_;
    HWND previousForeground_ = nullptr;
};
