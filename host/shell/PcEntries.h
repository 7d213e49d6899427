#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A file of the program folder in which each PC that runs the program from that folder keeps an
// entry of its own ("ChkDupHwnd": its running main window; "ABENDINF": its logon slot), so that
// PCs sharing one program folder never take each other's. An entry is 20 bytes: a 32-bit value
// (little-endian) and the PC's name (its computer name, at most 15 bytes of whole characters,
// NUL-filled). A file of 4 bytes, as it was written before the PCs were told apart, is one
// entry without a name, which is taken as this PC's; bytes of any other size hold no entry.
namespace PcEntries {

struct Entry {
    int32_t value;
    std::string pc;
};

const size_t kEntrySize = 20;
const size_t kNameSize = 16;
const size_t kUnnamedSize = 4;
// Far more PCs than any office runs from one folder: a larger file is none of ours.
const size_t kMostBytes = kEntrySize * 1000;

std::vector<Entry> Decode(const std::string& bytes);
std::string Encode(const std::vector<Entry>& entries);

// The name as an entry holds it.
std::string StoredName(const std::string& pcName);

// The value of this PC's entry (or of an entry without a name); false when it has none.
bool FindOwn(const std::vector<Entry>& entries, const std::string& pcName, int32_t* value);

// The entries of the other PCs, then this PC's with the value.
std::vector<Entry> WithOwn(const std::vector<Entry>& entries, const std::string& pcName,
                           int32_t value);

// The entries of the other PCs.
std::vector<Entry> WithoutOwn(const std::vector<Entry>& entries, const std::string& pcName);

}  // namespace PcEntries
