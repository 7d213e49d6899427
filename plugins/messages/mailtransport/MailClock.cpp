/*
 * Gives the calendar time in seconds and a steady millisecond count.
 */
#include "plugins/messages/mailtransport/MailClock.h"

#include <chrono>
#include <ctime>

int64_t MailClock::Now()
{
    return static_cast<int64_t>(std::time(nullptr));
}

uint32_t MailClock::TickCount()
{
    auto elapsed = std::chrono::steady_clock::now().time_since_epoch();
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
    // Keeps the low 32 bits, so the count wraps about every 49.7 days.
    return static_cast<uint32_t>(ms);
}
