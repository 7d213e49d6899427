#pragma once

#include <cstdint>

// Opening, reading and closing the shared "LOGON" file for every data message costs the
// schedule's month view seconds under Wine. So a successful slot check is taken again for the
// read-only data messages (queries, file reads, fetches) until the host's next timer tick, and
// never for longer than one second: another PC's forced logoff is noticed at most a tick
// later. Stores, deletions, writes and the logon operations always check afresh. Times are
// tick counts in milliseconds, which wrap after 49.7 days; the unsigned difference stays
// right across the wrap.
class SlotCheckReuse {
public:
    static const uint32_t kLongestReuseMs = 1000;

    // True when a read-only data message at nowMs may go on the last successful check.
    bool Holds(uint32_t nowMs) const { return passed_ && nowMs - passedAtMs_ < kLongestReuseMs; }
    void Passed(uint32_t nowMs)
    {
        passed_ = true;
        passedAtMs_ = nowMs;
    }
    // The host's timer ticked, or a check failed.
    void Forget() { passed_ = false; }

private:
    bool passed_ = false;      // a check passed since the last tick
    uint32_t passedAtMs_ = 0;  // the tick count it passed at
};
