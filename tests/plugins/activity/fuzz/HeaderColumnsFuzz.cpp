// Any bytes as the activity plug-in's settings item: the column header's three entries are
// taken only as a whole strip (at least one visible column, at most one sorted, ratios in
// range), its layout gives no negative place at any width, and what it writes back reads again the
// same.
#include "plugins/activity/model/HeaderColumns.h"

#include "foundation/ByteOrder.h"
#include "plugins/shared/datalink/DataServiceLink.h"
#include "plugins/shared/usersettings/UserSettings.h"
#include "support/FuzzSeeds.h"
#include "NoHost.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

void SetEntry(UserSettings* settings, const char* key, std::initializer_list<int32_t> values)
{
    std::vector<uint8_t> bytes;
    for (int32_t value : values) ByteOrder::Append32(&bytes, static_cast<uint32_t>(value));
    settings->Set(key, static_cast<int32_t>(bytes.size()), bytes.data());
}

}  // namespace

// An item with the three entries as the header writes them: a column hidden, the title sorted.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    NoHost host;
    DataServiceLink link(host);
    UserSettings settings(link, 3, "Mirrel", 10002, 0x10000, UserSettings::Saving::kOnRequest);
    SetEntry(&settings, "HD_RATIO", {600, 1700, 1700, 2100, 2600, 900, 900});
    SetEntry(&settings, "HD_SORT", {0, 0, 0, 1, 0, 0, 0});
    SetEntry(&settings, "HD_ORDER", {0, 1, 2, 3, 4, 5, -1});
    WriteTruncations("mirrel_header", settings.Build());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> item(data, data + size);
    NoHost host;
    DataServiceLink link(host);
    UserSettings settings(link, 3, "Mirrel", 10002, 0x10000, UserSettings::Saving::kOnRequest);
    settings.Parse(item.data(), static_cast<uint32_t>(item.size()));
    HeaderColumns header(nullptr, nullptr);
    header.Load(settings);
    int sorted = 0;
    for (int column = 0; column < HeaderColumns::kColumns; ++column) {
        if (header.SortOf(column) != HeaderColumns::kUnsorted) ++sorted;
        if (header.RatioOf(column) < 0 || header.RatioOf(column) > HeaderColumns::kLargestRatio)
            std::abort();
    }
    if (sorted > 1 || header.VisibleCount() < 1) std::abort();
    for (int width : {0, 69, 1280, 32767}) {
        header.Layout(width);
        for (int n = 0; n < header.VisibleCount(); ++n)
            if (header.WidthAt(n) < 0 || header.OffsetOf(n) < 0) std::abort();
    }
    header.Save(&settings);
    HeaderColumns again(nullptr, nullptr);
    again.Load(settings);
    for (int column = 0; column < HeaderColumns::kColumns; ++column)
        if (again.SortOf(column) != header.SortOf(column) ||
            again.RatioOf(column) != header.RatioOf(column) ||
            again.PositionOf(column) != header.PositionOf(column))
            std::abort();
    return 0;
}
