#include "plugins/messages/mailtransport/JapaneseTextConverter.h"

#include "plugins/messages/mailtransport/JapaneseCodeConverter.h"
#include "plugins/messages/mailtransport/JapaneseStreamConverter.h"
#include "plugins/messages/mailtransport/MailCharset.h"
#include "plugins/messages/mailtransport/Utf8ToShiftJis.h"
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

// A pair that EUC-JP reads as a hiragana or a katakana, and Shift_JIS as two half-width
// katakana of which the first is the comma or the middle dot.
bool IsEucKana(unsigned char lead, unsigned char trail)
{
    return (lead == 0xA4 && trail >= 0xA1 && trail <= 0xF3) ||
           (lead == 0xA5 && trail >= 0xA1 && trail <= 0xF6);
}

// Lead bytes 0x81-0x9F outside 0x8E/0x8F exist only in Shift_JIS, 0xFD-0xFE only in
// EUC-JP; a pair whose second byte is 0xA1-0xFC may be either and is stepped over. Text of
// such pairs alone is EUC-JP when more than half of them are its kana, which Shift_JIS would
// make a comma or a dot before every other half-width katakana.
bool LooksLikeShiftJisIn(const unsigned char* data, uint32_t n)
{
    if (ContainsShiftJisWordMarker(data, n)) {
        return true;
    }
    uint32_t pairs = 0;
    uint32_t kana = 0;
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
            ++pairs;
            pos += 2;
        } else if (byte == 0x8F) {
            if (!hasNext || next <= 0xA0) {
                return true;
            }
            if (next == 0xFC) {
                return false;
            }
            ++pairs;
            pos += 2;
        } else if (byte >= 0xA1 && byte <= 0xFC) {
            if (!hasNext || next <= 0xA0) {
                return true;
            }
            if (next == 0xFD || next == 0xFE) {
                return false;
            }
            ++pairs;
            if (IsEucKana(byte, next)) ++kana;
            pos += 2;
        } else if (byte == 0xFD || byte == 0xFE) {
            return false;
        } else {
            ++pos;
        }
    }
    return kana * 2 <= pairs;
}

bool HasEightBit(const unsigned char* data, uint32_t n)
{
    for (uint32_t pos = 0; pos < n; ++pos) {
        if (data[pos] >= 0x80) return true;
    }
    return false;
}

// Every byte from 0x80 in a pair of 0xA1-0xFE, a katakana behind 0x8E, or a JIS X 0212
// character behind 0x8F.
bool IsWellFormedEucJp(const unsigned char* data, uint32_t n)
{
    for (uint32_t pos = 0; pos < n; ++pos) {
        const unsigned char byte = data[pos];
        if (byte < 0x80) continue;
        const uint32_t left = n - pos;
        const auto euc = [](unsigned char b) { return b >= 0xA1 && b <= 0xFE; };
        if (byte == 0x8E && left >= 2 && data[pos + 1] >= 0xA1 && data[pos + 1] <= 0xDF) {
            ++pos;
        } else if (byte == 0x8F && left >= 3 && euc(data[pos + 1]) && euc(data[pos + 2])) {
            pos += 2;
        } else if (euc(byte) && left >= 2 && euc(data[pos + 1])) {
            ++pos;
        } else {
            return false;
        }
    }
    return true;
}

// UTF-8 that a sender cut inside its last character (a long file name cut to a length).
// Shift_JIS of half-width katakana alone may look so too: one of its whole characters must
// have a byte that no such katakana has, and it must be no well-formed EUC-JP.
bool IsCutUtf8(const unsigned char* data, uint32_t n)
{
    if (!Utf8ToShiftJis::IsUtf8TextCutAtEnd(data, n)) return false;
    uint32_t cut = n - 1;
    while (data[cut] < 0xC0) --cut;  // the cut character's lead byte
    bool beyondKatakana = false;
    for (uint32_t pos = 0; pos < cut && !beyondKatakana; ++pos)
        beyondKatakana = data[pos] >= 0x80 && (data[pos] < 0xA1 || data[pos] > 0xDF);
    return beyondKatakana && !IsWellFormedEucJp(data, n);
}

// The code of the 8-bit bytes of text that names none.
enum EightBitCode { kShiftJisBytes, kEucJpBytes, kUtf8Bytes };

// UTF-8 where the text is well-formed UTF-8 or cut UTF-8, else Shift_JIS or EUC-JP as
// LooksLikeShiftJisIn tells. ASCII reads the same in all of them.
EightBitCode DetectEightBit(const unsigned char* data, uint32_t n)
{
    if (!HasEightBit(data, n)) return kShiftJisBytes;
    if (Utf8ToShiftJis::IsUtf8Text(data, n) || IsCutUtf8(data, n)) return kUtf8Bytes;
    return LooksLikeShiftJisIn(data, n) ? kShiftJisBytes : kEucJpBytes;
}

// Normalised JIS text, its 8-bit bytes outside the runs in the code given.
JapaneseStreamConverter::Direction NormalisedJisDirection(EightBitCode code)
{
    if (code == kEucJpBytes) return JapaneseStreamConverter::kEucAndNormalisedJisToShiftJis;
    if (code == kUtf8Bytes) return JapaneseStreamConverter::kUtf8AndNormalisedJisToShiftJis;
    return JapaneseStreamConverter::kNormalisedJisToShiftJis;
}

// Blocks of this size are handed to the stream converter, so that the buffers between its
// steps stay small however long the text is.
const uint32_t kStreamBlock = TextReadProgress::kBlock;

bool Stream(JapaneseStreamConverter::Direction direction, const unsigned char* data,
            uint32_t length, ByteBuffer& out, TextReadProgress* progress,
            const uint16_t* highHalf = nullptr)
{
    JapaneseStreamConverter converter(direction, highHalf);
    return TextReadProgress::InBlocks(data, length, progress,
                                      [&](const unsigned char* block, uint32_t size) {
                                          return converter.Put(block, size, out);
                                      }) &&
           converter.Finish(out);
}

bool Copy(const unsigned char* data, uint32_t length, ByteBuffer& out, TextReadProgress* progress)
{
    return TextReadProgress::InBlocks(
        data, length, progress,
        [&](const unsigned char* block, uint32_t size) { return out.Append(block, size); });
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

// How a text is converted under the charset that it names.
struct Plan {
    enum Way { kDetect, kCopy, kStream } way;
    JapaneseStreamConverter::Direction direction;
    const uint16_t* highHalf;
};

// A named code is taken as named, except that JIS escapes in a code where ASCII stands as
// itself show ISO-2022-JP text that was labelled wrongly; US-ASCII and the ISO-2022-JP family
// are read by the detection, as is a name not known. The Chinese and Korean codes are read as
// named whatever their bytes: they are never taken for Japanese.
Plan PlanFor(const MailCharset& charset, const unsigned char* data, uint32_t n)
{
    typedef JapaneseStreamConverter Stream;
    Plan plan = {Plan::kStream, Stream::kUtf8ToShiftJis, charset.GetHighHalf()};
    switch (charset.GetKind()) {
    case MailCharset::kUnknown:
    case MailCharset::kDetected: plan.way = Plan::kDetect; return plan;
    case MailCharset::kUtf16: plan.direction = Stream::kUtf16ToShiftJis; return plan;
    case MailCharset::kUtf16Be: plan.direction = Stream::kUtf16BeToShiftJis; return plan;
    case MailCharset::kUtf16Le: plan.direction = Stream::kUtf16LeToShiftJis; return plan;
    case MailCharset::kUtf7: plan.direction = Stream::kUtf7ToShiftJis; return plan;
    case MailCharset::kGb18030: plan.direction = Stream::kGb18030ToShiftJis; return plan;
    case MailCharset::kBig5: plan.direction = Stream::kBig5ToShiftJis; return plan;
    case MailCharset::kEucKr: plan.direction = Stream::kUhcToShiftJis; return plan;
    case MailCharset::kIso2022Kr: plan.direction = Stream::kIso2022KrToShiftJis; return plan;
    case MailCharset::kHzGb2312: plan.direction = Stream::kHzToShiftJis; return plan;
    default: break;
    }
    if (ContainsJisIn(data, n)) {
        plan.way = Plan::kDetect;
    } else if (charset.GetKind() == MailCharset::kShiftJis) {
        plan.way = Plan::kCopy;
    } else if (charset.GetKind() == MailCharset::kEucJp) {
        plan.direction = Stream::kEucToShiftJis;
    } else if (charset.GetKind() == MailCharset::kSingleByte) {
        plan.direction = Stream::kSingleByteToShiftJis;
    }
    return plan;
}

}  // namespace

void JapaneseTextConverter::ToShiftJis(const ByteBuffer& text, uint32_t start, uint32_t end,
                                       const ByteBuffer& charset, ByteBuffer& out)
{
    ToShiftJis(text, start, end, MailCharset::Of(charset), out);
}

void JapaneseTextConverter::ToShiftJis(const ByteBuffer& text, uint32_t start, uint32_t end,
                                       const MailCharset& charset, ByteBuffer& out)
{
    if (!PrepareRange(text, start, end, out)) return;
    const Plan plan = PlanFor(charset, text.GetData() + start, end - start);
    if (plan.way == Plan::kDetect) {
        ToShiftJis(text, start, end, out);
    } else if (plan.way == Plan::kCopy) {
        AppendRange(out, text.GetData(), start, end);
    } else {
        JapaneseStreamConverter converter(plan.direction, plan.highHalf);
        if (converter.Put(text.GetData() + start, end - start, out)) converter.Finish(out);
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
    const EightBitCode code = DetectEightBit(text.GetData() + start, end - start);
    if (ContainsJis(text, start, end)) {
        ConvertWhole(NormalisedJisDirection(code), text, start, end, out);
    } else if (code == kUtf8Bytes) {
        ConvertWhole(JapaneseStreamConverter::kUtf8ToShiftJis, text, start, end, out);
    } else if (code == kShiftJisBytes) {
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
    // source (but for malformed text, whose bytes may each become a double-byte mark), and
    // the stream converter reserves a chunk ahead.
    if (out.GetGrowStep() < length + 2 * kStreamBlock) {
        out.SetGrowStep(length + 2 * kStreamBlock);
    }
    if (!out.Reserve(length + kStreamBlock)) {
        return false;
    }
    const Plan plan = PlanFor(MailCharset::Of(charset), data, length);
    if (plan.way == Plan::kCopy) return Copy(data, length, out, progress);
    if (plan.way == Plan::kStream)
        return Stream(plan.direction, data, length, out, progress, plan.highHalf);
    // Text without an escape is its own escape normalisation.
    if (std::memchr(data, kEsc, length) == nullptr) {
        const EightBitCode code = DetectEightBit(data, length);
        if (ContainsJisIn(data, length))
            return Stream(NormalisedJisDirection(code), data, length, out, progress);
        if (code == kUtf8Bytes)
            return Stream(JapaneseStreamConverter::kUtf8ToShiftJis, data, length, out, progress);
        return code == kShiftJisBytes
                   ? Copy(data, length, out, progress)
                   : Stream(JapaneseStreamConverter::kEucToShiftJis, data, length, out, progress);
    }
    if (!HasEightBit(data, length) && NormalisedContainsJis(data, length)) {
        return Stream(JapaneseStreamConverter::kJisToShiftJis, data, length, out, progress);
    }
    // Escapes in text that is no JIS at all, or beside 8-bit bytes whose code is found in the
    // normalised text: rare enough to be normalised whole first.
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
