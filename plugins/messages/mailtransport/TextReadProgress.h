#pragma once

#include <cstdint>

// Told how far the decoding of a mail's text has read through a long part, block by block:
// the decoding reads the bytes before that point at most rarely again (a part's header
// fields, read once more for the next part), so a holder that can give their memory back
// and have it again on the next read (a mapped file) may give it back.
class TextReadProgress {
public:
    // A long part is read in blocks of about this size, and progress told after each.
    static const uint32_t kBlock = 65536;

    virtual ~TextReadProgress() = default;
    // The bytes before end have been read.
    virtual void Passed(const unsigned char* end) = 0;

    // Hands the length bytes at data to put in blocks of kBlock, telling progress (when
    // given) after each block; false as soon as put gives false.
    template <typename Put>
    static bool InBlocks(const unsigned char* data, uint32_t length, TextReadProgress* progress,
                         Put put)
    {
        for (uint32_t pos = 0; pos < length; pos += kBlock) {
            uint32_t block = length - pos < kBlock ? length - pos : kBlock;
            if (!put(data + pos, block)) return false;
            if (progress) progress->Passed(data + pos + block);
        }
        return true;
    }
};
