#pragma once

#include <cstdint>
#include <string>
#include <vector>

class DataServiceLink;

// A user's view settings for a plug-in: named binary values kept as one named data item in
// the host's shared store, so that they follow the user to any PC. The item is
//   uint32 count, then count entries back to back, each
//   uint32 size (20 + data length), char key[16] (NUL-terminated, zero-filled), data.
// It is read and written with the plug-in's record kind, the item name as tag and key0 =
// the owner. The schedule and the activity plug-ins load it at once and save it when the
// object goes; the messages plug-in saves when it chooses (Save consumes the entries).
class UserSettings {
public:
    static const int kKeySize = 16;
    static const int kEntryHeaderSize = 4 + kKeySize;
    // The item name: base name and the four version digits, with its NUL.
    static const int kNameSize = 20;

    // Whether the destructor saves loaded entries that were not saved yet. The messages
    // plug-in drops what it did not save itself.
    enum class Saving { kWhenDestroyed, kOnRequest };

    // The link is not owned. hostVersion is the host's product version word (major in the
    // high 16 bits, minor in the low); the item name is baseName followed by "%02d%02d" of
    // the two, the base name cut to what the 20-byte name leaves.
    UserSettings(DataServiceLink& link, int kind, const char* baseName, int32_t owner,
                 uint32_t hostVersion, Saving saving = Saving::kWhenDestroyed);
    // Saves when the entries are loaded, not yet saved and saving is kWhenDestroyed.
    ~UserSettings();

    UserSettings(const UserSettings&) = delete;
    UserSettings& operator=(const UserSettings&) = delete;

    // 1 when an entry of exactly that key exists; *length becomes its data length, and the
    // data is copied only when buffer is given and the incoming *length holds it. 0 for a
    // null key or length.
    int Get(const char* key, uint32_t* length, void* buffer) const;
    // Replaces the key's entries (a stored item may hold one twice) by a new one at the end of
    // the list; 1, or 0 for a null argument, a negative length or a key of 16 characters or
    // more.
    int Set(const char* key, int32_t length, const void* data);
    // Reads the item and keeps its whole entries (Parse). The read's answer (0 when the
    // host has no such item); the blocks always go back to the host.
    intptr_t Load();
    // Writes {count, entries} (Build) as the item and forgets the entries; the write's answer.
    intptr_t Save();

    // Replaces the entries by those of a stored item: the first count entries whose size is
    // at least 20 and fits what is left of the block. A bad size ends the reading, as what
    // follows cannot be found; an entry whose key fills its 16 bytes without a NUL is
    // skipped. The number of entries taken.
    int Parse(const uint8_t* block, uint32_t length);
    // The entries as a stored item.
    std::vector<uint8_t> Build() const;

    uint32_t GetHostVersion() const { return hostVersion_; }
    const char* GetName() const { return name_; }
    int GetCount() const { return static_cast<int>(entries_.size()); }

private:
    int Find(const char* key) const;

    DataServiceLink& link_;
    int kind_;
    int32_t owner_;
    uint32_t hostVersion_;
    Saving saving_;
    char name_[kNameSize] = {};
    // Each entry as stored: size, key and data.
    std::vector<std::vector<uint8_t>> entries_;
    bool loaded_ = false;
};
