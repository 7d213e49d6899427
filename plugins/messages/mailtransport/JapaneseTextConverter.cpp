#include "plugins/messages/mailtransport/JapaneseTextConverter.h"

#include "plugins/messages/mailtransport/JapaneseCodeConverter.h"

#include <cstring>

namespace {

const unsigned char kEsc = 0x1B;
const unsigned char kShiftOut = 0x0E;
const unsigned char kShiftIn = 0x0F;
const char kKanjiIn[] = "\x1b$B";
const char kAsciiIn[] = "\x1b(B";
const char kKatakanaIn[] = "\x1b(I";

enum class JisMode { Ascii, Kanji, Katakana };

unsigned char FoldAscii(unsigned char byte)
{
    return (byte >= 'a' && byte <= 'z') ? static_cast<unsigned char>(byte - 0x20) : byte;
}

bool IsKanjiIn(const unsigned char* escape)
{
    return escape[1] == '$' && (escape[2] == '@' || FoldAscii(escape[2]) == 'B');
}

bool IsKanjiOut(const unsigned char* escape)
{
    return escape[1] == '(' && (FoldAscii(escape[2]) == 'B' || FoldAscii(escape[2]) == 'J');
}

// The first ESC at or after pos whose three bytes lie before end and satisfy matches.
uint32_t FindEscape(const unsigned char* data, uint32_t pos, uint32_t end, bool (*matches)(const unsigned char*))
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

uint32_t FindByte(const unsigned char* data, uint32_t pos, uint32_t end, unsigned char byte)
{
    if (pos >= end) {
        return JapaneseTextConverter::kNotFound;
    }
    const void* hit = std::memchr(data + pos, byte, end - pos);
    return hit == nullptr ? JapaneseTextConverter::kNotFound
                          : static_cast<uint32_t>(static_cast<const unsigned char*>(hit) - data);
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

void AppendModeChange(ByteBuffer& out, JisMode from, JisMode to)
{
    if (from == to) {
        return;
    }
    if (from == JisMode::Kanji) {
        out.Append(kAsciiIn);
    } else if (from == JisMode::Katakana) {
        out.Append(static_cast<char>(kShiftIn));
    }
    if (to == JisMode::Kanji) {
        out.Append(kKanjiIn);
    } else if (to == JisMode::Katakana) {
        out.Append(static_cast<char>(kShiftOut));
    }
}

// The mode an exactly written escape selects; false for any other escape.
bool EscapeMode(const unsigned char* escape, JisMode& mode)
{
    unsigned char first = escape[1];
    unsigned char second = escape[2];
    if (first == '$' && (second == 'B' || second == '@')) {
        mode = JisMode::Kanji;
        return true;
    }
    if (first == '(' && second == 'I') {
        mode = JisMode::Katakana;
        return true;
    }
    if (first == '(' && (second == 'B' || second == 'J')) {
        mode = JisMode::Ascii;
        return true;
    }
    return false;
}

bool AnyEscape(const unsigned char*) { return true; }

bool ContainsShiftJisWordMarker(const ByteBuffer& text, uint32_t start, uint32_t end)
{
    return text.Find("=?SHIFT_JIS?B?", start, end) != ByteBuffer::kNotFound ||
           text.Find("=?SHIFT_JIS?Q?", start, end) != ByteBuffer::kNotFound;
}

// SO ... SI sections become half-width katakana; an SO without SI ends the work.
void KatakanaSectionsToShiftJis(const ByteBuffer& text, ByteBuffer& out)
{
    const unsigned char* data = text.GetData();
    uint32_t end = text.GetLength();
    uint32_t pos = 0;
    while (pos < end) {
        uint32_t shiftOut = FindByte(data, pos, end, kShiftOut);
        uint32_t shiftIn = shiftOut == JapaneseTextConverter::kNotFound
                               ? JapaneseTextConverter::kNotFound
                               : FindByte(data, shiftOut + 1, end, kShiftIn);
        if (shiftIn == JapaneseTextConverter::kNotFound) {
            AppendRange(out, data, pos, end);
            return;
        }
        AppendRange(out, data, pos, shiftOut);
        for (uint32_t i = shiftOut + 1; i < shiftIn; ++i) {
            out.Append(static_cast<unsigned char>(data[i] | 0x80));
        }
        pos = shiftIn + 1;
    }
}

}  // namespace

void JapaneseTextConverter::ToShiftJis(const ByteBuffer& text, uint32_t start, uint32_t end, ByteBuffer& out)
{
    ByteBuffer normalised;
    NormaliseJisEscapes(text, start, end, normalised);
    ConvertToShiftJis(normalised, 0, normalised.GetLength(), out);
}

bool JapaneseTextConverter::IsEucCharset(const ByteBuffer& charset)
{
    static const char* const kNames[] = {"EUC-JP", "EUC_JP", "EUCJP", "X-EUC-JP"};
    for (const char* name : kNames) {
        if (charset == ByteBuffer(name))
            return true;
    }
    return false;
}

namespace {

bool IsShiftJisCharset(const ByteBuffer& charset)
{
    static const char* const kNames[] = {"SHIFT_JIS", "SHIFT-JIS", "SJIS", "X-SJIS", "CP932",
                                         "WINDOWS-31J", "MS_KANJI"};
    for (const char* name : kNames) {
        if (charset == ByteBuffer(name))
            return true;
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

void JapaneseTextConverter::NormaliseJisEscapes(const ByteBuffer& text, uint32_t start, uint32_t end,
                                                ByteBuffer& out)
{
    if (!PrepareRange(text, start, end, out)) {
        return;
    }
    const unsigned char* data = text.GetData();
    JisMode mode = JisMode::Ascii;
    uint32_t copied = start;
    uint32_t pos = start;
    for (;;) {
        pos = FindEscape(data, pos, end, AnyEscape);
        if (pos == kNotFound) {
            break;
        }
        JisMode target;
        if (!EscapeMode(data + pos, target)) {
            ++pos;
            continue;
        }
        AppendRange(out, data, copied, pos);
        AppendModeChange(out, mode, target);
        mode = target;
        pos += 3;
        copied = pos;
    }
    AppendRange(out, data, copied, end);
    AppendModeChange(out, mode, JisMode::Ascii);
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

uint32_t JapaneseTextConverter::JisRunToShiftJis(const ByteBuffer& text, uint32_t escapePos, uint32_t end,
                                                 ByteBuffer& out)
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

void JapaneseTextConverter::JisToShiftJis(const ByteBuffer& text, uint32_t start, uint32_t end, ByteBuffer& out)
{
    if (!PrepareRange(text, start, end, out)) {
        return;
    }
    const unsigned char* data = text.GetData();
    ByteBuffer kanjiDone;
    kanjiDone.SetGrowStep(end - start);
    uint32_t pos = start;
    while (pos < end) {
        uint32_t escape = FindEscape(data, pos, end, IsKanjiIn);
        if (escape == kNotFound) {
            break;
        }
        AppendRange(kanjiDone, data, pos, escape);
        uint32_t after = JisRunToShiftJis(text, escape, end, kanjiDone);
        if (after == kNotFound) {
            pos = escape;
            break;
        }
        pos = after;
    }
    AppendRange(kanjiDone, data, pos, end);
    KatakanaSectionsToShiftJis(kanjiDone, out);
}

// 0x8F starts a JIS X 0212 character of three bytes, which Shift_JIS cannot hold: all
// three are dropped so that the next character keeps its alignment.
void JapaneseTextConverter::EucToShiftJis(const ByteBuffer& text, uint32_t start, uint32_t end, ByteBuffer& out)
{
    if (!PrepareRange(text, start, end, out)) {
        return;
    }
    const unsigned char* data = text.GetData();
    uint32_t pos = start;
    while (pos < end) {
        unsigned char byte = data[pos];
        bool hasNext = end - pos >= 2;
        if (byte < 0x80) {
            uint32_t runEnd = pos + 1;
            while (runEnd < end && data[runEnd] < 0x80) {
                ++runEnd;
            }
            AppendRange(out, data, pos, runEnd);
            pos = runEnd;
        } else if (byte == 0x8E) {
            if (hasNext) {
                out.Append(data[pos + 1]);
            }
            pos += 2;
        } else if (byte == 0x8F) {
            pos += 3;
        } else if (byte >= 0xA1 && byte <= 0xFE) {
            if (hasNext) {
                unsigned char pair[2] = {byte, data[pos + 1]};
                JapaneseCodeConverter::EucToShiftJis(pair);
                out.Append(pair, 2);
            }
            pos += 2;
        } else {
            ++pos;
        }
    }
}

void JapaneseTextConverter::ShiftJisToJis(const ByteBuffer& text, uint32_t start, uint32_t end, ByteBuffer& out)
{
    if (!PrepareRange(text, start, end, out)) {
        return;
    }
    const unsigned char* data = text.GetData();
    JisMode mode = JisMode::Ascii;
    uint32_t pos = start;
    while (pos < end) {
        unsigned char byte = data[pos];
        if (end - pos >= 2 && JapaneseCodeConverter::IsShiftJisPair(data + pos)) {
            if (mode != JisMode::Kanji) {
                out.Append(kKanjiIn);
                mode = JisMode::Kanji;
            }
            unsigned char pair[2] = {byte, data[pos + 1]};
            JapaneseCodeConverter::ShiftJisToJis(pair);
            out.Append(pair, 2);
            pos += 2;
            continue;
        }
        bool katakana = byte >= 0xA1 && byte <= 0xDF;
        JisMode wanted = katakana ? JisMode::Katakana : JisMode::Ascii;
        if (mode != wanted) {
            out.Append(katakana ? kKatakanaIn : kAsciiIn);
            mode = wanted;
        }
        out.Append(static_cast<unsigned char>(katakana ? byte & 0x7F : byte));
        ++pos;
    }
    if (mode != JisMode::Ascii) {
        out.Append(kAsciiIn);
    }
}

void JapaneseTextConverter::ShiftJisToEuc(const ByteBuffer& text, uint32_t start, uint32_t end, ByteBuffer& out)
{
    if (!PrepareRange(text, start, end, out)) {
        return;
    }
    const unsigned char* data = text.GetData();
    uint32_t pos = start;
    while (pos < end) {
        unsigned char byte = data[pos];
        if (end - pos >= 2 && JapaneseCodeConverter::IsShiftJisPair(data + pos)) {
            unsigned char pair[2] = {byte, data[pos + 1]};
            JapaneseCodeConverter::ShiftJisToEuc(pair);
            out.Append(pair, 2);
            pos += 2;
            continue;
        }
        if (byte >= 0xA1 && byte <= 0xDF) {
            out.Append(static_cast<unsigned char>(0x8E));
        }
        out.Append(byte);
        ++pos;
    }
}
