/*
 * Keeps named byte values in memory and moves them to and from the data service as one block. Load
 * fetches the item and has Parse replace entries_; Get and Set work on entries_ alone; Save has
 * Build lay them out again and writes the whole block. A change made by Set therefore reaches the
 * store only with the next Save.
 */
#include "plugins/messages/UserSettings.h"

#include <cstring>

#include "foundation/ByteOrder.h"
#include "foundation/DataRequest.h"
#include "host/data/DataItemName.h"
#include "plugins/schedule/datalink/DataServiceLink.h"

namespace {

const int kRequestKind = 2;
// With the 4-byte size before it the name makes up the 20 bytes of kHeaderSize, so the two
// constants must change together.
const int kNameWidth = 16;

}  // namespace

// Both halves of the version go into the item name: 0x00020005 gives 2 and 5.
UserSettings::UserSettings(DataServiceLink& link, int32_t owner, int32_t version)
    : link_(link),
      owner_(owner),
      itemName_(DataItemName::Build("Quelm", (version >> 16) & 0xFFFF, version & 0xFFFF))
{
}

int UserSettings::Load()
{
    entries_.clear();
    DataRequest request(kRequestKind, itemName_.c_str(), owner_);
    request.SetKeys(owner_, 0, 0, 0);
    const intptr_t answer = link_.ReadFile(&request, 0);
    int result = answer != 0 ? static_cast<int>(answer) : 0;
    if (answer != 0 && request.GetBlockCount() > 0 && request.GetBlockLength(0) > 0) {
        Parse(request.GetBlock(0), static_cast<int32_t>(request.GetBlockLength(0)));
        result = 1;
    }
    // Freed on every path, and only after Parse has copied names and values out of the block.
    link_.FreeBlocks(&request);
    return result;
}

int UserSettings::Save()
{
    const std::vector<uint8_t> block = Build();
    DataRequest request(kRequestKind, itemName_.c_str(), owner_);
    request.SetKeys(owner_, 0, 0, 0);
    if (request.AddBlock(block.data(), static_cast<unsigned>(block.size())) < 0) return 0;
    const intptr_t answer = link_.WriteFile(&request);
    // The block is this side's own: it frees it itself.
    request.Clear();
    return static_cast<int>(answer);
}

// A buffer too small still gives 1: for a 10-byte value and an incoming *size of 4 nothing is
// copied and *size becomes 10. Callers compare the two sizes, or ask first with a null buffer.
int UserSettings::Get(const char* name, int32_t* size, void* buffer) const
{
    if (name == nullptr || size == nullptr) return 0;
    for (const Entry& entry : entries_) {
        if (entry.name != name) continue;
        const int32_t length = static_cast<int32_t>(entry.value.size());
        if (buffer != nullptr && *size >= length && length > 0)
            std::memcpy(buffer, entry.value.data(), static_cast<size_t>(length));
        *size = length;
        return 1;
    }
    return 0;
}

// A replaced entry moves to the end: setting A in A, B, C leaves B, C, A. The upper limit on size
// keeps value length + 20 within 32 bits, and an empty value still needs a non-null pointer.
int UserSettings::Set(const char* name, int32_t size, const void* value)
{
    if (name == nullptr || value == nullptr || size < 0 || size > INT32_MAX - kHeaderSize ||
        std::strlen(name) > kMaxNameLength)
        return 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].name == name) {
            entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    const uint8_t* bytes = static_cast<const uint8_t*>(value);
    entries_.push_back(Entry{name, std::vector<uint8_t>(bytes, bytes + size)});
    return 1;
}

// The stored count is only an upper limit; the bytes left decide as well. With length 50 and a
// first size of 30, the name starts at 8, its 10 value bytes at 24 and the next entry at 34, where
// 16 bytes are too few for a header.
int UserSettings::Parse(const uint8_t* block, int32_t length)
{
    entries_.clear();
    if (block == nullptr || length < 4) return 0;
    const uint32_t count = ByteOrder::ReadU32(block);
    int32_t at = 4;
    for (uint32_t taken = 0; taken < count && length - at >= kHeaderSize; ++taken) {
        const uint32_t size = ByteOrder::ReadU32(block + at);
        // A size below the header would never move on (size 0) or overlap the next entry.
        if (size < static_cast<uint32_t>(kHeaderSize) || size > static_cast<uint32_t>(length - at))
            break;
        const char* name = reinterpret_cast<const char*>(block + at + 4);
        const size_t nameLength = strnlen(name, kNameWidth);
        if (nameLength < kNameWidth) {
            const uint8_t* value = block + at + kHeaderSize;
            entries_.push_back(Entry{std::string(name, nameLength),
                                     std::vector<uint8_t>(value, value + (size - kHeaderSize))});
        }
        // Moves on past an entry skipped for its name too, so the ones after it are still read.
        at += static_cast<int32_t>(size);
    }
    return static_cast<int>(entries_.size());
}

std::vector<uint8_t> UserSettings::Build() const
{
    std::vector<uint8_t> block;
    ByteOrder::Append32(&block, static_cast<uint32_t>(entries_.size()));
    for (const Entry& entry : entries_) {
        ByteOrder::Append32(&block, static_cast<uint32_t>(entry.value.size() + kHeaderSize));
        block.insert(block.end(), entry.name.begin(), entry.name.end());
        // Names hold at most 15 bytes, so at least one NUL is added; "abc" gets 13.
        block.insert(block.end(), kNameWidth - entry.name.size(), 0);
        block.insert(block.end(), entry.value.begin(), entry.value.end());
    }
    return block;
}
