// Fills a data folder with one year of appointments from today for 100 users (10001-10100),
// three on each day, through the host's own data service, and gives user 10001 the settings
// that show his section's 20 users (10001-10020) at the day scale, or at SCALE minutes per row
// when given (43200: the month view, whose 13 months from today then hold the year), SHOWN of
// them side by side when given (else all 20). Part of bench/schedule/measure.sh.
//   MakeScheduleYear.exe DATA_FOLDER [SCALE [SHOWN]]
#include "bench/schedule/ScheduleYear.h"
#include "host/data/DataService.h"
#include "plugins/shared/datalink/DataServiceLink.h"
#include "tools/localdata/LocalDataSender.h"
#include "plugins/shared/usersettings/UserSettings.h"

#include "foundation/LocalTime.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

const int32_t kFirstUser = 10001;
const int kUsers = 100;
const int kShown = 20;
const int kSection = 100;

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: MakeScheduleYear DATA_FOLDER [SCALE [SHOWN]]\n");
        return 2;
    }
    const int32_t today = LocalTime::Midnight(static_cast<int32_t>(std::time(nullptr)));
    std::tm day = {};
    if (today < 0 || !LocalTime::Split(today, &day)) return 1;
    DataService service(kFirstUser, 1, argv[1],
                        {day.tm_year + 1900, day.tm_mon + 1, day.tm_mday, 8, 0, 0});
    LocalDataSender sender(service);
    DataServiceLink link(sender);
    const int stored = StoreScheduleYear(link, today, kFirstUser, kUsers);
    if (stored < 0) {
        std::fprintf(stderr, "a store failed\n");
        return 1;
    }
    UserSettings settings(link, 1, "Dravik", kFirstUser, 0x00010000);
    settings.Load();
    std::vector<int32_t> users;
    for (int i = 0; i < kShown; ++i) users.push_back(kFirstUser + i);
    const int32_t section = kSection;
    const int32_t shown = argc == 4 ? std::atoi(argv[3]) : kShown;
    const int32_t viewScale = argc >= 3 ? std::atoi(argv[2]) : 1440;
    settings.Set("UserArray", static_cast<int32_t>(users.size() * 4), users.data());
    settings.Set("SectionData", 4, &section);
    settings.Set("ViewUser", 4, &shown);
    settings.Set("ViewMode", 4, &viewScale);
    settings.Save();
    std::printf("%d appointments for %d users\n", stored, kUsers);
    return 0;
}
