#pragma once

#include <cstdint>
#include <string>
#include <vector>

class DataServiceLink;

// A user's settings of the messages plug-in, kept in the shared store so that they follow
// the user to any PC: one named data item ("Quelm" and the host's version, kind 2, owner the
// user) read and written whole. Its block: a 32-bit entry count, then the entries, each
// {32-bit size = value length + 20, name in 16 bytes (at most 15 characters, NUL-filled),
// value bytes}; numbers are 4-byte little-endian, texts carry no NUL.
class UserSettings {
public:
    static const int32_t kHeaderSize = 20;
    static const int kMaxNameLength = 15;

    // The version has the major in its high 16 bits and the minor in its low 16 bits.
    UserSettings(DataServiceLink& link, int32_t owner, int32_t version);

    // Reads the item. 1 when it was read and parsed; the host's non-zero answer when it came
    // back empty; 0 when the host refused. The entries are replaced in every case.
    int Load();
    // Writes the entries as the item; the host's answer (1 written, 0 failed).
    int Save();

    // 1 when found: *size becomes the value's length, and the value is copied when buffer is
    // given and the incoming *size holds it. 0 for a missing entry, a null name or size.
    int Get(const char* name, int32_t* size, void* buffer) const;
    // Replaces or appends the entry (at the end); 1, or 0 for a null name or value, a
    // negative size or a name of more than 15 characters.
    int Set(const char* name, int32_t size, const void* value);

    // The entries of a block, in order. A size below the 20-byte header or past the block
    // ends the parse; an entry whose name fills its 16 bytes without NUL is skipped. Returns
    // the number of entries taken.
    int Parse(const uint8_t* block, int32_t length);
    std::vector<uint8_t> Build() const;
    const std::string& ItemName() const { return itemName_; }

private:
    struct Entry {
        std::string name;
        std::vector<uint8_t> value;
    };

    DataServiceLink& link_;
    int32_t owner_;
    std::string itemName_;
    std::vector<Entry> entries_;
};
