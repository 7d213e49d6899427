// The entries of "ABENDINF" and "ChkDupHwnd" read from any bytes: a whole number of entries
// or the older 4 bytes, none otherwise; names of whole characters as they are written again;
// this PC's entry replaced and taken out, the other PCs' kept.
#include "host/shell/PcEntries.h"

#include "foundation/ShiftJisCut.h"
#include "support/FuzzCheck.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<PcEntries::Entry> entries = PcEntries::Decode(bytes);
    const size_t expected = size == PcEntries::kUnnamedSize     ? 1
                            : size % PcEntries::kEntrySize == 0 ? size / PcEntries::kEntrySize
                                                                : 0;
    Check(entries.size() == expected);
    // The first entry's name is this PC's.
    const std::string pc = entries.empty() ? "PC" : entries[0].pc;
    const std::string written = PcEntries::Encode(PcEntries::WithOwn(entries, pc, 7));
    Check(written.size() % PcEntries::kEntrySize == 0);
    const std::vector<PcEntries::Entry> again = PcEntries::Decode(written);
    int32_t own = 0;
    Check(PcEntries::FindOwn(again, pc, &own) && own == 7);
    for (const PcEntries::Entry& entry : again) {
        Check(entry.pc.size() < PcEntries::kNameSize);
        Check(ShiftJisCut::WholeLength(entry.pc.c_str(), entry.pc.size(), entry.pc.size()) ==
              entry.pc.size());
    }
    Check(!PcEntries::FindOwn(PcEntries::WithoutOwn(again, pc), pc, &own));
    return 0;
}
