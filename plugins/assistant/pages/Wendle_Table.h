#pragma once

#include "plugins/assistant/pages/TableCell.h"

// TR: its children are its cells.
class Wendle_Tr : public PageContainer {
public:
    explicit Wendle_Tr(PageColour colour) : PageContainer(kKindListItem), background(colour) {}

    int GetCellCount() const { return GetChildCount(); }
    TableCell* GetCell(int index) const { return static_cast<TableCell*>(GetChild(index)); }

    PageColour background;
};

// TABLE: its children are its rows. Cell spacing and border are kept but change nothing:
// cells touch and no rules are drawn.
class Wendle_Table : public PageContainer {
public:
    // Bounds on what span expansion makes of a table, so no markup makes it unbounded.
    static constexpr int kMaxSpan = 1000;
    static constexpr int kMaxColumns = 1000;
    static constexpr int kMaxCells = 50000;

    Wendle_Table() : PageContainer(kKindTable) {}

    void Draw(PageCanvas& canvas, PageFont* font) override;
    void Layout(int availableWidth, int availableHeight, int* outWidth, int* outHeight,
                int lineOffset, int* childIndex, PtrArray* siblings, int penX, int penY) override;
    void Relayout(int width, int height) override;
    void ClearLayout() override;
    void ResetPosition() override;
    void DrawScrolled(PageCanvas& canvas, int scrollX, int scrollY, PageFont* font) override;

    // The table's size at an available size, from an earlier layout; 0 when not known.
    int KnownSize(int availableWidth, int availableHeight, int* outWidth, int* outHeight) const
    {
        return memo_.Find(availableWidth, availableHeight, outWidth, outHeight);
    }

    int GetRowCount() const { return GetChildCount(); }
    Wendle_Tr* GetRow(int index) const { return static_cast<Wendle_Tr*>(GetChild(index)); }
    Wendle_Tr* GetLastRow() const
    {
        return GetRowCount() > 0 ? GetRow(GetRowCount() - 1) : nullptr;
    }
    // The cell at (row, column), or null outside the grid.
    TableCell* GetCell(int row, int column) const;

    // After the content is read: the last row's implicit cells lose their leading blanks and
    // go when that leaves them empty; then rows without cells go.
    void DropEmptyRows();
    void TidyLastRow();
    // Inserts the span fillers and pads every row to the longest one.
    void ExpandSpans();

    PageColour background = kPageWhite;
    int widthMode = -1;  // 1 pixels, 2 fraction
    double widthValue = 0;
    int heightMode = -1;
    double heightValue = 0;
    int cellSpacing = -1;
    int border = -1;
    int cellPadding = 2;

private:
    // Puts row-span fillers at the columns of row from column on; 0 when the cell budget ran out.
    int CoverRow(Wendle_Tr* row, int column, int columns, int* budget);
    int ShrinkColumns(int tableWidth, int contentWidth);
    void StretchColumns(int tableWidth, int contentWidth);
    // Widens the n columns from column in every row by factor, for a spanning cell in row.
    void WidenColumns(int row, int column, int count, double factor);
    void ResolveRowHeights(int* tableHeight);
    void PlaceCells();
    void DrawRows(PageCanvas& canvas, int scrollX, int scrollY, PageFont* font, bool scrolled);
    void LayOutAfresh(int availableWidth, int availableHeight);

    LayoutMemo memo_;

    friend class TableCell;
};
