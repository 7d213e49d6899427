#pragma once

#include "plugins/calendar/model/CalendarClock.h"

// A clock that stands where the test sets it.
class FixedClock : public CalendarClock {
public:
    explicit FixedClock(Now now) : now_(now) {}
    Now LocalNow() const override { return now_; }
    void Set(Now now) { now_ = now; }

private:
    Now now_;
};
