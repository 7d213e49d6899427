// Any bytes as a stored favourites list: the reader takes only whole ids that the item holds,
// never more than its count, and the ids it took are written again as an item that reads back
// whole.
#include "plugins/shared/favourites/FavouritesItem.h"

#include "support/FuzzSeeds.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    WriteTruncations("favourites", FavouritesItem::Write({10001, 100, 10002, -1}));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<int32_t> ids;
    const int whole = FavouritesItem::Read(data, size, &ids);
    const size_t held = size < FavouritesItem::kCountSize ? 0 : (size - 4) / 4;
    if (ids.size() > held || (whole == 1 && size != 0 && size != 4 + ids.size() * 4)) abort();
    const std::vector<uint8_t> item = FavouritesItem::Write(ids);
    std::vector<int32_t> again;
    if (FavouritesItem::Read(item.data(), item.size(), &again) != 1 || again != ids) abort();
    return 0;
}
