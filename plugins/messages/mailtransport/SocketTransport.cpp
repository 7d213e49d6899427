#include "plugins/messages/mailtransport/SocketTransport.h"

#include <new>

#include "plugins/messages/mailtransport/ProgressWindow.h"
#include "plugins/messages/mailtransport/SocketSession.h"

SocketTransport::SocketTransport(HWND window, UINT socketMessage)
    : window_(window),
      message_(socketMessage),
      buffer_(new (std::nothrow) unsigned char[kReadBlock])
{
}

SocketTransport::~SocketTransport()
{
    Disconnect();
    progress_.reset();
    DestroyRetiredProgress();
}

void SocketTransport::SetProgress(HINSTANCE instance, HWND owner, int dialogId, const char* title,
                                  const char* prefix)
{
    instance_ = instance;
    progressOwner_ = owner;
    dialogId_ = dialogId;
    title_ = title ? title : "";
    prefix_ = prefix ? prefix : "";
}

int SocketTransport::Connect(unsigned short port, const char* address)
{
    Disconnect();
    sockaddr_in peer = {};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(port);
    peer.sin_addr.s_addr = inet_addr(address);
    if (peer.sin_addr.s_addr == INADDR_NONE || !buffer_) return 0;
    socket_ = socket(AF_INET, SOCK_STREAM, 0);
    if (socket_ == INVALID_SOCKET) return 0;
    // Selecting the events makes the socket non-blocking: the connect below returns at
    // once and FD_CONNECT tells how it went, so no thread ever waits for a server here.
    if (WSAAsyncSelect(socket_, window_, message_, FD_CONNECT | FD_READ | FD_WRITE | FD_CLOSE) !=
            0 ||
        (connect(socket_, reinterpret_cast<sockaddr*>(&peer), sizeof peer) != 0 &&
         WSAGetLastError() != WSAEWOULDBLOCK)) {
        Disconnect();
        return 0;
    }
    return 1;
}

int SocketTransport::Send(const unsigned char* data, uint32_t length)
{
    if (socket_ == INVALID_SOCKET) return -1;
    int chunk = length > 0x40000000u ? 0x40000000 : int(length);
    int sent = send(socket_, reinterpret_cast<const char*>(data), chunk, 0);
    if (sent != SOCKET_ERROR) return sent;
    // A full socket buffer is no failure: FD_WRITE comes when there is room again.
    return WSAGetLastError() == WSAEWOULDBLOCK ? 0 : -1;
}

void SocketTransport::Disconnect()
{
    if (socket_ == INVALID_SOCKET) return;
    WSAAsyncSelect(socket_, window_, 0, 0);
    closesocket(socket_);
    socket_ = INVALID_SOCKET;
}

void SocketTransport::ReadAll(bool untilClosed)
{
    for (uint32_t reads = 0; socket_ != INVALID_SOCKET && (untilClosed || reads < kReadsPerNotice);
         ++reads) {
        int received = recv(socket_, reinterpret_cast<char*>(buffer_.get()), int(kReadBlock), 0);
        if (received > 0) {
            session_->OnReceived(buffer_.get(), uint32_t(received), GetTickCount());
            // A block not filled has drained the socket: the recv asked for the next FD_READ,
            // which comes for whatever arrives later, so a read that would only find nothing
            // (a round trip to Wine's server, one per reply) is left out.
            if (uint32_t(received) < kReadBlock && !untilClosed) return;
            continue;
        }
        if (received == SOCKET_ERROR && WSAGetLastError() == WSAEWOULDBLOCK) return;
        // 0: the server closed; any other error: the connection is gone.
        session_->OnPeerClosed();
        return;
    }
}

int SocketTransport::OnSocketMessage(WPARAM socket, LPARAM event)
{
    if (socket_ == INVALID_SOCKET || SOCKET(socket) != socket_ || !session_) return 0;
    int error = WSAGETSELECTERROR(event);
    switch (WSAGETSELECTEVENT(event)) {
    case FD_CONNECT: session_->OnConnected(error == 0, GetTickCount()); break;
    case FD_READ: ReadAll(false); break;
    case FD_WRITE: session_->OnWritable(GetTickCount()); break;
    case FD_CLOSE:
        // Bytes that came before the close are still the server's reply.
        if (error == 0) ReadAll(true);
        if (socket_ != INVALID_SOCKET && SOCKET(socket) == socket_) session_->OnPeerClosed();
        break;
    }
    return 1;
}

void SocketTransport::ShowProgress(int total)
{
    CloseProgress();
    if (dialogId_ == 0) return;
    HWND centreOn = progressOwner_ ? progressOwner_ : GetDesktopWindow();
    if (!centreOn) return;
    progress_.reset(new (std::nothrow)
                        ProgressWindow(instance_, total, title_.c_str(), prefix_.c_str()));
    if (!progress_ || !progress_->Create(window_, centreOn)) {
        progress_.reset();
        return;
    }
    previousForeground_ = GetForegroundWindow();
    SetForegroundWindow(progress_->GetWindow());
}

void SocketTransport::StepProgress(int done)
{
    if (progress_ && progress_->GetWindow())
        SendMessageA(progress_->GetWindow(), ProgressDialog::UM_PROGRESS_STEP, 0, done);
}

void SocketTransport::CloseProgress()
{
    if (!progress_) return;
    DestroyRetiredProgress();
    retiredProgress_ = std::move(progress_);
}

void SocketTransport::DestroyRetiredProgress()
{
    if (!retiredProgress_) return;
    retiredProgress_.reset();
    if (previousForeground_) SetForegroundWindow(previousForeground_);
    previousForeground_ = nullptr;
}
