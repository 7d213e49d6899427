#pragma once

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
    // negative length, a failed allocation or malformed input.
    int Decode(int mode, int length, const char* text, const unsigned char** out);

private:
    unsigned char* Renew(long long size);

    unsigned char* output_;
};
