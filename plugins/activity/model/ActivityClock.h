#pragma once

#include <cstdint>

// The clock and the time zone of the activity plug-in. Its dates are time values (seconds
// since 1970-01-01 00:00 UTC) compared by their local calendar date; a date is counted here as
// the number of its day since 1970-01-01 in the local calendar, in 64 bits, so that stepping
// any number of days back or forth never overflows. The window uses the system's clock and
// zone; tests set their own.
class ActivityClock {
public:
    virtual ~ActivityClock() = default;
    // The current time value.
    virtual int64_t Now() const = 0;
    // The local calendar day of a time value, as a day number.
    virtual int64_t LocalDay(int64_t time) const = 0;

    int64_t Today() const { return LocalDay(Now()); }

    // The day number of a date of the proleptic Gregorian calendar (month 1-12).
    static int64_t DayNumber(int64_t year, int month, int day);
    // The date of a day number.
    static void DateOf(int64_t dayNumber, int64_t* year, int* month, int* day);
};

// The system's clock and local time zone.
class SystemActivityClock : public ActivityClock {
public:
    int64_t Now() const override;
    int64_t LocalDay(int64_t time) const override;
};

// A clock that stands where it is set, in a zone a fixed number of seconds east of UTC.
class FixedActivityClock : public ActivityClock {
public:
    FixedActivityClock(int64_t now, int32_t utcOffset) : now_(now), offset_(utcOffset) {}
    int64_t Now() const override { return now_; }
    int64_t LocalDay(int64_t time) const override;
    void Set(int64_t now) { now_ = now; }

private:
    int64_t now_;
    int32_t offset_;
};
