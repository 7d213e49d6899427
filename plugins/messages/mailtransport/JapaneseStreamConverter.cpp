#include "plugins/messages/mailtransport/JapaneseStreamConverter.h"

#include <cstring>

#include "plugins/messages/mailtransport/JapaneseCodeConverter.h"
#include "plugins/messages/mailtransport/JisEscape.h"
#include "plugins/messages/mailtransport/Utf8ToShiftJis.h"

namespace {

using namespace JisEscape;

const unsigned char kKanjiIn[3] = {0x1B, '$', 'B'};
const unsigned char kAsciiIn[3] = {0x1B, '(', 'B'};
const unsigned char kKatakanaIn[3] = {0x1B, '(', 'I'};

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

// 0x8F starts a JIS X 0212 character of three bytes, which Shift_JIS cannot hold: all
// three are dropped so that the next character keeps its alignment.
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
        uint32_t unit = byte == 0x8F ? 3 : (byte == 0x8E || (byte >= 0xA1 && byte <= 0xFE)) ? 2 : 1;
        if (!final && n - pos < unit) return pos;
        if (!out.Room(2)) return pos;
        bool hasNext = n - pos >= 2;
        if (byte == 0x8E) {
            if (hasNext) out.Put(in[pos + 1]);
        } else if (byte >= 0xA1 && byte <= 0xFE && hasNext) {
            unsigned char pair[2] = {byte, in[pos + 1]};
            JapaneseCodeConverter::EucToShiftJis(pair);
            out.Put(pair, 2);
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

JapaneseStreamConverter::JapaneseStreamConverter(Direction direction) : stepCount_(0)
{
    static const Step kChains[][kMaxSteps] = {
        {kSjisToJis},
        {kSjisToEuc},
        {kEucToSjis},
        {kNormalise},
        {kKanjiRuns, kKatakana},
        {kNormalise, kKanjiRuns, kKatakana},
        {kUtf8ToSjis},
    };
    static const int kLengths[] = {1, 1, 1, 1, 2, 3, 1};
    stepCount_ = kLengths[direction];
    for (int i = 0; i < stepCount_; ++i) {
        steps_[i].step = kChains[direction][i];
        steps_[i].mode = kAscii;
        steps_[i].raw = false;
        steps_[i].scanned = 0;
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
