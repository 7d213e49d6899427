#pragma once
// The stored form of one favourites list, the data items "Custom1" to "Custom3" (kind 0, owner
// the user): an unsigned 32-bit count, then that many 32-bit organisation ids, little-endian.
// The organisation plug-in writes them and the selectors read them. A reader never goes past
// the item: an item shorter than its count says gives the ids it holds, one shorter than the
// count (1 to 3 bytes) none; no item at all, or one of 0 bytes, is a list never written.

#include <cstddef>
#include <cstdint>
#include <vector>

class FavouritesItem {
public:
    static const size_t kCountSize = 4;
    static const size_t kIdSize = 4;

    // The ids in stored order; 1 when the item held exactly what its count says (an empty
    // item included), 0 when it was cut short or carried bytes past its ids.
    static int Read(const uint8_t* data, size_t length, std::vector<int32_t>* ids);
    // The item of these ids.
    static std::vector<uint8_t> Write(const std::vector<int32_t>& ids);
};
