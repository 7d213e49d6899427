#include "plugins/messages/mailtransport/JapaneseTextConverter.h"

#include "plugins/messages/mailtransport/JapaneseCodeConverter.h"
#include "plugins/messages/mailtransport/JapaneseStreamConverter.h"
#include "plugins/messages/mailtransport/JisEscape.h"

#include <cstring>

namespace {

using namespace JisEscape;

// The first ESC at or after pos whose three bytes lie before end and satisfy matches.
uint32_t FindEscape(const unsigned char* data, uint32_t pos, uint32_t end,
                    bool (*matches)(const unsigned char*))
{
    while (pos < end && end - pos >= 3) {
        const void* hit = std::memchr(data + pos, kEsc, end - pos - 2);
        if (hit == nullptr) {
            return JapaneseTextConverter::kNotFound;
        }
        pos = static_cast<uint32_t>(static_cast<const unsigned char*>(hit) - data);
        if (matches(data + pos)) {
            return pos;
        }
        ++pos;
    }
    return JapaneseTextConverter::kNotFound;
}

// Cuts end to the text and empties out; false when nothing is left to convert.
bool PrepareRange(const ByteBuffer& text, uint32_t start, uint32_t& end, ByteBuffer& out)
{
    out.Empty();
    if (end > text.GetLength()) {
        end = text.GetLength();
    }
    if (start >= end) {
        return false;
    }
    // One block of about the input's size spares the doubling steps on long texts.
    if (out.GetCapacity() < end - start) {
        out.SetGrowStep(end - start);
    }
    return true;
}

void AppendRange(ByteBuffer& out, const unsigned char* data, uint32_t from, uint32_t to)
{
    if (to > from) {
        out.Append(data + from, to - from);
    }
}

bool ContainsShiftJisWordMarker(const ByteBuffer& text, uint32_t start, uint32_t end)
{
    return text.Find("=?SHIFT_JIS?B?", start, end) != ByteBuffer::kNotFound ||
           text.Find("=?SHIFT_JIS?Q?", start, end) != ByteBuffer::kNotFound;
}

// The whole range as one block of the stream converter.
void ConvertWhole(JapaneseStreamConverter::Direction direction, const ByteBuffer& text,
                  uint32_t start, uint32_t end, ByteBuffer& out)
{
    if (!PrepareRange(text, start, end, out)) {
        return;
    }
    JapaneseStreamConverter converter(direction);
    if (converter.Put(text.GetData() + start, end - start, out)) {
        converter.Finish(out);
    }
}

}  // namespace

void JapaneseTextConverter::ToShiftJis(const ByteBuffer& text, uint32_t start, uint32_t end,
                                       ByteBuffer& out)
{
    ByteBuffer normalised;
    NormaliseJisEscapes(text, start, end, normalised);
    ConvertToShiftJis(normalised, 0, normalised.GetLength(), out);
}

bool JapaneseTextConverter::IsEucCharset(const ByteBuffer& charset)
{
    static const char* const kNames[] = {"EUC-JP", "EUC_JP", "EUCJP", "X-EUC-JP"};
    for (const char* name : kNames) {
        if (charset == ByteBuffer(name)) return true;
    }
    return false;
}

namespace {

bool IsShiftJisCharset(const ByteBuffer& charset)
{
    static const char* const kNames[] = {"SHIFT_JIS", "SHIFT-JIS",   "SJIS",    "X-SJIS",
                                         "CP932",     "WINDOWS-31J", "MS_KANJI"};
    for (const char* name : kNames) {
        if (charset == ByteBuffer(name)) return true;
    }
    return false;
}

}  // namespace

void JapaneseTextConverter::ToShiftJis(const ByteBuffer& text, uint32_t start, uint32_t end,
                                       const ByteBuffer& charset, ByteBuffer& out)
{
    bool euc = IsEucCharset(charset);
    if ((!euc && !IsShiftJisCharset(charset)) || ContainsJis(text, start, end)) {
        ToShiftJis(text, start, end, out);
    } else if (euc) {
        EucToShiftJis(text, start, end, out);
    } else if (PrepareRange(text, start, end, out)) {
        AppendRange(out, text.GetData(), start, end);
    }
}

void JapaneseTextConverter::NormaliseJisEscapes(const ByteBuffer& text, uint32_t start,
                                                uint32_t end, ByteBuffer& out)
{
    ConvertWhole(JapaneseStreamConverter::kNormaliseJisEscapes, text, start, end, out);
}

void JapaneseTextConverter::ConvertToShiftJis(const ByteBuffer& text, uint32_t start, uint32_t end,
                                              ByteBuffer& out)
{
    if (!PrepareRange(text, start, end, out)) {
        return;
    }
    if (ContainsJis(text, start, end)) {
        JisToShiftJis(text, start, end, out);
    } else if (LooksLikeShiftJis(text, start, end)) {
        AppendRange(out, text.GetData(), start, end);
    } else {
        EucToShiftJis(text, start, end, out);
    }
}

bool JapaneseTextConverter::ContainsJis(const ByteBuffer& text, uint32_t start, uint32_t end)
{
    if (end > text.GetLength()) {
        end = text.GetLength();
    }
    const unsigned char* data = text.GetData();
    for (uint32_t pos = start; pos < end; ++pos) {
        unsigned char byte = data[pos];
        if (byte == kShiftOut || byte == kShiftIn) {
            return true;
        }
        if (byte == kEsc && end - pos >= 3 && data[pos + 1] == '$' && IsKanjiIn(data + pos)) {
            return true;
        }
    }
    return false;
}

// Lead bytes 0x81-0x9F outside 0x8E/0x8F exist only in Shift_JIS, 0xFD-0xFE only in
// EUC-JP; a pair whose second byte is 0xA1-0xFC may be either and is stepped over.
bool JapaneseTextConverter::LooksLikeShiftJis(const ByteBuffer& text, uint32_t start, uint32_t end)
{
    if (end > text.GetLength()) {
        end = text.GetLength();
    }
    if (ContainsShiftJisWordMarker(text, start, end)) {
        return true;
    }
    const unsigned char* data = text.GetData();
    for (uint32_t pos = start; pos < end;) {
        unsigned char byte = data[pos];
        bool hasNext = end - pos >= 2;
        unsigned char next = hasNext ? data[pos + 1] : 0;
        if ((byte >= 0x81 && byte <= 0x8D) || (byte >= 0x90 && byte <= 0x9F)) {
            return true;
        }
        if (byte == 0x8E) {
            if (!hasNext || next < 0xA1 || next > 0xDF) {
                return true;
            }
            pos += 2;
        } else if (byte == 0x8F) {
            if (!hasNext || next <= 0xA0) {
                return true;
            }
            if (next == 0xFC) {
                return false;
            }
            pos += 2;
        } else if (byte >= 0xA1 && byte <= 0xFC) {
            if (!hasNext || next <= 0xA0) {
                return true;
            }
            if (next == 0xFD || next == 0xFE) {
                return false;
            }
            pos += 2;
        } else if (byte == 0xFD || byte == 0xFE) {
            return false;
        } else {
            ++pos;
        }
    }
    return true;
}

uint32_t JapaneseTextConverter::JisRunToShiftJis(const ByteBuffer& text, uint32_t escapePos,
                                                 uint32_t end, ByteBuffer& out)
{
    if (end > text.GetLength()) {
        end = text.GetLength();
    }
    if (escapePos >= end || end - escapePos < 3) {
        return kNotFound;
    }
    const unsigned char* data = text.GetData();
    uint32_t runStart = escapePos + 3;
    uint32_t close = FindEscape(data, runStart, end, IsKanjiOut);
    if (close == kNotFound || (close - runStart) % 2 != 0) {
        return kNotFound;
    }
    for (uint32_t pos = runStart; pos < close; pos += 2) {
        unsigned char pair[2] = {data[pos], data[pos + 1]};
        JapaneseCodeConverter::JisToShiftJis(pair);
        out.Append(pair, 2);
    }
    return close + 3;
}

void JapaneseTextConverter::JisToShiftJis(const ByteBuffer& text, uint32_t start, uint32_t end,
                                          ByteBuffer& out)
{
    ConvertWhole(JapaneseStreamConverter::kNormalisedJisToShiftJis, text, start, end, out);
}

void JapaneseTextConverter::EucToShiftJis(const ByteBuffer& text, uint32_t start, uint32_t end,
                                          ByteBuffer& out)
{
    ConvertWhole(JapaneseStreamConverter::kEucToShiftJis, text, start, end, out);
}

void JapaneseTextConverter::ShiftJisToJis(const ByteBuffer& text, uint32_t start, uint32_t end,
                                          ByteBuffer& out)
{
    ConvertWhole(JapaneseStreamConverter::kShiftJisToJis, text, start, end, out);
}

void JapaneseTextConverter::ShiftJisToEuc(const ByteBuffer& text, uint32_t start, uint32_t end,
                                          ByteBuffer& out)
{
    ConvertWhole(JapaneseStreamConverter::kShiftJisToEuc, text, start, end, out);
}
