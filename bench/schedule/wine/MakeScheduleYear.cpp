// Fills a data folder with one year of appointments for 100 users (10001-10100), three on
// each day, through the host's own data service, and gives user 10001 the settings that show
// his section's 20 users (10001-10020) at the day scale, or at SCALE minutes per row when
// given (43200: the month view), SHOWN of them side by side when given (else all 20). Part of
// bench/schedule/measure.sh.
//   MakeScheduleYear.exe DATA_FOLDER YEAR [SCALE [SHOWN]]
#include "foundation/DataRequest.h"
#include "host/data/DataItemName.h"
#include "host/data/DataMessages.h"
#include "host/data/DataService.h"
#include "plugins/schedule/datalink/DataServiceLink.h"
#include "plugins/schedule/model/AppointmentCodec.h"
#include "plugins/schedule/model/LocalTime.h"
#include "plugins/schedule/usersettings/UserSettings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

const int32_t kFirstUser = 10001;
const int kUsers = 100;
const int kShown = 20;
const int kSection = 100;

class ServiceSender : public DataMessageSender {
public:
    explicit ServiceSender(DataService& service) : service_(service) {}
    intptr_t Send(unsigned int message, DataRequest* request, intptr_t lParam) override
    {
        intptr_t answer = 0;
        return ServeDataMessage(&service_, message, request, lParam, &answer) ? answer : 0;
    }

private:
    DataService& service_;
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 5) {
        std::fprintf(stderr, "usage: MakeScheduleYear DATA_FOLDER YEAR [SCALE [SHOWN]]\n");
        return 2;
    }
    const int year = std::atoi(argv[2]);
    DataService service(kFirstUser, 1, argv[1], {year, 1, 1, 8, 0, 0});
    ServiceSender sender(service);
    DataServiceLink link(sender);
    const std::string tag = DataItemName::Build("Schedule");
    int stored = 0;
    for (int u = 0; u < kUsers; ++u) {
        const int32_t user = kFirstUser + u;
        DataRequest request(1, tag.c_str(), user);
        for (int d = 0;; ++d) {
            std::tm fields = {};
            fields.tm_year = year - 1900;
            fields.tm_mday = 1 + d;
            const int32_t midnight = LocalTime::Join(fields);
            if (LocalTime::DayNumber(midnight) / 10000 != year - 1900) break;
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
        stored += request.GetBlockCount();
        if (link.Store(&request) != 0) {
            std::fprintf(stderr, "store for %d failed\n", user);
            return 1;
        }
        request.Clear();
    }
    UserSettings settings(link, 1, "Dravik", kFirstUser, 0x00010000);
    settings.Load();
    std::vector<int32_t> users;
    for (int i = 0; i < kShown; ++i) users.push_back(kFirstUser + i);
    const int32_t section = kSection;
    const int32_t shown = argc == 5 ? std::atoi(argv[4]) : kShown;
    const int32_t viewScale = argc >= 4 ? std::atoi(argv[3]) : 1440;
    settings.Set("UserArray", static_cast<int32_t>(users.size() * 4), users.data());
    settings.Set("SectionData", 4, &section);
    settings.Set("ViewUser", 4, &shown);
    settings.Set("ViewMode", 4, &viewScale);
    settings.Save();
    std::printf("%d appointments for %d users\n", stored, kUsers);
    return 0;
}
