/*
 * Turns local calendar fields into stored seconds by passing them unchanged to LocalTime::Join.
 */
#include "plugins/messages/model/TimeValue.h"

#include "foundation/LocalTime.h"

#include <ctime>

TimeValue::TimeValue(int year, int month, int day, int hour, int minute, int second,
                     int daylightSaving)
{
    value = LocalTime::Join(year, month, day, hour, minute, second, daylightSaving);
}
