#pragma once

#include "plugins/assistant/pages/Wendle_Cell.h"

class Wendle_Table;

// One cell of a table row: TD (15), TH (16), or an implicit cell (14) for content that stands
// in a row outside TD and TH.
class TableCell : public Wendle_Cell {
public:
    // Span-filler marks.
    enum { kRealCell = 0, kColumnFiller = 1, kRowFiller = 2, kPaddingCell = 3 };

    TableCell(int kindCode, int padding)
        : Wendle_Cell(kindCode), verticalPadding(padding), horizontalPadding(padding)
    {
    }

    // Background, then the children (not the lines).
    void Draw(PageCanvas& canvas, PageFont* font) override;
    void DrawScrolled(PageCanvas& canvas, int scrollX, int scrollY, PageFont* font) override;

    bool IsSpanFiller() const { return filler == kColumnFiller || filler == kRowFiller; }
    int Limit() const { return minimumWidth + 2 * horizontalPadding; }

    // Each content item alone at the available size: the cell's width, height and minimum.
    void MeasureContent(int availableWidth, int availableHeight, Wendle_Table* table, int row,
                        int column);
    // Flows the content in the cell's width with the padding as margins.
    void LayoutContent();
    // Moves the cell and its content; the content is shifted by VALIGN.
    void PlaceAt(int dx, int dy);
    void SplitRowSpanHeight(int row, int column, Wendle_Table* table);
    void ResolveSpanWidth(int column, int row, Wendle_Table* table);
    void ResolveSpanHeight(int column, int row, Wendle_Table* table);
    void RelayoutChildren(int availableHeight);
    // mode 1: width = value; else width = width x value.
    void SetWidth(double value, int mode);
    // An implicit cell drops the blanks it starts with.
    void DropLeadingBlanks();

    int colspan = -1;
    int rowspan = -1;
    int filler = kRealCell;
    int minimumWidth = 0;
    int contentHeight = 0;
    int scalable = 1;
    int verticalPadding;
    int horizontalPadding;
    int naturalWidth = -1;
    int fullHeight = -1;
    int savedWidth = 0;
    int align = -1;
    int valign = -1;

protected:
    int AlignmentCode() const override;
};
