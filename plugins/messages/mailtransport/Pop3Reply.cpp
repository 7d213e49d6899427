/*
 * Finds where POP3 replies end and reads numbers and names out of them. Work starts from the end
 * of the status line: the search for the end marker begins there, and the multi-line readers take
 * both positions to walk the lines between. The single-line parsers check for "+OK" and a whole
 * status line themselves. Nothing is remembered between calls except the search progress held by
 * the SessionCommand.
 */
#include "plugins/messages/mailtransport/Pop3Reply.h"

#include <cstdint>
#include <cstring>

namespace Pop3Reply {

namespace {

// Reads a run of decimal digits at pos (after blanks) up to end; false without digits, for a
// value beyond limit, or when something other than a blank or the end follows.
bool ReadNumber(const unsigned char* data, uint32_t end, uint32_t* pos, uint64_t limit,
                uint64_t* value)
{
    while (*pos < end && data[*pos] == ' ') ++*pos;
    uint64_t number = 0;
    uint32_t digits = 0;
    while (*pos < end && data[*pos] >= '0' && data[*pos] <= '9') {
        uint64_t digit = uint64_t(data[*pos] - '0');
        // Tested before multiplying, so number cannot wrap or pass limit. With INT32_MAX,
        // 214748364 followed by 7 is accepted, while a following 8 is refused.
        if (number > (limit - digit) / 10) return false;
        number = number * 10 + digit;
        ++*pos;
        ++digits;
    }
    // On success pos stays at the blank or the end, so a second call reads the next number of the
    // line. "12x" is refused.
    if (digits == 0 || (*pos < end && data[*pos] != ' ')) return false;
    *value = number;
    return true;
}

// Calls take(line start, line end) for each line of a multi-line reply, its "\r\n" left out.
template <typename Take>
void ForEachLine(const ByteBuffer& reply, uint32_t statusEnd, uint32_t end, Take take)
{
    const unsigned char* data = reply.GetData();
    uint32_t pos = statusEnd + 2;
    // The marker's first "\r\n" also ends the last line, so pos reaches end + 2, the final ".",
    // after it. For a reply without lines statusEnd equals end and take is never called.
    while (pos < end + 2) {
        const void* cr = std::memchr(data + pos, '\r', end - pos);
        uint32_t lineEnd = cr ? uint32_t(static_cast<const unsigned char*>(cr) - data) : end;
        take(pos, lineEnd);
        pos = lineEnd + 2;
    }
}

}  // namespace

StatusLine ReadStatusLine(const ByteBuffer& reply, uint32_t* end)
{
    // Only the cap's worth is searched: a hostile line never makes this search grow.
    uint32_t found = reply.Find("\r\n", 0, kMaxStatusBytes + 2);
    if (found != ByteBuffer::kNotFound && found <= kMaxStatusBytes) {
        *end = found;
        return kComplete;
    }
    // One byte over the cap may still be the "\r" of a line of exactly 65536 bytes; only from
    // 65538 bytes is the line surely too long.
    return reply.GetLength() > kMaxStatusBytes + 1 ? kOverlong : kIncomplete;
}

StatusLine ReadStatusLine(SessionCommand* command, uint32_t* end)
{
    uint32_t found = command->FindLineEnd(0, kMaxStatusBytes);
    if (found != ByteBuffer::kNotFound) {
        *end = found;
        return kComplete;
    }
    return command->GetReply().GetLength() > kMaxStatusBytes + 1 ? kOverlong : kIncomplete;
}

uint32_t StatusLineEnd(const ByteBuffer& reply)
{
    uint32_t end = 0;
    return ReadStatusLine(reply, &end) == kComplete ? end : ByteBuffer::kNotFound;
}

bool IsOk(const ByteBuffer& reply)
{
    return reply.GetLength() >= 3 && std::memcmp(reply.GetData(), "+OK", 3) == 0;
}

uint32_t FindMailEnd(SessionCommand* command, uint32_t statusEnd)
{
    const ByteBuffer& reply = command->GetReply();
    // The marker may straddle the last search's end: step back over its first four bytes.
    uint32_t from = command->GetScanned();
    from = from > 4 ? from - 4 : 0;
    // The status line's own "\r\n" may begin the marker: in "+OK\r\n.\r\n" it is found at 3.
    if (from < statusEnd) from = statusEnd;
    // The marker has no letters: a plain byte search, not the buffer's case-folding one.
    const unsigned char* data = reply.GetData();
    uint32_t length = reply.GetLength();
    // After 100 bytes without a marker the next call starts at 96, the first position whose five
    // bytes were not all there.
    command->SetScanned(length);
    while (from + 5 <= length) {
        // Only positions with five bytes left are searched, which keeps the memcmp below inside
        // the reply.
        const void* cr = std::memchr(data + from, '\r', length - from - 4);
        if (!cr) return ByteBuffer::kNotFound;
        uint32_t at = uint32_t(static_cast<const unsigned char*>(cr) - data);
        if (std::memcmp(data + at, "\r\n.\r\n", 5) == 0) return at;
        from = at + 1;
    }
    return ByteBuffer::kNotFound;
}

int ParseStatCount(const ByteBuffer& reply, int32_t* count, uint64_t* size)
{
    uint32_t lineEnd = StatusLineEnd(reply);
    if (!IsOk(reply) || lineEnd == ByteBuffer::kNotFound) return 0;
    const unsigned char* data = reply.GetData();
    // Starts behind "+OK": "+OK 2 320" gives count 2, then size 320.
    uint32_t pos = 3;
    uint64_t value = 0;
    if (!ReadNumber(data, lineEnd, &pos, INT32_MAX, &value)) return 0;
    *count = int32_t(value);
    uint64_t total = 0;
    if (size) *size = ReadNumber(data, lineEnd, &pos, UINT64_MAX, &total) ? total : 0;
    return 1;
}

int ParseListSize(const ByteBuffer& reply, uint64_t* size)
{
    uint32_t lineEnd = StatusLineEnd(reply);
    if (!IsOk(reply) || lineEnd == ByteBuffer::kNotFound) return 0;
    const unsigned char* data = reply.GetData();
    uint32_t pos = 3;
    uint64_t number = 0;
    // The mail number is read only to move pos on to the size.
    return ReadNumber(data, lineEnd, &pos, INT32_MAX, &number) &&
           ReadNumber(data, lineEnd, &pos, UINT64_MAX, size);
}

bool ListsPipelining(const ByteBuffer& reply, uint32_t statusEnd, uint32_t end)
{
    static const char kName[] = "PIPELINING";
    const uint32_t nameLength = sizeof kName - 1;
    bool listed = false;
    ForEachLine(reply, statusEnd, end, [&](uint32_t start, uint32_t lineEnd) {
        // Leaves only this line; the walk goes on with the next.
        if (lineEnd - start != nameLength) return;
        for (uint32_t i = 0; i < nameLength; ++i) {
            unsigned char c = reply.GetData()[start + i];
            if ((c >= 'a' && c <= 'z' ? c - 32 : c) != kName[i]) return;
        }
        listed = true;
    });
    return listed;
}

void ParseListing(const ByteBuffer& reply, uint32_t statusEnd, uint32_t end, int32_t count,
                  std::map<int32_t, uint64_t>* sizes)
{
    sizes->clear();
    ForEachLine(reply, statusEnd, end, [&](uint32_t start, uint32_t lineEnd) {
        uint32_t pos = start;
        uint64_t number = 0;
        uint64_t size = 0;
        // The range check keeps the map to at most count entries; for a repeated number the later
        // line wins.
        if (ReadNumber(reply.GetData(), lineEnd, &pos, INT32_MAX, &number) && number >= 1 &&
            number <= uint64_t(count) &&
            ReadNumber(reply.GetData(), lineEnd, &pos, UINT64_MAX, &size))
            (*sizes)[int32_t(number)] = size;
    });
}

}  // namespace Pop3Reply
