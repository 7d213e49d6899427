#pragma once

#include "plugins/assistant/pages/Wendle_Cell.h"

// One entry of a list: with a marker (LI) or without (content outside any LI).
class ListItem : public Wendle_Cell {
public:
    ListItem() : Wendle_Cell(kKindListItem) {}

    // The marker in the left margin of the top line, then the lines.
    void Draw(PageCanvas& canvas, PageFont* font) override;
    void DrawScrolled(PageCanvas& canvas, int scrollX, int scrollY, PageFont* font) override;

    // The lines start at indent from the item's left (40 for a marked item, 20 without).
    void LayoutContent(int availableWidth, int availableHeight, int indent);
    // "・" for -1, else the number and a period; nothing for a number below -1.
    void MarkerText(char* text, int size) const;
    static PageFont MarkerFont();

    int marker = 1;
    int number = -1;
    int markerWidth = 0;  // the marker's text as measured, 0 when not measured

private:
    void DrawMarker(PageCanvas& canvas, int left, int top, PageFont* font);
};

// UL or OL: its children are ListItems, stacked.
class ListBlock : public PageContainer {
public:
    ListBlock() : PageContainer(kKindList) {}

    void Layout(int availableWidth, int availableHeight, int* outWidth, int* outHeight,
                int lineOffset, int* childIndex, PtrArray* siblings, int penX, int penY) override;
    void Relayout(int width, int height) override;
    void ClearLayout() override;
    void ResetPosition() override;

    int KnownSize(int availableWidth, int availableHeight, int* outWidth, int* outHeight) const
    {
        return memo_.Find(availableWidth, availableHeight, outWidth, outHeight);
    }

    ListItem* GetItem(int index) const { return static_cast<ListItem*>(GetChild(index)); }
    // OL: items with a marker are numbered 1, 2, 3, ...; with a measurer, each number's
    // width is kept, so that the lines of all items start clear of the widest.
    void NumberItems(TextMeasurer* measurer = nullptr);
    // Removes the blanks an item starts with (or that follow a line break), then the items
    // left without content.
    void DropEmptyItems();

    PageColour background = kPageWhite;

private:
    LayoutMemo memo_;
};

// PRE: tabs, line ends and full-width blanks count as they stand; lines never wrap.
class PreBlock : public Wendle_Cell {
public:
    PreBlock() : Wendle_Cell(kKindPre) { literalWhitespace = 1; }

    void Layout(int availableWidth, int availableHeight, int* outWidth, int* outHeight,
                int lineOffset, int* childIndex, PtrArray* siblings, int penX, int penY) override;
};
