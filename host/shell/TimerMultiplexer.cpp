#include "host/shell/TimerMultiplexer.h"

#include "foundation/RecordKind.h"
#include "host/shell/UpdateFetcher.h"

#include <algorithm>
#include <cstddef>
#include <utility>

TimerMultiplexer::TimerMultiplexer(Host& host, int intervalSeconds, int autoCheckOff,
                                   unsigned secondMs)
    : host_(host),
      intervalMs_(static_cast<unsigned>(intervalSeconds) * secondMs),
      secondMs_(secondMs),
      autoCheckOff_(autoCheckOff),
      period_(secondMs),
      fetchCountdown_(intervalMs_)
{
}

int TimerMultiplexer::FindKey(unsigned key) const
{
    for (size_t i = 0; i < registrations_.size(); ++i) {
        if (registrations_[i].key == key) return static_cast<int>(i);
    }
    return -1;
}

unsigned TimerMultiplexer::Register(uintptr_t window)
{
    // A registration without a window could only ever be ticked into nowhere.
    if (!window) return 0;
    unsigned key = 1;
    while (key <= kMaxKey && FindKey(key) >= 0) ++key;
    if (key > kMaxKey) return 0;
    registrations_.push_back(Registration{window, 0, key});
    return key;
}

int TimerMultiplexer::Set(unsigned key, int run)
{
    const int index = FindKey(key);
    if (index >= 0) {
        // The value of run never sets the period: every registration ticks at the interval.
        if (run) {
            registrations_[index].remaining = intervalMs_;
        } else {
            registrations_.erase(registrations_.begin() + index);
        }
    }
    RecomputePeriod();
    host_.ArmTimer(period_);
    return 1;
}

// The smallest remaining time of a running registration, at most one second.
void TimerMultiplexer::RecomputePeriod()
{
    period_ = secondMs_;
    for (const Registration& registration : registrations_) {
        if (registration.remaining) period_ = std::min(period_, registration.remaining);
    }
}

void TimerMultiplexer::OnHostTimer()
{
    // Held or without automatic checks, the timer keeps running and its ticks do nothing.
    if (!autoCheckOff_ && enabled_) host_.StopTimer();
    if (!autoCheckOff_ && enabled_ && fetcher_ && FetchGatePasses())
        fetcher_->FetchUpdates(kEveryRecordKind);
    OnTimerTick(NewData());
}

// Without a data service every tick counts as bringing new data, as in folder mode.
int TimerMultiplexer::NewData()
{
    return fetcher_ ? fetcher_->HasNewData() : 1;
}

void TimerMultiplexer::FetchNow()
{
    if (fetcher_) fetcher_->FetchUpdates(kEveryRecordKind);
    if (!NewData() && !host_.UserFlagSet()) return;
    FireTimers(0);
    if (fetcher_) fetcher_->SetNewData(0);
}

int TimerMultiplexer::FetchGatePasses()
{
    if (autoCheckOff_ || !enabled_) return 0;
    if (fetchCountdown_ == 0) {
        fetchCountdown_ = intervalMs_;
        return host_.CheckLogonSlot() == 0;
    }
    // A period that does not divide the countdown must still bring it to 0.
    fetchCountdown_ = fetchCountdown_ > period_ ? fetchCountdown_ - period_ : 0;
    return 0;
}

// At most one window is ticked per tick; the ones passed before it count down.
void TimerMultiplexer::OnTimerTick(int newData)
{
    if (autoCheckOff_ || !enabled_ || registrations_.empty()) return;
    size_t i = 0;
    while (i < registrations_.size()) {
        Registration& registration = registrations_[i];
        if (registration.remaining == 0) {
            ++i;
            continue;
        }
        if (registration.remaining > period_) {
            registration.remaining -= period_;
            ++i;
            continue;
        }
        if (!host_.IsWindowAlive(registration.window)) {
            registrations_.erase(registrations_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        registration.remaining = intervalMs_;
        const uintptr_t window = registration.window;
        const unsigned key = registration.key;
        // The window may change the registrations while it handles the tick.
        if (newData || host_.UserFlagSet()) host_.SendTimer(window, key);
        break;
    }
    host_.ArmTimer(period_);
}

// The windows registered when the run starts are each ticked once, provided they are still
// registered when their turn comes; a window registered meanwhile waits for its own period.
void TimerMultiplexer::FireTimers(int flag)
{
    host_.StopTimer();
    if (registrations_.empty()) return;
    std::vector<std::pair<uintptr_t, unsigned>> due;
    for (const Registration& registration : registrations_) {
        due.emplace_back(registration.window, registration.key);
    }
    for (const auto& entry : due) {
        const int index = FindKey(entry.second);
        if (index < 0 || registrations_[index].window != entry.first) continue;
        if (!host_.IsWindowAlive(entry.first)) {
            registrations_.erase(registrations_.begin() + index);
            continue;
        }
        if (flag == 0) host_.SendRefresh(entry.first);
        host_.SendTimer(entry.first, entry.second);
    }
    host_.ArmTimer(period_);
}
