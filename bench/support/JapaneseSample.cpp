/*
 * Builds the sample text on the first call from a fixed seed, so each run measures the same bytes,
 * and returns that one buffer afterwards.
 */
#include "bench/support/JapaneseSample.h"

#include "plugins/messages/mailtransport/JapaneseCodeConverter.h"

#include <cstdint>

const ByteBuffer& ShiftJisSample()
{
    static const uint32_t kSampleBytes = 10 * 1024 * 1024;
    static ByteBuffer sample;
    if (!sample.IsEmpty()) return sample;
    sample.SetGrowStep(kSampleBytes + 1024);
    uint32_t seed = 1;
    while (sample.GetLength() < kSampleBytes) {
        for (int i = 0; i < 30; ++i) {
            seed = seed * 1664525u + 1013904223u;
            // A quarter of the characters take row byte 0x24, the others 0x30 to 0x3F; the second
            // byte stays within 0x21 to 0x73.
            unsigned row = (seed >> 28) < 4 ? 0x24 : 0x30 + (seed >> 8) % 0x10;
            unsigned char pair[2] = {static_cast<unsigned char>(row),
                                     static_cast<unsigned char>(0x21 + (seed >> 16) % 0x53)};
            JapaneseCodeConverter::JisToShiftJis(pair);
            sample.Append(pair, 2);
        }
        sample.Append(" FERROWYN 1.11\r\n");
    }
    return sample;
}
