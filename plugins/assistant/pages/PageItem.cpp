/*
 * Supplies the default behaviour of page elements, the containers that own and walk their
 * children, and the memo of layout sizes. Calls run down the tree from container to child, in list
 * order.
 */
#include "plugins/assistant/pages/PageItem.h"

#include "foundation/LogWriter.h"

void LogPageFailure(const char* module, int step)
{
    LogWriter log(1);
    log.Write("Wendle %s, %d", module, step);
}

void AddDoubling(PtrArray* array, void* value)
{
    int size = array->GetSize();
    // A full array of 64 is given 64 as the second argument, one of 128 gets 128, so the room
    // grows with the size. The element count stays the same until Add.
    if (size == array->GetCapacity() && size >= 64) {
        array->SetSize(size, size);
    }
    array->Add(value);
}

int LayoutMemo::Find(int availableWidth, int availableHeight, int* width, int* height) const
{
    for (int i = 0; i < count_; ++i) {
        if (entries_[i].availableWidth == availableWidth &&
            entries_[i].availableHeight == availableHeight) {
            *width = entries_[i].width;
            *height = entries_[i].height;
            return 1;
        }
    }
    return 0;
}

// A size already kept is not stored twice. The entries form a ring of 8, so a ninth new size
// overwrites the oldest.
void LayoutMemo::Keep(int availableWidth, int availableHeight, int width, int height)
{
    int unused = 0;
    if (Find(availableWidth, availableHeight, &unused, &unused)) {
        return;
    }
    entries_[next_] = Entry{availableWidth, availableHeight, width, height};
    next_ = (next_ + 1) % kEntries;
    if (count_ < kEntries) {
        ++count_;
    }
}

void PageItem::Draw(PageCanvas&, PageFont*) {}

void PageItem::Offset(int dx, int dy)
{
    x += dx;
    y += dy;
}

// An element without a layout of its own reports the size it already has and takes no siblings
// along.
void PageItem::Layout(int, int, int* outWidth, int* outHeight, int, int*, PtrArray*, int, int)
{
    *outWidth = width;
    *outHeight = height;
}

void PageItem::Relayout(int, int) {}

void PageItem::ResetPosition()
{
    x = 0;
    y = 0;
}

void PageItem::DrawScrolled(PageCanvas&, int, int, PageFont*) {}

PageContainer::~PageContainer()
{
    DeleteChildren();
}

void PageContainer::DeleteChildren()
{
    for (int i = 0; i < children_.GetSize(); ++i) {
        delete GetChild(i);
    }
    children_.RemoveAll();
}

void PageContainer::RemoveChild(int index)
{
    // The delete comes first, while the index still leads to this child.
    delete GetChild(index);
    children_.RemoveAt(index);
}

// The children share one canvas and one font description, so a change made by one carries over to
// those after it; the order matters.
void PageContainer::Draw(PageCanvas& canvas, PageFont* font)
{
    for (int i = 0; i < children_.GetSize(); ++i) {
        GetChild(i)->Draw(canvas, font);
    }
}

void PageContainer::ClearLayout()
{
    for (int i = 0; i < children_.GetSize(); ++i) {
        GetChild(i)->ClearLayout();
    }
}

// Positions are page coordinates, not relative to the container, so the children must move by the
// same amount.
void PageContainer::Offset(int dx, int dy)
{
    PageItem::Offset(dx, dy);
    for (int i = 0; i < children_.GetSize(); ++i) {
        GetChild(i)->Offset(dx, dy);
    }
}

void PageContainer::ResetPosition()
{
    PageItem::ResetPosition();
    for (int i = 0; i < children_.GetSize(); ++i) {
        GetChild(i)->ResetPosition();
    }
}

void PageContainer::DrawScrolled(PageCanvas& canvas, int scrollX, int scrollY, PageFont* font)
{
    for (int i = 0; i < children_.GetSize(); ++i) {
        GetChild(i)->DrawScrolled(canvas, scrollX, scrollY, font);
    }
}
