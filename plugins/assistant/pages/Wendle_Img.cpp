/*
 * Shows one picture of a help page and, when it floats, the content that runs beside it. Opening
 * the file fixes the picture's own size, or a placeholder's size if no usable image results.
 * Layout starts from that size; for a float it then pulls the following siblings out of the
 * container's list into lines owned by this element, and moves the caller's child index past them.
 * Drawing paints the picture first and then those lines, so it relies on an earlier layout.
 */
#include "plugins/assistant/pages/Wendle_Img.h"

#include <new>

#include "plugins/assistant/pages/Ostra_Image.h"

namespace {

// Kept free between a floating picture and the content beside it, on the picture's side of the
// lines.
const int kFloatGap = 5;

int Max(int a, int b)
{
    return a > b ? a : b;
}

}  // namespace

Wendle_Img::~Wendle_Img()
{
    ReleaseImage();
}

// Can be called again for another file, since the old image and its sizes are dropped first. A
// failed open leaves w and h at 0, so it takes the same placeholder path as an image that reports
// an empty size.
void Wendle_Img::OpenImage(const char* path)
{
    ReleaseImage();
    image_ = new (std::nothrow) Ostra_Image;
    if (image_ == nullptr) {
        LogPageFailure("Wendle_Img", 1);
        UsePlaceholder();
        return;
    }
    int w = 0;
    int h = 0;
    if (image_->Open(path)) {
        image_->GetSize(&w, &h);
    }
    if (w <= 0 || h <= 0) {
        UsePlaceholder();
        return;
    }
    pictureWidth = width = w;
    pictureHeight = height = h;
}

// Each side is raised to kPlaceholderSide separately, so a large picture keeps its size. The size
// must be read before the image is deleted; with no image both sides get the minimum.
void Wendle_Img::UsePlaceholder()
{
    int w = 0;
    int h = 0;
    if (image_ != nullptr) {
        image_->GetSize(&w, &h);
    }
    pictureWidth = width = w > kPlaceholderSide ? w : kPlaceholderSide;
    pictureHeight = height = h > kPlaceholderSide ? h : kPlaceholderSide;
    delete image_;
    image_ = nullptr;
}

void Wendle_Img::ReleaseImage()
{
    delete image_;
    image_ = nullptr;
    pictureWidth = 0;
    pictureHeight = 0;
    width = 0;
    height = 0;
}

void Wendle_Img::Layout(int availableWidth, int availableHeight, int* outWidth, int* outHeight, int,
                        int* childIndex, PtrArray* siblings, int penX, int penY)
{
    // An earlier float layout widened these to cover the lines beside the picture, so each pass
    // starts again from the picture alone.
    width = pictureWidth;
    height = pictureHeight;
    if (align == 2 || align == 3) {
        FlowBeside(availableWidth, availableHeight, childIndex, siblings, penX, penY);
    }
    *outWidth = width;
    *outHeight = height;
}

// On entry childIndex is the picture's own index; on return it is the last sibling taken,
// unchanged if none was.
void Wendle_Img::FlowBeside(int availableWidth, int availableHeight, int* childIndex,
                            PtrArray* siblings, int penX, int penY)
{
    DeleteLines();
    // With 300 available, a picture 100 wide and penX 0, align 2 gives lines from 105 to 300, and
    // align 3 gives lines from 0 to 195.
    int areaWidth = availableWidth - pictureWidth;
    int areaStart = align == 2 ? penX + pictureWidth : penX;
    int leftMargin = align == 2 ? kFloatGap : 0;
    int rightMargin = align == 2 ? 0 : kFloatGap;
    int lineStart = areaStart + leftMargin;
    int lineEnd = areaStart + areaWidth - rightMargin;

    PageLine* line = AddLine(-1);
    if (line == nullptr) {
        LogPageFailure("Wendle_Img", 2);
        return;
    }
    int x = lineStart;
    int y = penY;
    int lineWidth = leftMargin + rightMargin;
    int lineHeight = 0;
    int closedHeight = 0;
    bool removed = false;
    int taken = *childIndex;

    // Closes the line; false when no new one could be had (the float then ends).
    auto newLine = [&]() -> bool {
        line->width = lineWidth;
        // An empty line counts as 10 high, so a paragraph leaves a visible gap and also uses up
        // height beside the picture.
        line->height = lineHeight > 0 ? lineHeight : 10;
        PageLine* next = AddLine(-1);
        if (next == nullptr) {
            LogPageFailure("Wendle_Img", 3);
            return false;
        }
        closedHeight += line->height;
        x = lineStart;
        y += line->height;
        line = next;
        lineWidth = leftMargin + rightMargin;
        lineHeight = 0;
        return true;
    };

    for (int j = *childIndex + 1; j < siblings->GetSize(); ++j) {
        PageItem* item = static_cast<PageItem*>(siblings->GetAt(j));
        int kind = item->kind;
        // A second floating picture ends this float; it floats on its own after it.
        if (kind == kKindImage && (static_cast<Wendle_Img*>(item)->align == 2 ||
                                   static_cast<Wendle_Img*>(item)->align == 3)) {
            break;
        }
        bool ok = true;
        if (kind == kKindParagraph || kind == kKindParagraphMargin) {
            if (x != lineStart) {
                ok = newLine();
            }
            ok = ok && newLine();
        } else {
            bool closesBefore = kind == kKindTable || kind == kKindClearBreak ||
                                kind == kKindList || kind == kKindPre || IsHeadingKind(kind) ||
                                kind == kKindCentreEnd;
            if (closesBefore && x != lineStart) {
                ok = newLine();
            }
            if (ok && (kind == kKindList || kind == kKindBreak || kind == kKindPre)) {
                ok = newLine();
            }
            int itemWidth = 0;
            int itemHeight = 0;
            int ownIndex = 0;
            // Items get an empty sibling list, so they cannot take siblings that this loop is
            // still walking.
            PtrArray none;
            if (ok) {
                item->Layout(areaWidth - leftMargin - rightMargin, availableHeight, &itemWidth,
                             &itemHeight, -1, &ownIndex, &none, x, y);
                // An item too wide for an empty line stays there, because a new line would offer
                // no more room.
                if (x + itemWidth > lineEnd && x != lineStart) {
                    ok = newLine();
                }
            }
            if (ok) {
                lineWidth += itemWidth;
                lineHeight = Max(lineHeight, itemHeight);
                item->Offset(x, y);
                AddDoubling(&line->items, item);
                x += itemWidth;
                bool closesAfter = kind == kKindTable || kind == kKindList || kind == kKindPre ||
                                   IsHeadingKind(kind);
                if (x != lineStart && closesAfter) {
                    ok = newLine();
                }
            }
        }
        if (!ok) {
            taken = j;
            break;
        }
        taken = j;
        // Only closed lines count. Beside a picture 50 high, lines of 20 close at 20, 40 and 60;
        // the item whose wrap closed the third line now stands below the picture and is handed
        // back. A clear break is handed back too, once placed.
        if (closedHeight >= pictureHeight || kind == kKindClearBreak) {
            bool justClosed = line->GetItemCount() == 0;
            if (!justClosed) {
                // The item went onto a new line of its own: hand it back to the container.
                item->ClearLayout();
                item->ResetPosition();
                taken = j - 1;
                RemoveLastLine();
                removed = true;
            }
            break;
        }
    }
    if (!removed) {
        // The last line gets its true height without the minimum of 10, so an empty one adds
        // nothing. After a removal, line no longer belongs to the list and the line before it was
        // already sized.
        line->width = lineWidth;
        line->height = lineHeight;
    }
    *childIndex = taken;
    AlignLines(areaWidth - leftMargin - rightMargin, -1);
    SettleLines();
    int widest = 0;
    int sum = 0;
    for (int i = 0; i < GetLineCount(); ++i) {
        widest = Max(widest, GetLine(i)->width);
        sum += GetLine(i)->height;
    }
    width = pictureWidth + widest;
    height = Max(pictureHeight, sum);
}

void Wendle_Img::DrawPlaceholder(PageCanvas& canvas, int left, int top, int boxWidth, int boxHeight)
{
    int right = left + boxWidth;
    int bottom = top + boxHeight;
    canvas.FillRect(left, top, right, bottom, kPageBlack);
    canvas.FillRect(left + 1, top + 1, right - 1, bottom - 1, kPageWhite);
    canvas.FillRect(left + 2, top + 2, right - 2, bottom - 2, kPageGrey);
    canvas.FillRect(left + 3, top + 3, right - 3, bottom - 3, kPageWhite);
    canvas.FillRect(left + 5, top + 5, left + 23, top + 23, kPageBlack);
    canvas.FillRect(left + 6, top + 6, left + 22, top + 22, kPageWhite);
    const PageColour red = 0x0000FF;
    canvas.DrawLine(left + 9, top + 9, left + 18, top + 18, red, 3);
    canvas.DrawLine(left + 18, top + 9, left + 9, top + 18, red, 3);
}

void Wendle_Img::DrawPicture(PageCanvas& canvas, int left, int top)
{
    // The picture stands at the right edge of the whole float: with width 300 and a picture 100
    // wide it moves right by 200.
    if (align == 3) {
        left += width - pictureWidth;
    }
    if (image_ != nullptr && image_->Draw(canvas, left, top)) {
        return;
    }
    if (image_ != nullptr) {
        // A picture that fails to draw shows the placeholder from now on.
        int keepWidth = width;
        int keepHeight = height;
        UsePlaceholder();
        // UsePlaceholder sets both to the picture's size alone, but the page was laid out with the
        // float's full extent, including its lines.
        width = keepWidth;
        height = keepHeight;
    }
    DrawPlaceholder(canvas, left, top, pictureWidth, pictureHeight);
}

void Wendle_Img::Draw(PageCanvas& canvas, PageFont* font)
{
    DrawPicture(canvas, x, y);
    for (int i = 0; i < GetLineCount(); ++i) {
        GetLine(i)->Draw(canvas, font);
    }
}

void Wendle_Img::DrawScrolled(PageCanvas& canvas, int scrollX, int scrollY, PageFont* font)
{
    DrawPicture(canvas, x - scrollX, y - scrollY);
    for (int i = 0; i < GetLineCount(); ++i) {
        GetLine(i)->DrawScrolled(canvas, scrollX, scrollY, font);
    }
}
