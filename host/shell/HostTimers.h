#pragma once

#include "host/shell/HostSeams.h"
#include "host/shell/TimerMultiplexer.h"

#include <windows.h>

#include <functional>

class OrganisationService;
class UpdateFetcher;

// The timer multiplexer on the main window: host timer 1, WM_TIMER with the key to each
// registered window, and the timer messages that the plug-ins send.
class HostTimers : public RequestSeam, private TimerMultiplexer::Host {
public:
    // The length of a second of the update interval in ms; tests shorten it before the
    // application is created. Also the longest period of host timer 1.
    static void SetSecondLength(unsigned milliseconds);

    // checkLogonSlot is the logon slot check that also guards the data requests: 1 while the
    // session stands; 0 when it was ended or demoted and the main window was told so.
    HostTimers(HWND mainWindow, int intervalSeconds, int autoCheckOff, const SessionSeam& session,
               const OrganisationService& organisation, std::function<int()> checkLogonSlot);

    ~HostTimers() override;

    int Serve(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* answer) override;

    void SetUpdateFetcher(UpdateFetcher* fetcher);
    void OnHostTimer() { multiplexer_.OnHostTimer(); }
    void FireTimers(int flag) { multiplexer_.FireTimers(flag); }
    void FetchNow() { multiplexer_.FetchNow(); }
    void SetEnabled(int enabled) { multiplexer_.SetEnabled(enabled); }
    void SetSettings(int intervalSeconds, int autoCheckOff)
    {
        multiplexer_.SetSettings(intervalSeconds, autoCheckOff);
    }

private:
    void ArmTimer(unsigned periodMs) override;
    void StopTimer() override;
    int IsWindowAlive(uintptr_t window) override;
    void SendTimer(uintptr_t window, unsigned key) override;
    void SendRefresh(uintptr_t window) override;
    int UserFlagSet() override;
    int CheckLogonSlot() override;

    HWND mainWindow_;                          // owns host timer 1
    const SessionSeam& session_;               // the logged-on user, for his flag
    const OrganisationService& organisation_;  // the user's flag
    std::function<int()> checkLogonSlot_;      // the slot check before an automatic fetch
    UpdateFetcher* fetcher_ = nullptr;         // the data service's fetch; null: none
    TimerMultiplexer multiplexer_;             // the timers' rules, apart from the window
};
