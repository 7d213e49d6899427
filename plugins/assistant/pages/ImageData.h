#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/RefString.h"

class PageCanvas;

// Where the parts of a picture file lie once the reader's checks passed.
struct ImageLayout {
    size_t infoOffset;  // the header, then the colour table
    size_t headerSize;
    size_t colourCount;  // entries of the colour table
    size_t pixelBytes;   // the rows, padded to 4 bytes
    int width;
    int height;  // negative for a top-down picture
};

// One decoded picture of a help page: the device-independent bitmap header with its colour
// table, and the bottom-up pixel rows it describes, drawn 1:1.
//
// ".bmp" (uncompressed only), little-endian:
//   0 "BM" | 2 file size | 6 reserved | 10 offset P of the pixels | 14 header, colour table | P
//   rows
// ".pcf", our run-length variant:
//   0 "CF" | 2 file size S | 6 reserved | 10 offset P of the unpacked size | 14 header, colour
//   table | P unpacked size U (4) | P+4 pairs {value, count 0..255} up to S
//
// Nothing in a file is trusted: the header must be a plain 40-byte-or-longer one with 1, 4, 8,
// 16, 24 or 32 bits per pixel, at most 8192 pixels each way, a colour table of at most 256
// entries that lies inside its block, and pixel rows (padded to 4 bytes) that the file really
// holds (for ".pcf": runs enough to fill them). Runs stop at the end of the pixel rows. A file the
// reader refuses leaves it empty.
class ImageData {
public:
    static constexpr int kMaxSide = 8192;
    // Larger files are refused without being read.
    static constexpr uint64_t kMaxFileSize = 256u * 1024u * 1024u;

    ImageData() = default;
    virtual ~ImageData();

    ImageData(const ImageData&) = delete;
    ImageData& operator=(const ImageData&) = delete;

    // 1 loaded, 0 refused (the reader is then empty).
    virtual int Load(const char* path);
    virtual int Draw(PageCanvas& canvas, int x, int y) const;
    virtual void Free();
    // Width and height; (0, 0) when either is not positive (a top-down picture).
    virtual void GetSize(int* width, int* height) const;
    virtual RefString GetPath() const { return path_; }

    // Decodes a whole file image; 1 or 0 as Load.
    virtual int Decode(const unsigned char* file, size_t size) = 0;

    const unsigned char* GetInfo() const { return info_; }
    size_t GetInfoSize() const { return infoSize_; }
    const unsigned char* GetPixels() const { return pixels_; }
    size_t GetPixelSize() const { return pixelSize_; }
    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }

    // The checks of the header and colour table at block (length bytes), without a copy: 1
    // with the parts' sizes in layout (its infoOffset is left as it is), or 0.
    static int CheckInfo(const unsigned char* block, size_t length, ImageLayout* layout);

protected:
    // Checks the header and colour table at block (length bytes), keeps a copy of them and
    // gives the size of the pixel rows; 1 or 0.
    int TakeInfo(const unsigned char* block, size_t length, const char* module, size_t* pixelBytes);
    // A zeroed pixel block of the given size, owned; null when it cannot be had (logged).
    unsigned char* AllocatePixels(size_t size, const char* module);

private:
    unsigned char* info_ = nullptr;
    size_t infoSize_ = 0;
    unsigned char* pixels_ = nullptr;
    size_t pixelSize_ = 0;
    RefString path_;
    int width_ = 0;
    int height_ = 0;

    friend class Ostra_DIBData;
};

// Reader of ".bmp" files.
class Ostra_DIBData : public ImageData {
public:
    int Decode(const unsigned char* file, size_t size) override;
    // Decode's checks of a whole file image without a copy: 1 with where its parts lie, or 0.
    // The pixel rows start at pixelOffset.
    static int Check(const unsigned char* file, size_t size, ImageLayout* layout,
                     size_t* pixelOffset);
};

// Reader of ".pcf" files.
class Ostra_PCFData : public Ostra_DIBData {
public:
    int Decode(const unsigned char* file, size_t size) override;
};
