// The entries of "ABENDINF" and "ChkDupHwnd" read from any bytes: a head and whole entries, a
// whole number of the older 20-byte entries or the older 4 bytes, none otherwise; names of whole
// characters as they are written again; this session's entry replaced and taken out, the
// other sessions' kept.
#include "host/shell/PcEntries.h"

#include "foundation/ShiftJisCut.h"
#include "support/FuzzCheck.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

bool IsWhole(const std::string& text, size_t field)
{
    return text.size() < field &&
           ShiftJisCut::WholeLength(text.c_str(), text.size(), text.size()) == text.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<PcEntries::Entry> entries = PcEntries::Decode(bytes);
    const bool sessions = size >= PcEntries::kHeadSize &&
                          bytes.compare(4, 16, std::string("*SESSIONS\0\0\0\0\0\0\0", 16)) == 0 &&
                          bytes.compare(0, 4, std::string("\x40\0\0\0", 4)) == 0;
    const size_t body = size - PcEntries::kHeadSize;
    const size_t expected =
        sessions ? (body % PcEntries::kEntrySize == 0 ? body / PcEntries::kEntrySize : 0)
        : size == PcEntries::kUnnamedSize        ? 1
        : size % PcEntries::kOlderEntrySize == 0 ? size / PcEntries::kOlderEntrySize
                                                 : 0;
    Check(entries.size() == expected);
    // The first entry's session is this one's.
    const PcEntries::Session own =
        entries.empty() ? PcEntries::Session{"PC", 1, "user"} : entries[0].session;
    const std::string written = PcEntries::Encode(PcEntries::WithOwn(entries, own, 7));
    Check((written.size() - PcEntries::kHeadSize) % PcEntries::kEntrySize == 0);
    const std::vector<PcEntries::Entry> again = PcEntries::Decode(written);
    int32_t value = 0;
    Check(PcEntries::FindOwn(again, own, &value) && value == 7);
    for (const PcEntries::Entry& entry : again) {
        Check(IsWhole(entry.session.pc, PcEntries::kNameSize));
        Check(IsWhole(entry.session.user, PcEntries::kUserSize));
    }
    Check(!PcEntries::FindOwn(PcEntries::WithoutOwn(again, own), own, &value));
    return 0;
}
