#include "plugins/messages/mailtransport/TransferDecoder.h"

#include "plugins/messages/mailtransport/Base64Codec.h"
#include "plugins/messages/mailtransport/JapaneseTextConverter.h"

#include <climits>
#include <cstring>

namespace {

typedef void (*RangeDecoder)(const ByteBuffer&, uint32_t, uint32_t, ByteBuffer&);

int HexValue(unsigned char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

void RemoveSoftBreaks(const ByteBuffer& text, uint32_t start, uint32_t end, ByteBuffer& out)
{
    uint32_t pos = start;
    while (pos < end) {
        uint32_t softBreak = text.Find("=\r\n", pos, end);
        uint32_t copyEnd = softBreak == ByteBuffer::kNotFound ? end : softBreak;
        out.Append(text.GetData() + pos, copyEnd - pos);
        if (softBreak == ByteBuffer::kNotFound) {
            return;
        }
        pos = softBreak + 3;
    }
}

void DecodeEscapes(const ByteBuffer& text, ByteBuffer& out)
{
    const unsigned char* data = text.GetData();
    uint32_t length = text.GetLength();
    uint32_t pos = 0;
    while (pos < length) {
        uint32_t equals = text.Find(static_cast<unsigned char>('='), pos, length);
        uint32_t copyEnd = equals == ByteBuffer::kNotFound ? length : equals;
        out.Append(data + pos, copyEnd - pos);
        if (equals == ByteBuffer::kNotFound) {
            return;
        }
        int high = length - equals >= 3 ? HexValue(data[equals + 1]) : -1;
        int low = length - equals >= 3 ? HexValue(data[equals + 2]) : -1;
        if (high < 0 || low < 0) {
            out.Append('=');
            pos = equals + 1;
            continue;
        }
        out.Append(static_cast<unsigned char>(high * 16 + low));
        pos = equals + 3;
    }
}

// One pass over the whole text: each marker ... "?=" is replaced by its decoded text.
void DecodeWords(const ByteBuffer& text, const char* marker, RangeDecoder decode, ByteBuffer& out)
{
    out.Empty();
    uint32_t markerLength = static_cast<uint32_t>(std::strlen(marker));
    uint32_t length = text.GetLength();
    uint32_t pos = 0;
    ByteBuffer decoded;
    while (pos < length) {
        uint32_t open = text.Find(marker, pos, length);
        uint32_t close = open == ByteBuffer::kNotFound ? open : text.Find("?=", open + markerLength, length);
        if (close == ByteBuffer::kNotFound) {
            break;
        }
        out.Append(text.GetData() + pos, open - pos);
        decode(text, open + markerLength, close, decoded);
        out.Append(decoded);
        pos = close + 2;
    }
    if (pos < length) {
        out.Append(text.GetData() + pos, length - pos);
    }
}

}  // namespace

void TransferDecoder::DecodeBase64(const ByteBuffer& text, uint32_t start, uint32_t end, ByteBuffer& out)
{
    out.Empty();
    if (end > text.GetLength()) {
        end = text.GetLength();
    }
    if (start >= end || end - start > INT_MAX) {
        return;
    }
    Base64Codec codec;
    const unsigned char* bytes = nullptr;
    int count = codec.Decode(Base64Codec::kMode, static_cast<int>(end - start),
                             reinterpret_cast<const char*>(text.GetData() + start), &bytes);
    if (count > 0) {
        out.Append(bytes, static_cast<uint32_t>(count));
    }
}

void TransferDecoder::DecodeQuotedPrintable(const ByteBuffer& text, uint32_t start, uint32_t end, ByteBuffer& out)
{
    out.Empty();
    if (end > text.GetLength()) {
        end = text.GetLength();
    }
    if (start >= end) {
        return;
    }
    if (text[end - 1] == '=') {
        --end;
    }
    ByteBuffer joined;
    RemoveSoftBreaks(text, start, end, joined);
    DecodeEscapes(joined, out);
}

void TransferDecoder::DecodeEncodedWords(const ByteBuffer& text, uint32_t start, uint32_t end, ByteBuffer& out)
{
    out.Empty();
    if (start >= end || end > text.GetLength()) {
        return;
    }
    ByteBuffer range(text.GetData() + start, end - start);
    ByteBuffer next;
    DecodeWords(range, "=?ISO-2022-JP?B?", DecodeBase64, next);
    DecodeWords(next, "=?ISO-2022-JP?Q?", DecodeQuotedPrintable, range);
    JapaneseTextConverter::ToShiftJis(range, 0, range.GetLength(), next);
    DecodeWords(next, "=?SHIFT_JIS?B?", DecodeBase64, range);
    DecodeWords(range, "=?SHIFT_JIS?Q?", DecodeQuotedPrintable, out);
}
