#pragma once

#include "foundation/RefString.h"

class ImageData;
class PageCanvas;

// The picture an IMG element owns: a ".bmp" or ".pcf" reader chosen by the file's extension.
class Ostra_Image {
public:
    Ostra_Image() = default;
    virtual ~Ostra_Image();

    Ostra_Image(const Ostra_Image&) = delete;
    Ostra_Image& operator=(const Ostra_Image&) = delete;

    // 1 opened, 0 not (unknown extension, missing or refused file).
    virtual int Open(const char* path);
    // 1 drawn at (x, y), 0 failed or nothing open.
    virtual int Draw(PageCanvas& canvas, int x, int y);
    virtual void Free();
    virtual int IsEmpty() const { return reader_ == nullptr; }
    virtual RefString GetPath() const;
    // Leaves width and height alone when nothing is open.
    virtual void GetSize(int* width, int* height) const;

private:
    ImageData* reader_ = nullptr;
};
