/*
 * Sizes, places and paints one table cell in several steps. MeasureContent finds the cell's wished
 * and smallest width from its items and shares them over the columns and rows it spans;
 * LayoutContent flows the items once the width is settled. The span methods work through
 * Wendle_Table::GetCell on the neighbouring cells, whose fillers hold a share of the spanned size
 * until the shares are added up again. PlaceAt then moves the cell and its content, and the
 * drawing methods fill the background before the children.
 */
#include "plugins/assistant/pages/TableCell.h"

#include "plugins/assistant/pages/ListBlock.h"
#include "plugins/assistant/pages/PageMath.h"
#include "plugins/assistant/pages/Wendle_Table.h"

namespace {

int Max(int a, int b)
{
    return a > b ? a : b;
}

// Only the size counts while cells are measured, and tables and lists inside are laid out again
// at the cell's final width afterwards: a size found before will do.
int KnownSize(PageItem* item, int availableWidth, int availableHeight, int* width, int* height)
{
    if (item->kind == kKindTable) {
        return static_cast<Wendle_Table*>(item)->KnownSize(availableWidth, availableHeight, width,
                                                           height);
    }
    if (item->kind == kKindList) {
        return static_cast<ListBlock*>(item)->KnownSize(availableWidth, availableHeight, width,
                                                        height);
    }
    return 0;
}

}  // namespace

void TableCell::Draw(PageCanvas& canvas, PageFont* font)
{
    canvas.FillRect(x, y, x + width, y + height, background);
    PageContainer::Draw(canvas, font);
}

void TableCell::DrawScrolled(PageCanvas& canvas, int scrollX, int scrollY, PageFont* font)
{
    canvas.FillRect(x - scrollX, y - scrollY, x + width - scrollX, y + height - scrollY,
                    background);
    PageContainer::DrawScrolled(canvas, scrollX, scrollY, font);
}

int TableCell::AlignmentCode() const
{
    // A TH without ALIGN is centred; a TD without it gives -1, which moves only the lines marked
    // as centred.
    if (align == -1 && kind == kKindTh) {
        return 1;
    }
    return align;
}

void TableCell::MeasureContent(int availableWidth, int availableHeight, Wendle_Table* table,
                               int row, int column)
{
    if (IsSpanFiller()) {
        return;
    }
    // Summed as long long, since many widths that each fit their bound could together exceed an
    // int before BoundPixels cuts the total.
    long long sum = 2LL * horizontalPadding;
    int widest = 0;
    int tallest = 0;
    for (int i = 0; i < GetChildCount(); ++i) {
        int itemWidth = 0;
        int itemHeight = 0;
        if (!KnownSize(GetChild(i), availableWidth, availableHeight, &itemWidth, &itemHeight)) {
            int index = 0;
            PtrArray none;
            // The offset -1 says the item stands on no PRE line, and the throwaway index and empty
            // list keep Layout away from the cell's real children.
            GetChild(i)->Layout(availableWidth, availableHeight, &itemWidth, &itemHeight, -1,
                                &index, &none, 0, 0);
        }
        sum += itemWidth;
        tallest = Max(tallest, itemHeight);
        widest = Max(widest, itemWidth);
    }
    int total = BoundPixels(sum);
    if (colspan > 0 || rowspan > 0) {
        // The undivided width is kept for ResolveSpanWidth to compare with the columns' sum;
        // without a span it stays -1.
        naturalWidth = total;
    }
    if (colspan > 0) {
        // The content is divided but the padding is not: 100 pixels of content with padding 2 and
        // COLSPAN 2 make 104, then 100 / 2 + 4 = 54 for each column.
        total = (total - 2 * horizontalPadding) / colspan + 2 * horizontalPadding;
        widest /= colspan;
        for (int j = 1; j < colspan; ++j) {
            TableCell* covered = table->GetCell(row, column + j);
            // Only a cell marked as a column filler takes the share; a real cell found there keeps
            // its own width.
            if (covered != nullptr && covered->filler == kColumnFiller) {
                covered->width = total;
            }
        }
    }
    if (rowspan > 0) {
        int columns = colspan > 0 ? colspan : 1;
        for (int r = 1; r < rowspan; ++r) {
            for (int j = 0; j < columns; ++j) {
                TableCell* covered = table->GetCell(row + r, column + j);
                if (covered != nullptr && covered->filler == kRowFiller) {
                    covered->width = total;
                }
            }
        }
    }
    minimumWidth = widest;
    contentHeight = tallest;
    width = total;
    height = tallest;
}

void TableCell::LayoutContent()
{
    Flow(horizontalPadding, verticalPadding, horizontalPadding, verticalPadding, width, height);
}

void TableCell::PlaceAt(int dx, int dy)
{
    x += dx;
    y += dy;
    int contentOffset = dy;
    // 5 is VALIGN=BOTTOM and 4 is TOP. Other cells centre their content by half of what they grew
    // since SplitRowSpanHeight: from 40 to 100 it moves down by 30.
    if (valign == 5) {
        contentOffset += height - SumLineHeights() - verticalPadding;
    } else if (valign != 4 && fullHeight != -1 && height - fullHeight > 0) {
        contentOffset += (height - fullHeight) / 2;
    }
    for (int i = 0; i < GetChildCount(); ++i) {
        GetChild(i)->Offset(dx, contentOffset);
    }
}

void TableCell::SplitRowSpanHeight(int row, int column, Wendle_Table* table)
{
    // Recorded before the division, because PlaceAt needs the height of the whole content. With
    // ROWSPAN 3 a height of 90 becomes 30 here and in each row filler below.
    fullHeight = height;
    if (rowspan <= 0) {
        return;
    }
    height /= rowspan;
    int columns = colspan > 0 ? colspan : 1;
    for (int r = 1; r < rowspan; ++r) {
        for (int j = 0; j < columns; ++j) {
            TableCell* covered = table->GetCell(row + r, column + j);
            if (covered != nullptr && covered->filler == kRowFiller) {
                covered->height = height;
            }
        }
    }
}

void TableCell::ResolveSpanWidth(int column, int row, Wendle_Table* table)
{
    // Keeps the width of this single column, since below a filler drops to 0 and a spanning cell
    // grows to its whole span.
    savedWidth = width;
    if (filler == kColumnFiller) {
        width = 0;
        return;
    }
    if (colspan == -1) {
        return;
    }
    // Cells must be resolved from left to right: this sum reads the fillers to the right, and
    // resolving a filler sets its width to 0.
    long long spanned = width;
    for (int j = 1; j < colspan; ++j) {
        TableCell* next = table->GetCell(row, column + j);
        if (next != nullptr) {
            spanned += next->width;
        }
    }
    int total = BoundPixels(spanned);
    if (naturalWidth < total) {
        width = total;
    } else if (total < Limit()) {
        width = Limit();
        // Columns of no width cannot be widened by a factor; the cell keeps its limit alone.
        if (total > 0) {
            // Columns of 100 pixels in all under a limit of 120 grow by the factor 1.2, and the
            // saved column width follows by the same factor.
            table->WidenColumns(row, column, colspan, static_cast<double>(Limit()) / total);
            savedWidth = TruncPixels(savedWidth * (static_cast<double>(Limit()) / total));
        }
    } else {
        width = total;
    }
}

void TableCell::ResolveSpanHeight(int column, int row, Wendle_Table* table)
{
    // Rows must be resolved from the top down, as a spanning cell adds up the heights of the
    // fillers below before they become 0 here.
    if (filler == kRowFiller) {
        height = 0;
        return;
    }
    if (rowspan <= 0) {
        return;
    }
    long long total = height;
    for (int r = 1; r < rowspan; ++r) {
        TableCell* below = table->GetCell(row + r, column);
        if (below != nullptr) {
            total += below->height;
        }
    }
    height = BoundPixels(total);
    for (int j = 1; j < colspan; ++j) {
        TableCell* next = table->GetCell(row, column + j);
        if (next != nullptr) {
            next->height = height;
        }
    }
}

void TableCell::RelayoutChildren(int availableHeight)
{
    if (IsSpanFiller()) {
        return;
    }
    for (int i = 0; i < GetChildCount(); ++i) {
        GetChild(i)->Relayout(width, availableHeight);
    }
}

void TableCell::SetWidth(double value, int mode)
{
    width = TruncPixels(mode == 1 ? value : width * value);
}

void TableCell::DropLeadingBlanks()
{
    if (kind != kKindImplicitCell) {
        return;
    }
    // Each removal moves the next child to index 0, so the test stays there until something other
    // than a blank leads.
    while (GetChildCount() > 0 &&
           (GetChild(0)->kind == kKindBlank || GetChild(0)->kind == kKindWideBlank)) {
        RemoveChild(0);
    }
}
