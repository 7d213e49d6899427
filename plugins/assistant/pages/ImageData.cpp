/*
 * Loads a picture file into two heap blocks, one with the bitmap header and colour table, one with
 * the pixel rows, and draws it through a page canvas. Load reads the whole file and hands the
 * bytes to a Decode: one copies the rows of an ordinary bitmap file, the other expands run-length
 * pairs. Both depend on CheckInfo to bound every size taken from the header before memory is set
 * aside or bytes are copied. A decode that fails leaves the object empty.
 */
#include "plugins/assistant/pages/ImageData.h"

#include <cstdlib>
#include <cstring>

#include "foundation/ByteOrder.h"
#include "foundation/LogWriter.h"
#include "plugins/assistant/pages/PageCanvas.h"
#include "plugins/assistant/pages/PageFile.h"

namespace {

const size_t kFileHeaderSize = 14;
const size_t kInfoHeaderSize = 40;

// The step tells which allocation failed: 1 the file buffer in Load, 3 the header block, 4 the
// pixels.
void LogFailure(const char* module, int step)
{
    LogWriter log(1);
    log.Write("%s, %d", module, step);
}

bool IsDepth(uint32_t bits)
{
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

}  // namespace

ImageData::~ImageData()
{
    Free();
}

// Leaves null pointers and zero sizes, so it can be called again at any point; loading, failed
// decodes and the destructor all rely on that.
void ImageData::Free()
{
    free(info_);
    free(pixels_);
    info_ = nullptr;
    pixels_ = nullptr;
    infoSize_ = 0;
    pixelSize_ = 0;
    width_ = 0;
    height_ = 0;
    path_.Empty();
}

int ImageData::Load(const char* path)
{
    Free();
    if (path == nullptr) {
        return 0;
    }
    PageFile file;
    uint64_t size = 0;
    if (!file.Open(path) || !file.GetSize(&size) || size > kMaxFileSize) {
        return 0;
    }
    // malloc(0) may return null, which would pass for a lack of memory; an empty file gets one
    // byte and is then turned down by the decoder's size test.
    unsigned char* image = static_cast<unsigned char*>(malloc(size > 0 ? size : 1));
    if (image == nullptr) {
        LogFailure("ImageData", 1);
        return 0;
    }
    int result = file.ReadAll(image, size) ? Decode(image, size) : 0;
    free(image);
    if (!result) {
        Free();
        return 0;
    }
    path_ = path;
    return 1;
}

int ImageData::Draw(PageCanvas& canvas, int x, int y) const
{
    if (info_ == nullptr || pixels_ == nullptr) {
        return 0;
    }
    return canvas.DrawImage(*this, x, y);
}

void ImageData::GetSize(int* width, int* height) const
{
    if (width_ <= 0 || height_ <= 0) {
        *width = 0;
        *height = 0;
        return;
    }
    *width = width_;
    *height = height_;
}

// Checks the header without storing anything in the object. length is the room for header and
// colour table together, up to where the next part of the file begins. layout is filled only on
// success, and its infoOffset is left to the caller.
int ImageData::CheckInfo(const unsigned char* block, size_t length, ImageLayout* layout)
{
    if (length < kInfoHeaderSize) {
        return 0;
    }
    uint32_t headerSize = ByteOrder::ReadU32(block);
    int32_t width = ByteOrder::ReadI32(block + 4);
    int32_t height = ByteOrder::ReadI32(block + 8);
    uint32_t planes = ByteOrder::ReadU16(block + 12);
    uint32_t bits = ByteOrder::ReadU16(block + 14);
    uint32_t compression = ByteOrder::ReadU32(block + 16);
    uint32_t coloursUsed = ByteOrder::ReadU32(block + 32);
    if (headerSize < kInfoHeaderSize || headerSize > length || planes != 1 || compression != 0 ||
        !IsDepth(bits)) {
        return 0;
    }
    if (width <= 0 || width > kMaxSide || height == 0 || height < -kMaxSide || height > kMaxSide) {
        return 0;
    }
    uint32_t colours = coloursUsed;
    // A count of 0 means a full table at these depths: 8 bits give 256 colours, or 1024 bytes.
    // Above 8 bits it means no table.
    if (colours == 0 && bits <= 8) {
        colours = 1u << bits;
    }
    if (colours > 256 || (bits <= 8 && colours > (1u << bits))) {
        return 0;
    }
    if (headerSize + 4u * colours > length) {
        return 0;
    }
    // Rows are padded to whole 4-byte units: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
    // units, so 16 bytes. The side limits above keep the product small and let a negative height
    // be negated without overflow.
    size_t stride = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
    size_t rows = static_cast<size_t>(height < 0 ? -height : height);
    layout->headerSize = headerSize;
    layout->colourCount = colours;
    layout->pixelBytes = stride * rows;
    layout->width = width;
    layout->height = height;
    return 1;
}

// Keeps a copy of the header with the colour table right behind it, the form in which GDI takes a
// BITMAPINFO. It overwrites info_ without freeing it, so the decoders call Free first.
int ImageData::TakeInfo(const unsigned char* block, size_t length, const char* module,
                        size_t* pixelBytes)
{
    ImageLayout layout = {};
    if (!CheckInfo(block, length, &layout)) {
        return 0;
    }
    size_t infoSize = layout.headerSize + 4u * layout.colourCount;
    info_ = static_cast<unsigned char*>(malloc(infoSize));
    if (info_ == nullptr) {
        LogFailure(module, 3);
        return 0;
    }
    memcpy(info_, block, infoSize);
    infoSize_ = infoSize;
    width_ = layout.width;
    height_ = layout.height;
    *pixelBytes = layout.pixelBytes;
    return 1;
}

unsigned char* ImageData::AllocatePixels(size_t size, const char* module)
{
    // Zeroed, because the run-length pairs may end before the rows are full; the remainder then
    // has a defined value.
    pixels_ = static_cast<unsigned char*>(calloc(size > 0 ? size : 1, 1));
    if (pixels_ == nullptr) {
        LogFailure(module, 4);
        return nullptr;
    }
    pixelSize_ = size;
    return pixels_;
}

int Ostra_DIBData::Check(const unsigned char* file, size_t size, ImageLayout* layout,
                         size_t* pixelOffset)
{
    if (size < kFileHeaderSize + kInfoHeaderSize || ByteOrder::ReadU16(file) != 0x4D42) {
        return 0;
    }
    uint32_t offset = ByteOrder::ReadU32(file + 10);
    // offset must not exceed size, or the subtraction size - offset further down would wrap round
    // to a huge number.
    if (offset < kFileHeaderSize + kInfoHeaderSize || offset > size) {
        return 0;
    }
    if (!CheckInfo(file + kFileHeaderSize, offset - kFileHeaderSize, layout)) {
        return 0;
    }
    // The header's file size is not trusted; the rows must be in the file itself.
    if (layout->pixelBytes > size - offset) {
        return 0;
    }
    layout->infoOffset = kFileHeaderSize;
    *pixelOffset = offset;
    return 1;
}

int Ostra_DIBData::Decode(const unsigned char* file, size_t size)
{
    Free();
    ImageLayout layout = {};
    size_t pixelOffset = 0;
    size_t pixelBytes = 0;
    if (!Check(file, size, &layout, &pixelOffset) ||
        !TakeInfo(file + kFileHeaderSize, pixelOffset - kFileHeaderSize, "Ostra_DIBData",
                  &pixelBytes)) {
        Free();
        return 0;
    }
    unsigned char* pixels = AllocatePixels(pixelBytes, "Ostra_DIBData");
    if (pixels == nullptr) {
        Free();
        return 0;
    }
    // Check has shown that pixelBytes bytes follow pixelOffset in the file, so this copy stays
    // inside it.
    memcpy(pixels, file + pixelOffset, pixelBytes);
    return 1;
}

// The layout is a 14-byte file header, the bitmap header with its colours, a 4-byte unpacked size
// at sizeOffset, then pairs of a value and a count. Bytes beyond the file size in the header are
// ignored.
int Ostra_PCFData::Decode(const unsigned char* file, size_t size)
{
    Free();
    if (size < kFileHeaderSize + kInfoHeaderSize + 4 || ByteOrder::ReadU16(file) != 0x4643) {
        return 0;
    }
    uint32_t fileSize = ByteOrder::ReadU32(file + 2);
    uint32_t sizeOffset = ByteOrder::ReadU32(file + 10);
    // A file shorter than its header says is truncated.
    if (fileSize > size || sizeOffset < kFileHeaderSize + kInfoHeaderSize ||
        static_cast<uint64_t>(sizeOffset) + 4 > fileSize) {
        return 0;
    }
    size_t pixelBytes = 0;
    if (!TakeInfo(file + kFileHeaderSize, sizeOffset - kFileHeaderSize, "Ostra_PCFData",
                  &pixelBytes)) {
        Free();
        return 0;
    }
    uint32_t unpackedSize = ByteOrder::ReadU32(file + sizeOffset);
    // An odd byte at the end is dropped by the division. For 1000 pixel bytes at least 4 pairs are
    // needed, as 3 * 255 = 765 falls short and 4 * 255 = 1020 does not.
    size_t pairs = (fileSize - sizeOffset - 4) / 2;
    // The runs must be able to fill the rows (255 bytes a pair at most): a small file cannot
    // make the reader set aside a picture of 8192 x 8192.
    if (unpackedSize < pixelBytes || pixelBytes > pairs * 255) {
        Free();
        return 0;
    }
    unsigned char* pixels = AllocatePixels(pixelBytes, "Ostra_PCFData");
    if (pixels == nullptr) {
        Free();
        return 0;
    }
    const unsigned char* pair = file + sizeOffset + 4;
    size_t out = 0;
    for (size_t i = 0; i < pairs && out < pixelBytes; ++i, pair += 2) {
        size_t count = pair[1];
        // A run that would pass the end of the rows is cut: with 10 bytes left, a count of 200
        // writes 10. A count of 0 writes nothing and the loop goes on to the next pair.
        if (count > pixelBytes - out) {
            count = pixelBytes - out;
        }
        memset(pixels + out, pair[0], count);
        out += count;
    }
    return 1;
}
