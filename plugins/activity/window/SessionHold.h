#pragma once

#include <windows.h>

#include "foundation/protocol/MainWindowMessages.h"
#include "plugins/activity/model/ActivitySession.h"

// Holds the data side while a box, a dialog or a view runs its message loop, and the host's
// timers with it when asked: no tick may merge changes under an item being worked on.
class SessionHold {
public:
    SessionHold(ActivitySession& session, HWND host, bool timers)
        : session_(session), host_(timers ? host : nullptr)
    {
        session_.Hold();
        if (host_ != nullptr) SendMessageA(host_, MainWindowMessage::UM_TIMERS_ENABLE, 0, 0);
    }
    ~SessionHold()
    {
        if (host_ != nullptr) SendMessageA(host_, MainWindowMessage::UM_TIMERS_ENABLE, 0, 1);
        session_.Unhold();
    }

    SessionHold(const SessionHold&) = delete;
    SessionHold& operator=(const SessionHold&) = delete;

private:
    ActivitySession& session_;
    HWND host_;
};
