#include "plugins/messages/mailtransport/JapaneseTextConverter.h"

#include "plugins/messages/mailtransport/JapaneseCodeConverter.h"
#include "plugins/messages/mailtransport/JapaneseStreamConverter.h"
#include "plugins/messages/mailtransport/TextReadProgress.h"
#include "plugins/messages/mailtransport/JisEscape.h"
#include "plugins/messages/mailtransport/MailText.h"

#include <cstddef>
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

bool ContainsShiftJisWordMarker(const unsigned char* data, uint32_t n)
{
    const int32_t end = static_cast<int32_t>(n);
    return MailText::FindNoCase(data, 0, end, "=?SHIFT_JIS?B?") >= 0 ||
           MailText::FindNoCase(data, 0, end, "=?SHIFT_JIS?Q?") >= 0;
}

bool ContainsJisIn(const unsigned char* data, uint32_t n)
{
    for (uint32_t pos = 0; pos < n; ++pos) {
        unsigned char byte = data[pos];
        if (byte == kShiftOut || byte == kShiftIn) {
            return true;
        }
        if (byte == kEsc && n - pos >= 3 && data[pos + 1] == '$' && IsKanjiIn(data + pos)) {
            return true;
        }
    }
    return false;
}

// Lead bytes 0x81-0x9F outside 0x8E/0x8F exist only in Shift_JIS, 0xFD-0xFE only in
// EUC-JP; a pair whose second byte is 0xA1-0xFC may be either and is stepped over.
bool LooksLikeShiftJisIn(const unsigned char* data, uint32_t n)
{
    if (ContainsShiftJisWordMarker(data, n)) {
        return true;
    }
    for (uint32_t pos = 0; pos < n;) {
        unsigned char byte = data[pos];
        bool hasNext = n - pos >= 2;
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

// Blocks of this size are handed to the stream converter, so that the buffers between its
// steps stay small however long the text is.
const uint32_t kStreamBlock = 65536;

// Hands the text to put block by block, telling progress (when given) after each block.
template <typename Put>
bool InBlocks(const unsigned char* data, uint32_t length, TextReadProgress* progress, Put put)
{
    for (uint32_t pos = 0; pos < length; pos += kStreamBlock) {
        uint32_t block = length - pos < kStreamBlock ? length - pos : kStreamBlock;
        if (!put(data + pos, block)) {
            return false;
        }
        if (progress) {
            progress->Passed(data + pos + block);
        }
    }
    return true;
}

bool Stream(JapaneseStreamConverter::Direction direction, const unsigned char* data,
            uint32_t length, ByteBuffer& out, TextReadProgress* progress)
{
    JapaneseStreamConverter converter(direction);
    return InBlocks(data, length, progress,
                    [&](const unsigned char* block, uint32_t size) {
                        return converter.Put(block, size, out);
                    }) &&
           converter.Finish(out);
}

bool Copy(const unsigned char* data, uint32_t length, ByteBuffer& out, TextReadProgress* progress)
{
    return InBlocks(data, length, progress, [&](const unsigned char* block, uint32_t size) {
        return out.Append(block, size);
    });
}

// Whether the escape normalisation of the text would hold JIS, found by normalising it block
// by block into a small buffer; the bytes kept from the block before let an escape that the
// blocks cut in two be seen whole.
bool NormalisedContainsJis(const unsigned char* data, uint32_t length)
{
    JapaneseStreamConverter normaliser(JapaneseStreamConverter::kNormaliseJisEscapes);
    ByteBuffer scratch;
    for (uint32_t pos = 0;; pos += kStreamBlock) {
        uint32_t kept = scratch.GetLength() < 2 ? scratch.GetLength() : 2;
        ByteBuffer tail(scratch.GetData() + scratch.GetLength() - kept, kept);
        scratch = tail;
        bool more = pos < length;
        uint32_t block = length - pos < kStreamBlock ? length - pos : kStreamBlock;
        bool converted =
            more ? normaliser.Put(data + pos, block, scratch) : normaliser.Finish(scratch);
        // Without memory the answer that takes the whole-text way is the safe one.
        if (!converted || ContainsJisIn(scratch.GetData(), scratch.GetLength())) {
            return true;
        }
        if (!more) {
            return false;
        }
    }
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

namespace {

// ByteBuffer compares with ASCII case ignored.
template <size_t count>
bool IsOneOf(const ByteBuffer& charset, const char* const (&names)[count])
{
    for (const char* name : names) {
        if (charset == ByteBuffer(name)) return true;
    }
    return false;
}

bool IsShiftJisCharset(const ByteBuffer& charset)
{
    static const char* const kNames[] = {"SHIFT_JIS", "SHIFT-JIS",   "SJIS",    "X-SJIS",
                                         "CP932",     "WINDOWS-31J", "MS_KANJI"};
    return IsOneOf(charset, kNames);
}

// The code a charset parameter names, of those taken as named.
enum NamedCode { kUnnamed, kNamedEuc, kNamedShiftJis, kNamedUtf8 };

NamedCode NamedCodeOf(const ByteBuffer& charset)
{
    if (JapaneseTextConverter::IsEucCharset(charset)) return kNamedEuc;
    if (JapaneseTextConverter::IsUtf8Charset(charset)) return kNamedUtf8;
    return IsShiftJisCharset(charset) ? kNamedShiftJis : kUnnamed;
}

}  // namespace

bool JapaneseTextConverter::IsEucCharset(const ByteBuffer& charset)
{
    static const char* const kNames[] = {"EUC-JP", "EUC_JP", "EUCJP", "X-EUC-JP"};
    return IsOneOf(charset, kNames);
}

bool JapaneseTextConverter::IsUtf8Charset(const ByteBuffer& charset)
{
    static const char* const kNames[] = {"UTF-8", "UTF8"};
    return IsOneOf(charset, kNames);
}

void JapaneseTextConverter::ToShiftJis(const ByteBuffer& text, uint32_t start, uint32_t end,
                                       const ByteBuffer& charset, ByteBuffer& out)
{
    const NamedCode named = NamedCodeOf(charset);
    if (named == kUnnamed || ContainsJis(text, start, end)) {
        ToShiftJis(text, start, end, out);
    } else if (named == kNamedEuc) {
        EucToShiftJis(text, start, end, out);
    } else if (named == kNamedUtf8) {
        Utf8ToShiftJis(text, start, end, out);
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
    return start < end && ContainsJisIn(text.GetData() + start, end - start);
}

bool JapaneseTextConverter::LooksLikeShiftJis(const ByteBuffer& text, uint32_t start, uint32_t end)
{
    if (end > text.GetLength()) {
        end = text.GetLength();
    }
    return start >= end || LooksLikeShiftJisIn(text.GetData() + start, end - start);
}

bool JapaneseTextConverter::AppendShiftJis(const unsigned char* data, uint32_t length,
                                           const ByteBuffer& charset, ByteBuffer& out,
                                           TextReadProgress* progress)
{
    if (length == 0) {
        return true;
    }
    // Room for the whole result in one block: converted text is never longer than its
    // source (but for malformed UTF-8, whose bytes may each become a double-byte mark), and
    // the stream converter reserves a chunk ahead.
    if (out.GetGrowStep() < length + 2 * kStreamBlock) {
        out.SetGrowStep(length + 2 * kStreamBlock);
    }
    if (!out.Reserve(length + kStreamBlock)) {
        return false;
    }
    const NamedCode named = NamedCodeOf(charset);
    if (named != kUnnamed && !ContainsJisIn(data, length)) {
        if (named == kNamedShiftJis) return Copy(data, length, out, progress);
        return Stream(named == kNamedEuc ? JapaneseStreamConverter::kEucToShiftJis
                                         : JapaneseStreamConverter::kUtf8ToShiftJis,
                      data, length, out, progress);
    }
    // Text without an escape is its own escape normalisation.
    if (std::memchr(data, kEsc, length) == nullptr) {
        if (ContainsJisIn(data, length)) {
            return Stream(JapaneseStreamConverter::kNormalisedJisToShiftJis, data, length, out,
                          progress);
        }
        return LooksLikeShiftJisIn(data, length)
                   ? Copy(data, length, out, progress)
                   : Stream(JapaneseStreamConverter::kEucToShiftJis, data, length, out, progress);
    }
    if (NormalisedContainsJis(data, length)) {
        return Stream(JapaneseStreamConverter::kJisToShiftJis, data, length, out, progress);
    }
    // Escapes in text that is no JIS at all: rare enough to be normalised whole first.
    ByteBuffer text(data, length);
    ByteBuffer converted;
    ToShiftJis(text, 0, length, converted);
    return !text.HasFailed() && !converted.HasFailed() && out.Append(converted);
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

void JapaneseTextConverter::Utf8ToShiftJis(const ByteBuffer& text, uint32_t start, uint32_t end,
                                           ByteBuffer& out)
{
    ConvertWhole(JapaneseStreamConverter::kUtf8ToShiftJis, text, start, end, out);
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
