/*
 * Lays out, numbers and draws the lists of a page, and lays out preformatted blocks.
 * DropEmptyItems comes before NumberItems, or a dropped item would leave a gap in the numbers;
 * neither touches memo_, so both belong before the first layout. ListBlock::Layout then flows the
 * items at the origin and stacks them, and drawing puts an item's marker ahead of its lines. memo_
 * notes which available size the tree is laid out for, so that a repeated request only moves the
 * tree back.
 */
#include "plugins/assistant/pages/ListBlock.h"

#include <cstdio>
#include <cstring>

namespace {

int Max(int a, int b)
{
    return a > b ? a : b;
}

// A marker stands kMarkerLeft in from the item's left; the lines start kMarkedIndent in, or
// kMarkerGap past a wider marker.
const int kMarkerLeft = 20;
const int kMarkedIndent = 40;
const int kMarkerGap = 4;

bool IsBlank(int kind)
{
    return kind == kKindBlank || kind == kKindWideBlank;
}

}  // namespace

PageFont ListItem::MarkerFont()
{
    PageFont font = DefaultPageFont();
    font.weight = 350;
    font.pitchAndFamily = 0;
    return font;
}

void ListItem::MarkerText(char* text, int size) const
{
    text[0] = '\0';
    if (number == -1) {
        snprintf(text, static_cast<size_t>(size), "%s", "・");
    } else if (number >= 0) {
        snprintf(text, static_cast<size_t>(size), "%d.", number);
    }
}

void ListItem::DrawMarker(PageCanvas& canvas, int left, int top, PageFont* font)
{
    if (marker != 1) {
        return;
    }
    // Room for any int, the period and the end.
    char text[16];
    MarkerText(text, sizeof(text));
    if (text[0] == '\0') {
        return;
    }
    PageColour colour = canvas.GetTextColour();
    canvas.SelectFont(MarkerFont());
    canvas.SetTextColour(kPageBlack);
    canvas.DrawText(left + kMarkerLeft, top, text, static_cast<int>(strlen(text)));
    // The item's lines are drawn next on the same canvas, so the marker's font and black must not
    // stay in effect.
    canvas.SelectFont(*font);
    canvas.SetTextColour(colour);
}

void ListItem::Draw(PageCanvas& canvas, PageFont* font)
{
    DrawMarker(canvas, x, y, font);
    for (int i = 0; i < GetLineCount(); ++i) {
        GetLine(i)->Draw(canvas, font);
    }
}

void ListItem::DrawScrolled(PageCanvas& canvas, int scrollX, int scrollY, PageFont* font)
{
    DrawMarker(canvas, x - scrollX, y - scrollY, font);
    for (int i = 0; i < GetLineCount(); ++i) {
        GetLine(i)->DrawScrolled(canvas, scrollX, scrollY, font);
    }
}

void ListItem::LayoutContent(int availableWidth, int availableHeight, int indent)
{
    Flow(indent, 2, 20, 2, availableWidth, availableHeight);
}

void ListBlock::Layout(int availableWidth, int availableHeight, int* outWidth, int* outHeight, int,
                       int*, PtrArray*, int, int)
{
    // The container may have moved the list since, but its parts still stand right relative to
    // each other. Moving the whole by (-x, -y) brings it back to the origin: a list placed at (20,
    // 50) moves by (-20, -50).
    if (memo_.HoldsLayoutAt(availableWidth, availableHeight)) {
        Offset(-x, -y);
        *outWidth = width;
        *outHeight = height;
        return;
    }
    // Laid out from scratch, so a list measured in a table cell and laid out again there does
    // not move its content twice.
    ClearLayout();
    ResetPosition();
    // A marked item's lines start 40 pixels in, or clear of the widest number drawn 20 in.
    int markedIndent = kMarkedIndent;
    // The widest marker must be known before the first item is laid out, hence a pass of its own.
    // A markerWidth of 16 gives 20 + 16 + 4 = 40 and the usual indent stays; 30 gives 54, and all
    // marked items start there.
    for (int i = 0; i < GetChildCount(); ++i) {
        const ListItem* item = GetItem(i);
        if (item->marker == 1)
            markedIndent = Max(markedIndent, kMarkerLeft + item->markerWidth + kMarkerGap);
    }
    int widest = 0;
    int total = 0;
    for (int i = 0; i < GetChildCount(); ++i) {
        ListItem* item = GetItem(i);
        item->LayoutContent(availableWidth, availableHeight,
                            item->marker == 1 ? markedIndent : kMarkerLeft);
        widest = Max(widest, item->width);
    }
    // Items move down by the heights before them: heights 20, 30 and 20 give offsets 0, 20 and 50
    // and a total of 70.
    for (int i = 0; i < GetChildCount(); ++i) {
        ListItem* item = GetItem(i);
        item->Offset(0, total);
        total += item->height;
    }
    width = widest;
    height = total;
    // Keep stores the size for KnownSize, also past later layouts at other sizes; SetHeld marks
    // the one layout the tree holds now.
    memo_.Keep(availableWidth, availableHeight, width, height);
    memo_.SetHeld(availableWidth, availableHeight);
    *outWidth = width;
    *outHeight = height;
}

// Layout leaves the size in width and height itself, so the local results are dropped; the
// arguments after them are fillers it ignores.
void ListBlock::Relayout(int newWidth, int newHeight)
{
    int w = 0;
    int h = 0;
    int index = 0;
    PtrArray none;
    Layout(newWidth, newHeight, &w, &h, -1, &index, &none, 0, 0);
}

void ListBlock::ClearLayout()
{
    memo_.Forget();
    PageContainer::ClearLayout();
}

// Each descendant goes to (0, 0) on its own, which loses its place within the list. A plain move
// could not restore that, so the layout no longer counts as held.
void ListBlock::ResetPosition()
{
    memo_.Forget();
    PageContainer::ResetPosition();
}

// Items without a marker use up no number: marked, unmarked, marked gives 1 and 2 for the marked
// ones. Without a measurer markerWidth stays as it was.
void ListBlock::NumberItems(TextMeasurer* measurer)
{
    int next = 1;
    for (int i = 0; i < GetChildCount(); ++i) {
        ListItem* item = GetItem(i);
        if (item->marker != 1) continue;
        item->number = next++;
        if (measurer == nullptr) continue;
        char text[16];
        item->MarkerText(text, sizeof(text));
        int height = 0;
        measurer->Measure(ListItem::MarkerFont(), text, static_cast<int>(strlen(text)),
                          &item->markerWidth, &height);
    }
}

void ListBlock::DropEmptyItems()
{
    for (int i = 0; i < GetChildCount(); ++i) {
        ListItem* item = GetItem(i);
        // After a removal j stays, because the next child has moved into its place. Blank, blank,
        // break, blank, char becomes break, char.
        for (int j = 0; j < item->GetChildCount();) {
            bool lineStart = j == 0 || item->GetChild(j - 1)->kind == kKindBreak;
            if (lineStart && IsBlank(item->GetChild(j)->kind)) {
                item->RemoveChild(j);
            } else {
                ++j;
            }
        }
    }
    // Going backwards, a removal shifts only items already looked at. An item left with just a
    // line break is kept.
    for (int i = GetChildCount() - 1; i >= 0; --i) {
        if (GetItem(i)->GetChildCount() == 0) {
            RemoveChild(i);
        }
    }
}

// There is no memo here: each call drops the old lines and flows the content again.
void PreBlock::Layout(int availableWidth, int availableHeight, int* outWidth, int* outHeight, int,
                      int*, PtrArray*, int, int)
{
    ClearLayout();
    ResetPosition();
    width = availableWidth;
    height = availableHeight;
    Flow(1, 1, 1, 1, availableWidth, availableHeight);
    *outWidth = width;
    *outHeight = height;
}
