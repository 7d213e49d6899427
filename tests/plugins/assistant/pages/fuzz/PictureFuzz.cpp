#include "plugins/assistant/pages/ImageData.h"

#include <cstddef>
#include <cstdint>

namespace {

// Reads every byte that drawing the picture hands to the system: the header with its colour
// table and the pixel rows, as the header describes them.
unsigned TouchDrawnBytes(const ImageData& image)
{
    const unsigned char* info = image.GetInfo();
    uint32_t headerSize =
        info[0] | info[1] << 8 | info[2] << 16 | static_cast<uint32_t>(info[3]) << 24;
    unsigned bits = info[14] | info[15] << 8;
    uint32_t colours =
        info[32] | info[33] << 8 | info[34] << 16 | static_cast<uint32_t>(info[35]) << 24;
    if (colours == 0 && bits <= 8) {
        colours = 1u << bits;
    }
    size_t infoBytes = headerSize + 4u * colours;
    size_t stride = (static_cast<size_t>(image.GetWidth()) * bits + 31) / 32 * 4;
    size_t rows =
        static_cast<size_t>(image.GetHeight() < 0 ? -image.GetHeight() : image.GetHeight());
    unsigned sum = 0;
    for (size_t i = 0; i < infoBytes; ++i) {
        sum += info[i];
    }
    for (size_t i = 0; i < stride * rows; ++i) {
        sum += image.GetPixels()[i];
    }
    return sum;
}

}  // namespace

// Both readers over any bytes; a picture they accept must hold all that drawing reads.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Ostra_DIBData bitmap;
    Ostra_PCFData runs;
    volatile unsigned sink = 0;
    if (bitmap.Decode(data, size)) {
        sink = sink + TouchDrawnBytes(bitmap);
    }
    if (runs.Decode(data, size)) {
        sink = sink + TouchDrawnBytes(runs);
    }
    return 0;
}
