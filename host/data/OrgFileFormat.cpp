/*
 * Converts sections, users and relations between comma-separated Shift-JIS lines and in-memory
 * records, in both directions. ForEachLine has a LineReader split each line into reused field
 * buffers and hands them to the lambda of the parse function; a line that is too long or refused
 * sets a problem bit and the walk goes on. Users are read in two steps: ScanUsers takes the id,
 * name and line start, and FillUser later splits the same line again from that start, so both need
 * the same bytes and the same escaped flag. The Append functions write the fields in the order the
 * parsers expect.
 */
#include "host/data/OrgFileFormat.h"
#include "foundation/ShiftJisCut.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// The range starts at 0x40, above the comma, CR and LF, so a delimiter is not accepted as the
// second half of a character.
bool IsTrailByte(uint8_t byte)
{
    return byte >= 0x40 && byte <= 0xFC && byte != 0x7F;
}

// Written before every byte of an escaped text, so "AB" is stored as 81 41 81 42.
constexpr uint8_t kEscapeByte = 0x81;

struct Field {
    std::string text;
};

// Reads one line into its fields, from `pos` up to and including its newline. Escaped fields
// are read pair by pair, so an escaped ",", CR or LF stays inside its field.
class LineReader {
public:
    LineReader(const std::string& bytes, size_t pos) : bytes_(bytes), pos_(pos), start_(pos) {}

    // Fills the first `count` entries of `fields` (reused from line to line, so that their
    // buffers are kept); returns the length of the line without its line end.
    size_t ReadFields(std::vector<Field>& fields, size_t& count,
                      const std::vector<int>& escapedFields)
    {
        count = 0;
        for (int index = 0;; ++index) {
            // Grows only when this line has more fields than any before it. Entries past count
            // still hold text of earlier lines, so callers must go by count.
            if (fields.size() <= count) fields.emplace_back();
            Field& field = fields[count++];
            field.text.clear();
            bool escaped =
                std::find(escapedFields.begin(), escapedFields.end(), index) != escapedFields.end();
            if (!(escaped ? ReadEscaped(field.text) : ReadPlain(field.text))) break;
        }
        // Measured before the newline is consumed, and from the raw bytes, so the marks of escaped
        // fields count towards the line limit.
        size_t length = pos_ - start_;
        if (pos_ < bytes_.size()) ++pos_;  // the newline
        std::string& last = fields[count - 1].text;
        // The field readers stop only at LF, so the CR of a CR LF end is still in the last field
        // and in the length; both are trimmed.
        if (!last.empty() && last.back() == '\r') last.pop_back();
        if (length > 0 && bytes_[start_ + length - 1] == '\r') --length;
        return length;
    }

    size_t Position() const { return pos_; }

private:
    // Returns true when a "," ended the field, false at the end of the line.
    bool ReadPlain(std::string& text)
    {
        while (pos_ < bytes_.size()) {
            uint8_t byte = static_cast<uint8_t>(bytes_[pos_]);
            // A lead byte without a valid trail byte is taken alone, so a broken character at the
            // end of a line cannot swallow the newline and join two lines.
            if (ShiftJisCut::IsLeadByte(byte) && pos_ + 1 < bytes_.size() &&
                IsTrailByte(static_cast<uint8_t>(bytes_[pos_ + 1]))) {
                text.append(bytes_, pos_, 2);
                pos_ += 2;
                continue;
            }
            // The newline is left unread, because ReadFields takes the line's length from this
            // position before stepping over it.
            if (byte == '\n') return false;
            ++pos_;
            if (byte == ',') return true;
            text.push_back(static_cast<char>(byte));
        }
        return false;
    }

    bool ReadEscaped(std::string& text)
    {
        while (pos_ < bytes_.size()) {
            uint8_t byte = static_cast<uint8_t>(bytes_[pos_]);
            // The byte after the mark is taken whatever it is. A byte without a mark is read as it
            // stands and can end the field, and a mark that is the very last byte is kept as text.
            if (byte == kEscapeByte && pos_ + 1 < bytes_.size()) {
                text.push_back(bytes_[pos_ + 1]);
                pos_ += 2;
                continue;
            }
            if (byte == '\n') return false;
            ++pos_;
            if (byte == ',') return true;
            text.push_back(static_cast<char>(byte));
        }
        return false;
    }

    const std::string& bytes_;
    size_t pos_;
    size_t start_;
};

// Decimal number as the files hold it; anything else reads as 0. Values beyond 32 bits wrap,
// so "4294967295" and "-1" both give the largest display order.
int64_t ParseNumber(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    int64_t value = 0;
    // Stops at the first character that is not a digit: "12x" gives 12, "x12" gives 0.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Once the value reaches 2^40 further digits are dropped, which keeps it far below the
        // 64-bit limit however long the digit run is.
        if (value < (int64_t{1} << 40)) value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}

int32_t ToInt32(int64_t value)
{
    // Keeps the low 32 bits, so 4294967295 becomes -1. Going through unsigned types makes the wrap
    // explicit.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

uint32_t ParseOrder(const Field* field, int32_t id)
{
    // A missing or empty order falls back to the id, so lines without that field sort by id.
    if (!field || field->text.empty()) return static_cast<uint32_t>(id);
    return static_cast<uint32_t>(static_cast<uint64_t>(ParseNumber(field->text)));
}

// The fields of one line: the reused buffers hold more entries than the line has.
struct LineFields {
    const std::vector<Field>& all;
    size_t count;
    size_t size() const { return count; }
    const Field& operator[](size_t index) const { return all[index]; }
};

const Field* FieldAt(const LineFields& fields, size_t index)
{
    return index < fields.size() ? &fields[index] : nullptr;
}

void CopyField(char* destination, size_t capacity, const Field* field)
{
    if (!field) {
        destination[0] = '\0';
        return;
    }
    // A NUL byte inside the field ends the text here, since the records hold C strings.
    size_t length = ::strnlen(field->text.c_str(), field->text.size());
    OrgFileFormat::CopyText(destination, capacity, field->text.c_str(), length);
}

// The password and text 5 of a user are escaped in the shared folder.
std::vector<int> UserEscapedFields(bool escaped)
{
    // Zero-based positions, which must match fields 2 and 10 in FillUser and the two appendSecret
    // calls in AppendUser.
    return escaped ? std::vector<int>{2, 10} : std::vector<int>{};
}

// Walks the lines of `bytes`; `parse` gets the fields and the start of every line worth reading.
// Each such line goes to `source` when given, with the record's line when `parse` made one.
template <typename Parse>
void ForEachLine(const std::string& bytes, size_t limit, const std::vector<int>& escapedFields,
                 int& problems, OrgFileFormat::SourceLines* source, Parse parse)
{
    std::vector<Field> fields;
    size_t pos = 0;
    while (pos < bytes.size()) {
        LineReader reader(bytes, pos);
        size_t count = 0;
        size_t length = reader.ReadFields(fields, count, escapedFields);
        size_t start = pos;
        pos = reader.Position();
        // Blank lines and lines of a single character are passed over without a problem bit and
        // are not listed in source.
        if (length <= 1) continue;
        // Listed before the checks, so that lines which are then refused can still be found by the
        // caller.
        if (source) source->lines.push_back({start, length});
        if (length > limit) {
            problems |= OrgFileFormat::kLineTooLong;
            continue;
        }
        if (!parse(LineFields{fields, count}, start)) {
            problems |= OrgFileFormat::kLineMalformed;
        } else if (source) {
            // One entry per record made, in the order of the records, each an index into lines. If
            // the second of three lines is refused, recordLines holds 0 and 2.
            source->recordLines.push_back(source->lines.size() - 1);
        }
    }
}

void AppendNumber(std::string& out, int64_t value)
{
    char digits[24];
    std::snprintf(digits, sizeof digits, "%lld", static_cast<long long>(value));
    out += digits;
}

void AppendEscaped(std::string& out, const char* text)
{
    // Cuts at the limit that IsEscapableText checks. No capacity is passed, so the text must be
    // NUL-terminated.
    size_t length = ::strnlen(text, OrgFileFormat::kEscapedTextLimit);
    for (size_t i = 0; i < length; ++i) {
        out.push_back(static_cast<char>(kEscapeByte));
        out.push_back(text[i]);
    }
}

void AppendText(std::string& out, const char* text, size_t capacity)
{
    // Reads at most capacity - 1 bytes, so an array without a terminator is not read past its end.
    out.append(text, ::strnlen(text, capacity - 1));
}

}  // namespace

// Copies whole characters only and always terminates; capacity must be at least 1. With capacity 5
// and three double-byte characters, two are copied (4 bytes) and then the NUL.
void OrgFileFormat::CopyText(char* destination, size_t capacity, const char* source, size_t length)
{
    size_t used = 0;
    while (used < length) {
        size_t step =
            ShiftJisCut::IsLeadByte(static_cast<uint8_t>(source[used])) && used + 1 < length ? 2
                                                                                             : 1;
        if (used + step > capacity - 1) break;
        used += step;
    }
    std::memcpy(destination, source, used);
    destination[used] = '\0';
}

bool OrgFileFormat::IsPlainText(const char* text, size_t capacity)
{
    size_t length = ::strnlen(text, capacity);
    // No NUL within the capacity means the text is not a proper C string, so it is refused.
    if (length == capacity) return false;
    for (size_t i = 0; i < length; ++i) {
        uint8_t byte = static_cast<uint8_t>(text[i]);
        if (ShiftJisCut::IsLeadByte(byte) && i + 1 < length) {
            ++i;
            continue;
        }
        if (byte == ',' || byte == '\r' || byte == '\n') return false;
    }
    return true;
}

bool OrgFileFormat::IsEscapableText(const char* text, size_t capacity)
{
    size_t length = ::strnlen(text, capacity);
    // Refuses a text without a terminator, and one so long that AppendEscaped would cut it.
    return length < capacity && length <= kEscapedTextLimit;
}

void OrgFileFormat::ParseSections(const std::string& bytes,
                                  std::vector<std::unique_ptr<SectionRecord>>& out, int& problems,
                                  SourceLines* source)
{
    ForEachLine(bytes, kShortLineLimit, {}, problems, source,
                [&](const LineFields& fields, size_t) {
                    // The third field, the display order, may be absent. Id ranges are not checked
                    // here.
                    if (fields.size() < 2 || fields.size() > 3) return false;
                    auto section = std::make_unique<SectionRecord>();
                    section->id = ToInt32(ParseNumber(fields[0].text));
                    CopyField(section->name, sizeof section->name, &fields[1]);
                    section->displayOrder = ParseOrder(FieldAt(fields, 2), section->id);
                    section->rank = kUnranked;
                    out.push_back(std::move(section));
                    return true;
                });
}

void OrgFileFormat::ScanUsers(const std::string& bytes, bool escaped, std::vector<UserLine>& out,
                              int& problems, SourceLines* source)
{
    // An upper bound: one line per LF, plus a last line that may lack one. Reserving once avoids
    // regrowing the vectors during the scan.
    const size_t lines = static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1;
    out.reserve(out.size() + lines);
    if (source) source->lines.reserve(lines);
    ForEachLine(bytes, kUserLineLimit, UserEscapedFields(escaped), problems, source,
                [&](const LineFields& fields, size_t start) {
                    // Eleven fields without the display order, twelve with it.
                    if (fields.size() < 11 || fields.size() > 12) return false;
                    out.push_back(UserLine{ToInt32(ParseNumber(fields[0].text)), start, {}});
                    CopyField(out.back().name, sizeof out.back().name, &fields[1]);
                    return true;
                });
}

void OrgFileFormat::FillUser(const std::string& bytes, size_t start, bool escaped, UserRecord& user)
{
    std::vector<Field> all;
    size_t count = 0;
    LineReader(bytes, start).ReadFields(all, count, UserEscapedFields(escaped));
    const LineFields fields{all, count};
    // The record is left untouched in this case.
    if (fields.size() < 11) return;  // not a line that ScanUsers took
    user.id = ToInt32(ParseNumber(fields[0].text));
    CopyField(user.name, sizeof user.name, &fields[1]);
    CopyField(user.password, sizeof user.password, &fields[2]);
    int64_t level = ParseNumber(fields[3].text);
    // Compared before narrowing to 32 bits: 4294967299 would wrap to 3, but here it is out of
    // range and gives level 1.
    user.level = level >= 1 && level <= 5 ? static_cast<int32_t>(level) : 1;
    int64_t flag = ParseNumber(fields[4].text);
    user.flag = flag == 1 ? 1 : 0;
    user.value = ToInt32(ParseNumber(fields[5].text));
    CopyField(user.text1, sizeof user.text1, &fields[6]);
    CopyField(user.text2, sizeof user.text2, &fields[7]);
    CopyField(user.text3, sizeof user.text3, &fields[8]);
    CopyField(user.text4, sizeof user.text4, &fields[9]);
    // The extra byte is for the terminator, so the escaped form keeps as much text on reading as
    // AppendEscaped writes.
    CopyField(user.text5, escaped ? kEscapedTextLimit + 1 : sizeof user.text5, &fields[10]);
    user.displayOrder = ParseOrder(FieldAt(fields, 11), user.id);
}

void OrgFileFormat::ParseRelations(const std::string& bytes, std::vector<RelationRecord>& out,
                                   int& problems, SourceLines* source)
{
    ForEachLine(bytes, kShortLineLimit, {}, problems, source,
                [&](const LineFields& fields, size_t) {
                    if (fields.size() != 3) return false;
                    int64_t kind = ParseNumber(fields[2].text);
                    // Also checked in 64 bits, so 4294967296 is refused instead of wrapping to
                    // primary. An empty kind reads as 0 and counts as primary.
                    if (kind != kRelationPrimary && kind != kRelationSecondary) return false;
                    out.push_back(RelationRecord{ToInt32(ParseNumber(fields[0].text)),
                                                 ToInt32(ParseNumber(fields[1].text)),
                                                 static_cast<int32_t>(kind), 0});
                    return true;
                });
}

int32_t OrgFileFormat::LineId(const std::string& line)
{
    // Takes the whole line: the id is its first field and parsing stops at the comma, so
    // "10000,name" gives 10000.
    return ToInt32(ParseNumber(line));
}

// Lines end with CR LF, as the text files of the Windows program always have.
void OrgFileFormat::AppendSection(std::string& out, const SectionRecord& section)
{
    AppendNumber(out, section.id);
    out.push_back(',');
    AppendText(out, section.name, sizeof section.name);
    out.push_back(',');
    // Written as signed, so the largest order appears as "-1"; ParseOrder turns that back into the
    // same unsigned value.
    AppendNumber(out, static_cast<int32_t>(section.displayOrder));
    out += "\r\n";
}

void OrgFileFormat::AppendUser(std::string& out, const UserRecord& user, bool escaped)
{
    // Picks the form of the password and text 5, which must agree with the escaped flag used when
    // the file is read again.
    auto appendSecret = [&](const char* text, size_t capacity) {
        if (escaped) {
            AppendEscaped(out, text);
        } else {
            AppendText(out, text, capacity);
        }
    };
    AppendNumber(out, user.id);
    out.push_back(',');
    AppendText(out, user.name, sizeof user.name);
    out.push_back(',');
    appendSecret(user.password, sizeof user.password);
    for (int32_t number : {user.level, user.flag, user.value}) {
        out.push_back(',');
        AppendNumber(out, number);
    }
    out.push_back(',');
    AppendText(out, user.text1, sizeof user.text1);
    for (const char* text : {user.text2, user.text3, user.text4}) {
        out.push_back(',');
        // The loop variable is a pointer and has lost the array size; text2 stands for all three,
        // which are declared equally long.
        AppendText(out, text, sizeof user.text2);
    }
    out.push_back(',');
    appendSecret(user.text5, sizeof user.text5);
    out.push_back(',');
    // The order is always written, so a user read from eleven fields is saved with twelve.
    AppendNumber(out, static_cast<int32_t>(user.displayOrder));
    out += "\r\n";
}

void OrgFileFormat::AppendRelation(std::string& out, const RelationRecord& relation)
{
    AppendNumber(out, relation.parent);
    out.push_back(',');
    AppendNumber(out, relation.child);
    out.push_back(',');
    // The record's written mark stays in memory; a line has exactly the three fields
    // ParseRelations requires.
    AppendNumber(out, relation.kind);
    out += "\r\n";
}
