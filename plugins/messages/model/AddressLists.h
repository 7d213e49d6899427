#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "plugins/messages/model/AddressEntry.h"

// The three address lists of one part of a message (to, cc, bcc), as a stored entry carries
// them in its pair list. The lists own their entries.
struct AddressLists {
    std::vector<std::unique_ptr<AddressEntry>> lists[3];

    void Clear();
};

// The stored pair list: three 32-bit counts, then every entry of the three lists in order as
// {32-bit address length A, A bytes, NUL, 32-bit name length N, N bytes, NUL}.
namespace PairList {

// The bytes the pair list of these lists takes; -1 when it would not fit in 31 bits.
int64_t Size(const AddressLists& lists);
// Appends the pair list to out.
void Write(const AddressLists& lists, std::vector<uint8_t>* out);
// Reads the pair list in the length bytes of its field into lists (emptied first). 1, or 0
// when a count or length runs past the field or a NUL is missing; the lists are then empty.
int Read(const uint8_t* bytes, int32_t length, AddressLists* lists);

}  // namespace PairList
