#pragma once

#include <winsock2.h>
#include <windows.h>

#include <vector>

#include "host/data/ServerClient.h"

// The window thread's waits on the data server, for every client of that thread. While a
// request waits, the thread's messages are taken every ServerClient::kWaitSliceMs: the
// program's windows keep painting and answer other programs within kAnswerMs. What the user
// types or clicks is dropped and no timer ticks; whatever else is posted to the program's
// windows, and what would change the session or the main window (the system commands, a forced
// end, a return to the normal user), is held back and posted again once the request has ended,
// so that nothing of the program runs inside it. A close is held back too, and gives up the
// waiting request and every request after it until the close sequence begins; that sequence's
// own requests (the plug-ins' last writes, the logoff) have kCloseRequestsMs in all, so that
// the program ends within kCloseMs of a close, whatever the server does, and what it keeps
// locally is written all the same.
class ServerWait : public ServerClientWaiter {
public:
    static constexpr DWORD kAnswerMs = 500;
    static constexpr DWORD kCloseRequestsMs = 3000;
    static constexpr DWORD kCloseMs = 5000;

    static ServerWait& Instance();

    bool Begin() override;
    bool Waiting() override;
    void End() override;

    // True while a request waits further up the window thread's stack.
    bool IsWaiting() const { return depth_ > 0; }
    // For the main window's procedure: true when a request waits and the message was held
    // back or dropped.
    bool Hold(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // The close sequence begins: its requests have kCloseRequestsMs from now.
    void BeginClose();
    // The window whose close, system commands and frame clicks are taken during a wait. A new
    // main window begins a run with no close under way: the entry may run again in one process.
    void SetMainWindow(HWND window);

private:
    struct HeldMessage {
        HWND window;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };

    bool GivesUp() const;
    static bool Holds(UINT message);
    void TakeMessages();
    void HoldClose(HWND window);

    HWND mainWindow_ = nullptr;  // whose close and system commands are taken
    int depth_ = 0;              // the waits under way, nested; held messages go at the last
    bool closeAsked_ = false;    // a close came: every request gives up until the sequence
    bool closing_ = false;       // the close sequence began: its requests share kCloseRequestsMs
    DWORD closeStart_ = 0;       // the tick the sequence began at
    std::vector<HeldMessage> held_;  // posted again once the outermost wait ended
};
