#pragma once

#include <cstdint>
#include <vector>

class UpdateFetcher;

// The plug-in windows' refresh timers, all driven from the host's one timer: registration
// keys, the countdown of each registration, the automatic update fetch and the hold while a
// dialog or a drag is in progress. The window system is reached through Host; windows are
// opaque handles.
class TimerMultiplexer {
public:
    class Host {
    public:
        virtual ~Host() = default;
        // Host timer 1: (re)start with the period, or stop.
        virtual void ArmTimer(unsigned periodMs) = 0;
        virtual void StopTimer() = 0;
        // 0 when the window was destroyed without removing its registration.
        virtual int IsWindowAlive(uintptr_t window) = 0;
        virtual void SendTimer(uintptr_t window, unsigned key) = 0;
        virtual void SendRefresh(uintptr_t window) = 0;
        // The logged-on user's flag (a user without record counts as set).
        virtual int UserFlagSet() = 0;
        // The logon slot check before an automatic fetch; 0 passes.
        virtual int CheckLogonSlot() = 0;
    };

    static const unsigned kMaxKey = 0xFFFF;

    // intervalSeconds is the update interval; secondMs the length of its second (1000; tests
    // shorten it), which also caps the period of the host timer.
    TimerMultiplexer(Host& host, int intervalSeconds, int autoCheckOff, unsigned secondMs = 1000);

    TimerMultiplexer(const TimerMultiplexer&) = delete;
    TimerMultiplexer& operator=(const TimerMultiplexer&) = delete;

    // Null: no data service, no fetch.
    void SetUpdateFetcher(UpdateFetcher* fetcher) { fetcher_ = fetcher; }

    // The new key (smallest unused, 1 or more), or 0 for no window or when all keys are used.
    unsigned Register(uintptr_t window);
    // run non-zero starts the registration with the update interval, 0 removes it. 1.
    int Set(unsigned key, int run);
    void SetEnabled(int enabled) { enabled_ = enabled ? 1 : 0; }
    // The update-check settings changed: each registration takes the new interval when it is
    // next reloaded.
    void SetSettings(int intervalSeconds, int autoCheckOff)
    {
        intervalMs_ = static_cast<unsigned>(intervalSeconds) * secondMs_;
        autoCheckOff_ = autoCheckOff;
    }
    int IsEnabled() const { return enabled_; }
    // One tick of host timer 1.
    void OnHostTimer();
    // Ticks every registered window at once; flag 0 sends the refresh request ahead of each.
    void FireTimers(int flag);
    // The user's "fetch now": fetches, and when that brought new data (or the user is
    // flagged) refreshes and ticks every window.
    void FetchNow();

    unsigned Period() const { return period_; }
    int RegistrationCount() const { return static_cast<int>(registrations_.size()); }

private:
    struct Registration {
        uintptr_t window;
        unsigned remaining;  // ms until its next tick; 0 = not running
        unsigned key;
    };

    int FindKey(unsigned key) const;
    void RecomputePeriod();
    int NewData();
    int FetchGatePasses();
    void OnTimerTick(int newData);

    Host& host_;                        // host timer 1, the slot check and the user's flag
    UpdateFetcher* fetcher_ = nullptr;  // the data service's fetch; null: none
    unsigned intervalMs_;               // the update interval, in ms
    unsigned secondMs_;                 // a second of the interval; the longest period
    int autoCheckOff_;                  // 1: neither fetches nor ticks
    int enabled_ = 1;                   // 0 while a dialog or a drag holds the timers
    unsigned period_;                   // host timer 1's period: the nearest tick, at most a second
    unsigned fetchCountdown_;           // ms until the next automatic fetch
    std::vector<Registration> registrations_;  // the windows' timers, by key
};
