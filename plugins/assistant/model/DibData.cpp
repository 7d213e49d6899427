/*
 * Turns a ".bmp" image into an info block and a pointer to its pixel rows, and works out which
 * part of the picture a blit may touch. Load reads the file into a heap block that Take then
 * keeps, while Decode has Take copy the rows out of the caller's memory. The size, the colour
 * count and the clipping are read back from the info block, so a null info_ stands for "no
 * picture" throughout.
 */
#include "plugins/assistant/model/DibData.h"

#include <cstdlib>
#include <cstring>

#include "foundation/ByteOrder.h"
#include "plugins/assistant/model/AssistantLog.h"
#include "plugins/assistant/model/HelpTextFile.h"
#include "plugins/assistant/pages/ImageData.h"
#include "plugins/assistant/pages/PageFile.h"

namespace {

const char kModule[] = "CDib";

// Header fields, from the start of the info header.
const size_t kWidthField = 4;
const size_t kHeightField = 8;
const size_t kBitsField = 14;
const size_t kColoursUsedField = 32;

}  // namespace

DibData::~DibData()
{
    // Derived parts are already gone here, so only this class's Free can run; a subclass that
    // overrides Free must release its own things in its own destructor.
    DibData::Free();
}

void DibData::Free()
{
    // bits_ points into store_ and is not freed itself. Resetting every field makes a second call
    // harmless.
    free(info_);
    free(store_);
    info_ = nullptr;
    store_ = nullptr;
    storeSize_ = 0;
    bits_ = nullptr;
    bitsSize_ = 0;
}

int DibData::Load(const char* path)
{
    if (path == nullptr) {
        LogTobrin(kModule, 1);
        return 0;
    }
    PageFile file;
    if (!file.Open(path)) {
        LogTobrin(kModule, 2);
        return 0;
    }
    uint64_t size = 0;
    if (!file.GetSize(&size) || size > ImageData::kMaxFileSize) {
        LogTobrin(kModule, 3);
        CloseHelpFile(file);
        return 0;
    }
    // malloc(0) may return null, which would pass for a lack of memory, so an empty file still
    // asks for one byte.
    unsigned char* image = static_cast<unsigned char*>(malloc(size > 0 ? size : 1));
    if (image == nullptr) {
        LogTobrin(kModule, 4);
        CloseHelpFile(file);
        return 0;
    }
    const int read = file.ReadAll(image, static_cast<size_t>(size));
    // Closed before either result is tested, so a short read does not leave the file open; when
    // both fail, step 5 is logged.
    const int closed = CloseHelpFile(file);
    if (!read || !closed) {
        LogTobrin(kModule, read ? 6 : 5);
        free(image);
        return 0;
    }
    // The picture keeps the file image and draws its rows where they were read.
    if (!Take(image, static_cast<size_t>(size), image)) {
        LogTobrin(kModule, 7);
        // A refused image was not kept by Take and is still owned here; after a success it belongs
        // to store_ and must not be freed.
        free(image);
        return 0;
    }
    return 1;
}

int DibData::Decode(const unsigned char* file, size_t size)
{
    return Take(file, size, nullptr);
}

int DibData::Take(const unsigned char* file, size_t size, unsigned char* store)
{
    ImageLayout layout = {};
    size_t pixelOffset = 0;
    if (file == nullptr || !Ostra_DIBData::Check(file, size, &layout, &pixelOffset) ||
        layout.height <= 0) {
        return 0;
    }
    // Zeroed, so colour entries beyond the file's own table read as black.
    unsigned char* info = static_cast<unsigned char*>(calloc(kInfoBlockSize, 1));
    unsigned char* copy = nullptr;
    if (store == nullptr) {
        copy = static_cast<unsigned char*>(malloc(layout.pixelBytes + 1));
    }
    if (info == nullptr || (store == nullptr && copy == nullptr)) {
        // store is left alone on failure, since the caller still owns it.
        free(info);
        free(copy);
        return 0;
    }
    // A longer header (its later fields say nothing to a BI_RGB picture) is kept as the
    // 40-byte one, so that the colour table stands right behind it, where drawing looks.
    const unsigned char* header = file + layout.infoOffset;
    memcpy(info, header, kHeaderSize);
    ByteOrder::Write32(info, kHeaderSize);
    // The table is read from behind the header's real length: with a 124-byte header it moves from
    // offset 124 to 40, and 256 entries fill the 1064-byte block exactly.
    memcpy(info + kHeaderSize, header + layout.headerSize, 4 * layout.colourCount);
    if (copy != nullptr) memcpy(copy, file + pixelOffset, layout.pixelBytes);
    // The old picture goes only now, when nothing can fail any more and the rows are copied.
    Free();
    info_ = info;
    store_ = store != nullptr ? store : copy;
    storeSize_ = store != nullptr ? size : layout.pixelBytes + 1;
    bits_ = store != nullptr ? store + pixelOffset : copy;
    bitsSize_ = layout.pixelBytes;
    return 1;
}

int DibData::Width() const
{
    return info_ != nullptr ? ByteOrder::ReadI32(info_ + kWidthField) : 0;
}

int DibData::Height() const
{
    return info_ != nullptr ? ByteOrder::ReadI32(info_ + kHeightField) : 0;
}

int DibData::GetSize(int* width, int* height) const
{
    if (width == nullptr || height == nullptr || info_ == nullptr) {
        return 0;
    }
    *width = Width();
    *height = Height();
    return 1;
}

int DibData::GetColourCount() const
{
    if (info_ == nullptr) {
        return 0;
    }
    // A count in the header wins over the depth: an 8-bit picture that sets 16 gives 16, not 256.
    const uint32_t used = ByteOrder::ReadU32(info_ + kColoursUsedField);
    if (used != 0) {
        return static_cast<int>(used);
    }
    switch (ByteOrder::ReadU16(info_ + kBitsField)) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
    }
}

const unsigned char* DibData::GetColourTable() const
{
    return info_ != nullptr ? info_ + kHeaderSize : nullptr;
}

size_t DibData::GetHeldBytes() const
{
    return info_ != nullptr ? kInfoBlockSize + storeSize_ : 0;
}

// Cuts the wanted part to the picture and moves the destination by what was cut off at the left
// and top. The sums are 64-bit, so int arguments near their limits cannot overflow. A 96 x 96 cell
// at (192, 0) of a 200 x 100 picture gives a source column of 192, a width of 8 and a height of
// 96.
int DibData::Clip(long long x, long long y, long long width, long long height, long long destX,
                  long long destY, Blit* out) const
{
    if (info_ == nullptr || out == nullptr || width <= 0 || height <= 0) {
        return 0;
    }
    const long long imageWidth = Width();
    const long long imageHeight = Height();
    const long long left = x > 0 ? x : 0;
    const long long top = y > 0 ? y : 0;
    const long long right = x + width < imageWidth ? x + width : imageWidth;
    const long long bottom = y + height < imageHeight ? y + height : imageHeight;
    if (left >= right || top >= bottom) {
        return 0;
    }
    out->destX = static_cast<int>(destX + (left - x));
    out->destY = static_cast<int>(destY + (top - y));
    out->sourceX = static_cast<int>(left);
    // Rows count from the bottom here: with height 100 and a part ending at row 96, the source
    // starts at row 4.
    out->sourceY = static_cast<int>(imageHeight - bottom);
    out->width = static_cast<int>(right - left);
    out->height = static_cast<int>(bottom - top);
    return 1;
}

int DibData::CellBlit(int sourceX, int sourceY, Blit* out) const
{
    return Clip(sourceX, sourceY, kCellSide, kCellSide, 0, 0, out);
}

int DibData::PartBlit(int x, int y, int width, int height, Blit* out) const
{
    // With x at -10 the clipped part lands at destination 0, so the pixels keep their place.
    return Clip(x, y, width, height, x, y, out);
}
