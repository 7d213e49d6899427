#include "plugins/messages/mailtransport/Base64Codec.h"

#include <climits>
#include <cstring>

#include "plugins/messages/mailtransport/MailMemory.h"

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Value of each alphabet character; -1 for every other byte. places[k] holds the value of the
// character at place k of a group of four already in its bits of the three decoded bytes, as
// they lie in memory when the group's word is stored little-endian (the first byte lowest); a
// byte outside the alphabet sets the word's top byte instead, so that one test tells a whole
// group apart.
struct DecodeTable {
    signed char values[256] = {};
    uint32_t places[4][256] = {};
    constexpr DecodeTable()
    {
        for (int i = 0; i < 256; ++i) {
            values[i] = -1;
        }
        for (int i = 0; i < 64; ++i) {
            values[static_cast<unsigned char>(kAlphabet[i])] = static_cast<signed char>(i);
        }
        for (int i = 0; i < 256; ++i) {
            if (values[i] < 0) {
                for (int k = 0; k < 4; ++k) places[k][i] = kOutside;
                continue;
            }
            const uint32_t v = static_cast<uint32_t>(values[i]);
            places[0][i] = v << 2;
            places[1][i] = (v >> 4) | (v & 0x0F) << 12;
            places[2][i] = (v >> 2) << 8 | (v & 0x03) << 22;
            places[3][i] = v << 16;
        }
    }
    static constexpr uint32_t kOutside = 0xFF000000u;
};

constexpr DecodeTable kDecodeTable;

// The groups' words are stored as they are: the decoded bytes lie in their order only on a
// little-endian machine, which every target of the program is.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "groups are stored little-endian");

inline int DecodeValue(unsigned char c)
{
    return kDecodeTable.values[c];
}

// The three bytes of the group of four characters at text in the low bytes of a word, or a
// word with DecodeTable::kOutside set when one of them is no alphabet character.
inline uint32_t DecodeGroup(const unsigned char* text)
{
    return kDecodeTable.places[0][text[0]] | kDecodeTable.places[1][text[1]] |
           kDecodeTable.places[2][text[2]] | kDecodeTable.places[3][text[3]];
}

// Decodes the whole groups at the start of the n characters at text, two at a time, as lines
// of data are made of, up to the first group that holds a byte outside the alphabet (a line
// break, the padding). It stores eight bytes for each six it decodes, never at or past
// roomEnd, and returns the characters read; *out moves past the bytes decoded.
uint32_t DecodeGroups(const unsigned char* text, uint32_t n, const unsigned char* roomEnd,
                      unsigned char** out)
{
    unsigned char* next = *out;
    const uint64_t room = static_cast<uint64_t>(roomEnd - next);
    uint64_t pairs = room < 8 ? 0 : (room - 2) / 6;
    if (pairs > n / 8) pairs = n / 8;
    const unsigned char* p = text;
    for (; pairs > 0; --pairs) {
        const uint32_t first = DecodeGroup(p);
        if ((first & DecodeTable::kOutside) != 0) break;
        const uint32_t second = DecodeGroup(p + 4);
        if ((second & DecodeTable::kOutside) != 0) {
            std::memcpy(next, &first, sizeof first);
            next += 3;
            p += 4;
            break;
        }
        const uint64_t six = first | static_cast<uint64_t>(second) << 24;
        std::memcpy(next, &six, sizeof six);
        next += 6;
        p += 8;
    }
    *out = next;
    return static_cast<uint32_t>(p - text);
}

}  // namespace

Base64Codec::~Base64Codec()
{
    MailMemory::Free(output_);
}

unsigned char* Base64Codec::Renew(long long size)
{
    MailMemory::Free(output_);
    output_ = nullptr;
    if (size > INT_MAX) {
        return nullptr;
    }
    output_ = static_cast<unsigned char*>(MailMemory::Allocate(static_cast<size_t>(size)));
    return output_;
}

uint32_t Base64Codec::EncodeBlock(const unsigned char* data, uint32_t n, char* out,
                                  uint32_t* column)
{
    char* next = out;
    uint32_t pos = 0;
    uint32_t line = *column;
    while (n - pos >= 3) {
        if (line == 76) {
            *next++ = '\r';
            *next++ = '\n';
            line = 0;
        }
        // A whole line's groups in one go where the data and the line allow.
        uint32_t groups = (76 - line) / 4;
        if (groups > (n - pos) / 3) groups = (n - pos) / 3;
        for (uint32_t g = 0; g < groups; ++g) {
            unsigned b0 = data[pos];
            unsigned b1 = data[pos + 1];
            unsigned b2 = data[pos + 2];
            next[0] = kAlphabet[b0 >> 2];
            next[1] = kAlphabet[((b0 & 3) << 4) | (b1 >> 4)];
            next[2] = kAlphabet[((b1 & 15) << 2) | (b2 >> 6)];
            next[3] = kAlphabet[b2 & 63];
            next += 4;
            pos += 3;
        }
        line += groups * 4;
    }
    if (pos < n) {
        if (line == 76) {
            *next++ = '\r';
            *next++ = '\n';
            line = 0;
        }
        unsigned b0 = data[pos];
        unsigned b1 = n - pos > 1 ? data[pos + 1] : 0;
        next[0] = kAlphabet[b0 >> 2];
        next[1] = kAlphabet[((b0 & 3) << 4) | (b1 >> 4)];
        next[2] = n - pos > 1 ? kAlphabet[(b1 & 15) << 2] : '=';
        next[3] = '=';
        next += 4;
        line += 4;
    }
    *column = line;
    return static_cast<uint32_t>(next - out);
}

uint32_t Base64Codec::DecodeBlock(const char* text, uint32_t n, unsigned char* out,
                                  DecodeState* state)
{
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
    unsigned char* next = out;
    const unsigned char* const roomEnd = out + (n / 4 * 3 + 3);
    unsigned quad = state->quad;
    int collected = state->collected;
    uint32_t pos = 0;
    while (pos < n && !state->padded) {
        if (collected == 0) pos += DecodeGroups(bytes + pos, n - pos, roomEnd, &next);
        if (pos >= n) break;
        // One character of a group that a line break cut, or a run of bytes outside the
        // alphabet (a line break) skipped up to the padding.
        const int value = DecodeValue(bytes[pos]);
        if (value < 0) {
            while (pos < n && DecodeValue(bytes[pos]) < 0 && bytes[pos] != '=') ++pos;
            state->padded = pos < n && bytes[pos] == '=';
            continue;
        }
        ++pos;
        quad = (quad << 6) | static_cast<unsigned>(value);
        if (++collected == 4) {
            next[0] = static_cast<unsigned char>(quad >> 16);
            next[1] = static_cast<unsigned char>(quad >> 8);
            next[2] = static_cast<unsigned char>(quad);
            next += 3;
            quad = 0;
            collected = 0;
        }
    }
    state->quad = quad;
    state->collected = collected;
    return static_cast<uint32_t>(next - out);
}

int Base64Codec::FinishDecode(const DecodeState& state, unsigned char* out)
{
    if (state.collected == 2) {
        out[0] = static_cast<unsigned char>(state.quad >> 4);
        return 1;
    }
    if (state.collected == 3) {
        out[0] = static_cast<unsigned char>(state.quad >> 10);
        out[1] = static_cast<unsigned char>(state.quad >> 2);
        return 2;
    }
    return 0;
}

int Base64Codec::Encode(int mode, int length, const void* data, const char** out)
{
    *out = nullptr;
    if (mode != kMode || length < 0 || (data == nullptr && length > 0)) {
        return -1;
    }
    char* text = reinterpret_cast<char*>(
        Renew(static_cast<long long>(EncodedBound(static_cast<uint64_t>(length))) + 1));
    if (text == nullptr) {
        return -1;
    }
    uint32_t column = 0;
    uint32_t written = EncodeBlock(static_cast<const unsigned char*>(data),
                                   static_cast<uint32_t>(length), text, &column);
    text[written] = 0;
    *out = text;
    return static_cast<int>(written);
}

int Base64Codec::Decode(int mode, int length, const char* text, const unsigned char** out)
{
    *out = nullptr;
    if (mode != kMode || length < 0 || (text == nullptr && length > 0)) {
        return -1;
    }
    unsigned char* bytes = Renew(static_cast<long long>(length) / 4 * 3 + 4);
    if (bytes == nullptr) {
        return -1;
    }
    DecodeState state;
    uint32_t written = DecodeBlock(text, static_cast<uint32_t>(length), bytes, &state);
    written += static_cast<uint32_t>(FinishDecode(state, bytes + written));
    bytes[written] = 0;
    *out = bytes;
    return static_cast<int>(written);
}
