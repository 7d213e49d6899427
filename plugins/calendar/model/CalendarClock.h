#pragma once

// The local clock of the calendar: the window reads the system's, the tests set their own.
class CalendarClock {
public:
    struct Now {
        int year;   // full year
        int month;  // 1 to 12
        int day;
        int hour, minute, second, millisecond;
    };

    virtual ~CalendarClock() = default;
    virtual Now LocalNow() const = 0;
};
