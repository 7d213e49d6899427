#include "host/data/ServerWait.h"

#include "foundation/protocol/MainWindowMessages.h"

#include <utility>

namespace {

// What the user types or clicks in a window; the keys that close the window excepted
// (Alt+F4).
bool IsInput(const MSG& message)
{
    if (message.message == WM_SYSKEYDOWN && message.wParam == VK_F4) return false;
    return (message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST) ||
           (message.message >= WM_MOUSEFIRST && message.message <= WM_MOUSELAST);
}

// A click or move on a window's frame (its close button, for one).
bool IsFrameInput(UINT message)
{
    return message >= WM_NCMOUSEMOVE && message <= WM_NCXBUTTONDBLCLK;
}

}  // namespace

ServerWait& ServerWait::Instance()
{
    static ServerWait wait;
    return wait;
}

bool ServerWait::GivesUp() const
{
    return closeAsked_ || (closing_ && GetTickCount() - closeStart_ >= kCloseRequestsMs);
}

bool ServerWait::Begin()
{
    ++depth_;
    return !GivesUp();
}

bool ServerWait::Waiting()
{
    TakeMessages();
    SetCursor(LoadCursor(nullptr, IDC_WAIT));
    return !GivesUp();
}

void ServerWait::End()
{
    if (--depth_ > 0) return;
    std::vector<HeldMessage> held;
    held.swap(held_);
    for (const HeldMessage& message : held) {
        if (message.window) {
            PostMessageA(message.window, message.message, message.wParam, message.lParam);
        } else {
            PostThreadMessageA(GetCurrentThreadId(), message.message, message.wParam,
                               message.lParam);
        }
    }
}

// Painting and the messages other programs send (which PeekMessage hands on) go on; what the
// main window would hold back reaches it, and so do clicks on its frame. Anything else posted
// to the program's windows would run the program inside the request: it waits for its end.
void ServerWait::TakeMessages()
{
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // The program's own loop ends on it, after the request.
            PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        // A timer comes again at its next period; input is the user's, who waits too.
        if (message.message == WM_TIMER || IsInput(message)) continue;
        const bool mainWindow = message.hwnd != nullptr && message.hwnd == mainWindow_;
        if (message.message == WM_PAINT || message.message == WM_SYSKEYDOWN ||
            (mainWindow && (IsFrameInput(message.message) || Holds(message.message)))) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
            continue;
        }
        held_.push_back({message.hwnd, message.message, message.wParam, message.lParam});
    }
}

void ServerWait::HoldClose(HWND window)
{
    closeAsked_ = true;
    held_.push_back({window, WM_CLOSE, 0, 0});
}

bool ServerWait::Holds(UINT message)
{
    return message == WM_CLOSE || message == WM_QUERYENDSESSION || message == WM_SYSCOMMAND ||
           message == MainWindowMessage::UM_FORCED_END ||
           message == MainWindowMessage::UM_RELOGON_REQUEST;
}

bool ServerWait::Hold(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!IsWaiting() || !Holds(message)) return false;
    switch (message) {
    case WM_CLOSE:
    case WM_QUERYENDSESSION: HoldClose(window); return true;
    case WM_SYSCOMMAND: {
        const WPARAM command = wParam & 0xFFF0;
        if (command == SC_CLOSE) {
            HoldClose(window);
        } else if (wParam < SC_SIZE || command == SC_MINIMIZE || command == SC_MAXIMIZE ||
                   command == SC_RESTORE) {
            held_.push_back({window, message, wParam, lParam});
        }
        // Moving, sizing and the system menu are the user's of the moment: dropped.
        return true;
    }
    case MainWindowMessage::UM_FORCED_END:
    case MainWindowMessage::UM_RELOGON_REQUEST:
        held_.push_back({window, message, wParam, lParam});
        return true;
    default: return false;
    }
}

void ServerWait::SetMainWindow(HWND window)
{
    mainWindow_ = window;
    closeAsked_ = false;
    closing_ = false;
}

void ServerWait::BeginClose()
{
    closeAsked_ = false;
    closing_ = true;
    closeStart_ = GetTickCount();
}
