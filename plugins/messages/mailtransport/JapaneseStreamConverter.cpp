#include "plugins/messages/mailtransport/JapaneseStreamConverter.h"

#include <cstring>

#include "plugins/messages/mailtransport/DoubleByteReader.h"
#include "plugins/messages/mailtransport/JapaneseCodeConverter.h"
#include "plugins/messages/mailtransport/JisEscape.h"
#include "plugins/messages/mailtransport/Utf8ToShiftJis.h"

namespace {

using namespace JisEscape;

const unsigned char kKanjiIn[3] = {0x1B, '$', 'B'};
const unsigned char kAsciiIn[3] = {0x1B, '(', 'B'};
const unsigned char kKatakanaIn[3] = {0x1B, '(', 'I'};

// kKanji stands for the double-byte cells of ISO-2022-KR and HZ too.
enum Mode { kAscii, kKanji, kKatakana };

// Writes straight into the output's free room, reserved a chunk at a time.
class Writer {
public:
    explicit Writer(ByteBuffer& out) : out_(out) {}
    ~Writer() { Commit(); }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // Room for count more bytes; false when the output cannot grow.
    bool Room(uint32_t count)
    {
        if (static_cast<uint32_t>(end_ - next_) >= count) return true;
        Commit();
        uint32_t size = count > kChunk ? count : kChunk;
        start_ = next_ = out_.Reserve(size);
        end_ = next_ ? next_ + size : nullptr;
        return next_ != nullptr;
    }
    void Put(unsigned char byte) { *next_++ = byte; }
    void Put(const unsigned char* bytes, uint32_t count)
    {
        std::memcpy(next_, bytes, count);
        next_ += count;
    }
    bool Copy(const unsigned char* bytes, uint32_t count)
    {
        if (count == 0) return true;
        if (!Room(count)) return false;
        Put(bytes, count);
        return true;
    }
    void Commit()
    {
        if (start_) out_.Grow(static_cast<uint32_t>(next_ - start_));
        start_ = next_;
    }

private:
    static const uint32_t kChunk = 65536;
    ByteBuffer& out_;
    unsigned char* start_ = nullptr;
    unsigned char* next_ = nullptr;
    unsigned char* end_ = nullptr;
};

// The first ESC at or after pos followed by two more bytes before n that matches, or n.
// *cut is set to the position of an ESC too close to n to be read whole (or n).
uint32_t FindEscape(const unsigned char* in, uint32_t pos, uint32_t n,
                    bool (*matches)(const unsigned char*), uint32_t* cut)
{
    *cut = n;
    while (pos < n) {
        const void* hit = std::memchr(in + pos, kEsc, n - pos);
        if (!hit) return n;
        pos = static_cast<uint32_t>(static_cast<const unsigned char*>(hit) - in);
        if (n - pos < 3) {
            *cut = pos;
            return n;
        }
        if (!matches || matches(in + pos)) return pos;
        ++pos;
    }
    return n;
}

uint32_t FindByte(const unsigned char* in, uint32_t pos, uint32_t n, unsigned char byte)
{
    if (pos >= n) return n;
    const void* hit = std::memchr(in + pos, byte, n - pos);
    return hit ? static_cast<uint32_t>(static_cast<const unsigned char*>(hit) - in) : n;
}

uint32_t ShiftJisToJis(int& mode, const unsigned char* in, uint32_t n, bool final, Writer& out)
{
    uint32_t pos = 0;
    while (pos < n) {
        if (!out.Room(8)) return pos;
        unsigned char byte = in[pos];
        if (n - pos >= 2 && JapaneseCodeConverter::IsShiftJisPair(in + pos)) {
            if (mode != kKanji) {
                out.Put(kKanjiIn, 3);
                mode = kKanji;
            }
            unsigned char pair[2] = {byte, in[pos + 1]};
            JapaneseCodeConverter::ShiftJisToJis(pair);
            out.Put(pair, 2);
            pos += 2;
            continue;
        }
        if (!final && n - pos == 1 && JapaneseCodeConverter::IsShiftJisLead(byte))
            return pos;  // its trail byte comes with the next block
        bool katakana = byte >= 0xA1 && byte <= 0xDF;
        int wanted = katakana ? kKatakana : kAscii;
        if (mode != wanted) {
            out.Put(katakana ? kKatakanaIn : kAsciiIn, 3);
            mode = wanted;
        }
        out.Put(static_cast<unsigned char>(katakana ? byte & 0x7F : byte));
        ++pos;
    }
    if (final && mode != kAscii && out.Room(3)) {
        out.Put(kAsciiIn, 3);
        mode = kAscii;
    }
    return pos;
}

uint32_t ShiftJisToEuc(const unsigned char* in, uint32_t n, bool final, Writer& out)
{
    uint32_t pos = 0;
    while (pos < n) {
        if (!out.Room(2)) return pos;
        unsigned char byte = in[pos];
        if (n - pos >= 2 && JapaneseCodeConverter::IsShiftJisPair(in + pos)) {
            unsigned char pair[2] = {byte, in[pos + 1]};
            JapaneseCodeConverter::ShiftJisToEuc(pair);
            out.Put(pair, 2);
            pos += 2;
            continue;
        }
        if (!final && n - pos == 1 && JapaneseCodeConverter::IsShiftJisLead(byte)) return pos;
        if (byte >= 0xA1 && byte <= 0xDF) out.Put(0x8E);
        out.Put(byte);
        ++pos;
    }
    return pos;
}

bool IsEucByte(unsigned char byte)
{
    return byte >= 0xA1 && byte <= 0xFE;
}

void PutGeta(Writer& out)
{
    out.Put(static_cast<unsigned char>(JapaneseCodeConverter::kGetaShiftJis >> 8));
    out.Put(static_cast<unsigned char>(JapaneseCodeConverter::kGetaShiftJis & 0xFF));
}

// 0x8F starts a JIS X 0212 character of three bytes, which Shift_JIS cannot hold: it becomes
// one geta mark, so that the next character keeps its alignment. A lead byte whose trail byte
// is missing or not one of EUC-JP, and a byte that begins no character, becomes the geta mark
// alone: the byte behind it is read as it stands, never taken with it.
uint32_t EucToShiftJis(const unsigned char* in, uint32_t n, bool final, Writer& out)
{
    uint32_t pos = 0;
    while (pos < n) {
        unsigned char byte = in[pos];
        if (byte < 0x80) {
            uint32_t runEnd = pos + 1;
            while (runEnd < n && in[runEnd] < 0x80) ++runEnd;
            if (!out.Copy(in + pos, runEnd - pos)) return pos;
            pos = runEnd;
            continue;
        }
        uint32_t unit = byte == 0x8F ? 3 : (byte == 0x8E || IsEucByte(byte)) ? 2 : 1;
        if (!final && n - pos < unit) return pos;
        if (!out.Room(2)) return pos;
        uint32_t left = n - pos;
        if (byte == 0x8E && left >= 2 && in[pos + 1] >= 0xA1 && in[pos + 1] <= 0xDF) {
            out.Put(in[pos + 1]);
        } else if (byte == 0x8F && left >= 3 && IsEucByte(in[pos + 1]) && IsEucByte(in[pos + 2])) {
            PutGeta(out);
        } else if (IsEucByte(byte) && left >= 2 && IsEucByte(in[pos + 1])) {
            unsigned char pair[2] = {byte, in[pos + 1]};
            JapaneseCodeConverter::EucToShiftJis(pair);
            out.Put(pair, 2);
        } else {
            PutGeta(out);
            unit = 1;
        }
        pos += unit;
    }
    return n;
}

// ASCII runs are copied as they are; a character cut short at the end of the text is malformed.
uint32_t Utf8ToShiftJisStep(const unsigned char* in, uint32_t n, bool final, Writer& out)
{
    uint32_t pos = 0;
    while (pos < n) {
        if (in[pos] < 0x80) {
            uint32_t runEnd = pos + 1;
            while (runEnd < n && in[runEnd] < 0x80) ++runEnd;
            if (!out.Copy(in + pos, runEnd - pos)) return pos;
            pos = runEnd;
            continue;
        }
        uint32_t codePoint = Utf8ToShiftJis::kMalformed;
        uint32_t used = Utf8ToShiftJis::Read(in + pos, n - pos, &codePoint);
        if (used == 0 && !final) return pos;
        if (used == 0) used = n - pos;
        if (!out.Room(2)) return pos;
        unsigned char bytes[2];
        out.Put(bytes, Utf8ToShiftJis::Write(codePoint, bytes));
        pos += used;
    }
    return n;
}

enum ByteOrder { kUndecided, kBigEndian, kLittleEndian };

void PutCodePoint(Writer& out, uint32_t codePoint)
{
    unsigned char bytes[2];
    out.Put(bytes, Utf8ToShiftJis::Write(codePoint, bytes));
}

// ASCII bytes up to the first other one, or up to stop, are copied; false when out cannot grow.
bool CopyAscii(const unsigned char* in, uint32_t n, uint32_t* pos, Writer& out, int stop = -1)
{
    uint32_t runEnd = *pos;
    while (runEnd < n && in[runEnd] < 0x80 && in[runEnd] != stop) ++runEnd;
    if (!out.Copy(in + *pos, runEnd - *pos)) return false;
    *pos = runEnd;
    return true;
}

uint32_t SingleByteToShiftJis(const uint16_t* highHalf, const unsigned char* in, uint32_t n,
                              Writer& out)
{
    uint32_t pos = 0;
    while (pos < n) {
        if (!CopyAscii(in, n, &pos, out)) return pos;
        if (pos == n) break;
        if (!out.Room(2)) return pos;
        uint16_t codePoint = highHalf[in[pos] - 0x80];
        PutCodePoint(out, codePoint != 0 ? codePoint : Utf8ToShiftJis::kMalformed);
        ++pos;
    }
    return n;
}

// One UTF-16 unit (room for four bytes is made): a high surrogate waits for its low half, and a
// half without its partner is malformed.
void PutUtf16Unit(uint32_t* highSurrogate, uint32_t unit, Writer& out)
{
    const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
    if (*highSurrogate != 0 && !low) {
        PutCodePoint(out, Utf8ToShiftJis::kMalformed);
        *highSurrogate = 0;
    }
    if (unit >= 0xD800 && unit <= 0xDBFF) {
        *highSurrogate = unit;
        return;
    }
    if (low) {
        uint32_t high = *highSurrogate;
        *highSurrogate = 0;
        PutCodePoint(out, high != 0 ? 0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00)
                                    : Utf8ToShiftJis::kMalformed);
        return;
    }
    PutCodePoint(out, unit);
}

// A high surrogate still waiting at the end of the text, or of a UTF-7 section, is malformed.
void EndSurrogates(uint32_t* highSurrogate, Writer& out)
{
    if (*highSurrogate == 0) return;
    PutCodePoint(out, Utf8ToShiftJis::kMalformed);
    *highSurrogate = 0;
}

// A byte-order mark that opens the text tells the order where the name does not, and is not
// text; an odd byte at the end is malformed.
uint32_t Utf16ToShiftJis(JapaneseStreamConverter::UnicodeState* state, const unsigned char* in,
                         uint32_t n, bool final, Writer& out)
{
    uint32_t pos = 0;
    if (state->atStart) {
        if (n < 2 && !final) return 0;
        state->atStart = false;
        const bool big = n >= 2 && in[0] == 0xFE && in[1] == 0xFF;
        const bool little = n >= 2 && in[0] == 0xFF && in[1] == 0xFE;
        if (state->byteOrder == kUndecided) state->byteOrder = little ? kLittleEndian : kBigEndian;
        if ((big && state->byteOrder == kBigEndian) ||
            (little && state->byteOrder == kLittleEndian))
            pos = 2;
    }
    while (n - pos >= 2) {
        if (!out.Room(4)) return pos;
        uint32_t unit = state->byteOrder == kBigEndian ? (uint32_t(in[pos]) << 8 | in[pos + 1])
                                                       : (uint32_t(in[pos + 1]) << 8 | in[pos]);
        PutUtf16Unit(&state->highSurrogate, unit, out);
        pos += 2;
    }
    if (!final) return pos;
    if (!out.Room(4)) return pos;
    if (pos < n) PutCodePoint(out, Utf8ToShiftJis::kMalformed);
    EndSurrogates(&state->highSurrogate, out);
    return n;
}

int Base64Value(unsigned char byte)
{
    if (byte >= 'A' && byte <= 'Z') return byte - 'A';
    if (byte >= 'a' && byte <= 'z') return byte - 'a' + 26;
    if (byte >= '0' && byte <= '9') return byte - '0' + 52;
    if (byte == '+') return 62;
    if (byte == '/') return 63;
    return -1;
}

// RFC 2152: "+" opens a section of UTF-16 in base64, which the first other byte ends (a "-"
// that ends it is dropped, and "+-" is "+"); bits left over at its end are padding.
uint32_t Utf7ToShiftJis(JapaneseStreamConverter::UnicodeState* state, const unsigned char* in,
                        uint32_t n, bool final, Writer& out)
{
    uint32_t pos = 0;
    while (pos < n) {
        if (!state->inBase64 && !CopyAscii(in, n, &pos, out, '+')) return pos;
        if (pos == n) break;
        if (!out.Room(4)) return pos;
        const unsigned char byte = in[pos++];
        if (state->inBase64) {
            const int value = Base64Value(byte);
            if (value >= 0) {
                state->bits = (state->bits << 6 | uint32_t(value)) & 0xFFFFFF;
                state->bitCount += 6;
                state->justShifted = false;
                if (state->bitCount >= 16) {
                    state->bitCount -= 16;
                    PutUtf16Unit(&state->highSurrogate, (state->bits >> state->bitCount) & 0xFFFF,
                                 out);
                }
                continue;
            }
            const bool plus = state->justShifted && byte == '-';
            state->inBase64 = false;
            state->bits = 0;
            state->bitCount = 0;
            EndSurrogates(&state->highSurrogate, out);
            if (plus) out.Put('+');
            if (byte == '-') continue;
        }
        if (byte == '+') {
            state->inBase64 = true;
            state->justShifted = true;
        } else if (byte < 0x80) {
            out.Put(byte);
        } else {
            PutCodePoint(out, Utf8ToShiftJis::kMalformed);
        }
    }
    if (final && out.Room(2)) EndSurrogates(&state->highSurrogate, out);
    return n;
}

// The character of a double-byte code at in (room for two bytes is made): the bytes taken, 0
// when it goes on in the next block.
uint32_t PutCharacter(DoubleByteTables::SetId set, const unsigned char* in, uint32_t n, bool final,
                      Writer& out)
{
    uint32_t codePoint = Utf8ToShiftJis::kMalformed;
    const uint32_t used = DoubleByteReader::Read(set, in, n, final, &codePoint);
    if (used != 0) PutCodePoint(out, codePoint);
    return used;
}

uint32_t DoubleByteToShiftJis(DoubleByteTables::SetId set, const unsigned char* in, uint32_t n,
                              bool final, Writer& out)
{
    uint32_t pos = 0;
    while (pos < n) {
        if (!CopyAscii(in, n, &pos, out)) return pos;
        if (pos == n) break;
        if (!out.Room(2)) return pos;
        const uint32_t used = PutCharacter(set, in + pos, n - pos, final, out);
        if (used == 0) return pos;
        pos += used;
    }
    return n;
}

// A cell of a 7-bit double-byte form at in (room for two bytes is made): 0 when its second
// byte has not come yet; a first byte without a second is malformed alone.
uint32_t PutCell(DoubleByteTables::SetId set, const unsigned char* in, uint32_t n, bool final,
                 Writer& out)
{
    if (n < 2 && !final) return 0;
    if (n < 2 || !DoubleByteReader::IsCellByte(in[1])) {
        PutCodePoint(out, Utf8ToShiftJis::kMalformed);
        return 1;
    }
    PutCodePoint(out, DoubleByteReader::ReadCell(set, in[0], in[1]));
    return 2;
}

// A byte of a 7-bit double-byte form that is no shift of its own (room for two bytes is made):
// the bytes taken, 0 when its character goes on in the next block. 8-bit bytes are the 8-bit
// code written unshifted; a line ends in ASCII.
uint32_t PutSevenBitFormByte(DoubleByteTables::SetId set, int& mode, const unsigned char* in,
                             uint32_t n, bool final, Writer& out)
{
    const unsigned char byte = in[0];
    if (byte >= 0x80) return PutCharacter(set, in, n, final, out);
    if (mode == kKanji && DoubleByteReader::IsCellByte(byte))
        return PutCell(set, in, n, final, out);
    if (byte == '\r' || byte == '\n') mode = kAscii;
    out.Put(byte);
    return 1;
}

const unsigned char kKsc5601Designation[4] = {kEsc, '$', ')', 'C'};

bool IsIso2022KrControl(unsigned char byte)
{
    return byte == kEsc || byte == kShiftOut || byte == kShiftIn;
}

// RFC 1557: the designation of KS C 5601 (ESC $ ) C) at the head of the text is dropped, SO
// shifts to its cells and SI back to ASCII.
uint32_t Iso2022KrToShiftJis(int& mode, const unsigned char* in, uint32_t n, bool final,
                             Writer& out)
{
    const DoubleByteTables::SetId set = DoubleByteTables::kUhc;
    uint32_t pos = 0;
    while (pos < n) {
        if (mode == kAscii) {
            uint32_t runEnd = pos;
            while (runEnd < n && in[runEnd] < 0x80 && !IsIso2022KrControl(in[runEnd])) ++runEnd;
            if (!out.Copy(in + pos, runEnd - pos)) return pos;
            pos = runEnd;
            if (pos == n) break;
        }
        if (!out.Room(2)) return pos;
        const unsigned char byte = in[pos];
        const uint32_t left = n - pos;
        uint32_t used = 1;
        if (byte == kEsc) {
            const bool designation =
                std::memcmp(in + pos, kKsc5601Designation, left < 4 ? left : 4) == 0;
            if (designation && left < 4 && !final) return pos;
            if (designation && left >= 4)
                used = 4;
            else
                out.Put(byte);
        } else if (byte == kShiftOut || byte == kShiftIn) {
            mode = byte == kShiftOut ? kKanji : kAscii;
        } else {
            used = PutSevenBitFormByte(set, mode, in + pos, left, final, out);
        }
        if (used == 0) return pos;
        pos += used;
    }
    return n;
}

// RFC 1843: "~{" shifts to the cells of GB2312 and "~}" back to ASCII; in ASCII "~~" is a
// tilde and a tilde before a line break joins the lines.
uint32_t HzToShiftJis(int& mode, const unsigned char* in, uint32_t n, bool final, Writer& out)
{
    const DoubleByteTables::SetId set = DoubleByteTables::kGb18030;
    uint32_t pos = 0;
    while (pos < n) {
        if (mode == kAscii && !CopyAscii(in, n, &pos, out, '~')) return pos;
        if (pos == n) break;
        if (!out.Room(2)) return pos;
        const unsigned char byte = in[pos];
        const uint32_t left = n - pos;
        const unsigned char next = left >= 2 ? in[pos + 1] : 0;
        uint32_t used = 1;
        if (byte == '~' && left < 3 && !final) {
            return pos;  // what follows the tilde decides
        } else if (byte == '~' && next == (mode == kAscii ? '{' : '}')) {
            mode = mode == kAscii ? kKanji : kAscii;
            used = 2;
        } else if (byte == '~' && mode == kAscii && next == '~') {
            out.Put('~');
            used = 2;
        } else if (byte == '~' && mode == kAscii && (next == '\n' || next == '\r')) {
            used = next == '\r' && left >= 3 && in[pos + 2] == '\n' ? 3 : 2;
        } else {
            used = PutSevenBitFormByte(set, mode, in + pos, left, final, out);
        }
        if (used == 0) return pos;
        pos += used;
    }
    return n;
}

bool PutModeChange(Writer& out, int from, int to)
{
    if (from == to) return true;
    if (!out.Room(4)) return false;
    if (from == kKanji)
        out.Put(kAsciiIn, 3);
    else if (from == kKatakana)
        out.Put(kShiftIn);
    if (to == kKanji)
        out.Put(kKanjiIn, 3);
    else if (to == kKatakana)
        out.Put(kShiftOut);
    return true;
}

// The mode an exactly written escape selects; -1 for any other escape.
int EscapeMode(const unsigned char* escape)
{
    unsigned char first = escape[1];
    unsigned char second = escape[2];
    if (first == '$' && (second == 'B' || second == '@')) return kKanji;
    if (first == '(' && second == 'I') return kKatakana;
    if (first == '(' && (second == 'B' || second == 'J')) return kAscii;
    return -1;
}

uint32_t NormaliseEscapes(int& mode, const unsigned char* in, uint32_t n, bool final, Writer& out)
{
    uint32_t copied = 0;
    uint32_t pos = 0;
    for (;;) {
        uint32_t cut = n;
        pos = FindEscape(in, pos, n, nullptr, &cut);
        if (pos == n) {
            uint32_t end = final ? n : cut;
            if (!out.Copy(in + copied, end - copied)) return copied;
            if (final && !PutModeChange(out, mode, kAscii)) return n;
            if (final) mode = kAscii;
            return end;
        }
        int target = EscapeMode(in + pos);
        if (target < 0) {
            ++pos;
            continue;
        }
        if (!out.Copy(in + copied, pos - copied) || !PutModeChange(out, mode, target))
            return copied;
        mode = target;
        pos += 3;
        copied = pos;
    }
}

// Double-byte runs between a kanji-in and a kanji-out escape become Shift_JIS. A run
// that is never closed, or has an odd number of bytes, leaves it and all the rest of the
// text as it is.
uint32_t KanjiRuns(bool& raw, uint32_t& scanned, const unsigned char* in, uint32_t n, bool final,
                   Writer& out)
{
    if (raw) return out.Copy(in, n) ? n : 0;
    uint32_t pos = 0;
    while (pos < n) {
        uint32_t cut = n;
        uint32_t escape = FindEscape(in, pos, n, IsKanjiIn, &cut);
        if (escape == n) {
            uint32_t end = final ? n : cut;
            return out.Copy(in + pos, end - pos) ? end : pos;
        }
        if (!out.Copy(in + pos, escape - pos)) return pos;
        uint32_t runStart = escape + 3;
        // A run held back from the last block was searched up to scanned already.
        uint32_t from = escape == 0 && scanned > 5 ? scanned - 2 : runStart;
        uint32_t closeCut = n;
        uint32_t close = FindEscape(in, from, n, IsKanjiOut, &closeCut);
        if (close == n && !final) {
            scanned = closeCut - escape;  // the held bytes begin at the escape
            return escape;
        }
        scanned = 0;
        if (close == n || (close - runStart) % 2 != 0) {
            raw = true;
            return out.Copy(in + escape, n - escape) ? n : escape;
        }
        if (!out.Room(close - runStart)) return escape;
        for (uint32_t p = runStart; p < close; p += 2) {
            unsigned char pair[2] = {in[p], in[p + 1]};
            JapaneseCodeConverter::JisToShiftJis(pair);
            out.Put(pair, 2);
        }
        pos = close + 3;
    }
    return n;
}

// SO ... SI sections become half-width katakana; an SO without a later SI leaves the rest
// of the text as it is.
uint32_t KatakanaSections(uint32_t& scanned, const unsigned char* in, uint32_t n, bool final,
                          Writer& out)
{
    uint32_t pos = 0;
    while (pos < n) {
        uint32_t shiftOut = FindByte(in, pos, n, kShiftOut);
        if (!out.Copy(in + pos, shiftOut - pos)) return pos;
        if (shiftOut == n) return n;
        uint32_t from = shiftOut == 0 && scanned > 1 ? scanned : shiftOut + 1;
        uint32_t shiftIn = FindByte(in, from, n, kShiftIn);
        if (shiftIn == n) {
            if (!final) {
                scanned = n - shiftOut;  // the held bytes begin at the SO
                return shiftOut;
            }
            scanned = 0;
            return out.Copy(in + shiftOut, n - shiftOut) ? n : shiftOut;
        }
        scanned = 0;
        if (!out.Room(shiftIn - shiftOut)) return shiftOut;
        for (uint32_t i = shiftOut + 1; i < shiftIn; ++i)
            out.Put(static_cast<unsigned char>(in[i] | 0x80));
        pos = shiftIn + 1;
    }
    return n;
}

}  // namespace

JapaneseStreamConverter::JapaneseStreamConverter(Direction direction, const uint16_t* highHalf)
    : stepCount_(0)
{
    static const Step kChains[][kMaxSteps] = {
        {kSjisToJis},
        {kSjisToEuc},
        {kEucToSjis},
        {kNormalise},
        {kKanjiRuns, kKatakana},
        {kNormalise, kKanjiRuns, kKatakana},
        {kUtf8ToSjis},
        {kSingleByteToSjis},
        {kUtf16ToSjis},
        {kUtf16ToSjis},
        {kUtf16ToSjis},
        {kUtf7ToSjis},
        {kDoubleByteToSjis},
        {kDoubleByteToSjis},
        {kDoubleByteToSjis},
        {kIso2022KrToSjis},
        {kHzToSjis},
        {kEucToSjis, kKanjiRuns, kKatakana},
        {kUtf8ToSjis, kKanjiRuns, kKatakana},
    };
    static const int kLengths[] = {1, 1, 1, 1, 2, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 3, 3};
    static_assert(sizeof kLengths / sizeof kLengths[0] == kLastDirection + 1,
                  "a chain for each direction");
    DoubleByteTables::SetId set = DoubleByteTables::kGb18030;
    if (direction == kBig5ToShiftJis) set = DoubleByteTables::kBig5;
    if (direction == kUhcToShiftJis) set = DoubleByteTables::kUhc;
    stepCount_ = kLengths[direction];
    for (int i = 0; i < stepCount_; ++i) {
        StepState& state = steps_[i];
        state.step = kChains[direction][i];
        state.mode = kAscii;
        state.raw = false;
        state.scanned = 0;
        state.highHalf = highHalf;
        state.doubleByteSet = set;
        state.unicode = UnicodeState();
        state.unicode.atStart = true;
        if (direction == kUtf16BeToShiftJis) state.unicode.byteOrder = kBigEndian;
        if (direction == kUtf16LeToShiftJis) state.unicode.byteOrder = kLittleEndian;
    }
}

bool JapaneseStreamConverter::Put(const unsigned char* data, uint32_t length, ByteBuffer& out)
{
    return Run(0, data, length, false, out);
}

bool JapaneseStreamConverter::Finish(ByteBuffer& out)
{
    return Run(0, nullptr, 0, true, out);
}

uint32_t JapaneseStreamConverter::Convert(StepState& state, const unsigned char* in, uint32_t n,
                                          bool final, ByteBuffer& out)
{
    Writer writer(out);
    switch (state.step) {
    case kSjisToJis: return ShiftJisToJis(state.mode, in, n, final, writer);
    case kSjisToEuc: return ShiftJisToEuc(in, n, final, writer);
    case kEucToSjis: return EucToShiftJis(in, n, final, writer);
    case kNormalise: return NormaliseEscapes(state.mode, in, n, final, writer);
    case kKanjiRuns: return KanjiRuns(state.raw, state.scanned, in, n, final, writer);
    case kKatakana: return KatakanaSections(state.scanned, in, n, final, writer);
    case kUtf8ToSjis: return Utf8ToShiftJisStep(in, n, final, writer);
    case kSingleByteToSjis: return SingleByteToShiftJis(state.highHalf, in, n, writer);
    case kUtf16ToSjis: return Utf16ToShiftJis(&state.unicode, in, n, final, writer);
    case kUtf7ToSjis: return Utf7ToShiftJis(&state.unicode, in, n, final, writer);
    case kDoubleByteToSjis:
        return DoubleByteToShiftJis(static_cast<DoubleByteTables::SetId>(state.doubleByteSet), in,
                                    n, final, writer);
    case kIso2022KrToSjis: return Iso2022KrToShiftJis(state.mode, in, n, final, writer);
    case kHzToSjis: return HzToShiftJis(state.mode, in, n, final, writer);
    }
    return n;
}

bool JapaneseStreamConverter::Run(int index, const unsigned char* data, uint32_t length, bool final,
                                  ByteBuffer& out)
{
    StepState& state = steps_[index];
    ByteBuffer& target = index + 1 < stepCount_ ? between_[index] : out;
    const unsigned char* in = data;
    uint32_t n = length;
    bool fromHeld = !state.held.IsEmpty();
    if (fromHeld) {
        if (!state.held.Append(data, length)) return false;
        in = state.held.GetData();
        n = state.held.GetLength();
    }
    uint32_t consumed = Convert(state, in, n, final, target);
    if (target.HasFailed()) return false;
    if (fromHeld && consumed == 0) {
        // All of it stays held; it is there already.
    } else if (fromHeld) {
        ByteBuffer rest(in + consumed, n - consumed);
        if (rest.HasFailed()) return false;
        state.held = rest;
    } else if (consumed < n && !state.held.Append(in + consumed, n - consumed)) {
        return false;
    }
    if (index + 1 == stepCount_) return true;
    bool passed = Run(index + 1, target.GetData(), target.GetLength(), final, out);
    target.Empty();
    return passed;
}
