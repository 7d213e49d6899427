/*
 * Pairs the hold sent on construction with a resume sent on destruction; calling Resume earlier
 * does not cancel the destructor's own message.
 */
#include "plugins/shared/dialogs/HostTimerHold.h"

#include "foundation/protocol/MainWindowMessages.h"

HostTimerHold::HostTimerHold(HWND host) : host_(host)
{
    if (host_ != nullptr) SendMessageA(host_, MainWindowMessage::UM_TIMERS_ENABLE, 0, 0);
}

HostTimerHold::~HostTimerHold()
{
    Resume();
}

void HostTimerHold::Resume() const
{
    if (host_ != nullptr) SendMessageA(host_, MainWindowMessage::UM_TIMERS_ENABLE, 0, 1);
}
