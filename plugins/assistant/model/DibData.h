#pragma once

#include <cstddef>

// The picture of a CDib without its drawing: a ".bmp" file's header in a 1064-byte info block
// (the 40-byte header, then room for 256 colour entries of 4 bytes, blue, green, red, 0) and
// its pixel rows, bottom-up, as the file stores them.
//
// A file is checked by the help pages' reader of ".bmp" pictures (BI_RGB at 1 to 32 bits per
// pixel, sides of 1 to 8192, a colour table of at most 256 entries inside the file, every row
// present, the header's own sizes never trusted), and must store its rows bottom-up. It is
// read into temporaries: a load that fails anywhere, its close included, leaves the picture
// as it was.
class DibData {
public:
    static constexpr size_t kHeaderSize = 40;
    static constexpr size_t kInfoBlockSize = kHeaderSize + 256 * 4;
    // The side of one animation cell.
    static constexpr int kCellSide = 96;

    // Where a clipped part of the picture goes: the destination's top-left corner, the
    // source's left column and bottom-up row (as StretchDIBits counts them) and the size.
    struct Blit {
        int destX;
        int destY;
        int sourceX;
        int sourceY;
        int width;
        int height;
    };

    DibData() = default;
    virtual ~DibData();

    DibData(const DibData&) = delete;
    DibData& operator=(const DibData&) = delete;

    // Reads the file at path; 1, or 0 with a log line "Tobrin CDib(step)": 1 no name, 2 not
    // opened, 3 no size or too large, 4 no memory, 5 short read, 6 not closed, 7 refused.
    int Load(const char* path);
    // Takes a whole file image; 1, or 0 when the checks refuse it (the picture stays as it was).
    int Decode(const unsigned char* file, size_t size);
    virtual void Free();

    int IsLoaded() const { return info_ != nullptr; }
    // 1 with the width and height; 0 for a null pointer or no picture.
    int GetSize(int* width, int* height) const;
    // biClrUsed when set, else 2, 16 or 256 for 1, 4 or 8 bits per pixel, else 0.
    int GetColourCount() const;
    // The info block (kInfoBlockSize bytes), or null before a load.
    const unsigned char* GetInfo() const { return info_; }
    // The colour entries behind the header, or null before a load.
    const unsigned char* GetColourTable() const;
    const unsigned char* GetBits() const { return bits_; }
    size_t GetBitsSize() const { return bitsSize_; }
    // The bytes the picture holds on the heap.
    size_t GetHeldBytes() const;

    // The 96 x 96 cell whose top-left corner is (sourceX, sourceY) from the picture's top,
    // drawn at (0, 0): 1 and the part inside the picture, 0 when none of it is.
    int CellBlit(int sourceX, int sourceY, Blit* out) const;
    // The part (x, y, width, height) of the picture, drawn at the same place: 1 and what lies
    // inside the picture, 0 when nothing does.
    int PartBlit(int x, int y, int width, int height, Blit* out) const;

private:
    // Takes a checked file image; store, when given, is that image on the heap, which the
    // picture then keeps (its rows are read in place), else the rows are copied.
    int Take(const unsigned char* file, size_t size, unsigned char* store);
    int Clip(long long x, long long y, long long width, long long height, long long destX,
             long long destY, Blit* out) const;
    int Width() const;
    int Height() const;

    unsigned char* info_ = nullptr;
    unsigned char* store_ = nullptr;  // the heap block that holds the rows
    size_t storeSize_ = 0;
    const unsigned char* bits_ = nullptr;
    size_t bitsSize_ = 0;
};
