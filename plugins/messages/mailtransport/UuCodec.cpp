#include "plugins/messages/mailtransport/UuCodec.h"

#include <cstring>

namespace {

const int kBytesPerLine = 45;
const char kZeroCharacter = '`';  // stands for the blank, which mail may strip

char EncodeSixBits(unsigned value)
{
    char c = static_cast<char>((value & 63) + 32);
    return c == ' ' ? kZeroCharacter : c;
}

unsigned SixBits(char c)
{
    return static_cast<unsigned>(static_cast<unsigned char>(c) - 32) & 0xFF;
}

// [begin, end) of the line starting at pos, end excluding CR LF; next is the next line.
struct Line {
    int begin;
    int end;
    int next;
};

Line LineAt(const char* text, int pos, int limit)
{
    int end = pos;
    for (;;) {
        const void* cr =
            end < limit ? std::memchr(text + end, '\r', static_cast<size_t>(limit - end)) : nullptr;
        if (!cr) {
            end = limit;
            break;
        }
        end = static_cast<int>(static_cast<const char*>(cr) - text);
        if (end + 1 < limit && text[end + 1] == '\n') {
            break;
        }
        ++end;
    }
    return {pos, end, end < limit ? end + 2 : limit};
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool IsOctal(char c)
{
    return c >= '0' && c <= '7';
}

// The name of a begin line: behind "begin", a blank, the mode's three octal digits and a
// blank, up to CR, LF or NUL, with blanks trimmed.
MailString FileNameOf(const char* text, const Line& line)
{
    int pos = line.begin + 10;
    int nameEnd = pos;
    while (nameEnd < line.end && text[nameEnd] != '\r' && text[nameEnd] != '\n' &&
           text[nameEnd] != 0) {
        ++nameEnd;
    }
    while (pos < nameEnd && IsBlank(text[pos])) {
        ++pos;
    }
    while (nameEnd > pos && IsBlank(text[nameEnd - 1])) {
        --nameEnd;
    }
    return MailString(text + pos, nameEnd - pos);
}

// "begin", a blank, three octal digits, a blank and a name: prose that merely starts with
// "begin" ("beginning at 10:00") opens no block.
bool IsBeginLine(const char* text, const Line& line)
{
    const char* p = text + line.begin;
    if (line.end - line.begin < 11 || std::memcmp(p, "begin ", 6) != 0 || !IsOctal(p[6]) ||
        !IsOctal(p[7]) || !IsOctal(p[8]) || p[9] != ' ')
        return false;
    return FileNameOf(text, line).GetLength() > 0;
}

// A line that is "end" alone (trailing blanks allowed), not one that starts with it.
bool IsEndLine(const char* text, const Line& line)
{
    int end = line.end;
    while (end > line.begin && IsBlank(text[end - 1])) {
        --end;
    }
    return end - line.begin == 3 && std::memcmp(text + line.begin, "end", 3) == 0;
}

// The first byte is the count; an empty line's first byte is the CR of its line break.
// A negative count is refused (and logged) by SetLength and the line adds nothing.
void DecodeLine(const char* text, const Line& line, MailString& data)
{
    char countByte = text[line.begin];
    int count = countByte == kZeroCharacter ? 0 : static_cast<unsigned char>(countByte) - 32;
    MailString decoded;
    for (int pos = line.begin + 1; line.end - pos >= 4; pos += 4) {
        unsigned c0 = SixBits(text[pos]);
        unsigned c1 = SixBits(text[pos + 1]);
        unsigned c2 = SixBits(text[pos + 2]);
        unsigned c3 = SixBits(text[pos + 3]);
        decoded += static_cast<char>((c0 << 2) | ((c1 >> 4) & 3));
        decoded += static_cast<char>((c1 << 4) | ((c2 >> 2) & 15));
        decoded += static_cast<char>((c2 << 6) | (c3 & 63));
    }
    decoded.SetLength(count);
    if (count >= 0) {
        data.Append(decoded);
    }
}

}  // namespace

void UuCodec::Encode(const char* name, const MailString& data, MailString& out)
{
    out.Empty();
    out += "begin 600 ";
    out += name;
    out += "\r\n";
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(data.GetData());
    int length = data.GetLength();
    for (int lineStart = 0; lineStart < length; lineStart += kBytesPerLine) {
        int count = length - lineStart < kBytesPerLine ? length - lineStart : kBytesPerLine;
        out += static_cast<char>(count + 32);
        for (int i = 0; i < count; i += 3) {
            unsigned b0 = bytes[lineStart + i];
            unsigned b1 = i + 1 < count ? bytes[lineStart + i + 1] : 0;
            unsigned b2 = i + 2 < count ? bytes[lineStart + i + 2] : 0;
            out += EncodeSixBits(b0 >> 2);
            out += EncodeSixBits((b0 << 4) | (b1 >> 4));
            out += EncodeSixBits((b1 << 2) | (b2 >> 6));
            out += EncodeSixBits(b2);
        }
        out += "\r\n";
    }
    out += "`\r\nend\r\n";
}

bool UuCodec::FindBlock(const MailString& text, int& start, int& end, MailString& name,
                        MailString& data)
{
    return FindBlock(text.GetData(), text.GetLength(), start, end, name, data);
}

bool UuCodec::FindBlock(const char* text, int length, int& start, int& end, MailString& name,
                        MailString& data)
{
    if (start < 0 || end < start || end > length) {
        return false;
    }
    const char* chars = text;
    Line begin = LineAt(chars, start, end);
    while (!IsBeginLine(chars, begin)) {
        if (begin.next >= end) {
            return false;
        }
        begin = LineAt(chars, begin.next, end);
    }
    Line close = begin;
    do {
        if (close.next >= end) {
            return false;
        }
        close = LineAt(chars, close.next, end);
    } while (!IsEndLine(chars, close));

    name = FileNameOf(chars, begin);
    data.Empty();
    for (Line line = LineAt(chars, begin.next, end); line.begin < close.begin;
         line = LineAt(chars, line.next, end)) {
        DecodeLine(chars, line, data);
    }
    start = begin.begin;
    end = close.next;
    return true;
}
