/*
 * Turns a table's spans into filler cells, then sizes, places and paints its rows and cells.
 * ExpandSpans has to run before layout: it brings the rows to one length, and the layout code
 * takes the column count from row 0. Layout settles column widths, span widths, row heights and
 * cell positions in that order, because later steps read what earlier ones left in the cells. The
 * finished size goes into a memo, so a repeated layout at the same size only moves the table back
 * to its origin. Drawing uses the stored positions and changes nothing.
 */
#include "plugins/assistant/pages/Wendle_Table.h"

#include <cstddef>
#include <new>
#include <vector>

#include "plugins/assistant/pages/PageMath.h"

namespace {

int Max(int a, int b)
{
    return a > b ? a : b;
}

int Min(int a, int b)
{
    return a < b ? a : b;
}

// Mode 1 takes value as pixels and mode 2 as a share of available, so 0.5 of 600 gives 300. Other
// modes, such as the unset -1, give the whole available size.
int SizeFrom(int mode, double value, int available)
{
    if (mode == 1) {
        return TruncPixels(value);
    }
    if (mode == 2) {
        return TruncPixels(available * value);
    }
    return available;
}

// Takes one cell from the budget before allocating. Null means either a spent budget or a failed
// allocation, and callers treat the two alike.
TableCell* NewFiller(int mark, PageColour colour, int* budget)
{
    if (*budget <= 0) {
        return nullptr;
    }
    --*budget;
    TableCell* cell = new (std::nothrow) TableCell(kKindTd, 0);
    if (cell != nullptr) {
        cell->filler = mark;
        cell->background = colour;
    }
    return cell;
}

}  // namespace

// The column limit is that of the row asked for, so loops over the columns of row 0 have to skip
// null where another row is shorter.
TableCell* Wendle_Table::GetCell(int row, int column) const
{
    if (row < 0 || row >= GetRowCount() || column < 0) {
        return nullptr;
    }
    Wendle_Tr* tr = GetRow(row);
    return column < tr->GetCellCount() ? tr->GetCell(column) : nullptr;
}

void Wendle_Table::TidyLastRow()
{
    Wendle_Tr* row = GetLastRow();
    if (row == nullptr) {
        return;
    }
    // Runs from the last cell back, as removing cell j shifts the cells behind it and a forward
    // loop would skip one.
    for (int j = row->GetCellCount() - 1; j >= 0; --j) {
        TableCell* cell = row->GetCell(j);
        // Cells of other kinds stay even when empty, and so keep their column.
        if (cell->kind != kKindImplicitCell) {
            continue;
        }
        cell->DropLeadingBlanks();
        if (cell->GetChildCount() == 0) {
            row->RemoveChild(j);
        }
    }
}

void Wendle_Table::DropEmptyRows()
{
    // Tidying comes first because it can take the last cell out of the last row, which the loop
    // below then removes.
    TidyLastRow();
    for (int i = GetRowCount() - 1; i >= 0; --i) {
        if (GetRow(i)->GetCellCount() == 0) {
            RemoveChild(i);
        }
    }
}

// Works column by column: pads the row until it reaches c, splits a column span that c falls into,
// then inserts a row filler at c, which pushes the cells from c on one place to the right. After a
// 0 return the cells inserted so far stay in the row; ExpandSpans later pads that row or removes
// it.
int Wendle_Table::CoverRow(Wendle_Tr* row, int column, int columns, int* budget)
{
    for (int c = column; c < column + columns; ++c) {
        while (row->GetCellCount() < c) {
            TableCell* pad = NewFiller(TableCell::kPaddingCell, row->background, budget);
            if (pad == nullptr) {
                return 0;
            }
            row->AddChild(pad);
        }
        if (c < row->GetCellCount() && row->GetCell(c)->filler == TableCell::kColumnFiller) {
            // The column lies inside another cell's span: a new empty cell covering the
            // columns from the start of that span up to c takes its place there.
            int start = c;
            // Walks left over the fillers to the cell that owns the span, or to column 0.
            while (start > 0 && row->GetCell(start)->IsSpanFiller()) {
                --start;
            }
            int distance = c - start;
            TableCell* head = NewFiller(TableCell::kRealCell, row->background, budget);
            if (head == nullptr) {
                return 0;
            }
            // The new cell and its fillers take exactly distance places, so the old spanning cell
            // moves to c, and to c + 1 once the row filler is in. For a span of 3 from column 0
            // and c = 2, the new cell gets colspan 2 with one filler at column 1, and the old cell
            // ends at column 3 with its own fillers still behind it.
            head->colspan = distance > 0 ? distance : -1;
            row->InsertChild(start, head);
            for (int f = 1; f < distance; ++f) {
                TableCell* filler = NewFiller(TableCell::kColumnFiller, row->background, budget);
                if (filler == nullptr) {
                    return 0;
                }
                row->InsertChild(start + f, filler);
            }
        }
        TableCell* filler = NewFiller(TableCell::kRowFiller, row->background, budget);
        if (filler == nullptr) {
            return 0;
        }
        row->InsertChild(c, filler);
    }
    return 1;
}

// Column spans come before row spans because covering rows needs true column numbers, which exist
// only once each spanning cell has its fillers behind it. The passes share one budget; when it
// runs out, spans get shorter or rows are dropped.
void Wendle_Table::ExpandSpans()
{
    int budget = kMaxCells;
    // Cells already present count against the limit, so the budget can start below zero, and then
    // no filler is made.
    for (int i = 0; i < GetRowCount(); ++i) {
        budget -= GetRow(i)->GetCellCount();
    }
    // Column spans: fillers behind each spanning cell.
    for (int i = 0; i < GetRowCount(); ++i) {
        Wendle_Tr* row = GetRow(i);
        for (int j = 0; j < row->GetCellCount(); ++j) {
            TableCell* cell = row->GetCell(j);
            if (cell->colspan == -1 || cell->IsSpanFiller()) {
                continue;
            }
            // Keeps the span within the budget and the column limit. Colspan 3 in a row of 2 cells
            // gives min(2, 998) = 2 fillers if the budget allows; colspan 0 gives -1, raised to 0
            // below.
            int fillers = Min(cell->colspan - 1, Min(budget, kMaxColumns - row->GetCellCount()));
            if (fillers < 0) {
                fillers = 0;
            }
            int made = 0;
            for (; made < fillers; ++made) {
                TableCell* filler = NewFiller(TableCell::kColumnFiller, row->background, &budget);
                if (filler == nullptr) {
                    break;
                }
                row->InsertChild(j + 1 + made, filler);
            }
            // Stores the span really made, so it matches the fillers in the row, and the loop then
            // steps over them.
            cell->colspan = made + 1;
            j += made;
        }
    }
    // Row spans: a filler at each covered column of the rows below. A row too short to reach
    // the column is padded first, so no row ever has a gap.
    int rows = GetRowCount();
    // Goes from the top down, so that cells in lower rows have been shifted by the spans above
    // before their own spans are handled.
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < GetRow(i)->GetCellCount(); ++j) {
            TableCell* cell = GetRow(i)->GetCell(j);
            if (cell->rowspan == -1 || cell->IsSpanFiller()) {
                continue;
            }
            // A span ends at the last row: rowspan 5 in row 1 of a table of 3 rows becomes 2. The
            // cell's own row is the first one counted in done.
            int span = Min(cell->rowspan, rows - i);
            int columns = cell->colspan > 0 ? cell->colspan : 1;
            int done = 1;
            for (; done < span; ++done) {
                if (!CoverRow(GetRow(i + done), j, columns, &budget)) {
                    break;
                }
            }
            // When CoverRow gave up early, the cell keeps only the rows that were fully covered.
            cell->rowspan = done;
        }
    }
    // Padding: every row as long as the longest.
    int longest = 0;
    for (int i = 0; i < GetRowCount(); ++i) {
        longest = Max(longest, GetRow(i)->GetCellCount());
    }
    // A row that cannot be filled up is removed, so the rows that remain are equally long; running
    // backwards keeps the indexes still to come valid.
    for (int i = GetRowCount() - 1; i >= 0; --i) {
        Wendle_Tr* row = GetRow(i);
        while (row->GetCellCount() < longest) {
            TableCell* pad = NewFiller(TableCell::kPaddingCell, row->background, &budget);
            if (pad == nullptr) {
                break;
            }
            row->AddChild(pad);
        }
        if (row->GetCellCount() < longest) {
            LogPageFailure("Wendle_Table", 3);
            RemoveChild(i);
        }
    }
}

// Scales every column but the last by one factor and gives the last what is left, so that rounding
// does not leave the row short. Columns of 50 and 150 in a tableWidth of 300 get factor 1.5: the
// first becomes 75 and the last 300 - 75 = 225.
void Wendle_Table::StretchColumns(int tableWidth, int contentWidth)
{
    // Columns of no width stay so; the last one then takes the whole width.
    double factor = contentWidth > 0 ? static_cast<double>(tableWidth) / contentWidth : 0;
    for (int i = 0; i < GetRowCount(); ++i) {
        Wendle_Tr* row = GetRow(i);
        long long used = 0;
        int last = row->GetCellCount() - 1;
        for (int j = 0; j < last; ++j) {
            TableCell* cell = row->GetCell(j);
            cell->SetWidth(factor, 0);
            used += cell->width;
        }
        if (last >= 0) {
            row->GetCell(last)->SetWidth(static_cast<double>(BoundPixels(tableWidth - used)), 1);
        }
        row->width = tableWidth;
    }
}

// Narrows columns in rounds until the table is at most 20 pixels too wide or no column can give
// way. A cell that would fall below its Limit() is pinned there; the next round fixes its column
// and spreads the remaining excess over the others. The width returned can still be more than
// tableWidth.
int Wendle_Table::ShrinkColumns(int tableWidth, int contentWidth)
{
    int columns = GetRow(0)->GetCellCount();
    std::vector<char> fixed;
    try {
        fixed.assign(static_cast<size_t>(columns), 0);
    } catch (const std::bad_alloc&) {
        // Without the flags nothing is narrowed: the columns keep their measured widths and the
        // table comes out wider than asked.
        LogPageFailure("Wendle_Table", 4);
        return contentWidth;
    }
    for (int i = 0; i < GetRowCount(); ++i) {
        for (int j = 0; j < GetRow(i)->GetCellCount(); ++j) {
            GetRow(i)->GetCell(j)->scalable = 1;
        }
    }
    int result = contentWidth;
    // Every round either stops or fixes a column, so columns + 1 rounds always suffice.
    for (int round = 0; round <= columns + 1; ++round) {
        // Round 0 fixes nothing, as every cell was just marked scalable. Later, a column with a
        // pinned cell takes the widest pinned width for all its cells, so the column stays even.
        for (int j = 0; j < columns; ++j) {
            if (fixed[j]) {
                continue;
            }
            int widest = -1;
            for (int i = 0; i < GetRowCount(); ++i) {
                TableCell* cell = GetCell(i, j);
                if (cell != nullptr && cell->scalable == 0) {
                    widest = Max(widest, cell->width);
                }
            }
            if (widest < 0) {
                continue;
            }
            fixed[j] = 1;
            for (int i = 0; i < GetRowCount(); ++i) {
                TableCell* cell = GetCell(i, j);
                if (cell != nullptr) {
                    cell->width = widest;
                    cell->scalable = 0;
                }
            }
        }
        long long sum = 0;
        long long flexible = 0;
        bool anyFlexible = false;
        for (int j = 0; j < columns; ++j) {
            // Row 0 can stand for the whole column: widths were equal before the call, flexible
            // cells are scaled alike, and columns with a pinned cell have just been evened out.
            int w = GetRow(0)->GetCell(j)->width;
            sum += w;
            if (!fixed[j]) {
                flexible += w;
                anyFlexible = true;
            }
        }
        result = BoundPixels(sum);
        for (int i = 0; i < GetRowCount(); ++i) {
            GetRow(i)->width = result;
        }
        if (!anyFlexible || result - tableWidth <= 20) {
            return result;
        }
        // Keeps the division below from having a zero divisor.
        if (flexible == 0) {
            return contentWidth;
        }
        // The flexible columns share what the fixed ones leave. With tableWidth 250, a fixed
        // column of 100 and a flexible one of 300, the factor is (250 - 100) / 300 = 0.5 and the
        // flexible column goes to 150. The factor is negative when the fixed columns alone are
        // wider than the table.
        double factor =
            static_cast<double>(tableWidth - (sum - flexible)) / static_cast<double>(flexible);
        for (int i = 0; i < GetRowCount(); ++i) {
            for (int j = 0; j < columns; ++j) {
                TableCell* cell = GetCell(i, j);
                if (cell == nullptr || fixed[j]) {
                    continue;
                }
                int w = TruncPixels(cell->width * factor);
                if (w < cell->Limit() || factor >= 1) {
                    cell->width = cell->Limit();
                    cell->scalable = 0;
                } else {
                    cell->width = w;
                    // A cell of width 0 has nothing more to give, so it counts as pinned.
                    cell->scalable = w != 0 ? 1 : 0;
                }
            }
        }
    }
    return result;
}

// Rows above the spanning cell grow by a share of savedWidth, not of width, and both fields gain
// the same pixels: with factor 1.5, savedWidth 40 and width 100 become 60 and 120. From the
// spanning cell's row down only width is multiplied, and the spanning cell itself is left alone.
void Wendle_Table::WidenColumns(int row, int column, int count, double factor)
{
    for (int i = 0; i < GetRowCount(); ++i) {
        for (int j = column; j < column + count; ++j) {
            TableCell* cell = GetCell(i, j);
            if (cell == nullptr || (i == row && j == column)) {
                continue;
            }
            if (i < row) {
                int grow = TruncPixels(cell->savedWidth * (factor - 1));
                cell->width = BoundPixels(static_cast<long long>(cell->width) + grow);
                cell->savedWidth = BoundPixels(static_cast<long long>(cell->savedWidth) + grow);
            } else {
                cell->width = TruncPixels(cell->width * factor);
            }
        }
    }
}

// tableHeight comes in as the requested height and goes out as the height used. Rows are stretched
// only for a set height above that of the content; in other cases the content decides, so rows are
// not cut to fit.
void Wendle_Table::ResolveRowHeights(int* tableHeight)
{
    for (int i = 0; i < GetRowCount(); ++i) {
        for (int j = 0; j < GetRow(i)->GetCellCount(); ++j) {
            GetRow(i)->GetCell(j)->LayoutContent();
        }
    }
    // A separate loop, so that every cell's content is laid out before the first row span is
    // split.
    for (int i = 0; i < GetRowCount(); ++i) {
        for (int j = 0; j < GetRow(i)->GetCellCount(); ++j) {
            GetRow(i)->GetCell(j)->SplitRowSpanHeight(i, j, this);
        }
    }
    long long total = 0;
    for (int i = 0; i < GetRowCount(); ++i) {
        Wendle_Tr* row = GetRow(i);
        int tallest = 0;
        for (int j = 0; j < row->GetCellCount(); ++j) {
            tallest = Max(tallest, row->GetCell(j)->height);
        }
        row->height = tallest;
        total += tallest;
    }
    int content = BoundPixels(total);
    if (heightMode != -1 && content < *tableHeight && content > 0) {
        // Rows grow in proportion and the last takes the rest, so the heights add up to the
        // requested one. Rows of 20 and 40 in a height of 90 get factor 1.5 and become 30 and 90 -
        // 30 = 60.
        double factor = static_cast<double>(*tableHeight) / content;
        long long used = 0;
        for (int i = 0; i < GetRowCount(); ++i) {
            Wendle_Tr* row = GetRow(i);
            if (i + 1 < GetRowCount()) {
                row->height = TruncPixels(row->height * factor);
                used += row->height;
            } else {
                row->height = BoundPixels(*tableHeight - used);
            }
        }
    } else {
        *tableHeight = content;
    }
    for (int i = 0; i < GetRowCount(); ++i) {
        Wendle_Tr* row = GetRow(i);
        for (int j = 0; j < row->GetCellCount(); ++j) {
            row->GetCell(j)->height = row->height;
        }
    }
}

// Positions are relative to a table at 0, 0. There must be at least one row, which LayOutAfresh
// ensures by returning early for an empty table.
void Wendle_Table::PlaceCells()
{
    long long top = 0;
    for (int i = 0; i < GetRowCount(); ++i) {
        Wendle_Tr* row = GetRow(i);
        row->x = 0;
        row->y = BoundPixels(top);
        top += row->height;
    }
    // Has to come before the placing loop, which adds up these cell heights down each column.
    for (int i = 0; i < GetRowCount(); ++i) {
        for (int j = 0; j < GetRow(i)->GetCellCount(); ++j) {
            GetRow(i)->GetCell(j)->ResolveSpanHeight(j, i, this);
        }
    }
    Wendle_Tr* last = GetLastRow();
    long long left = 0;
    for (int j = 0; j < last->GetCellCount(); ++j) {
        long long above = 0;
        for (int i = 0; i < GetRowCount(); ++i) {
            TableCell* cell = GetCell(i, j);
            if (cell == nullptr) {
                continue;
            }
            cell->PlaceAt(BoundPixels(left), BoundPixels(above));
            above += cell->height;
        }
        left += last->GetCell(j)->savedWidth;
    }
}

// The memo must go with the layout, or Layout could take its shortcut and report a size for cells
// that are no longer placed.
void Wendle_Table::ClearLayout()
{
    memo_.Forget();
    PageContainer::ClearLayout();
}

void Wendle_Table::ResetPosition()
{
    memo_.Forget();
    PageContainer::ResetPosition();
}

void Wendle_Table::Layout(int availableWidth, int availableHeight, int* outWidth, int* outHeight,
                          int, int*, PtrArray*, int, int)
{
    if (memo_.HoldsLayoutAt(availableWidth, availableHeight)) {
        // Already laid out at this size: only moved back to where a layout leaves it.
        Offset(-x, -y);
    } else {
        // These two calls empty the memo, so Keep and SetHeld have to follow the new layout.
        ClearLayout();
        ResetPosition();
        LayOutAfresh(availableWidth, availableHeight);
        memo_.Keep(availableWidth, availableHeight, width, height);
        memo_.SetHeld(availableWidth, availableHeight);
    }
    *outWidth = width;
    *outHeight = height;
}

void Wendle_Table::LayOutAfresh(int availableWidth, int availableHeight)
{
    int tableWidth = SizeFrom(widthMode, widthValue, availableWidth);
    int tableHeight = SizeFrom(heightMode, heightValue, availableHeight);
    int rows = GetRowCount();
    // With no cell in row 0 there is no column to size, so the table just takes the requested
    // size.
    if (rows == 0 || GetRow(0)->GetCellCount() == 0) {
        width = tableWidth;
        height = tableHeight;
        return;
    }
    int rowHeight = tableHeight / rows;
    for (int i = 0; i < rows; ++i) {
        Wendle_Tr* row = GetRow(i);
        // An equal share is only the first offer for measuring; the real column widths follow from
        // the results.
        int cellWidth = row->GetCellCount() > 0 ? tableWidth / row->GetCellCount() : 0;
        for (int j = 0; j < row->GetCellCount(); ++j) {
            row->GetCell(j)->MeasureContent(cellWidth, rowHeight, this, i, j);
        }
    }
    int columns = GetRow(0)->GetCellCount();
    std::vector<int> columnWidths;
    try {
        columnWidths.assign(static_cast<size_t>(columns), 0);
    } catch (const std::bad_alloc&) {
        LogPageFailure("Wendle_Table", 5);
        width = tableWidth;
        height = tableHeight;
        return;
    }
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < columns; ++j) {
            TableCell* cell = GetCell(i, j);
            if (cell != nullptr) {
                // A column is as wide as its widest measured cell. All its cells then get that
                // width, which ShrinkColumns counts on.
                columnWidths[j] = Max(columnWidths[j], cell->width);
            }
        }
    }
    long long sum = 0;
    for (int j = 0; j < columns; ++j) {
        sum += columnWidths[j];
    }
    int contentWidth = BoundPixels(sum);
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < columns; ++j) {
            TableCell* cell = GetCell(i, j);
            if (cell != nullptr) {
                cell->width = columnWidths[j];
            }
        }
        GetRow(i)->width = contentWidth;
    }
    // Content that is too wide is narrowed even when no width was set. Spare room is filled only
    // for a set width; otherwise the table closes up around its content.
    if (contentWidth > tableWidth) {
        tableWidth = ShrinkColumns(tableWidth, contentWidth);
    } else if (widthMode != -1) {
        StretchColumns(tableWidth, contentWidth);
    } else {
        tableWidth = contentWidth;
    }
    // Span widths must be settled before the children are laid out again, since the row heights
    // taken afterwards come from that layout.
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < GetRow(i)->GetCellCount(); ++j) {
            GetRow(i)->GetCell(j)->ResolveSpanWidth(j, i, this);
        }
    }
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < GetRow(i)->GetCellCount(); ++j) {
            GetRow(i)->GetCell(j)->RelayoutChildren(rowHeight);
        }
    }
    ResolveRowHeights(&tableHeight);
    PlaceCells();
    for (int i = 0; i < rows; ++i) {
        GetRow(i)->width = tableWidth;
    }
    width = tableWidth;
    height = tableHeight;
}

// The outputs and the empty sibling list are throwaways; the result stays in width and height.
void Wendle_Table::Relayout(int newWidth, int newHeight)
{
    int w = 0;
    int h = 0;
    int index = 0;
    PtrArray none;
    Layout(newWidth, newHeight, &w, &h, -1, &index, &none, 0, 0);
}

// Paints from back to front. All row backgrounds come before any cell, because a cell that spans
// into a lower row would otherwise be covered by that row's background.
void Wendle_Table::DrawRows(PageCanvas& canvas, int scrollX, int scrollY, PageFont* font,
                            bool scrolled)
{
    canvas.FillRect(x - scrollX, y - scrollY, x + width - scrollX, y + height - scrollY,
                    background);
    for (int i = 0; i < GetRowCount(); ++i) {
        Wendle_Tr* row = GetRow(i);
        canvas.FillRect(row->x - scrollX, row->y - scrollY, row->x + row->width - scrollX,
                        row->y + row->height - scrollY, row->background);
    }
    for (int i = 0; i < GetRowCount(); ++i) {
        Wendle_Tr* row = GetRow(i);
        for (int j = 0; j < row->GetCellCount(); ++j) {
            if (scrolled) {
                row->GetCell(j)->DrawScrolled(canvas, scrollX, scrollY, font);
            } else {
                row->GetCell(j)->Draw(canvas, font);
            }
        }
    }
}

void Wendle_Table::Draw(PageCanvas& canvas, PageFont* font)
{
    DrawRows(canvas, 0, 0, font, false);
}

void Wendle_Table::DrawScrolled(PageCanvas& canvas, int scrollX, int scrollY, PageFont* font)
{
    DrawRows(canvas, scrollX, scrollY, font, true);
}
