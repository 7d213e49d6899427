#pragma once

#include "plugins/assistant/pages/Wendle_Cell.h"

class Ostra_Image;

// IMG: a picture, or a placeholder box with a red cross when the picture is missing or
// cannot be read. With ALIGN LEFT or RIGHT it floats: the text that follows is laid out beside
// it, in the element's own lines, until it has reached the picture's height.
class Wendle_Img : public Wendle_Cell {
public:
    static constexpr int kPlaceholderSide = 32;

    Wendle_Img() : Wendle_Cell(kKindImage) {}
    ~Wendle_Img() override;

    void Draw(PageCanvas& canvas, PageFont* font) override;
    void Layout(int availableWidth, int availableHeight, int* outWidth, int* outHeight,
                int lineOffset, int* childIndex, PtrArray* siblings, int penX, int penY) override;
    void DrawScrolled(PageCanvas& canvas, int scrollX, int scrollY, PageFont* font) override;

    // Opens the picture at path; a picture that does not open gives the placeholder.
    void OpenImage(const char* path);
    void UsePlaceholder();
    void ReleaseImage();
    bool HasImage() const { return image_ != nullptr; }

    int align = -1;  // 1 CENTER or MIDDLE, 2 LEFT, 3 RIGHT
    int pictureWidth = 0;
    int pictureHeight = 0;
    // WIDTH and HEIGHT as given: kept, not used (pictures show at their own size).
    int widthMode = -1;
    double widthValue = 0;
    int heightMode = -1;
    double heightValue = 0;

private:
    void FlowBeside(int availableWidth, int availableHeight, int* childIndex, PtrArray* siblings,
                    int penX, int penY);
    void DrawPicture(PageCanvas& canvas, int left, int top);
    static void DrawPlaceholder(PageCanvas& canvas, int left, int top, int boxWidth, int boxHeight);

    Ostra_Image* image_ = nullptr;
};
