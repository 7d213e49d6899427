#pragma once

#include <cstdint>
#include <functional>
#include <string>

// The dates of the list's header lines: the host's date pattern (UM_DATE_FORMAT), then the
// time of day as " H：MM" (a blank before a one-digit hour, the full-width colon).
namespace RowDates {

// The pattern used until the host sends its own: the host's default.
const char kDefaultPattern[] = "%m/%d";

// The text of time (seconds since 1970) with the pattern and the era base (1988 for the
// Japanese era, else 0); empty when the time cannot be converted to local time, or when in era
// years it lies before the first era.
std::string Format(int32_t time, const char* pattern, int eraBase);
// The same without the time of day (the changed message's deadline).
std::string FormatDate(int32_t time, const char* pattern, int eraBase);

}  // namespace RowDates

// Tells the window's timer tick that the calendar day changed since the last time it did.
class DayTracker {
public:
    typedef std::function<int32_t()> Clock;

    // The clock gives seconds since 1970 (the system's when none is given).
    explicit DayTracker(Clock clock = nullptr);

    // 1 once the local date of now differs from the snapshot's, which then becomes now; 0
    // otherwise. A snapshot that cannot be converted counts as another day; a now that cannot
    // be converted as the same day.
    int DayChanged();

private:
    Clock clock_;
    int32_t snapshot_;
};
