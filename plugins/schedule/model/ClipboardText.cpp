#include "plugins/schedule/model/ClipboardText.h"

#include "foundation/ByteOrder.h"
#include "plugins/shared/localtime/LocalTime.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace ClipboardText {

namespace {

// "YYYY/MM/DD HH:MM-" of a time; false when it cannot be converted.
bool AppendTime(int32_t time, std::string* out)
{
    std::tm fields = {};
    if (!LocalTime::Split(time, &fields)) return false;
    char text[64];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d-", fields.tm_year + 1900,
                  fields.tm_mon + 1, fields.tm_mday, fields.tm_hour, fields.tm_min);
    *out += text;
    return true;
}

}  // namespace

std::vector<char> Build(const AppointmentRecord& record)
{
    const bool isPrivate = IsPrivateText(record.text);
    uint32_t colour = isPrivate
                          ? ByteOrder::ReadU32(reinterpret_cast<const uint8_t*>(record.text + 4))
                          : record.colour;
    if (colour == kFrozenColour) colour = kCopiedWhiteColour;
    std::string text;
    if (!AppendTime(record.start, &text) || !AppendTime(record.end, &text)) return {};
    char number[16];
    std::snprintf(number, sizeof number, "%08u-", static_cast<unsigned>(colour));
    text += number;
    std::string body(record.text, strnlen(record.text, sizeof record.text));
    if (isPrivate) {
        body.assign(kPrivateHeaderSize, '\t');
        body.append(
            record.text + kPrivateHeaderSize,
            strnlen(record.text + kPrivateHeaderSize, sizeof record.text - kPrivateHeaderSize));
    }
    text += body;
    std::vector<char> block(text.size() + 4, '\0');
    std::memcpy(block.data() + 1, text.data(), text.size());
    return block;
}

int Parse(const char* data, size_t size, Pasted* out)
{
    if (data == nullptr || out == nullptr || size < 1 || data[0] != '\0') return 0;
    // The remainder up to its NUL or the end of the block, whichever comes first.
    const std::string rest(data + 1, strnlen(data + 1, size - 1));
    if (rest.size() <= static_cast<size_t>(kHeaderLength - 1)) return 0;
    int v[11] = {};
    const int read =
        std::sscanf(rest.c_str(), "%04d/%02d/%02d %02d:%02d-%04d/%02d/%02d %02d:%02d-%08d-", &v[0],
                    &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &v[9], &v[10]);
    if (read != 11) return 0;
    std::memset(out, 0, sizeof *out);
    out->start = LocalTime::Make(v[0], v[1], v[2], v[3], v[4], 0);
    out->end = LocalTime::Make(v[5], v[6], v[7], v[8], v[9], 0);
    if (out->start < 0 || out->end < 0 || v[3] > 23 || v[4] > 59 || v[8] > 23 || v[9] > 59)
        return 0;
    out->colour = static_cast<uint32_t>(v[10]);
    if (rest.size() > static_cast<size_t>(kHeaderLength)) {
        const size_t length =
            std::min(rest.size() - kHeaderLength, static_cast<size_t>(kAppointmentTextMax));
        std::memcpy(out->text, rest.data() + kHeaderLength, length);
    }
    if (out->text[0] == '\t') {
        out->text[0] = '\0';
        ByteOrder::Write32(reinterpret_cast<uint8_t*>(out->text + 4), out->colour);
    }
    return 1;
}

int Place(const Pasted& pasted, int32_t at, int32_t* start, int32_t* end)
{
    const int32_t first = LocalTime::Make(1990, 1, 1, 0, 0, 0);
    const int32_t last = LocalTime::Make(2029, 12, 31, 23, 59, 0);
    const int64_t newEnd = static_cast<int64_t>(at) + (pasted.end - pasted.start);
    if (at < first || at > last || newEnd < first || newEnd > last) return 0;
    *start = at;
    *end = static_cast<int32_t>(newEnd);
    return 1;
}

}  // namespace ClipboardText
