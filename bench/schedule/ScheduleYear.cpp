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

int StoreScheduleYear(DataServiceLink& link, int year, int32_t firstUser, int users)
{
    const std::string tag = DataItemName::Build("Schedule");
    int stored = 0;
    for (int u = 0; u < users; ++u) {
        const int32_t user = firstUser + u;
        DataRequest request(kRecordKindSchedule, tag.c_str(), user);
        for (int d = 0;; ++d) {
            std::tm fields = {};
            fields.tm_year = year - 1900;
            fields.tm_mday = 1 + d;
            const int32_t midnight = LocalTime::Join(fields);
            if (LocalTime::DayNumber(midnight) / 10000 != year - 1900) break;
            AddDay(request, tag, user, midnight);
        }
        stored += request.GetBlockCount();
        if (link.Store(&request) != 0) return -1;
    }
    return stored;
}
