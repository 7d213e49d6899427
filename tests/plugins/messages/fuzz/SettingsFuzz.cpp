// The window's values read from any settings item: each lands in its range.
#include "plugins/messages/model/MessageSettings.h"
#include "plugins/shared/datalink/DataServiceLink.h"
#include "plugins/shared/usersettings/UserSettings.h"

#include "support/FuzzSeeds.h"
#include "support/NoDataHost.h"

#include <cstdlib>

namespace {

NoDataHost g_noHost;
DataServiceLink g_link(g_noHost);

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The seed is built from an item with the same three arguments as the one that parses it
    // below.
    UserSettings settings = MessageSettings::Item(g_link, 10002, 0x00010000);
    MessageSettings values;
    values.password = "secret";
    values.organization = {10002, 110};
    values.Write(&settings);
    WriteTruncations("settings", settings.Build());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    UserSettings settings = MessageSettings::Item(g_link, 10002, 0x00010000);
    // The outcome of Parse is not looked at: Read runs even after bytes that are no settings item,
    // and its values must still be in range.
    settings.Parse(data, static_cast<uint32_t>(size));
    MessageSettings values;
    values.Read(settings, "good", "bad");
    // The sort state and the days have both ends checked, the reload time and the first column's
    // width only the lower one.
    if (values.sortState < 0 || values.sortState > 7 || values.reloadTime < 10 ||
        values.columnWidths[0] < 1 || values.displayDays < 0 || values.displayDays > 31)
        std::abort();
    return 0;
}
