/*
 * Keeps the list of logged-on sessions in step with the server's replies. Merge parses a reply
 * into a separate list first, then adds new sessions, drops those no longer reported and keeps the
 * rest with their selection marks.
 */
#include "host/data/LoggedOnUsers.h"

#include <cstdio>

#include "host/data/OrgServerReader.h"

namespace {

constexpr size_t kMinEntryLength = 13;

bool ParseReport(const unsigned char* data, int length, int32_t& capacity,
                 std::vector<LoggedOnUsers::Entry>& out)
{
    // Tested before the cast, which would turn a negative length into a huge size.
    if (length < 0) return false;
    OrgServerReader reader(data, static_cast<size_t>(length));
    capacity = reader.I32();
    int32_t count = reader.I32();
    if (!reader.Ok() || count < 0 || capacity < count) return false;
    // Each entry holds at least its three words and the address's NUL: a count that the data
    // cannot hold is refused before anything is read or reserved.
    if (static_cast<size_t>(count) > reader.Remaining() / kMinEntryLength) return false;
    char address[LoggedOnUsers::kAddressLimit + 1];
    for (int32_t i = 0; i < count; ++i) {
        LoggedOnUsers::Entry entry{};
        entry.session = reader.I32();
        entry.userId = reader.I32();
        entry.logonTime = reader.I32();
        if (!reader.Text(address, sizeof address)) return false;
        entry.address = address;
        out.push_back(entry);
    }
    // Bytes beyond the announced entries mean the reply is not what it says.
    return reader.Remaining() == 0;
}

}  // namespace

int LoggedOnUsers::Merge(const unsigned char* data, int length)
{
    int32_t capacity = 0;
    std::vector<Entry> reported;
    // Neither capacity_ nor entries_ has been touched yet, so a refused reply changes nothing.
    if (!ParseReport(data, length, capacity, reported)) return kMalformed;
    capacity_ = capacity;
    int result = 1;
    std::vector<bool> seen(entries_.size(), false);
    for (Entry& entry : reported) {
        size_t found = 0;
        while (found < entries_.size() && entries_[found].session != entry.session) ++found;
        if (found < entries_.size()) {
            // A known session keeps its stored entry, mark included; the other reported fields are
            // not taken over.
            seen[found] = true;
            continue;
        }
        entry.address = FormatAddress(entry.address);
        entry.selected = 0;
        entries_.push_back(entry);
        // Grows with entries_ so that both share their indexes. A session repeated within one
        // reply is then found and not added twice.
        seen.push_back(true);
        result = 2;
    }
    std::vector<Entry> kept;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (seen[i]) kept.push_back(entries_[i]);
    }
    if (kept.size() != entries_.size()) result = 2;
    entries_.swap(kept);
    return result;
}

int LoggedOnUsers::SetSelected(int i, int flag)
{
    if (!Valid(i)) return 0;
    entries_[static_cast<size_t>(i)].selected = flag ? 1 : 0;
    return 1;
}

std::string LoggedOnUsers::FormatAddress(const std::string& text)
{
    if (text.size() >= 16) return text;
    int parts[4];
    char tail = 0;
    if (std::sscanf(text.c_str(), "%d.%d.%d.%d%c", &parts[0], &parts[1], &parts[2], &parts[3],
                    &tail) != 4)
        return text;
    std::string out;
    for (int part : parts) {
        if (part < 0 || part > 255) return text;
        char piece[16];
        // Each piece is four characters wide, dot included; the four make 16, and the final cut
        // drops the last dot.
        const char* format = part <= 9 ? "  %1d." : part >= 100 ? "%3d." : " %2d.";
        std::snprintf(piece, sizeof piece, format, part);
        out += piece;
    }
    return out.substr(0, 15);
}
