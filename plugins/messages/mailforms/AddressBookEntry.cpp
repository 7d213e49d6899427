/*
 * Converts an entry to and from its fixed-width record, with the offsets chained from the field
 * sizes so that a changed size moves every later field. Write and Read use the same offsets, and
 * WriteText and ReadText both limit a text to one byte less than its field.
 */
#include "plugins/messages/mailforms/AddressBookEntry.h"

#include "foundation/ByteOrder.h"
#include "foundation/ShiftJisCut.h"

#include <cstring>

namespace {

const size_t kAddressOffset = 8;
const size_t kNameOffset = kAddressOffset + AddressBookEntry::kAddressSize;
const size_t kSortReadingOffset = kNameOffset + AddressBookEntry::kNameSize;
const size_t kReadingOffset = kSortReadingOffset + AddressBookEntry::kReadingSize;
static_assert(kReadingOffset + AddressBookEntry::kReadingSize == AddressBookEntry::kSize,
              "the fields fill the entry");

// Writes no NUL itself: it relies on Write having zeroed the record, and on the last byte of the
// field staying free.
void WriteText(uint8_t* field, size_t width, const std::string& text)
{
    const size_t length = ShiftJisCut::WholeLength(text.data(), text.size(), width - 1);
    std::memcpy(field, text.data(), length);
}

std::string ReadText(const uint8_t* field, size_t width)
{
    const char* text = reinterpret_cast<const char*>(field);
    // Bounded by the width, so that a field without a NUL does not run on into the next one.
    const size_t length = strnlen(text, width);
    return std::string(text, ShiftJisCut::WholeLength(text, length, width - 1));
}

}  // namespace

void AddressBookEntry::Write(uint8_t* out) const
{
    // Must come before the fields: it supplies the NUL and the filling behind each text.
    std::memset(out, 0, kSize);
    ByteOrder::Write32(out, static_cast<uint32_t>(row));
    ByteOrder::Write32(out + 4, static_cast<uint32_t>(id));
    WriteText(out + kAddressOffset, kAddressSize, address);
    WriteText(out + kNameOffset, kNameSize, name);
    WriteText(out + kSortReadingOffset, kReadingSize, sortReading);
    WriteText(out + kReadingOffset, kReadingSize, reading);
}

AddressBookEntry AddressBookEntry::Read(const uint8_t* bytes)
{
    AddressBookEntry entry;
    entry.row = ByteOrder::ReadI32(bytes);
    entry.id = ByteOrder::ReadI32(bytes + 4);
    entry.address = ReadText(bytes + kAddressOffset, kAddressSize);
    entry.name = ReadText(bytes + kNameOffset, kNameSize);
    entry.sortReading = ReadText(bytes + kSortReadingOffset, kReadingSize);
    entry.reading = ReadText(bytes + kReadingOffset, kReadingSize);
    return entry;
}
