#pragma once

#include <cstdint>

class DataServiceLink;

const int kScheduleYearDays = 365;

// Stores a year of appointments, the kScheduleYearDays days from the local midnight firstDay,
// for the users firstUser to firstUser + users - 1, three on each day (from 09:00, 12:00 and
// 15:00, 90 minutes each), one store per user through link. The number stored, or -1 when a
// store failed.
int StoreScheduleYear(DataServiceLink& link, int32_t firstDay, int32_t firstUser, int users);
