#pragma once

#include <cstdint>

// Base64 with the standard alphabet and "=" padding. The codec owns its last output:
// the pointer handed out stays valid until the next call or the codec's destruction.
class Base64Codec {
public:
    static const int kMode = 1;

    Base64Codec() : output_(nullptr) {}
    virtual ~Base64Codec();
    Base64Codec(const Base64Codec&) = delete;
    Base64Codec& operator=(const Base64Codec&) = delete;

    // Lines of exactly 76 characters joined by CR LF, none after the last; NUL-terminated.
    // Returns the number of characters, or -1 (out null) for another mode, a negative
    // length or a failed allocation.
    int Encode(int mode, int length, const void* data, const char** out);

    // Skips every character outside the alphabet and stops at the first "=". Returns the
    // number of bytes (a NUL follows them), or -1 with out null for another mode, a
    // negative length or a failed allocation; a short last group gives its whole bytes.
    int Decode(int mode, int length, const char* text, const unsigned char** out);

    // Block-wise forms for long data, on the caller's buffers. EncodeBlock writes lines of
    // 76 characters joined by CR LF (none after the last), carrying on the line whose
    // length is *column; every block but the last must be whole groups of 3 bytes. It
    // returns the characters written, at most EncodedBound(n).
    static uint32_t EncodeBlock(const unsigned char* data, uint32_t n, char* out, uint32_t* column);
    static constexpr uint64_t EncodedBound(uint64_t n)
    {
        return (n + 2) / 3 * 4 + ((n + 56) / 57 + 1) * 2;
    }

    // Decoding carried over blocks: what the last block left over, and whether "=" ended it.
    struct DecodeState {
        unsigned quad = 0;
        int collected = 0;
        bool padded = false;
    };
    // Decodes the block into out (room for n / 4 * 3 + 3 bytes) and returns the bytes
    // written; characters outside the alphabet are skipped, and nothing after "=" is read.
    static uint32_t DecodeBlock(const char* text, uint32_t n, unsigned char* out,
                                DecodeState* state);
    // The whole bytes of the last group into out (room for 2), padded or not: a short group
    // without its "=" still holds them, and a lone character left over holds none. Never
    // below 0.
    static int FinishDecode(const DecodeState& state, unsigned char* out);

private:
    unsigned char* Renew(long long size);

    unsigned char* output_;
};
