// libFuzzer target of the assistant's picture checks: a picture taken holds a colour table that
// fits its info block and every row that drawing reads; blits of cells and parts anywhere stay
// inside it.
#include "plugins/assistant/model/DibData.h"

#include <cstdint>
#include <cstdlib>

namespace {

// Aborts instead of returning an error, because libFuzzer records a crash as a finding.
void Check(bool condition)
{
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    DibData dib;
    if (!dib.Decode(data, size)) {
        // A refused picture must leave nothing loaded behind.
        Check(!dib.IsLoaded());
        return 0;
    }
    int width = 0;
    int height = 0;
    Check(dib.GetSize(&width, &height) == 1);
    Check(width > 0 && height > 0 && width <= 8192 && height <= 8192);
    Check(dib.GetColourCount() >= 0 && dib.GetColourCount() <= 256);
    // Bytes 14 and 15 of a BITMAPINFOHEADER hold the bits per pixel, low byte first.
    const unsigned bits = dib.GetInfo()[14] | dib.GetInfo()[15] << 8;
    // Rows are padded to four bytes: 10 pixels of 8 bits give (80 + 31) / 32 * 4 = 12.
    const size_t stride = (static_cast<size_t>(width) * bits + 31) / 32 * 4;
    Check(dib.GetBitsSize() >= stride * static_cast<size_t>(height));
    // Volatile, so the compiler cannot drop the reads that let a sanitizer catch bits outside the
    // buffer.
    volatile unsigned sink = 0;
    for (size_t i = 0; i < dib.GetBitsSize(); i += 61) sink = sink + dib.GetBits()[i];
    // Inside, over each edge, and near the int limits, where 0x7FFFFF00 + 300 would overflow if
    // simply added.
    const int probes[][4] = {{0, 0, 96, 96},
                             {width - 10, height - 10, 96, 96},
                             {-50, -50, 200, 200},
                             {width / 2, -height, width, 3 * height},
                             {0x7FFFFF00, 5, 300, 300},
                             {-0x7FFFFF00, 5, 300, 300}};
    for (const auto& p : probes) {
        DibData::Blit blit = {};
        for (int cell = 0; cell < 2; ++cell) {
            const int got = cell ? dib.CellBlit(p[0], p[1], &blit)
                                 : dib.PartBlit(p[0], p[1], p[2], p[3], &blit);
            // Zero means nothing is left to draw, so the blit is not checked.
            if (!got) continue;
            Check(blit.width > 0 && blit.height > 0);
            Check(blit.sourceX >= 0 && blit.sourceX + blit.width <= width);
            Check(blit.sourceY >= 0 && blit.sourceY + blit.height <= height);
        }
    }
    return 0;
}
