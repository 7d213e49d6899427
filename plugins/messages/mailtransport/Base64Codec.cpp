#include "plugins/messages/mailtransport/Base64Codec.h"

#include <climits>

#include "plugins/messages/mailtransport/MailMemory.h"

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
const int kGroupsPerLine = 19;  // 76 characters

// Value of each alphabet character; -1 for every other byte.
struct DecodeTable {
    signed char values[256];
    DecodeTable()
    {
        for (int i = 0; i < 256; ++i) {
            values[i] = -1;
        }
        for (int i = 0; i < 64; ++i) {
            values[static_cast<unsigned char>(kAlphabet[i])] = static_cast<signed char>(i);
        }
    }
};

int DecodeValue(unsigned char c)
{
    static const DecodeTable table;
    return table.values[c];
}

}  // namespace

Base64Codec::~Base64Codec() { MailMemory::Free(output_); }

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

int Base64Codec::Encode(int mode, int length, const void* data, const char** out)
{
    *out = nullptr;
    if (mode != kMode || length < 0 || (data == nullptr && length > 0)) {
        return -1;
    }
    long long groups = (static_cast<long long>(length) + 2) / 3;
    long long breaks = groups > 0 ? (groups - 1) / kGroupsPerLine : 0;
    char* text = reinterpret_cast<char*>(Renew(4 * groups + 2 * breaks + 1));
    if (text == nullptr) {
        return -1;
    }
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    int written = 0;
    for (long long group = 0; group < groups; ++group) {
        if (group > 0 && group % kGroupsPerLine == 0) {
            text[written++] = '\r';
            text[written++] = '\n';
        }
        int first = static_cast<int>(group * 3);
        int left = length - first;
        unsigned b0 = bytes[first];
        unsigned b1 = left > 1 ? bytes[first + 1] : 0;
        unsigned b2 = left > 2 ? bytes[first + 2] : 0;
        text[written++] = kAlphabet[b0 >> 2];
        text[written++] = kAlphabet[((b0 & 3) << 4) | (b1 >> 4)];
        text[written++] = left > 1 ? kAlphabet[((b1 & 15) << 2) | (b2 >> 6)] : '=';
        text[written++] = left > 2 ? kAlphabet[b2 & 63] : '=';
    }
    text[written] = 0;
    *out = text;
    return written;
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
    unsigned quad = 0;
    int collected = 0;
    int written = 0;
    int pos = 0;
    for (; pos < length && text[pos] != '='; ++pos) {
        int value = DecodeValue(static_cast<unsigned char>(text[pos]));
        if (value < 0) {
            continue;
        }
        quad = (quad << 6) | static_cast<unsigned>(value);
        if (++collected == 4) {
            bytes[written++] = static_cast<unsigned char>(quad >> 16);
            bytes[written++] = static_cast<unsigned char>(quad >> 8);
            bytes[written++] = static_cast<unsigned char>(quad);
            quad = 0;
            collected = 0;
        }
    }
    bool padded = pos < length;
    if (collected == 1 || (collected > 1 && !padded)) {
        return -1;
    }
    if (collected == 2) {
        bytes[written++] = static_cast<unsigned char>(quad >> 4);
    } else if (collected == 3) {
        bytes[written++] = static_cast<unsigned char>(quad >> 10);
        bytes[written++] = static_cast<unsigned char>(quad >> 2);
    }
    bytes[written] = 0;
    *out = bytes;
    return written;
}
