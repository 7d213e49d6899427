#include "plugins/schedule/model/ClipboardText.h"

#include "foundation/ByteOrder.h"
#include "foundation/LocalTime.h"
#include "foundation/ShiftJisCut.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// "YYYY/MM/DD HH:MM-YYYY/MM/DD HH:MM-CCCCCCCC-": '9' stands for a digit, any other
// character for itself.
const char kHeaderForm[] = "9999/99/99 99:99-9999/99/99 99:99-99999999-";
static_assert(sizeof kHeaderForm - 1 == ClipboardText::kHeaderLength, "the header's length");

const uint32_t kHighestColour = 0xFFFFFF;
// What stands for a private item's header on the clipboard.
const char kPrivateMark[] = "\t\t\t\t\t\t\t\t";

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

bool MatchesHeaderForm(const char* header)
{
    for (int i = 0; i < ClipboardText::kHeaderLength; ++i) {
        const char c = header[i];
        const bool fits = kHeaderForm[i] == '9' ? c >= '0' && c <= '9' : c == kHeaderForm[i];
        if (!fits) return false;
    }
    return true;
}

int Digits(const char* text, int count)
{
    int value = 0;
    for (int i = 0; i < count; ++i) value = value * 10 + (text[i] - '0');
    return value;
}

// The time of "YYYY/MM/DD HH:MM" (digits checked), or -1 when there is no such minute.
int32_t ReadTime(const char* text)
{
    const int hour = Digits(text + 11, 2);
    const int minute = Digits(text + 14, 2);
    if (hour > 23 || minute > 59) return -1;
    return LocalTime::Make(Digits(text, 4), Digits(text + 5, 2), Digits(text + 8, 2), hour, minute,
                           0);
}

// White marks a frozen item and cannot be copied: it becomes green, as a copy drag makes it.
uint32_t CopiedColour(uint32_t colour)
{
    return colour == kFrozenColour ? kCopiedWhiteColour : colour;
}

}  // namespace

namespace ClipboardText {

std::vector<char> Build(const AppointmentRecord& record)
{
    const bool isPrivate = HasPrivateHeader(record.text);
    // Only the three colour bytes count, so that the number keeps its 8 digits.
    const uint32_t colour =
        CopiedColour((isPrivate ? PrivateColourOf(record.text) : record.colour) & kHighestColour);
    std::string text;
    if (!AppendTime(record.start, &text) || !AppendTime(record.end, &text)) return {};
    char number[16];
    std::snprintf(number, sizeof number, "%08u-", static_cast<unsigned>(colour));
    text += number;
    std::string body(record.text, strnlen(record.text, sizeof record.text));
    if (isPrivate) {
        body.assign(kPrivateMark);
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
    if (rest.size() < static_cast<size_t>(kHeaderLength) || !MatchesHeaderForm(rest.c_str()))
        return 0;
    const int32_t start = ReadTime(rest.c_str());
    const int32_t end = ReadTime(rest.c_str() + 17);
    const uint32_t colour = static_cast<uint32_t>(Digits(rest.c_str() + 34, 8));
    if (start < 0 || end < start || colour > kHighestColour) return 0;
    std::memset(out, 0, sizeof *out);
    out->start = start;
    out->end = end;
    out->colour = CopiedColour(colour);
    const char* text = rest.c_str() + kHeaderLength;
    const size_t length = rest.size() - kHeaderLength;
    std::memcpy(out->text, text, ShiftJisCut::WholeLength(text, length, kAppointmentTextMax));
    // A copied private item stands behind 8 TABs; a public text that merely starts with a
    // TAB stays as it was typed.
    if (std::strncmp(out->text, kPrivateMark, kPrivateHeaderSize) == 0) {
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
