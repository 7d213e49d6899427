/*
 * Turns the bytes of a shared entry file into a list of session entries and back, and finds,
 * replaces or removes the entries of one session. Decode chooses the layout by the head, while
 * Encode writes the 64-byte form alone, so an older file is converted when its entries are next
 * written back. Lookups compare against the session as Stored cuts it, because decoded names have
 * been through the same cut. Everything here works on values in memory; the caller does the file
 * access.
 */
#include "host/shell/PcEntries.h"

#include "foundation/ByteOrder.h"
#include "foundation/ShiftJisCut.h"

#include <cstring>

namespace PcEntries {

namespace {

// The initialiser fills the 7 bytes after the 9 characters with NULs, so the whole array can be
// compared and copied as the 16-byte field.
const char kHeadName[kNameSize] = "*SESSIONS";

// The text as a field of `size` bytes holds it: whole characters and a NUL.
std::string Cut(const std::string& text, size_t size)
{
    // One byte is kept back for the NUL: a 16-byte field takes at most 15 bytes of text.
    return text.substr(0, ShiftJisCut::WholeLength(text.c_str(), size - 1));
}

// A field's text up to its first NUL; one that fills the field, or ends inside a character, is
// read as it is written.
std::string FieldText(const char* field, size_t size)
{
    // strnlen keeps the scan inside the field when it has no NUL. Cut then shortens a full field
    // just as Stored shortens a long name, so the two still compare equal.
    return Cut(std::string(field, strnlen(field, size)), size);
}

bool IsHead(const std::string& bytes)
{
    // The size test must come first, as the two reads after it touch all 20 bytes.
    return bytes.size() >= kHeadSize &&
           ByteOrder::ReadI32(reinterpret_cast<const uint8_t*>(bytes.data())) ==
               static_cast<int32_t>(kEntrySize) &&
           std::memcmp(bytes.data() + 4, kHeadName, kNameSize) == 0;
}

std::vector<Entry> DecodeSessions(const std::string& bytes)
{
    std::vector<Entry> entries;
    // IsHead has already established 20 bytes, so the subtraction cannot wrap. A head alone leaves
    // 0 and gives an empty list; 94 bytes leave 10 after one entry and the whole file is refused.
    if ((bytes.size() - kHeadSize) % kEntrySize != 0) return entries;
    for (size_t offset = kHeadSize; offset < bytes.size(); offset += kEntrySize) {
        const char* entry = bytes.data() + offset;
        const auto* at = reinterpret_cast<const uint8_t*>(entry);
        // Offsets in the 64 bytes: value at 0, computer name at 4, session number at 20, user name
        // at 24.
        entries.push_back(
            Entry{ByteOrder::ReadI32(at),
                  Session{FieldText(entry + 4, kNameSize), ByteOrder::ReadI32(at + 4 + kNameSize),
                          FieldText(entry + 8 + kNameSize, kUserSize)}});
    }
    return entries;
}

std::vector<Entry> DecodeOlder(const std::string& bytes)
{
    const auto* at = reinterpret_cast<const uint8_t*>(bytes.data());
    // Tested before the division into 20-byte entries, which would reject 4 bytes.
    if (bytes.size() == kUnnamedSize)
        return {Entry{ByteOrder::ReadI32(at), Session{std::string(), kAnySession, std::string()}}};
    std::vector<Entry> entries;
    if (bytes.size() % kOlderEntrySize != 0) return entries;
    for (size_t offset = 0; offset < bytes.size(); offset += kOlderEntrySize) {
        entries.push_back(
            Entry{ByteOrder::ReadI32(at + offset),
                  Session{FieldText(bytes.data() + offset + 4, kNameSize), kAnySession, ""}});
    }
    return entries;
}

// An entry without a name, one of the older form of this computer, or this session's own.
bool IsOwn(const Entry& entry, const Session& stored)
{
    const Session& session = entry.session;
    if (session.number == kAnySession) return session.pc.empty() || session.pc == stored.pc;
    return session.pc == stored.pc && session.number == stored.number &&
           session.user == stored.user;
}

}  // namespace

std::vector<Entry> Decode(const std::string& bytes)
{
    return IsHead(bytes) ? DecodeSessions(bytes) : DecodeOlder(bytes);
}

std::string Encode(const std::vector<Entry>& entries)
{
    // The zero fill supplies the NULs behind each name, which the copies below leave out. Two
    // entries take 20 + 2 * 64 = 148 bytes.
    std::string bytes(kHeadSize + entries.size() * kEntrySize, '\0');
    auto* head = reinterpret_cast<uint8_t*>(&bytes[0]);
    ByteOrder::Write32(head, static_cast<uint32_t>(kEntrySize));
    std::memcpy(head + 4, kHeadName, sizeof kHeadName);
    for (size_t i = 0; i < entries.size(); ++i) {
        auto* at = reinterpret_cast<uint8_t*>(&bytes[kHeadSize + i * kEntrySize]);
        // Cutting here bounds the copies to 15 and 39 bytes, so a long name cannot run into the
        // next field.
        const Session session = Stored(entries[i].session);
        ByteOrder::Write32(at, static_cast<uint32_t>(entries[i].value));
        std::memcpy(at + 4, session.pc.data(), session.pc.size());
        ByteOrder::Write32(at + 4 + kNameSize, static_cast<uint32_t>(session.number));
        std::memcpy(at + 8 + kNameSize, session.user.data(), session.user.size());
    }
    return bytes;
}

Session Stored(const Session& session)
{
    return Session{Cut(session.pc, kNameSize), session.number, Cut(session.user, kUserSize)};
}

bool FindOwn(const std::vector<Entry>& entries, const Session& own, int32_t* value)
{
    const Session stored = Stored(own);
    const Entry* older = nullptr;
    for (const Entry& entry : entries) {
        if (!IsOwn(entry, stored)) continue;
        if (entry.session.number != kAnySession) {
            *value = entry.value;
            return true;
        }
        // An older entry is just remembered, since a numbered one further on takes precedence;
        // among older ones the first wins.
        if (older == nullptr) older = &entry;
    }
    if (older == nullptr) return false;
    *value = older->value;
    return true;
}

std::vector<Entry> WithOwn(const std::vector<Entry>& entries, const Session& own, int32_t value)
{
    // Removing first also drops matching older-form entries, so the session ends up with exactly
    // one, at the end.
    std::vector<Entry> kept = WithoutOwn(entries, own);
    kept.push_back(Entry{value, Stored(own)});
    return kept;
}

std::vector<Entry> WithoutOwn(const std::vector<Entry>& entries, const Session& own)
{
    const Session stored = Stored(own);
    std::vector<Entry> kept;
    for (const Entry& entry : entries) {
        if (!IsOwn(entry, stored)) kept.push_back(entry);
    }
    return kept;
}

}  // namespace PcEntries
