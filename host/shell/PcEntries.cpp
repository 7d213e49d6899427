#include "host/shell/PcEntries.h"

#include "foundation/ByteOrder.h"
#include "foundation/ShiftJisCut.h"

#include <cstring>

namespace PcEntries {

namespace {

bool IsOwn(const Entry& entry, const std::string& storedName)
{
    return entry.pc.empty() || entry.pc == storedName;
}

}  // namespace

std::vector<Entry> Decode(const std::string& bytes)
{
    const auto* at = reinterpret_cast<const uint8_t*>(bytes.data());
    if (bytes.size() == kUnnamedSize) return {Entry{ByteOrder::ReadI32(at), std::string()}};
    std::vector<Entry> entries;
    if (bytes.size() % kEntrySize != 0) return entries;
    for (size_t offset = 0; offset < bytes.size(); offset += kEntrySize) {
        const char* name = bytes.data() + offset + 4;
        // A name of 16 bytes, or one that ends inside a character, is read as it is written.
        entries.push_back(Entry{ByteOrder::ReadI32(at + offset),
                                StoredName(std::string(name, strnlen(name, kNameSize)))});
    }
    return entries;
}

std::string Encode(const std::vector<Entry>& entries)
{
    std::string bytes(entries.size() * kEntrySize, '\0');
    for (size_t i = 0; i < entries.size(); ++i) {
        auto* at = reinterpret_cast<uint8_t*>(&bytes[i * kEntrySize]);
        ByteOrder::Write32(at, static_cast<uint32_t>(entries[i].value));
        const std::string name = StoredName(entries[i].pc);
        std::memcpy(at + 4, name.data(), name.size());
    }
    return bytes;
}

std::string StoredName(const std::string& pcName)
{
    return pcName.substr(0, ShiftJisCut::WholeLength(pcName.c_str(), kNameSize - 1));
}

bool FindOwn(const std::vector<Entry>& entries, const std::string& pcName, int32_t* value)
{
    const std::string stored = StoredName(pcName);
    for (const Entry& entry : entries) {
        if (!IsOwn(entry, stored)) continue;
        *value = entry.value;
        return true;
    }
    return false;
}

std::vector<Entry> WithOwn(const std::vector<Entry>& entries, const std::string& pcName,
                           int32_t value)
{
    std::vector<Entry> kept = WithoutOwn(entries, pcName);
    kept.push_back(Entry{value, StoredName(pcName)});
    return kept;
}

std::vector<Entry> WithoutOwn(const std::vector<Entry>& entries, const std::string& pcName)
{
    const std::string stored = StoredName(pcName);
    std::vector<Entry> kept;
    for (const Entry& entry : entries) {
        if (!IsOwn(entry, stored)) kept.push_back(entry);
    }
    return kept;
}

}  // namespace PcEntries
