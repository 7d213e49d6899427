#pragma once

#include "foundation/PtrArray.h"
#include "plugins/assistant/pages/PageCanvas.h"

// Kind codes: what an element of a page is. Text items carry 1 to 32, 49 and 50; font switch
// items carry their font code (0, 33 to 56, -1); containers carry the rest.
enum PageKind {
    kKindDefaultFont = -1,
    kKindListItem = 0,  // also a row, and a FONT whose SIZE is a percentage
    kKindChar = 1,
    kKindImage = 2,
    kKindTable = 3,
    kKindList = 4,
    kKindPre = 6,
    kKindBreak = 7,
    kKindTab = 10,
    kKindBody = 11,
    kKindBlank = 12,
    kKindWideBlank = 13,
    kKindImplicitCell = 14,
    kKindTd = 15,
    kKindTh = 16,
    kKindClearBreak = 17,
    kKindParagraph = 18,
    kKindParagraphMargin = 19,
    kKindParagraphEnd = 20,
    kKindHeadingStart = 21,  // H1; H2 to H6 are 23, 25, ... 31
    kKindHeadingEnd = 22,    // /H1; /H2 to /H6 are 24, 26, ... 32
    kKindLastHeading = 32,
    kKindFont = 33,  // FONT without SIZE; SIZE 1 to 7 are 34, 35, 37, ... 45
    kKindFontSize1 = 34,
    kKindFontSize7 = 45,
    kKindBold = 47,
    kKindAnyFont = 48,  // closing FONT: the topmost of 33 to 45
    kKindCentre = 49,
    kKindCentreEnd = 50,
    kKindHeadingFont = 51,  // H1; H2 to H6 are 52 to 56
};

inline bool IsHeadingKind(int kind)
{
    return kind >= kKindHeadingStart && kind <= kKindLastHeading;
}

inline bool IsCellKind(int kind)
{
    return kind == kKindImplicitCell || kind == kKindTd || kind == kKindTh;
}

// Appends to an array that doubles as it grows: pages of a million characters would
// otherwise copy their item lists a thousand times over.
void AddDoubling(PtrArray* array, void* value);

// One element of a page's tree. Positions and sizes are pixels of the page, origin at its
// top-left corner. Elements are laid out at (0, 0) and moved into place by their container.
class PageItem {
public:
    explicit PageItem(int kindCode = 0) : kind(kindCode) {}
    virtual ~PageItem() = default;

    PageItem(const PageItem&) = delete;
    PageItem& operator=(const PageItem&) = delete;

    // font is the description the drawing carries from item to item.
    virtual void Draw(PageCanvas& canvas, PageFont* font);
    // Drops what the last layout built, recursively.
    virtual void ClearLayout() {}
    virtual void Offset(int dx, int dy);
    // Gives the element's size at the available size. lineOffset is the pen's distance from
    // the left margin inside a PRE block, else -1. An element may take following siblings into
    // its own layout by moving *childIndex on; penX and penY are where the container's pen is.
    virtual void Layout(int availableWidth, int availableHeight, int* outWidth, int* outHeight,
                        int lineOffset, int* childIndex, PtrArray* siblings, int penX, int penY);
    virtual void Relayout(int width, int height);
    virtual void ResetPosition();
    virtual void DrawScrolled(PageCanvas& canvas, int scrollX, int scrollY, PageFont* font);

    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int kind;
};

// An element that owns an ordered list of child elements.
class PageContainer : public PageItem {
public:
    explicit PageContainer(int kindCode = 0) : PageItem(kindCode) {}
    ~PageContainer() override;

    void Draw(PageCanvas& canvas, PageFont* font) override;
    void ClearLayout() override;
    void Offset(int dx, int dy) override;
    void ResetPosition() override;
    void DrawScrolled(PageCanvas& canvas, int scrollX, int scrollY, PageFont* font) override;

    // The container owns the child from now on.
    void AddChild(PageItem* child) { AddDoubling(&children_, child); }
    void InsertChild(int index, PageItem* child) { children_.InsertAt(index, child); }
    int GetChildCount() const { return children_.GetSize(); }
    PageItem* GetChild(int index) const { return static_cast<PageItem*>(children_.GetAt(index)); }
    // Deletes the child at index.
    void RemoveChild(int index);
    void DeleteChildren();
    PtrArray* GetChildren() { return &children_; }

protected:
    PtrArray children_;
};

// What laying an element out at one available size gave. A table's or list's layout depends on
// nothing but that size (the content is fixed once read), so sizes once found are kept: each
// table of a nest would otherwise be laid out twice for every layout of the one around it.
class LayoutMemo {
public:
    // 1 and the size when the element was laid out at this available size before.
    int Find(int availableWidth, int availableHeight, int* width, int* height) const;
    void Keep(int availableWidth, int availableHeight, int width, int height);

    // The element's tree holds the layout at this available size (moved as a whole at most).
    int HoldsLayoutAt(int availableWidth, int availableHeight) const
    {
        return held_ && heldWidth_ == availableWidth && heldHeight_ == availableHeight;
    }
    void SetHeld(int availableWidth, int availableHeight)
    {
        held_ = 1;
        heldWidth_ = availableWidth;
        heldHeight_ = availableHeight;
    }
    void Forget() { held_ = 0; }

private:
    struct Entry {
        int availableWidth;
        int availableHeight;
        int width;
        int height;
    };
    static constexpr int kEntries = 8;
    Entry entries_[kEntries];
    int count_ = 0;
    int next_ = 0;
    int held_ = 0;
    int heldWidth_ = 0;
    int heldHeight_ = 0;
};

// "Wendle %s, %d": an element that could not be had, with its module and step.
void LogPageFailure(const char* module, int step);
