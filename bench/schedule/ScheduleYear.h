#pragma once

#include <cstdint>

class DataServiceLink;

// Stores a year of appointments for the users firstUser to firstUser + users - 1, three on each
// day (from 09:00, 12:00 and 15:00, 90 minutes each), one store per user through link. The
// number stored, or -1 when a store failed.
int StoreScheduleYear(DataServiceLink& link, int year, int32_t firstUser, int users);
