/*
 * Turns mouse and menu steps on the header strip into a column order, pixel widths and a sort, and
 * compares activities by that sort. The ratios are the lasting measure of width: Layout derives
 * pixel edges from them, while a finished resize, Insert and Hide write new ratios before laying
 * out again. order_ (column to position) and visible_ (position to column) are inverses, so a
 * change to one must be followed by RebuildLists or Renumber. A drag runs through Press, Drag and
 * then Release or Cancel, with mode_ carrying what is under way from one call to the next.
 */
#include "plugins/activity/model/HeaderColumns.h"

#include "foundation/ByteOrder.h"
#include "foundation/protocol/MainWindowMessages.h"
#include "plugins/shared/datalink/HostMessageSender.h"
#include "plugins/shared/usersettings/UserSettings.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

const char kRatioEntry[] = "HD_RATIO";
const char kSortEntry[] = "HD_SORT";
const char kOrderEntry[] = "HD_ORDER";
// Shares relative to their own sum, here 10500, not to kRatioScale: the first column gets
// 600/10500 of the width, about 5.7 percent.
const int32_t kDefaultRatios[HeaderColumns::kColumns] = {600, 1700, 1700, 2100, 2600, 900, 900};

// Takes 64 bits so that the difference of two int32 values, widened before the subtraction, cannot
// overflow and flip the order.
int Sign(int64_t value)
{
    return value > 0 ? 1 : (value < 0 ? -1 : 0);
}

int BytesInOrder(const char* first, const char* second)
{
    return std::strcmp(first, second);
}

// The entry's seven int32 when it holds exactly 28 bytes.
bool ReadEntry(const UserSettings& settings, const char* key, int32_t values[])
{
    uint32_t length = 0;
    // The length is checked before any bytes are fetched, so the fixed 28-byte buffer is offered
    // just for an entry of that size.
    if (settings.Get(key, &length, nullptr) != 1 || length != HeaderColumns::kEntrySize)
        return false;
    uint8_t bytes[HeaderColumns::kEntrySize] = {};
    if (settings.Get(key, &length, bytes) != 1) return false;
    for (int i = 0; i < HeaderColumns::kColumns; ++i) values[i] = ByteOrder::ReadI32(bytes + 4 * i);
    return true;
}

void WriteEntry(UserSettings* settings, const char* key, const int32_t values[])
{
    uint8_t bytes[HeaderColumns::kEntrySize] = {};
    for (int i = 0; i < HeaderColumns::kColumns; ++i)
        ByteOrder::Write32(bytes + 4 * i, static_cast<uint32_t>(values[i]));
    settings->Set(key, sizeof bytes, bytes);
}

}  // namespace

HeaderColumns::HeaderColumns(HostMessageSender* owner, TextOrder textOrder)
    : owner_(owner), textOrder_(textOrder != nullptr ? textOrder : BytesInOrder)
{
    // Gives a valid strip from the start, so the object can be used even if Load is never called.
    SetDefaults();
}

void HeaderColumns::SetDefaults()
{
    for (int i = 0; i < kColumns; ++i) {
        ratio_[i] = kDefaultRatios[i];
        sort_[i] = i == kStart ? kDescending : kUnsorted;
        order_[i] = i;
    }
    // The pixel edges and widths are not touched here; they keep their old values until the next
    // Layout.
    RebuildLists();
}

void HeaderColumns::Load(const UserSettings& settings)
{
    // Read into locals first, so an entry that is missing or has the wrong size leaves no
    // half-loaded mix in the members.
    int32_t ratio[kColumns], sort[kColumns], order[kColumns];
    if (ReadEntry(settings, kRatioEntry, ratio) && ReadEntry(settings, kSortEntry, sort) &&
        ReadEntry(settings, kOrderEntry, order)) {
        Take(ratio, sort, order);
        return;
    }
    SetDefaults();
}

void HeaderColumns::Save(UserSettings* settings) const
{
    WriteEntry(settings, kRatioEntry, ratio_);
    WriteEntry(settings, kSortEntry, sort_);
    WriteEntry(settings, kOrderEntry, order_);
}

bool HeaderColumns::Accept(const int32_t ratio[kColumns], const int32_t sort[kColumns],
                           const int32_t order[kColumns])
{
    bool used[kColumns] = {};
    int shown = 0;
    int sorted = 0;
    int64_t shares = 0;
    for (int i = 0; i < kColumns; ++i) {
        if (order[i] < -1 || order[i] >= kColumns || sort[i] < kUnsorted || sort[i] > kDescending ||
            ratio[i] < 0 || ratio[i] > kLargestRatio)
            return false;
        // Counted before hidden columns are skipped: a sort state on a hidden column also uses up
        // the one allowed. The ratio of a hidden column is range-checked above but adds nothing to
        // shares.
        if (sort[i] != kUnsorted) ++sorted;
        if (order[i] == -1) continue;
        if (used[order[i]]) return false;
        used[order[i]] = true;
        ++shown;
        shares += ratio[i];
    }
    // The positions in use are exactly 0 .. shown - 1.
    for (int p = 0; p < shown; ++p) {
        // With three columns shown, positions 0, 1 and 3 are distinct and in range but fail here
        // at 2; RebuildLists relies on there being no gap.
        if (!used[p]) return false;
    }
    return shown > 0 && sorted <= 1 && shares > 0;
}

int HeaderColumns::Take(const int32_t ratio[kColumns], const int32_t sort[kColumns],
                        const int32_t order[kColumns])
{
    if (!Accept(ratio, sort, order)) {
        SetDefaults();
        return 0;
    }
    // The sizes come from the members because the parameters are really pointers, whose sizeof
    // would be that of a pointer.
    std::memcpy(ratio_, ratio, sizeof ratio_);
    std::memcpy(sort_, sort, sizeof sort_);
    std::memcpy(order_, order, sizeof order_);
    RebuildLists();
    return 1;
}

// Derives both lists from order_. The first pass grows visible_ to the highest position in use,
// the second puts each shown column in its slot; as positions run without gaps, no -1 filler
// remains. Hidden columns come out in id order.
void HeaderColumns::RebuildLists()
{
    visible_.clear();
    hidden_.clear();
    for (int i = 0; i < kColumns; ++i) {
        if (order_[i] == -1) {
            hidden_.push_back(i);
        } else if (static_cast<size_t>(order_[i]) >= visible_.size()) {
            visible_.resize(static_cast<size_t>(order_[i]) + 1, -1);
        }
    }
    for (int i = 0; i < kColumns; ++i) {
        if (order_[i] != -1) visible_[static_cast<size_t>(order_[i])] = i;
    }
}

// The opposite direction to RebuildLists: visible_ has been edited and order_ follows. Positions
// before from must be unchanged, as they are not rewritten.
void HeaderColumns::Renumber(size_t from)
{
    for (size_t p = from; p < visible_.size(); ++p) order_[visible_[p]] = static_cast<int32_t>(p);
}

int HeaderColumns::Layout(int width)
{
    clientWidth_ = width;
    int64_t sum = 0;
    for (int column : visible_) sum += ratio_[column];
    if (sum <= 0) return 0;
    int64_t running = 0;
    int edge = 0;
    for (int column : visible_) {
        running += ratio_[column];
        // Rounding the running sum instead of each width keeps the error from adding up, and the
        // last edge lands exactly on width. With the default ratios and a width of 1000 the edges
        // are 57, 219, 380 and so on, so the two columns of 1700 get 162 and 161 px.
        const int next = static_cast<int>(static_cast<int64_t>(width) * running / sum);
        left_[column] = edge;
        width_[column] = next - edge;
        edge = next;
    }
    FitMinimumWidths();
    return 1;
}

// Buttons below 10 px count as 10; what they lack is taken a pixel at a time from the buttons
// that were wider, none going below 10. When nothing is left to take, the strip runs past its
// right edge.
void HeaderColumns::FitMinimumWidths()
{
    int shortfall = 0;
    std::vector<bool> wide;
    for (int column : visible_) {
        // Indexed by position, and noted before any widening, so a button just raised to the
        // minimum is never asked to give pixels.
        wide.push_back(width_[column] > kMinWidth);
        if (width_[column] >= kMinWidth) continue;
        shortfall += kMinWidth - width_[column];
        width_[column] = kMinWidth;
    }
    // Without a shortfall the ratios stay as they are, so repeated layouts at ordinary widths do
    // not wear them down by rounding.
    if (shortfall == 0) return;
    bool took = true;
    while (shortfall > 0 && took) {
        took = false;
        // One pixel per wide button and round spreads the loss evenly: widths 4, 50 and 46 lack 6
        // px and become 10, 47 and 43. took stays false once no button can give, which ends the
        // loop.
        for (size_t p = 0; p < visible_.size() && shortfall > 0; ++p) {
            const int column = visible_[p];
            if (!wide[p] || width_[column] <= kMinWidth) continue;
            --width_[column];
            --shortfall;
            took = true;
        }
    }
    PlaceSideBySide();
    RatiosFromWidths();
}

void HeaderColumns::PlaceSideBySide()
{
    int edge = 0;
    for (int column : visible_) {
        left_[column] = edge;
        edge += width_[column];
    }
}

void HeaderColumns::RatiosFromWidths()
{
    int64_t total = 0;
    for (int column : visible_) total += width_[column];
    if (total <= 0) return;
    for (int column : visible_) {
        int64_t ratio = static_cast<int64_t>(width_[column]) * kRatioScale / total;
        // Makes up for the truncation above, which could push a minimum-width button under 10 px
        // at the next layout: 10 of 1003 px gives 99, worth about 9.9 px, while 100 is worth about
        // 10.03.
        if (width_[column] <= kMinWidth) ++ratio;
        ratio_[column] = static_cast<int32_t>(ratio);
    }
}

int HeaderColumns::ColumnAt(int position) const
{
    // The 0 for a position out of range is also the id of kCheck, so a caller that must tell them
    // apart has to compare with VisibleCount first.
    if (position < 0 || position >= VisibleCount()) return 0;
    return visible_[static_cast<size_t>(position)];
}

int HeaderColumns::WidthAt(int position) const
{
    if (position < 0 || position >= VisibleCount()) return 0;
    return width_[visible_[static_cast<size_t>(position)]];
}

int HeaderColumns::PositionOf(int column) const
{
    if (column < 0 || column >= kColumns) return -1;
    return order_[column];
}

// Summed from the widths and not read from left_, because during a move the dragged button's left_
// follows the pointer while this still gives the edge of its slot.
int HeaderColumns::OffsetOf(int n) const
{
    int offset = 0;
    for (int p = 0; p < n && p < VisibleCount(); ++p) offset += WidthAt(p);
    return offset;
}

int HeaderColumns::SortColumn(int* sign) const
{
    for (int i = 0; i < kColumns; ++i) {
        if (sort_[i] == kUnsorted) continue;
        *sign = sort_[i] == kAscending ? 1 : -1;
        return i;
    }
    *sign = -1;
    // With no sort state set, the rows go by end date descending, and Base's order reversed puts
    // activities without an end date first.
    return kEnd;
}

HeaderColumns::Pointer HeaderColumns::Press(int column, int x)
{
    mode_ = kIdle;
    lastX_ = x;
    pressedX_ = x;
    pressedColumn_ = column;
    // Cancel needs this starting position to undo a move.
    pressedPosition_ = PositionOf(column);
    // Starts at 1 and stops before the count: the strip's outer left and right edges are not
    // boundaries that can be dragged.
    for (int i = 1; i < VisibleCount(); ++i) {
        if (std::abs(x - OffsetOf(i)) > kGrip) continue;
        mode_ = kResize;
        boundary_ = i;
        return kResizePointer;
    }
    mode_ = kPress;
    pressed_ = true;
    return kPressPointer;
}

HeaderColumns::Pointer HeaderColumns::Hover(int x) const
{
    for (int i = 1; i < VisibleCount(); ++i) {
        if (std::abs(x - OffsetOf(i)) <= kGrip) return kBoundaryPointer;
    }
    return kPressPointer;
}

HeaderColumns::Pointer HeaderColumns::Drag(int x)
{
    switch (mode_) {
    case kResize: {
        // The outer edges of the pair stay fixed because the two widths always add up to the same
        // sum. With edges 100 and 180, x is held between 110 and 170, leaving both buttons at
        // least 10 px.
        const int left = OffsetOf(boundary_ - 1);
        const int right = OffsetOf(boundary_ + 1);
        x = std::max(std::min(x, right - kMinWidth), left + kMinWidth);
        const int leftColumn = visible_[static_cast<size_t>(boundary_ - 1)];
        const int rightColumn = visible_[static_cast<size_t>(boundary_)];
        left_[leftColumn] = left;
        // Just the pixels change during the drag; the ratios wait for Release, which is what lets
        // Cancel restore the old widths with a plain Layout.
        width_[leftColumn] = x - left;
        left_[rightColumn] = x;
        width_[rightColumn] = right - x;
        return kResizePointer;
    }
    case kPress:
        // Small jitter still counts as a click. Once past the grip the mode is kMove for good, so
        // going back to the start no longer sorts. lastX_ still holds the press position, so the
        // first MoveStep covers the whole distance.
        if (std::abs(x - pressedX_) <= kGrip) return kPressPointer;
        pressed_ = false;
        mode_ = kMove;
        MoveStep(x);
        return kMovePointer;
    case kMove: MoveStep(x); return kMovePointer;
    default: return kKeepPointer;
    }
}

// The dragged button follows the pointer inside the strip; a neighbour whose middle it passes
// takes its place.
void HeaderColumns::MoveStep(int x)
{
    const int column = pressedColumn_;
    int d = x - lastX_;
    const int left = left_[column];
    const int width = width_[column];
    if (d < 0 && left + d < 0) d = -left;
    // The lower bound of 0 matters when the strip runs past the client width: the room left is
    // then negative, and a drag to the right must not move the button left.
    if (d > 0 && left + width + d > clientWidth_) d = std::max(0, clientWidth_ - left - width);
    if (d > 0) {
        // The leading edge is tested against the neighbour's middle. A 100 px button at 0 dragged
        // right by 40 has its right edge at 140, past the middle (130) of a 60 px neighbour at
        // 100, so the two swap and the neighbour goes to 0.
        const int newRight = left + d + width;
        int position = PositionOf(column);
        int running = OffsetOf(position);
        for (int j = position + 1; j < VisibleCount(); ++j) {
            const int neighbour = visible_[static_cast<size_t>(j)];
            // The middles lie further right at each step: the first one not passed ends it.
            if (OffsetOf(j) + width_[neighbour] / 2 >= newRight) break;
            left_[neighbour] = running;
            std::swap(visible_[static_cast<size_t>(j - 1)], visible_[static_cast<size_t>(j)]);
            Renumber(static_cast<size_t>(j - 1));
            running += width_[neighbour];
        }
    } else if (d < 0) {
        const int newLeft = left + d;
        for (int j = PositionOf(column) - 1; j >= 0; --j) {
            const int neighbour = visible_[static_cast<size_t>(j)];
            if (newLeft >= OffsetOf(j + 1) - width_[neighbour] / 2) break;
            // The neighbour lands right behind the slot the dragged button takes over, not behind
            // its current pixel place.
            left_[neighbour] = OffsetOf(j) + width;
            std::swap(visible_[static_cast<size_t>(j)], visible_[static_cast<size_t>(j + 1)]);
            Renumber(static_cast<size_t>(j));
        }
    }
    left_[column] = left + d;
    // Advances by the clamped distance, not to x: a pointer that left the strip has to come back
    // to the point where it holds the button before the button moves again.
    lastX_ += d;
}

HeaderColumns::Notice HeaderColumns::Release()
{
    const int mode = mode_;
    mode_ = kIdle;
    switch (mode) {
    case kPress: {
        // A click on an ascending column makes it descending; on a descending or unsorted one it
        // makes it ascending. Clearing all states first keeps the single sort that Accept demands.
        const int state = sort_[pressedColumn_] == kAscending ? kDescending : kAscending;
        for (int32_t& each : sort_) each = kUnsorted;
        sort_[pressedColumn_] = state;
        pressed_ = false;
        return kSortChanged;
    }
    case kResize: {
        const int leftColumn = visible_[static_cast<size_t>(boundary_ - 1)];
        const int rightColumn = visible_[static_cast<size_t>(boundary_)];
        // Only the pair's joint share is divided anew, so the edges of the other columns stay put.
        // Ratios 1700 and 1700 with widths 100 and 240 become 1000 and 2400; taking the second by
        // subtraction loses nothing to rounding.
        const int64_t shares = static_cast<int64_t>(ratio_[leftColumn]) + ratio_[rightColumn];
        const int64_t widths = static_cast<int64_t>(width_[leftColumn]) + width_[rightColumn];
        if (widths > 0) {
            ratio_[leftColumn] = static_cast<int32_t>(shares * width_[leftColumn] / widths);
            ratio_[rightColumn] = static_cast<int32_t>(shares - ratio_[leftColumn]);
        }
        Layout(clientWidth_);
        return kColumnsChanged;
    }
    // MoveStep has already updated the order at each swap; the layout just drops the dragged
    // button into its slot.
    case kMove: Layout(clientWidth_); return kColumnsChanged;
    default: return kNoNotice;
    }
}

void HeaderColumns::Cancel()
{
    const int mode = mode_;
    mode_ = kIdle;
    switch (mode) {
    case kResize: Layout(clientWidth_); break;
    case kPress: pressed_ = false; break;
    case kMove: {
        const int from = pressedPosition_;
        const int now = PositionOf(pressedColumn_);
        // Undoes the swaps by shifting back the columns that were passed. After a move from 1 to
        // 3, the columns now at 1 and 2 return to 2 and 3, and the dragged one to 1.
        for (int i = 0; i < kColumns; ++i) {
            if (i == pressedColumn_ || order_[i] == -1) continue;
            if (from < now && order_[i] >= from && order_[i] < now) ++order_[i];
            if (from > now && order_[i] > now && order_[i] <= from) --order_[i];
        }
        order_[pressedColumn_] = from;
        RebuildLists();
        Layout(clientWidth_);
        break;
    }
    default: break;
    }
}

// Must come before SortBy, Insert and Hide, which all act on the column kept here.
void HeaderColumns::OpenMenu(int column)
{
    mode_ = kIdle;
    menuColumn_ = column;
}

HeaderColumns::Notice HeaderColumns::SortBy(int state)
{
    if (sort_[menuColumn_] != state) {
        for (int32_t& each : sort_) each = kUnsorted;
        sort_[menuColumn_] = state;
    }
    return kSortChanged;
}

HeaderColumns::Notice HeaderColumns::Insert(int index)
{
    if (index < 0 || index >= HiddenCount()) return kNoNotice;
    // Brings the shown columns to a sum near 10000 before the new one joins, since its own width_
    // is out of date. A column coming back with ratio 900 then gets about 900/10900 of the strip.
    RatiosFromWidths();
    const int column = hidden_[static_cast<size_t>(index)];
    const int menuPosition = PositionOf(menuColumn_);
    // If the menu's column is itself hidden, the new one goes to the end.
    const size_t at = menuPosition < 0 ? visible_.size() : static_cast<size_t>(menuPosition) + 1;
    hidden_.erase(hidden_.begin() + index);
    visible_.insert(visible_.begin() + static_cast<std::ptrdiff_t>(at), column);
    Renumber(at);
    Layout(clientWidth_);
    return kColumnsChanged;
}

HeaderColumns::Notice HeaderColumns::Hide()
{
    const int position = PositionOf(menuColumn_);
    if (!CanHide() || position < 0) return kNoNotice;
    hidden_.push_back(menuColumn_);
    order_[menuColumn_] = -1;
    if (sort_[menuColumn_] != kUnsorted) {
        sort_[menuColumn_] = kUnsorted;
        // Chosen while the column is still in visible_, so the neighbour is found at position + 1.
        // For the last column it wraps to 0, which is another column because CanHide requires at
        // least two.
        const size_t next = static_cast<size_t>(position) + 1 < visible_.size()
                                ? static_cast<size_t>(position) + 1
                                : 0;
        sort_[visible_[next]] = kAscending;
    }
    visible_.erase(visible_.begin() + position);
    Renumber(static_cast<size_t>(position));
    // Runs after the erase, so the remaining columns share the full scale while the hidden one
    // keeps its ratio for a later Insert.
    RatiosFromWidths();
    Layout(clientWidth_);
    return kSortChanged;
}

void HeaderColumns::SortBegins()
{
    remembering_ = true;
    answers_.clear();
}

void HeaderColumns::SortEnds()
{
    remembering_ = false;
    answers_.clear();
}

// The host's display order of two users: within one sort its answer for a pair cannot change,
// so it is asked once per pair (its answer for the reversed pair is the opposite).
int HeaderColumns::OrderOfUsers(int32_t first, int32_t second)
{
    const auto ask = [this](int32_t a, int32_t b) {
        // Without a host, users compare as equal.
        if (owner_ == nullptr) return 0;
        return Sign(owner_->Send(MainWindowMessage::UM_ORG_COMPARE_ORDER,
                                 static_cast<uintptr_t>(static_cast<uint32_t>(a)),
                                 static_cast<intptr_t>(b)));
    };
    if (!remembering_) return ask(first, second);
    const int32_t low = std::min(first, second);
    const int32_t high = std::max(first, second);
    // The casts to uint32 keep a negative id from sign-extending over the other half of the key.
    const uint64_t pair =
        (static_cast<uint64_t>(static_cast<uint32_t>(low)) << 32) | static_cast<uint32_t>(high);
    auto known = answers_.find(pair);
    if (known == answers_.end()) known = answers_.emplace(pair, ask(low, high)).first;
    // For the pair (9, 4) the host is asked about (4, 9); if it answers -1, the result here is 1.
    return first == low ? known->second : -known->second;
}

int HeaderColumns::Base(int column, const ActivityItem& first, const ActivityItem& second)
{
    const ActivityItem::Values& a = first.Data();
    const ActivityItem::Values& b = second.Data();
    switch (column) {
    // The operands are swapped, so ascending order puts completed activities before open ones.
    case kCheck: return Sign(static_cast<int64_t>(b.completed) - a.completed);
    case kRequester:
    case kWorker: {
        const bool requester = column == kRequester;
        const bool freeA = (requester ? a.requesterFreeText : a.workerFreeText) == 1;
        const bool freeB = (requester ? b.requesterFreeText : b.workerFreeText) == 1;
        // Ascending, parties that are users come before those entered as free text, and the host
        // is not asked.
        if (freeA != freeB) return freeA ? 1 : -1;
        return OrderOfUsers(requester ? a.requester.user : a.worker.user,
                            requester ? b.requester.user : b.worker.user);
    }
    case kTitle:
    case kDetails: {
        const std::string& textA = column == kTitle ? a.title : a.details;
        const std::string& textB = column == kTitle ? b.title : b.details;
        // Empty texts go last when ascending, where a plain text comparison would put them first.
        if (textA.empty() != textB.empty()) return textA.empty() ? 1 : -1;
        return Sign(textOrder_(textA.c_str(), textB.c_str()));
    }
    case kStart: return Sign(static_cast<int64_t>(a.start) - b.start);
    default: {
        const bool noneA = a.end == -1;
        const bool noneB = b.end == -1;
        // An end of -1 means none and ranks after every date; compared as a number it would come
        // before them.
        if (noneA || noneB) return noneA == noneB ? 0 : (noneA ? 1 : -1);
        return Sign(static_cast<int64_t>(a.end) - b.end);
    }
    }
}

int HeaderColumns::Compare(const ActivityItem& first, const ActivityItem& second)
{
    int sign = 1;
    const int column = SortColumn(&sign);
    // The sign turns the whole result round, so the entries Base puts last, such as empty texts,
    // lead a descending list.
    return sign * Base(column, first, second);
}
