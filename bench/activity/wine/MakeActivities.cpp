// Stores the activities of bench/activity/measure.sh into a data folder through the host's own
// data service and the activity record codec: COUNT activities among the users FIRST to LAST,
// and the settings item of OWNER whose saved selection is SELECTION (a section or user id).
//   MakeActivities.exe DATA_FOLDER COUNT FIRST LAST OWNER SELECTION
#include "bench/activity/ActivityWorkload.h"

#include "foundation/ByteOrder.h"
#include "foundation/protocol/DataItemName.h"
#include "host/data/DataService.h"
#include "plugins/shared/datalink/DataServiceLink.h"
#include "tools/localdata/LocalDataSender.h"
#include "plugins/shared/usersettings/UserSettings.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 7) {
        std::fprintf(stderr,
                     "usage: MakeActivities DATA_FOLDER COUNT FIRST LAST OWNER SELECTION\n");
        return 2;
    }
    const int count = std::atoi(argv[2]);
    const int32_t first = std::atoi(argv[3]);
    const int users = std::atoi(argv[4]) - first + 1;
    const int32_t owner = std::atoi(argv[5]);
    DataService service(owner, 1, argv[1], {2026, 1, 1, 8, 0, 0});
    LocalDataSender sender(service);
    DataServiceLink link(sender);
    ActivityRecordCodec codec(&link);
    const std::string kindName = DataItemName::Build("activity");
    ActivityWorkload workload(first, users, static_cast<int32_t>(std::time(nullptr)));
    for (int i = 0; i < count; ++i) {
        int32_t key[3] = {};
        if (codec.AddRecord(kindName.c_str(), workload.Make(i), key) != 0) {
            std::fprintf(stderr, "activity %d not stored\n", i);
            return 1;
        }
    }
    std::vector<uint8_t> selection;
    ByteOrder::Append32(&selection, static_cast<uint32_t>(std::atoi(argv[6])));
    UserSettings settings(link, 3, "Mirrel", owner, 0x00010000);
    settings.Set("SELECTSYS", static_cast<int32_t>(selection.size()), selection.data());
    if (settings.Save() != 1) {
        std::fprintf(stderr, "settings not written\n");
        return 1;
    }
    std::printf("%d activities stored\n", count);
    return 0;
}
