#pragma once

#include "plugins/assistant/pages/PageItem.h"

// One line of a flow: the items placed on it (not owned) and its size. width includes the
// left and right margins in force when it was filled.
class PageLine {
public:
    void Draw(PageCanvas& canvas, PageFont* font);
    void DrawScrolled(PageCanvas& canvas, int scrollX, int scrollY, PageFont* font);

    int GetItemCount() const { return items.GetSize(); }
    PageItem* GetItem(int index) const { return static_cast<PageItem*>(items.GetAt(index)); }
    // Sum of the items' widths.
    int ItemsWidth() const;

    int width = 0;
    int height = 0;
    PtrArray items;
    int verticalAlign = -1;  // 1: items centred in the line height; else on its bottom
    int centre = -1;         // 1: line centred horizontally
};

// A container that flows its children into lines.
class Wendle_Cell : public PageContainer {
public:
    explicit Wendle_Cell(int kindCode) : PageContainer(kindCode) {}
    ~Wendle_Cell() override;

    void ClearLayout() override;

    // Lays the children out into lines within the margins and the available size; sets the
    // height, and the width unless this is a table cell. The caller clears the layout first.
    void Flow(int leftMargin, int topMargin, int rightMargin, int bottomMargin, int availableWidth,
              int availableHeight);

    int GetLineCount() const { return lines_.GetSize(); }
    PageLine* GetLine(int index) const { return static_cast<PageLine*>(lines_.GetAt(index)); }
    int SumLineHeights() const;

    PageColour background = kPageWhite;
    // 1 in a PRE block: tabs, line ends and full-width blanks count as they stand.
    int literalWhitespace = 0;

protected:
    // Alignment of every line: 1 centred, 3 right, anything else only centred lines move.
    virtual int AlignmentCode() const { return -1; }
    void DeleteLines();
    PageLine* AddLine(int centre);
    void RemoveLastLine();
    // Moves the items of each line right within width (see AlignmentCode).
    void AlignLines(int available, int code);
    // Puts every item on the bottom of its line, or its middle for a centred line.
    void SettleLines();

    PtrArray lines_;

    friend class FlowRun;
};
