/*
 * Settings are held as byte entries in exactly their stored form, so loading and saving only slice
 * and join them. Load reads the item and hands its first block to Parse; Save joins the entries
 * with Build and writes them. Get and Set work on the list in between, both finding keys through
 * Find. The loaded flag ties the order together: Load raises it, Save lowers it, and the
 * destructor looks at it.
 */
#include "plugins/shared/usersettings/UserSettings.h"

#include "foundation/ByteOrder.h"
#include "foundation/DataRequest.h"
#include "foundation/protocol/DataItemName.h"
#include "plugins/shared/datalink/DataServiceLink.h"

#include <algorithm>
#include <cstring>

UserSettings::UserSettings(DataServiceLink& link, int kind, const char* baseName, int32_t owner,
                           uint32_t hostVersion, Saving saving)
    : link_(link), kind_(kind), owner_(owner), hostVersion_(hostVersion), saving_(saving)
{
    // Four digits and the NUL follow the base name.
    const std::string base(baseName != nullptr ? baseName : "", 0,
                           static_cast<size_t>(kNameSize - 5));
    // The remainder keeps each half to two digits: 0x00010002 gives "0102", while a major of 101
    // gives "01" again.
    const std::string name =
        DataItemName::Build(base.c_str(), (hostVersion >> 16) % 100, (hostVersion & 0xFFFF) % 100);
    // At most 19 bytes are copied into the zero-filled array, so its last byte stays the NUL.
    std::memcpy(name_, name.c_str(), std::min(name.size(), sizeof name_ - 1));
}

UserSettings::~UserSettings()
{
    // Save lowers loaded_, so entries already saved by hand are not written again here.
    if (loaded_ && saving_ == Saving::kWhenDestroyed) Save();
}

int UserSettings::Find(const char* key) const
{
    const size_t keyLength = std::strlen(key);
    for (size_t i = 0; i < entries_.size(); ++i) {
        const char* stored = reinterpret_cast<const char*>(entries_[i].data() + 4);
        // The lengths are compared first, so "ab" does not match a stored "abc"; strnlen stays
        // inside the 16 key bytes.
        if (strnlen(stored, kKeySize) == keyLength && std::memcmp(stored, key, keyLength) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

int UserSettings::Get(const char* key, uint32_t* length, void* buffer) const
{
    if (key == nullptr || length == nullptr) return 0;
    const int index = Find(key);
    if (index < 0) return 0;
    const std::vector<uint8_t>& entry = entries_[static_cast<size_t>(index)];
    const uint32_t dataLength = static_cast<uint32_t>(entry.size() - kEntryHeaderSize);
    // The caller's room must be read before the length is overwritten. A buffer that is too small
    // still gives 1 with nothing copied, so the caller has to compare the lengths.
    const uint32_t room = *length;
    *length = dataLength;
    if (buffer != nullptr && room >= dataLength) {
        std::memcpy(buffer, entry.data() + kEntryHeaderSize, dataLength);
    }
    return 1;
}

int UserSettings::Set(const char* key, int32_t length, const void* data)
{
    if (key == nullptr || data == nullptr || length < 0) return 0;
    if (std::strlen(key) >= static_cast<size_t>(kKeySize)) return 0;
    const int index = Find(key);
    // One erase is enough, as neither Parse nor Set lets a key stand twice in the list.
    if (index >= 0) entries_.erase(entries_.begin() + index);
    // The zero fill supplies the key's NUL and padding. Four bytes of data make an entry of 24
    // bytes, and 24 is also its size field.
    std::vector<uint8_t> entry(kEntryHeaderSize + static_cast<size_t>(length), 0);
    ByteOrder::Write32(entry.data(), static_cast<uint32_t>(entry.size()));
    std::memcpy(entry.data() + 4, key, std::strlen(key));
    std::memcpy(entry.data() + kEntryHeaderSize, data, static_cast<size_t>(length));
    entries_.push_back(std::move(entry));
    return 1;
}

intptr_t UserSettings::Load()
{
    entries_.clear();
    // Raised before the read, so that values set after a read that found no item are still saved
    // at the end.
    loaded_ = true;
    DataRequest request(kind_, name_, owner_);
    request.SetKeys(owner_, 0, 0, 0);
    const intptr_t result = link_.ReadFile(&request, 0);
    if (result != 0 && request.GetBlockCount() > 0)
        Parse(request.GetBlock(0), request.GetBlockLength(0));
    // Parse has copied what it keeps, so the blocks can go back now.
    link_.FreeBlocks(&request);
    return result;
}

intptr_t UserSettings::Save()
{
    // The item must be built before the entries are cleared; they are gone afterwards even when
    // the write fails.
    const std::vector<uint8_t> item = Build();
    entries_.clear();
    loaded_ = false;
    DataRequest request(kind_, name_, owner_);
    request.SetKeys(owner_, 0, 0, 0);
    if (request.AddBlock(item.data(), static_cast<unsigned>(item.size())) < 0) return 0;
    const intptr_t result = link_.WriteFile(&request);
    request.Clear();
    return result;
}

int UserSettings::Parse(const uint8_t* block, uint32_t length)
{
    entries_.clear();
    if (block == nullptr || length < 4) return 0;
    const uint32_t count = ByteOrder::ReadU32(block);
    uint32_t offset = 4;
    // Each accepted size fits the rest of the block, so offset never passes length and the
    // unsigned difference cannot wrap. In a block of 50 bytes, a first entry of 24 leaves 22 for
    // the second.
    for (uint32_t taken = 0; taken < count && length - offset >= kEntryHeaderSize; ++taken) {
        const uint32_t size = ByteOrder::ReadU32(block + offset);
        // A size below the header would never move on (size 0) or overlap the next entry.
        if (size < kEntryHeaderSize || size > length - offset) break;
        // A key without its NUL matches no key Set takes, and a key met before (a damaged
        // item) would outlive every Set of it: such an entry is dropped, but its size still
        // leads to the next one.
        const char* key = reinterpret_cast<const char*>(block + offset + 4);
        if (strnlen(key, kKeySize) < static_cast<size_t>(kKeySize) && Find(key) < 0)
            entries_.emplace_back(block + offset, block + offset + size);
        offset += size;
    }
    return GetCount();
}

std::vector<uint8_t> UserSettings::Build() const
{
    size_t total = 4;
    for (const auto& entry : entries_) total += entry.size();
    std::vector<uint8_t> item(total);
    // An empty list still gives an item, of four bytes with count 0.
    ByteOrder::Write32(item.data(), static_cast<uint32_t>(entries_.size()));
    size_t offset = 4;
    for (const auto& entry : entries_) {
        std::memcpy(item.data() + offset, entry.data(), entry.size());
        offset += entry.size();
    }
    return item;
}
