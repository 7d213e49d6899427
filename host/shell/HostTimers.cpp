/*
 * Ties the timer multiplexer to the main window. Serve passes the window's timer messages to the
 * multiplexer, which holds the rules and calls back through the Host overrides to run the window
 * timer, test windows and send them WM_TIMER or a refresh. The update fetcher is used on both
 * sides, so SetUpdateFetcher sets it in both places.
 */
#include "host/shell/HostTimers.h"

#include "host/shell/MainWindowCommands.h"
#include "host/shell/OrganisationService.h"
#include "foundation/protocol/PluginMessages.h"
#include "host/shell/UpdateFetcher.h"

#include <utility>

namespace Msg = MainWindowMessage;

namespace {

unsigned g_secondLength = 1000;

HWND AsWindow(uintptr_t window)
{
    return reinterpret_cast<HWND>(window);
}

}  // namespace

void HostTimers::SetSecondLength(unsigned milliseconds)
{
    g_secondLength = milliseconds ? milliseconds : 1000;
}

HostTimers::HostTimers(HWND mainWindow, int intervalSeconds, int autoCheckOff,
                       const SessionSeam& session, const OrganisationService& organisation,
                       std::function<int()> checkLogonSlot)
    : mainWindow_(mainWindow),
      session_(session),
      organisation_(organisation),
      checkLogonSlot_(std::move(checkLogonSlot)),
      multiplexer_(*this, intervalSeconds, autoCheckOff, g_secondLength)
{
}

HostTimers::~HostTimers()
{
    StopTimer();
}

void HostTimers::SetUpdateFetcher(UpdateFetcher* fetcher)
{
    fetcher_ = fetcher;
    multiplexer_.SetUpdateFetcher(fetcher);
}

// Gives 1 when the message was taken; for other messages it gives 0 and leaves *answer untouched.
int HostTimers::Serve(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* answer)
{
    switch (message) {
    case Msg::UM_REGISTER_TIMER:
        *answer = static_cast<LRESULT>(multiplexer_.Register(static_cast<uintptr_t>(lParam)));
        return 1;
    case Msg::UM_SET_TIMER:
        // A key beyond 16 bits names no registration; the answer is 1 all the same.
        *answer = wParam > TimerMultiplexer::kMaxKey
                      ? 1
                      : multiplexer_.Set(static_cast<unsigned>(wParam), lParam != 0);
        return 1;
    case Msg::UM_TIMERS_ENABLE:
        multiplexer_.SetEnabled(lParam != 0);
        *answer = 0;
        return 1;
    case Msg::UM_FIRE_TIMERS:
        multiplexer_.FireTimers(1);
        // Cleared after the round, so code that asks for new data while the timers fire still sees
        // the flag.
        if (fetcher_) fetcher_->SetNewData(0);
        *answer = 0;
        return 1;
    default: return 0;
    }
}

void HostTimers::ArmTimer(unsigned periodMs)
{
    // SetTimer with the same window and id replaces the running timer, so arming again needs no
    // StopTimer first.
    SetTimer(mainWindow_, Msg::kTimerMultiplexer, periodMs, nullptr);
}

void HostTimers::StopTimer()
{
    KillTimer(mainWindow_, Msg::kTimerMultiplexer);
}

int HostTimers::IsWindowAlive(uintptr_t window)
{
    return IsWindow(AsWindow(window)) ? 1 : 0;
}

void HostTimers::SendTimer(uintptr_t window, unsigned key)
{
    // SendMessageA returns once the window has handled the message, so a slow receiver holds up
    // the caller.
    SendMessageA(AsWindow(window), WM_TIMER, key, 0);
}

void HostTimers::SendRefresh(uintptr_t window)
{
    SendMessageA(AsWindow(window), PluginMessage::UM_REFRESH_NOW, 0, 0);
}

int HostTimers::UserFlagSet()
{
    return organisation_.UserFlagSet(session_.GetUserId());
}

// A slot freed elsewhere ends the program, a demoted administrator goes back to normal user,
// and the fetch does not run.
int HostTimers::CheckLogonSlot()
{
    // The sense is turned round: the callback's 1, or no callback, gives 0, and its 0 gives 1.
    return !checkLogonSlot_ || checkLogonSlot_() ? 0 : 1;
}
