// Any bytes as the activity plug-in's settings item: the list's entries read from it stay in
// their ranges, and what is written back reads again as the same values.
#include "plugins/activity/model/ActivitySettings.h"

#include "foundation/ByteOrder.h"
#include "plugins/shared/datalink/DataServiceLink.h"
#include "plugins/shared/usersettings/UserSettings.h"
#include "support/FuzzSeeds.h"
#include "NoHost.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

// An item as the activity window writes it, with a label and a header entry beside.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    NoHost host;
    DataServiceLink link(host);
    UserSettings settings(link, 3, "Mirrel", 10002, 0x10000, UserSettings::Saving::kOnRequest);
    ActivitySettings entries;
    entries.lines = 4;
    entries.filterDay = 31;
    entries.selection = {10002, 110};
    entries.labels.assign(104, 7);
    entries.WriteListEntries(&settings);
    std::vector<uint8_t> sort;
    for (int32_t value : {0, 0, 0, 0, 0, 2, 0})
        ByteOrder::Append32(&sort, static_cast<uint32_t>(value));
    settings.Set("HD_SORT", static_cast<int32_t>(sort.size()), sort.data());
    entries.WriteSelection(&settings);
    WriteTruncations("mirrel", settings.Build());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> item(data, data + size);
    NoHost host;
    DataServiceLink link(host);
    UserSettings settings(link, 3, "Mirrel", 10002, 0x10000, UserSettings::Saving::kOnRequest);
    settings.Parse(item.data(), static_cast<uint32_t>(item.size()));
    ActivitySettings read;
    read.Read(settings, 10002);
    if (read.lines < ActivitySettings::kFewestLines || read.lines > ActivitySettings::kMostLines)
        std::abort();
    read.WriteListEntries(&settings);
    read.WriteSelection(&settings);
    ActivitySettings again;
    again.Read(settings, 10002);
    if (again.lines != read.lines || again.filterDay != read.filterDay ||
        again.selection != read.selection || again.labels != read.labels)
        std::abort();
    return 0;
}
