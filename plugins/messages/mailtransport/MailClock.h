#pragma once

#include <cstdint>

// Clock readings of the mail library: the calendar time stamps mails, boundaries and set
// ids; the millisecond tick tells apart things made within the same second.
class MailClock {
public:
    // Seconds since 1970-01-01 00:00 UTC.
    static int64_t Now();
    // Milliseconds of a monotonic clock, wrapping at 32 bits like the system tick count.
    static uint32_t TickCount();
};
