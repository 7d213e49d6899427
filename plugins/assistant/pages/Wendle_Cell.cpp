/*
 * Breaks a container's children into lines and moves them to their places. Flow drops the old
 * lines, then a FlowRun walks the children with a pen and opens a new PageLine when an item's kind
 * or the available width asks for it. A line's size is known only once it is closed, so AlignLines
 * and SettleLines shift the items sideways and down afterwards. The cell owns its lines, which
 * merely point at the items. Items are moved by offsets, so their positions must be cleared before
 * another flow.
 */
#include "plugins/assistant/pages/Wendle_Cell.h"

#include <new>
#include <vector>

#include "plugins/assistant/pages/TextItem.h"
#include "plugins/assistant/pages/Wendle_Img.h"

namespace {

const int kEmptyLineHeight = 10;
const int kNoWrap = 1000000;

// "。" and "、" in Shift_JIS: they never start a line.
bool IsClosingPunctuation(const PageItem* item)
{
    if (item->kind != kKindChar) {
        return false;
    }
    // Read as unsigned bytes because a plain char may be signed, and 0x81 would then not compare
    // equal.
    const unsigned char* text =
        reinterpret_cast<const unsigned char*>(static_cast<const TextItem*>(item)->GetText());
    return text[0] == 0x81 && (text[1] == 0x42 || text[1] == 0x41);
}

int Max(int a, int b)
{
    return a > b ? a : b;
}

}  // namespace

void PageLine::Draw(PageCanvas& canvas, PageFont* font)
{
    for (int i = 0; i < items.GetSize(); ++i) {
        GetItem(i)->Draw(canvas, font);
    }
}

void PageLine::DrawScrolled(PageCanvas& canvas, int scrollX, int scrollY, PageFont* font)
{
    for (int i = 0; i < items.GetSize(); ++i) {
        GetItem(i)->DrawScrolled(canvas, scrollX, scrollY, font);
    }
}

int PageLine::ItemsWidth() const
{
    int sum = 0;
    for (int i = 0; i < items.GetSize(); ++i) {
        sum += GetItem(i)->width;
    }
    return sum;
}

// One run of Wendle_Cell::Flow: the pen, the margins and the line being filled.
class FlowRun {
public:
    FlowRun(Wendle_Cell* cell, int left, int top, int right)
        : cell_(cell), penX_(left), penY_(top), left_(left), right_(right), lineWidth_(left + right)
    {
        // The first entry is the container's own margin. PopMargin leaves it in place, so a
        // closing P too many falls back to it.
        margins_.push_back(left);
    }

    int Start()
    {
        line_ = cell_->AddLine(centring_);
        return line_ != nullptr;
    }

    // Judged by the pen alone: an item of no width, such as a heading mark, leaves the line
    // counted as not started.
    bool AtLineStart() const { return penX_ == left_; }

    void NewLine()
    {
        line_->width = lineWidth_;
        // An empty line closed here is 10 pixels high, which is how gaps between paragraphs arise;
        // CloseLast gives an empty last line no height.
        line_->height = lineHeight_ > 0 ? lineHeight_ : kEmptyLineHeight;
        // The next line is obtained before the pen moves, so when memory runs out the items go on
        // filling the current line.
        PageLine* next = cell_->AddLine(centring_);
        if (next == nullptr) {
            LogPageFailure("Wendle_Cell", 1);
            return;
        }
        penX_ = left_;
        penY_ += line_->height;
        line_ = next;
        lineWidth_ = left_ + right_;
        lineHeight_ = 0;
    }

    void CloseLast()
    {
        line_->width = lineWidth_;
        line_->height = lineHeight_;
    }

    void PushMargin(int margin)
    {
        margins_.push_back(margin);
        left_ = margin;
        right_ = margin;
    }

    void PopMargin()
    {
        if (margins_.size() > 1) {
            margins_.pop_back();
        }
        left_ = margins_.back();
        right_ = margins_.back();
    }

    void Place(PageItem* item, int itemWidth, int itemHeight)
    {
        lineWidth_ += itemWidth;
        lineHeight_ = Max(lineHeight_, itemHeight);
        item->Offset(penX_, penY_);
        AddDoubling(&line_->items, item);
        penX_ += itemWidth;
    }

    void Run(int availableWidth, int availableHeight);

private:
    // Closes lines before the item as its kind asks; 1 when a break is wanted after it.
    bool BreakBefore(PageItem* item);

    Wendle_Cell* cell_;
    PageLine* line_ = nullptr;
    int penX_;
    int penY_;
    int left_;
    int right_;
    int lineWidth_;
    int lineHeight_ = 0;
    int centring_ = -1;
    std::vector<int> margins_;

    friend class Wendle_Cell;
};

bool FlowRun::BreakBefore(PageItem* item)
{
    int kind = item->kind;
    if (kind == kKindImage) {
        int align = static_cast<Wendle_Img*>(item)->align;
        // 1 centres the items of this line within its height. 2 and 3 (left and right) give the
        // image a line of its own, closed before it here and after it through the true result.
        if (align == 1) {
            line_->verticalAlign = 1;
        } else if (align == 2 || align == 3) {
            if (!AtLineStart()) {
                NewLine();
            }
            return true;
        }
        return false;
    }
    if (kind == kKindCentre) {
        // Set first because NewLine hands it to the line it opens; a line not yet started is
        // marked directly instead.
        centring_ = 1;
        if (AtLineStart()) {
            line_->centre = 1;
        } else {
            NewLine();
        }
        return false;
    }
    if (kind == kKindCentreEnd) {
        centring_ = -1;
        NewLine();
        return false;
    }
    bool closes = kind == kKindTable || kind == kKindClearBreak || kind == kKindList ||
                  kind == kKindPre || IsHeadingKind(kind);
    if (closes && !AtLineStart()) {
        NewLine();
    }
    // A list or PRE block has already closed a started line above, so this second break leaves an
    // empty line before it. A BR ends only the current line and is itself placed on the new one.
    if (kind == kKindList || kind == kKindBreak || kind == kKindPre) {
        NewLine();
    }
    return false;
}

void FlowRun::Run(int availableWidth, int availableHeight)
{
    bool body = cell_->kind == kKindBody;
    bool pre = cell_->kind == kKindPre;
    bool inCell = IsCellKind(cell_->kind);
    PtrArray* children = cell_->GetChildren();
    for (int i = 0; i < children->GetSize(); ++i) {
        PageItem* item = cell_->GetChild(i);
        int kind = item->kind;
        if (kind == kKindParagraphMargin && body) {
            PushMargin(static_cast<TextItem*>(item)->extra);
            NewLine();
            continue;
        }
        if (kind == kKindParagraph) {
            // Ends a started line, after which the second NewLine closes an empty one as the gap
            // above the paragraph.
            if (!AtLineStart()) {
                NewLine();
            }
            NewLine();
            continue;
        }
        if (kind == kKindParagraphEnd && body) {
            PopMargin();
            continue;
        }
        bool breakAfter = BreakBefore(item);
        int itemWidth = 0;
        int itemHeight = 0;
        // Items in a table cell keep the size they got from MeasureContent or RelayoutChildren.
        // Elsewhere each is laid out now, with i passed by address, so an item's Layout can change
        // which child comes next.
        if (inCell) {
            itemWidth = item->width;
            itemHeight = item->height;
        } else {
            item->Layout(availableWidth - left_ - right_, availableHeight, &itemWidth, &itemHeight,
                         pre ? penX_ - left_ : -1, &i, children, penX_, penY_);
        }
        int lineEnd = pre ? kNoWrap : availableWidth - right_;
        // An item too wide for any line stays where it is at a line start, as a new line would
        // give it no more room. With 200 available and a right margin of 10, an item 16 wide at
        // 180 passes 190 and wraps; closing punctuation stays beyond the edge and ends the line
        // instead.
        if (penX_ + itemWidth > lineEnd && !AtLineStart()) {
            if (IsClosingPunctuation(item)) {
                breakAfter = true;
            } else {
                NewLine();
            }
        }
        Place(item, itemWidth, itemHeight);
        if (!AtLineStart()) {
            if (kind == kKindTable || kind == kKindList || kind == kKindPre ||
                IsHeadingKind(kind) || breakAfter) {
                NewLine();
            }
            // The second break leaves an empty line under a table.
            if (kind == kKindTable) {
                NewLine();
            }
        }
    }
    CloseLast();
}

Wendle_Cell::~Wendle_Cell()
{
    DeleteLines();
}

void Wendle_Cell::DeleteLines()
{
    for (int i = 0; i < lines_.GetSize(); ++i) {
        delete GetLine(i);
    }
    lines_.RemoveAll();
}

void Wendle_Cell::ClearLayout()
{
    DeleteLines();
    PageContainer::ClearLayout();
}

PageLine* Wendle_Cell::AddLine(int centre)
{
    PageLine* line = new (std::nothrow) PageLine;
    if (line == nullptr) {
        return nullptr;
    }
    line->centre = centre;
    AddDoubling(&lines_, line);
    return line;
}

void Wendle_Cell::RemoveLastLine()
{
    int last = lines_.GetSize() - 1;
    if (last >= 0) {
        delete GetLine(last);
        lines_.RemoveAt(last);
    }
}

int Wendle_Cell::SumLineHeights() const
{
    int sum = 0;
    for (int i = 0; i < lines_.GetSize(); ++i) {
        sum += GetLine(i)->height;
    }
    return sum;
}

void Wendle_Cell::AlignLines(int available, int code)
{
    for (int i = 0; i < lines_.GetSize(); ++i) {
        PageLine* line = GetLine(i);
        int shift = 0;
        int room = available - line->ItemsWidth();
        // With 300 available and items 100 wide, a centred line moves by 100 and a right-aligned
        // one by 200. A line marked as centred stays so whatever the code says, and one wider than
        // the space has negative room and moves left.
        if (line->centre == 1 || code == 1) {
            shift = room / 2;
        } else if (code == 3) {
            shift = room;
        }
        if (shift == 0) {
            continue;
        }
        for (int j = 0; j < line->GetItemCount(); ++j) {
            line->GetItem(j)->Offset(shift, 0);
        }
    }
}

void Wendle_Cell::SettleLines()
{
    for (int i = 0; i < lines_.GetSize(); ++i) {
        PageLine* line = GetLine(i);
        for (int j = 0; j < line->GetItemCount(); ++j) {
            PageItem* item = line->GetItem(j);
            int drop = line->height - item->height;
            if (line->verticalAlign == 1) {
                drop /= 2;
            }
            item->Offset(0, drop);
        }
    }
}

void Wendle_Cell::Flow(int leftMargin, int topMargin, int rightMargin, int bottomMargin,
                       int availableWidth, int availableHeight)
{
    // Lines of an earlier flow that nobody cleared would be kept twice.
    DeleteLines();
    FlowRun run(this, leftMargin, topMargin, rightMargin);
    if (!run.Start()) {
        LogPageFailure("Wendle_Cell", 0);
        width = 0;
        height = 0;
        return;
    }
    run.Run(availableWidth, availableHeight);
    AlignLines(availableWidth - run.left_ - run.right_, AlignmentCode());
    SettleLines();
    // A cell's width is set by its table, so for a cell the flow changes only the height.
    if (!IsCellKind(kind)) {
        int widest = 0;
        for (int i = 0; i < lines_.GetSize(); ++i) {
            widest = Max(widest, GetLine(i)->width);
        }
        width = widest;
    }
    height = topMargin + SumLineHeights() + bottomMargin;
}
