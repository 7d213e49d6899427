#include "plugins/messages/mailtransport/Base64Codec.h"

#include <climits>

#include "plugins/messages/mailtransport/MailMemory.h"

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Value of each alphabet character; -1 for every other byte. shifted[k] holds the value
// already in its place in a group of four (k = 0 for the first character); a byte outside
// the alphabet sets bit 31 there, so that one test tells a whole group apart.
struct DecodeTable {
    signed char values[256] = {};
    uint32_t shifted[4][256] = {};
    constexpr DecodeTable()
    {
        for (int i = 0; i < 256; ++i) {
            values[i] = -1;
        }
        for (int i = 0; i < 64; ++i) {
            values[static_cast<unsigned char>(kAlphabet[i])] = static_cast<signed char>(i);
        }
        for (int k = 0; k < 4; ++k) {
            for (int i = 0; i < 256; ++i) {
                shifted[k][i] =
                    values[i] < 0 ? 0x80000000u : static_cast<uint32_t>(values[i]) << (18 - 6 * k);
            }
        }
    }
};

constexpr DecodeTable kDecodeTable;

inline int DecodeValue(unsigned char c)
{
    return kDecodeTable.values[c];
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
    unsigned quad = state->quad;
    int collected = state->collected;
    uint32_t pos = 0;
    while (pos < n && !state->padded) {
        // A whole group of four alphabet characters at once, as lines of data are made of.
        while (collected == 0 && n - pos >= 4) {
            uint32_t group =
                kDecodeTable.shifted[0][bytes[pos]] | kDecodeTable.shifted[1][bytes[pos + 1]] |
                kDecodeTable.shifted[2][bytes[pos + 2]] | kDecodeTable.shifted[3][bytes[pos + 3]];
            if (group & 0x80000000u) break;
            next[0] = static_cast<unsigned char>(group >> 16);
            next[1] = static_cast<unsigned char>(group >> 8);
            next[2] = static_cast<unsigned char>(group);
            next += 3;
            pos += 4;
        }
        if (pos >= n) break;
        int value = DecodeValue(bytes[pos]);
        if (value < 0) {
            state->padded = bytes[pos] == '=';
            ++pos;
            continue;
        }
        quad = (quad << 6) | static_cast<unsigned>(value);
        if (++collected == 4) {
            next[0] = static_cast<unsigned char>(quad >> 16);
            next[1] = static_cast<unsigned char>(quad >> 8);
            next[2] = static_cast<unsigned char>(quad);
            next += 3;
            quad = 0;
            collected = 0;
        }
        ++pos;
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
