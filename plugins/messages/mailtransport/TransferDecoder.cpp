#include "plugins/messages/mailtransport/TransferDecoder.h"

#include "plugins/messages/mailtransport/Base64Codec.h"
#include "plugins/messages/mailtransport/JapaneseTextConverter.h"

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

// A soft line break is "=" at the end of a line, whether the line ends in CR LF or, as in
// mail stored with bare line feeds, in LF alone.
void RemoveSoftBreaks(const ByteBuffer& text, uint32_t start, uint32_t end, ByteBuffer& out)
{
    const unsigned char* data = text.GetData();
    uint32_t copied = start;
    uint32_t pos = start;
    while (pos < end) {
        const void* hit = std::memchr(data + pos, '=', end - pos);
        if (hit == nullptr) {
            break;
        }
        uint32_t equals = static_cast<uint32_t>(static_cast<const unsigned char*>(hit) - data);
        uint32_t breakLength = 0;
        if (end - equals >= 3 && data[equals + 1] == '\r' && data[equals + 2] == '\n') {
            breakLength = 2;
        } else if (end - equals >= 2 && data[equals + 1] == '\n') {
            breakLength = 1;
        }
        pos = equals + 1;
        if (breakLength == 0) {
            continue;
        }
        out.Append(data + copied, equals - copied);
        pos += breakLength;
        copied = pos;
    }
    out.Append(data + copied, end - copied);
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

// The Q form of an encoded word: quoted-printable in which "_" stands for the blank.
void DecodeQ(const ByteBuffer& text, uint32_t start, uint32_t end, ByteBuffer& out)
{
    if (end > text.GetLength()) {
        end = text.GetLength();
    }
    ByteBuffer blanked;
    for (uint32_t pos = start; pos < end; ++pos) {
        blanked.Append(text[pos] == '_' ? static_cast<unsigned char>(' ') : text[pos]);
    }
    TransferDecoder::DecodeQuotedPrintable(blanked, 0, blanked.GetLength(), out);
}

// A word decoded, then its bytes converted from their code to Shift_JIS.
template <RangeDecoder decode, RangeDecoder convert>
void DecodeAndConvert(const ByteBuffer& text, uint32_t start, uint32_t end, ByteBuffer& out)
{
    ByteBuffer decoded;
    decode(text, start, end, decoded);
    convert(decoded, 0, decoded.GetLength(), out);
}

const RangeDecoder DecodeEucBase64 =
    DecodeAndConvert<TransferDecoder::DecodeBase64, JapaneseTextConverter::EucToShiftJis>;
const RangeDecoder DecodeEucQ = DecodeAndConvert<DecodeQ, JapaneseTextConverter::EucToShiftJis>;
const RangeDecoder DecodeUtf8Base64 =
    DecodeAndConvert<TransferDecoder::DecodeBase64, JapaneseTextConverter::Utf8ToShiftJis>;
const RangeDecoder DecodeUtf8Q = DecodeAndConvert<DecodeQ, JapaneseTextConverter::Utf8ToShiftJis>;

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
        uint32_t close =
            open == ByteBuffer::kNotFound ? open : text.Find("?=", open + markerLength, length);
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

void TransferDecoder::DecodeBase64(const ByteBuffer& text, uint32_t start, uint32_t end,
                                   ByteBuffer& out)
{
    if (end > text.GetLength()) {
        end = text.GetLength();
    }
    if (start >= end) {
        out.Empty();
        return;
    }
    DecodeBase64(text.GetData() + start, end - start, out);
}

void TransferDecoder::DecodeBase64(const unsigned char* text, uint32_t length, ByteBuffer& out)
{
    out.Empty();
    if (length == 0) {
        return;
    }
    // Decoded straight into out, in one block of the largest size the data can have.
    if (out.GetCapacity() < length / 4 * 3 + 4) {
        out.SetGrowStep(length / 4 * 3 + 4);
    }
    unsigned char* room = out.Reserve(length / 4 * 3 + 4);
    if (room == nullptr) {
        return;
    }
    Base64Codec::DecodeState state;
    uint32_t written =
        Base64Codec::DecodeBlock(reinterpret_cast<const char*>(text), length, room, &state);
    int tail = Base64Codec::FinishDecode(state, room + written);
    if (tail >= 0) {
        out.Grow(written + static_cast<uint32_t>(tail));
    }
}

void TransferDecoder::DecodeQuotedPrintable(const ByteBuffer& text, uint32_t start, uint32_t end,
                                            ByteBuffer& out)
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

void TransferDecoder::DecodeEncodedWords(const ByteBuffer& text, uint32_t start, uint32_t end,
                                         ByteBuffer& out)
{
    DecodeEncodedWords(text, start, end, ByteBuffer(), out);
}

void TransferDecoder::DecodeEncodedWords(const ByteBuffer& text, uint32_t start, uint32_t end,
                                         const ByteBuffer& rawCharset, ByteBuffer& out)
{
    out.Empty();
    if (start >= end || end > text.GetLength()) {
        return;
    }
    ByteBuffer range(text.GetData() + start, end - start);
    ByteBuffer next;
    DecodeWords(range, "=?ISO-2022-JP?B?", DecodeBase64, next);
    DecodeWords(next, "=?ISO-2022-JP?Q?", DecodeQ, range);
    JapaneseTextConverter::ToShiftJis(range, 0, range.GetLength(), rawCharset, next);
    DecodeWords(next, "=?SHIFT_JIS?B?", DecodeBase64, range);
    DecodeWords(range, "=?SHIFT_JIS?Q?", DecodeQ, next);
    // EUC-JP and UTF-8 words are converted on their own, after the whole text has become
    // Shift_JIS.
    DecodeWords(next, "=?EUC-JP?B?", DecodeEucBase64, range);
    DecodeWords(range, "=?EUC-JP?Q?", DecodeEucQ, next);
    DecodeWords(next, "=?UTF-8?B?", DecodeUtf8Base64, range);
    DecodeWords(range, "=?UTF-8?Q?", DecodeUtf8Q, out);
}
