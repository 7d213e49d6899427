/*
 * Generates a regular year of appointments and stores it user by user. For each user one request
 * collects the encoded blocks of all days, three per day, and is then sent through the link in a
 * single store. A failure ends the run at once, leaving the users already stored in place.
 */
#include "bench/schedule/ScheduleYear.h"

#include "foundation/DataRequest.h"
#include "foundation/protocol/DataItemName.h"
#include "plugins/shared/datalink/DataServiceLink.h"
#include "plugins/schedule/model/AppointmentCodec.h"
#include "foundation/LocalTime.h"

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace {

void AddDay(DataRequest& request, const std::string& tag, int32_t user, int32_t midnight)
{
    for (int slot = 0; slot < 3; ++slot) {
        AppointmentRecord record = {};
        record.dayKey = midnight;
        record.start = midnight + (9 + 3 * slot) * 3600;
        record.end = record.start + 5400;
        record.stamp = record.start;
        record.colour = 0x80C0FFu;
        std::snprintf(record.text, sizeof record.text, "打ち合わせ %d-%d", user, slot);
        const std::vector<uint8_t> block =
            AppointmentCodec::Encode(tag.c_str(), user, user, record);
        request.AddBlock(block.data(), static_cast<unsigned>(block.size() - 4));
    }
}

}  // namespace

int StoreScheduleYear(DataServiceLink& link, int32_t firstDay, int32_t firstUser, int users)
{
    const std::string tag = DataItemName::Build("Schedule");
    std::tm first = {};
    if (!LocalTime::Split(firstDay, &first)) return -1;
    int stored = 0;
    for (int u = 0; u < users; ++u) {
        const int32_t user = firstUser + u;
        DataRequest request(kRecordKindSchedule, tag.c_str(), user);
        for (int d = 0; d < kScheduleYearDays; ++d) {
            // Counts in calendar days rather than adding 86400 seconds, which would miss local
            // midnight after a clock change. The day of the month may run past the month's end and
            // Join has to carry it: 14 December plus 20 is day 34, 3 January.
            std::tm day = first;
            day.tm_mday += d;
            const int32_t midnight = LocalTime::Join(day);
            // A date that cannot be converted also gives -1, before this user's request is sent.
            if (midnight < 0) return -1;
            AddDay(request, tag, user, midnight);
        }
        stored += request.GetBlockCount();
        if (link.Store(&request) != 0) return -1;
    }
    return stored;
}
