/*
 * Keeps the activities in one owning array and in several views of it, which have to change
 * together. A single change first updates the user's own copies and desktop labels, then goes by
 * key into the owning array, the shown items and the rows; a bulk load only appends and leaves the
 * sorting to a later pass. Shown items and rows are raw pointers into the owning array, so a view
 * lets go of an item before that item is freed. Own items and labels hold separate copies and do
 * not depend on the owning array. Nearly every lookup is a binary search, so each array has to
 * stay in its order.
 */
#include "plugins/activity/model/ActivityCollection.h"

#include "foundation/protocol/ActivityChangeNotice.h"
#include "foundation/protocol/MainWindowMessages.h"
#include "plugins/shared/orgselect/OrgQueryProxy.h"
#include "plugins/activity/model/ActivityClock.h"
#include "plugins/activity/model/LabelWindows.h"
#include "plugins/shared/datalink/HostMessageSender.h"

#include <algorithm>
#include <cstring>

namespace {

const uint32_t kImportantBackground = 0x80FFFF;
const uint32_t kPlainBackground = 0xFFFFFF;
const uint32_t kDueText = 0x0000FF;
const uint32_t kRunningText = 0x008000;

// The two overloads let one search serve arrays that own their items and arrays that only point to
// them.
const ActivityKey& KeyOf(const std::unique_ptr<ActivityItem>& item)
{
    return item->Key();
}
const ActivityKey& KeyOf(const ActivityItem* item)
{
    return item->Key();
}

// The ordered search of every array kept by key: the index of the first element whose key is
// not below key, which is where key is inserted (0 in an empty array); *found when that
// element holds key.
template <typename Element, typename KeyFunction>
size_t KeyIndex(const std::vector<Element>& elements, const ActivityKey& key, KeyFunction keyOf,
                bool* found)
{
    // The elements must already be in key order. With keys 10, 20 and 30, a search for 20 gives
    // index 1 and found, and one for 25 gives index 2 and not found. A key above all others gives
    // the size of the array, so the caller may use the index as an element only when *found is
    // set.
    const auto at = std::lower_bound(
        elements.begin(), elements.end(), key,
        [&](const Element& element, const ActivityKey& wanted) { return keyOf(element) < wanted; });
    *found = at != elements.end() && keyOf(*at) == key;
    return static_cast<size_t>(at - elements.begin());
}

template <typename Element>
size_t KeyIndex(const std::vector<Element>& elements, const ActivityKey& key, bool* found)
{
    return KeyIndex(
        elements, key, [](const Element& e) -> const ActivityKey& { return KeyOf(e); }, found);
}

// The order of pairs_, which FindPair searches: section 3 with user 9 comes before section 4 with
// user 1. Inserting by another order would make FindPair miss pairs.
bool PairBefore(const SelectedPair& first, const SelectedPair& second)
{
    if (first.section != second.section) return first.section < second.section;
    return first.user < second.user;
}

// The copy ends in a zero byte, so an empty text still gives a buffer of one byte and a valid
// pointer.
std::vector<char> TextCopy(const std::string& text)
{
    std::vector<char> copy(text.begin(), text.end());
    copy.push_back('\0');
    return copy;
}

}  // namespace

ActivityCollection::ActivityCollection(const ActivityClock& clock, OrgQueryProxy& org,
                                       HostMessageSender& host, int32_t user)
    : clock_(clock), org_(org), host_(host), user_(user)
{
}

// The raw pointers go before the items they point to. Labels are dropped from the end, so that no
// erase shifts the rest, and each drop calls LabelWindows, which therefore has to outlive a
// collection that still has labels.
ActivityCollection::~ActivityCollection()
{
    shown_.clear();
    rows_.clear();
    while (!labelBooks_.empty()) DropLabelAt(static_cast<int>(labelBooks_.size()) - 1);
}

// The rows are not sorted again here: after a change of order, RebuildRows has to run before the
// rows stand in it.
void ActivityCollection::SetViews(ActivityListView* list, ActivityRowOrder* order)
{
    list_ = list;
    order_ = order;
}

int ActivityCollection::AddOrUpdate(std::unique_ptr<ActivityItem> item, int mode)
{
    if (!item) return 0;
    if (mode == kBulkLoad) {
        // A bulk load touches neither the own copies nor the labels, since it returns before
        // UpdateLabel.
        if (item->IsDeleted()) return 0;
        items_.push_back(std::move(item));
        bulkAppended_ = true;
        return 1;
    }
    // A single change is searched by key: items a bulk load appended are put in order first.
    if (bulkAppended_) SortByKey();
    // The labels get a copy because the item itself moves into items_ below. This happens before
    // the search by key, so own items and labels follow even a change that is then dropped here.
    UpdateLabel(std::unique_ptr<ActivityItem>(new ActivityItem(*item)));
    bool found = false;
    const size_t at = KeyIndex(items_, item->Key(), &found);
    if (!found) {
        if (item->State() != ActivityItem::kNew) return 0;
        // The pointer is taken before the move empties item; the object keeps its address, so the
        // views may point to it.
        ActivityItem* kept = item.get();
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
        UpdateShown(kept);
        return 1;
    }
    if (item->State() == ActivityItem::kNew) return 0;
    // The views switch to the new item, or drop the old one, while the old one still exists:
    // UpdateShown reads its values to find its row. Replacing or erasing it in items_ first would
    // leave shown_ and rows_ pointing to freed memory.
    UpdateShown(item.get());
    if (item->IsDeleted()) {
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(at));
        return 0;
    }
    items_[at] = std::move(item);
    return 1;
}

void ActivityCollection::UpdateShown(ActivityItem* item)
{
    bool found = false;
    const size_t at = KeyIndex(shown_, item->Key(), &found);
    const auto position = shown_.begin() + static_cast<std::ptrdiff_t>(at);
    const bool keep = !item->IsDeleted() && IsShown(*item);
    if (found) {
        // The row is looked up with the values of the item shown until now, because those decided
        // its place. The new item may sort elsewhere, so it is inserted afresh at the end.
        RemoveRow(*shown_[at]);
        if (keep) {
            shown_[at] = item;
        } else {
            shown_.erase(position);
        }
    } else if (keep) {
        shown_.insert(position, item);
    } else {
        RemoveRow(*item);
    }
    if (keep) InsertRow(item);
}

void ActivityCollection::SortByKey()
{
    const auto byKey = [](const std::unique_ptr<ActivityItem>& a,
                          const std::unique_ptr<ActivityItem>& b) { return a->Key() < b->Key(); };
    // Stable, so that of a key loaded twice the one held before stays, which the views may
    // point to.
    std::stable_sort(items_.begin(), items_.end(), byKey);
    const auto sameKey = [](const std::unique_ptr<ActivityItem>& a,
                            const std::unique_ptr<ActivityItem>& b) {
        return a->Key() == b->Key();
    };
    // Duplicates are neighbours once sorted, and the first of each run stays.
    items_.erase(std::unique(items_.begin(), items_.end(), sameKey), items_.end());
    bulkAppended_ = false;
    std::sort(shown_.begin(), shown_.end(),
              [](const ActivityItem* a, const ActivityItem* b) { return a->Key() < b->Key(); });
}

void ActivityCollection::RebuildShown()
{
    shown_.clear();
    rows_.clear();
    // items_ is in key order, so shown_ comes out in key order without a sort. The rows stay empty
    // until RebuildRows fills them.
    for (const std::unique_ptr<ActivityItem>& item : items_) {
        if (!item->IsDeleted() && IsShown(*item)) shown_.push_back(item.get());
    }
}

void ActivityCollection::RebuildRows()
{
    rows_ = shown_;
    if (order_ != nullptr) order_->SortBegins();
    std::stable_sort(
        rows_.begin(), rows_.end(),
        [this](const ActivityItem* a, const ActivityItem* b) { return CompareRows(*a, *b) < 0; });
    if (order_ != nullptr) order_->SortEnds();
    ListChanged();
}

void ActivityCollection::SortRows()
{
    // The order matters: duplicates are freed before pointers to the items are collected, and the
    // rows are made from the shown items.
    SortByKey();
    RebuildShown();
    RebuildRows();
}

bool ActivityCollection::IsShown(const ActivityItem& item) const
{
    // With deadline 8 and today as day 100, a completed item is shown when its last update fell on
    // day 93 or later, and hidden from day 92 back.
    if (!item.IsCompleted() || deadline_ == kNoDeadline) return true;
    // Day numbers in 64 bits: no stored deadline can make the subtraction overflow.
    return clock_.LocalDay(item.Data().lastUpdate) >
           clock_.Today() - static_cast<int64_t>(deadline_);
}

void ActivityCollection::ApplySelection()
{
    // Without pairs the views are emptied before the items they point to. Own copies and labels
    // stay.
    if (pairs_.empty()) {
        shown_.clear();
        rows_.clear();
        items_.clear();
        ListChanged();
        return;
    }
    // Going from the end, an erase shifts only items already looked at.
    for (size_t i = items_.size(); i-- > 0;) {
        ActivityItem* item = items_[i].get();
        const ActivityItem::Values& values = item->Data();
        if (FindPair(values.requester.user, values.requester.section) >= 0 ||
            FindPair(values.worker.user, values.worker.section) >= 0)
            continue;
        // The deleted state makes UpdateShown take the item out of both views, which has to happen
        // before the erase frees it.
        item->SetState(ActivityItem::kDeleted);
        UpdateShown(item);
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

SelectedPair ActivityCollection::MakePair(int32_t user, int32_t section) const
{
    SelectedPair pair;
    pair.user = user;
    pair.section = section;
    org_.GetNameText(user, 0, pair.userName, sizeof pair.userName);
    org_.GetNameText(section, 1, pair.sectionName, sizeof pair.sectionName);
    return pair;
}

void ActivityCollection::SetSelectedPairs(const std::vector<SelectedPair>& pairs)
{
    // The argument must not be pairs_ itself, which is emptied before the argument is read. A pair
    // that comes twice is kept once, since each insert is visible to the next FindPair.
    pairs_.clear();
    for (const SelectedPair& pair : pairs) {
        if (FindPair(pair.user, pair.section) >= 0) continue;
        const auto at = std::lower_bound(pairs_.begin(), pairs_.end(), pair, PairBefore);
        pairs_.insert(at, MakePair(pair.user, pair.section));
    }
}

int ActivityCollection::AddSelectedPair(int32_t user, int32_t section, int add)
{
    const int index = FindPair(user, section);
    // Any value of add other than 1 removes the pair.
    if (add != 1) {
        if (index < 0) return 0;
        pairs_.erase(pairs_.begin() + index);
        return 1;
    }
    if (index >= 0) return 0;
    SelectedPair pair = MakePair(user, section);
    pairs_.insert(std::lower_bound(pairs_.begin(), pairs_.end(), pair, PairBefore), pair);
    return 1;
}

void ActivityCollection::DiffPairs(const std::vector<SelectedPair>& pairs,
                                   std::vector<SelectedPair>* added,
                                   std::vector<SelectedPair>* dropped) const
{
    // Starts from all selected pairs and strikes out those of each user who has a new pair that is
    // already selected. With {user 7, section 3} and {7, 4} selected, a new list of just {7, 3}
    // adds nothing and drops nothing.
    std::vector<SelectedPair> kept = pairs_;
    added->clear();
    for (const SelectedPair& pair : pairs) {
        if (FindPair(pair.user, pair.section) < 0) {
            added->push_back(pair);
            continue;
        }
        kept.erase(std::remove_if(kept.begin(), kept.end(),
                                  [&](const SelectedPair& p) { return p.user == pair.user; }),
                   kept.end());
    }
    *dropped = kept;
}

int ActivityCollection::FindPair(int32_t user, int32_t section) const
{
    SelectedPair wanted;
    wanted.user = user;
    wanted.section = section;
    const auto at = std::lower_bound(pairs_.begin(), pairs_.end(), wanted, PairBefore);
    if (at == pairs_.end() || at->user != user || at->section != section) return -1;
    return static_cast<int>(at - pairs_.begin());
}

void ActivityCollection::RefreshNames()
{
    // A copy is needed because SetSelectedPairs clears pairs_ first. It also restores the order
    // after sections changed, and merges two pairs of one user that now have the same section.
    std::vector<SelectedPair> pairs = pairs_;
    for (SelectedPair& pair : pairs) org_.GetParent(pair.user, &pair.section);
    SetSelectedPairs(pairs);
    for (const std::unique_ptr<ActivityItem>& item : items_) {
        ActivityItem::Values values = item->Data();
        const std::pair<ActivityParty*, int32_t> parties[] = {
            {&values.requester, values.requesterFreeText}, {&values.worker, values.workerFreeText}};
        for (const auto& party : parties) {
            // A party typed in by hand keeps its names.
            if (party.second == 1) continue;
            ActivityParty* side = party.first;
            org_.GetParent(side->user, &side->section);
            org_.GetNameText(side->section, 1, side->sectionName, sizeof side->sectionName);
            org_.GetNameText(side->user, 0, side->userName, sizeof side->userName);
        }
        item->SetRequester(values.requester);
        item->SetWorker(values.worker);
    }
}

int ActivityCollection::CompareRows(const ActivityItem& first, const ActivityItem& second) const
{
    // The key decides ties, so two different items never compare equal and each row has one
    // definite place.
    const int order = order_ != nullptr ? order_->Compare(first, second) : 0;
    return order != 0 ? order : first.CompareKey(second);
}

void ActivityCollection::InsertRow(ActivityItem* item)
{
    const auto at = std::lower_bound(rows_.begin(), rows_.end(), item,
                                     [this](const ActivityItem* row, const ActivityItem* wanted) {
                                         return CompareRows(*row, *wanted) < 0;
                                     });
    rows_.insert(at, item);
}

int ActivityCollection::FindRow(const ActivityItem& item) const
{
    const auto at = std::lower_bound(rows_.begin(), rows_.end(), &item,
                                     [this](const ActivityItem* row, const ActivityItem* wanted) {
                                         return CompareRows(*row, *wanted) < 0;
                                     });
    if (at != rows_.end() && (*at)->Key() == item.Key())
        return static_cast<int>(at - rows_.begin());
    // The host's display order can call two users of different sections equal, so the ordered
    // search can miss: the row is then found by its key.
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i]->Key() == item.Key()) return static_cast<int>(i);
    }
    return -1;
}

void ActivityCollection::RemoveRow(const ActivityItem& item)
{
    const auto at = std::lower_bound(rows_.begin(), rows_.end(), &item,
                                     [this](const ActivityItem* row, const ActivityItem* wanted) {
                                         return CompareRows(*row, *wanted) < 0;
                                     });
    if (at != rows_.end() && (*at)->Key() == item.Key()) {
        rows_.erase(at);
        return;
    }
    // The row order changed since the row was placed: it is found by its key.
    rows_.erase(std::remove_if(rows_.begin(), rows_.end(),
                               [&](const ActivityItem* row) { return row->Key() == item.Key(); }),
                rows_.end());
}

void ActivityCollection::ListChanged()
{
    if (list_ == nullptr) return;
    // One more than the row count: 12 rows give 13, and an empty list gives 1.
    list_->SetScrollMax(static_cast<int>(rows_.size()) + 1);
    list_->Repaint();
}

// Own items and their labels follow every change of a single item: an item of the user is
// kept as a copy (a deleted one, or one no longer his, goes with its label); its label shows
// the new values, or goes once the item is completed.
void ActivityCollection::UpdateLabel(std::unique_ptr<ActivityItem> copy)
{
    if (!copy) return;
    if (copy->UpdateDueState(clock_) != ActivityItem::kNone) NotifyChange(*copy);
    bool found = false;
    const size_t at = KeyIndex(own_, copy->Key(), &found);
    const bool own = copy->Involves(user_) && !copy->IsDeleted();
    // An item not among the own copies returns here, so a label pasted for somebody else's item is
    // left as it is.
    if (!found) {
        if (own) own_.insert(own_.begin() + static_cast<std::ptrdiff_t>(at), std::move(copy));
        return;
    }
    bool labelled = false;
    const int label = FindLabel(copy->Key(), &labelled);
    if (!own) {
        if (labelled) DropLabelAt(label);
        own_.erase(own_.begin() + static_cast<std::ptrdiff_t>(at));
        return;
    }
    if (labelled && copy->IsCompleted()) {
        DropLabelAt(label);
    } else if (labelled) {
        // The label is shown from the copy before the move below empties it.
        ShowLabelAt(label, *copy);
    }
    own_[at] = std::move(copy);
}

// The label of an own item shows the own copy; any other item's label holds a copy of the
// item it was pasted for, so that it never outlives what it shows.
void ActivityCollection::PasteLabel(const ActivityItem& item, const LabelRecord* layout)
{
    if (labelWindows_ == nullptr) return;
    bool isOwn = false;
    const size_t at = KeyIndex(own_, item.Key(), &isOwn);
    const ActivityItem& shown = isOwn ? *own_[at] : item;
    bool labelled = false;
    const int label = FindLabel(item.Key(), &labelled);
    if (labelled) {
        if (!isOwn) return;
        if (shown.IsCompleted()) {
            DropLabelAt(label);
        } else {
            ShowLabelAt(label, shown);
        }
        return;
    }
    if (shown.IsCompleted()) return;
    NewLabel(shown, layout != nullptr ? *layout : labelWindows_->NewLayout());
}

void ActivityCollection::RemoveLabel(const ActivityKey& key)
{
    bool labelled = false;
    const int label = FindLabel(key, &labelled);
    if (labelled) DropLabelAt(label);
}

bool ActivityCollection::ReadLabelLayout(const ActivityKey& key, LabelRecord* layout) const
{
    bool labelled = false;
    const int label = FindLabel(key, &labelled);
    if (!labelled || labelWindows_ == nullptr) return false;
    labelWindows_->ReadLayout(labelBooks_[static_cast<size_t>(label)].window, layout);
    return true;
}

void ActivityCollection::RestoreLabels(const uint8_t* records, size_t byteCount)
{
    if (labelWindows_ == nullptr || records == nullptr) return;
    // Only whole records are read: of 250 bytes, those at 0 and 104 are used and the last 42
    // ignored. The own items have to be there first, since a record without one is skipped.
    for (size_t offset = 0; offset + LabelRecord::kSize <= byteCount;
         offset += LabelRecord::kSize) {
        const LabelRecord layout = LabelRecord::Read(records + offset);
        bool isOwn = false;
        const size_t at = KeyIndex(own_, layout.key, &isOwn);
        bool labelled = false;
        FindLabel(layout.key, &labelled);
        // isOwn is tested first because the index may be past the end when the key was not found.
        if (!isOwn || labelled || own_[at]->IsCompleted()) continue;
        NewLabel(*own_[at], layout);
    }
}

int ActivityCollection::SaveLabels(std::vector<uint8_t>* records) const
{
    for (const Label& label : labelBooks_) {
        LabelRecord layout;
        layout.key = label.item->Key();
        labelWindows_->ReadLayout(label.window, &layout);
        // The offset is kept instead of a pointer, as resize can move the buffer. Records already
        // in it stay.
        const size_t at = records->size();
        records->resize(at + LabelRecord::kSize);
        layout.Write(records->data() + at);
    }
    return static_cast<int>(labelBooks_.size());
}

void ActivityCollection::RaiseLabelParent()
{
    if (labelWindows_ != nullptr) labelWindows_->RaiseParent();
}

int ActivityCollection::FindLabel(const ActivityKey& key, bool* found) const
{
    return static_cast<int>(KeyIndex(
        labelBooks_, key,
        [](const Label& label) -> const ActivityKey& { return label.item->Key(); }, found));
}

void ActivityCollection::NewLabel(const ActivityItem& item, const LabelRecord& layout)
{
    std::unique_ptr<ActivityItem> copy(new ActivityItem(item));
    // The number goes up even when no window is made, so a failed attempt uses one up. A window of
    // 0 leaves no entry in the books.
    const intptr_t window = labelWindows_->Create(*copy, layout, ++labelNumber_);
    if (window == 0) return;
    bool found = false;
    const int at = FindLabel(copy->Key(), &found);
    labelBooks_.insert(labelBooks_.begin() + at, Label{std::move(copy), window});
}

void ActivityCollection::DropLabelAt(int index)
{
    // The window goes before the copy it was showing.
    labelWindows_->Destroy(labelBooks_[static_cast<size_t>(index)].window);
    labelBooks_.erase(labelBooks_.begin() + index);
}

void ActivityCollection::ShowLabelAt(int index, const ActivityItem& item)
{
    // The caller finds the index by the item's own key, so replacing the copy keeps labelBooks_ in
    // order.
    Label& label = labelBooks_[static_cast<size_t>(index)];
    std::unique_ptr<ActivityItem> copy(new ActivityItem(item));
    // The window takes the new copy before the old one goes.
    labelWindows_->Show(label.window, *copy);
    label.item = std::move(copy);
}

void ActivityCollection::NotifyChange(const ActivityItem& item)
{
    const ActivityItem::Values& values = item.Data();
    // The notice only points to these buffers, so its texts are valid no longer than this call.
    std::vector<char> title = TextCopy(values.title);
    std::vector<char> details = TextCopy(values.details);
    ActivityChangeNotice notice = {};
    notice.state = static_cast<int16_t>(values.state);
    std::memcpy(notice.key, item.Key().bytes, sizeof notice.key);
    notice.background = values.important == 1 ? kImportantBackground : kPlainBackground;
    notice.text = item.DueState() == ActivityItem::kDue       ? kDueText
                  : item.DueState() == ActivityItem::kRunning ? kRunningText
                                                              : 0;
    notice.title = title.data();
    notice.details = details.data();
    host_.Send(MainWindowMessage::UM_ACTIVITY_CHANGED, 0, reinterpret_cast<intptr_t>(&notice));
}
