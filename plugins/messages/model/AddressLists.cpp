/*
 * Turns the three address lists into the bytes of a stored pair list and back. Size tells
 * beforehand how many bytes Write will append, so the two must change together. Read takes the
 * three counts from the header and then walks the entries with one running offset, which ReadText
 * moves past each text it accepts. A failed read leaves the lists empty.
 */
#include "plugins/messages/model/AddressLists.h"

#include <new>

#include "foundation/ByteOrder.h"

namespace {

const int32_t kHeaderSize = 12;

void AppendText(std::vector<uint8_t>* out, const char* text, int32_t length)
{
    const int32_t written = text != nullptr && length > 0 ? length : 0;
    ByteOrder::Append32(out, static_cast<uint32_t>(written));
    // With a null text, written is 0 and the range is empty, so only the zero length and the NUL
    // are stored.
    out->insert(out->end(), text, text + written);
    out->push_back(0);
}

// One text of an entry: its length, then that many bytes and a NUL, all inside the block.
// Lengths are compared with what is left, so no sum can wrap.
bool ReadText(const uint8_t* bytes, int32_t length, int32_t* at, const char** text,
              int32_t* textLength)
{
    if (length - *at < 4) return false;
    const uint32_t stated = ByteOrder::ReadU32(bytes + *at);
    *at += 4;
    // The stated length must be less than what is left, which keeps one byte for the NUL and makes
    // the index that follows valid. With 6 bytes left, a length of 5 can pass and 6 fails.
    if (stated >= static_cast<uint32_t>(length - *at) || bytes[*at + stated] != 0) return false;
    *text = reinterpret_cast<const char*>(bytes + *at);
    *textLength = static_cast<int32_t>(stated);
    *at += static_cast<int32_t>(stated) + 1;
    return true;
}

}  // namespace

void AddressLists::Clear()
{
    for (auto& list : lists) list.clear();
}

namespace PairList {

int64_t Size(const AddressLists& lists)
{
    int64_t size = kHeaderSize;
    for (const auto& list : lists.lists) {
        for (const auto& entry : list) {
            if (!entry) continue;
            // The 10 is two 4-byte lengths and two NULs. One entry with a 3-byte address and a
            // 2-byte name takes 15 bytes, 27 with the header.
            size += static_cast<int64_t>(entry->addressLength) + entry->nameLength + 10;
        }
    }
    return size > INT32_MAX ? -1 : size;
}

void Write(const AddressLists& lists, std::vector<uint8_t>* out)
{
    for (const auto& list : lists.lists) {
        uint32_t count = 0;
        // Null entries are left out of the count because the loop below skips them too.
        for (const auto& entry : list) count += entry ? 1 : 0;
        ByteOrder::Append32(out, count);
    }
    for (const auto& list : lists.lists) {
        for (const auto& entry : list) {
            if (!entry) continue;
            AppendText(out, entry->address, entry->addressLength);
            AppendText(out, entry->name, entry->nameLength);
        }
    }
}

int Read(const uint8_t* bytes, int32_t length, AddressLists* lists)
{
    lists->Clear();
    if (bytes == nullptr || length < kHeaderSize) return 0;
    int32_t at = kHeaderSize;
    for (int list = 0; list < 3; ++list) {
        const uint32_t count = ByteOrder::ReadU32(bytes + 4 * list);
        // Every entry takes at least 10 bytes: a count beyond that cannot be right.
        if (count > static_cast<uint32_t>(length - at) / 10) {
            lists->Clear();
            return 0;
        }
        for (uint32_t i = 0; i < count; ++i) {
            const char* address = nullptr;
            const char* name = nullptr;
            int32_t addressLength = 0;
            int32_t nameLength = 0;
            std::unique_ptr<AddressEntry> entry(new (std::nothrow) AddressEntry);
            // The address must be read before the name, since each call advances the shared
            // offset.
            if (!ReadText(bytes, length, &at, &address, &addressLength) ||
                !ReadText(bytes, length, &at, &name, &nameLength) || !entry ||
                entry->Assign(address, addressLength, name, nameLength) != 1) {
                lists->Clear();
                return 0;
            }
            lists->lists[list].push_back(std::move(entry));
        }
    }
    return 1;
}

}  // namespace PairList
