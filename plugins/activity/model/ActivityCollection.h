#pragma once

#include "plugins/activity/model/ActivityItem.h"

#include <cstdint>
#include <memory>
#include <vector>

class ActivityClock;
class HostMessageSender;
class LabelWindows;
struct LabelRecord;
class OrgQueryProxy;

// The order of the list's rows: the column header's comparison of two items (-1, 0 or 1).
// The collection breaks its ties by key, so that the order is fully determined. A whole sort
// of the rows runs between SortBegins and SortEnds, within which an order may keep what it
// learnt about two items.
class ActivityRowOrder {
public:
    virtual ~ActivityRowOrder() = default;
    virtual int Compare(const ActivityItem& first, const ActivityItem& second) = 0;
    virtual void SortBegins() {}
    virtual void SortEnds() {}
};

// The list that shows the rows: its scroll range follows the row count.
class ActivityListView {
public:
    virtual ~ActivityListView() = default;
    virtual void SetScrollMax(int max) = 0;
    virtual void Repaint() = 0;
};

// An organisation entry whose activities are loaded and shown: a user in one of his sections.
struct SelectedPair {
    int32_t user = 0;
    int32_t section = 0;
    char userName[ActivityParty::kNameSize] = {};
    char sectionName[ActivityParty::kNameSize] = {};
};

// Every activity the plug-in knows, with the views of them:
//  - all items, owned, ordered by key (after a bulk load, once SortByKey ran);
//  - shown items, those of all items that pass the display deadline, ordered by key;
//  - rows, the shown items in list order (the row order, ties by key);
//  - own items, owned copies of the items whose requester or worker is the logged-on user,
//    ordered by key, with the desktop labels of some of them (behind LabelWindows);
//  - the selected pairs, ordered by section, then user.
// Shown items and rows point into all items.
class ActivityCollection {
public:
    enum Mode { kSingleChange = 0, kBulkLoad = 1 };
    static const int32_t kDefaultDeadline = 8;
    static const int32_t kNoDeadline = -1;

    // None of the arguments is owned.
    ActivityCollection(const ActivityClock& clock, OrgQueryProxy& org, HostMessageSender& host,
                       int32_t user);
    ~ActivityCollection();

    ActivityCollection(const ActivityCollection&) = delete;
    ActivityCollection& operator=(const ActivityCollection&) = delete;

    // The list and the row order; either may be null (no list; rows by key alone).
    void SetViews(ActivityListView* list, ActivityRowOrder* order);
    void SetLabels(LabelWindows* labels) { labelWindows_ = labels; }

    // Merges an item that the store returned. Bulk load: an item in state 0 or 1 is appended
    // without a search and the views are left to SortRows; a deleted one is dropped. Single
    // change: a copy goes to UpdateLabel, then by key: not found and new, inserted; found and
    // changed, it replaces the old one; found and deleted, the old one goes; everything else
    // is dropped. The views follow. 1 when the item was kept, 0 when it was dropped.
    int AddOrUpdate(std::unique_ptr<ActivityItem> item, int mode);
    // Brings shown items and rows in line with one item of all items.
    void UpdateShown(ActivityItem* item);
    // All items (a key that came twice is kept once) and shown items by key.
    void SortByKey();
    // Shown items and rows anew, after the deadline, the row order or the selection changed.
    void RebuildShown();
    void RebuildRows();
    // SortByKey, RebuildShown and RebuildRows: after a bulk load.
    void SortRows();
    // Whether the item passes the display deadline: open items always, completed ones while the
    // day of their last update is after today minus the deadline (every one with deadline -1).
    bool IsShown(const ActivityItem& item) const;
    // Drops every item that no selected pair covers (all of them without pairs).
    void ApplySelection();

    // Replaces the selected pairs by {user, section} pairs, with their names.
    void SetSelectedPairs(const std::vector<SelectedPair>& pairs);
    // add 1: inserts the pair, 0 when it is there already; add 0: removes it. 1 when done.
    int AddSelectedPair(int32_t user, int32_t section, int add);
    // The new pairs not selected yet, and the selected pairs that the new list drops (a pair
    // stays when any new pair has its user).
    void DiffPairs(const std::vector<SelectedPair>& pairs, std::vector<SelectedPair>* added,
                   std::vector<SelectedPair>* dropped) const;
    int FindPair(int32_t user, int32_t section) const;
    void ClearSelectedPairs() { pairs_.clear(); }
    // The section of each pair, and the sections and names of every party chosen from the
    // organisation, read again.
    void RefreshNames();

    int32_t GetDeadline() const { return deadline_; }
    void SetDeadline(int32_t deadline) { deadline_ = deadline; }

    // The labels' books: see the source for when a label is made, shown anew or destroyed.
    void UpdateLabel(std::unique_ptr<ActivityItem> copy);
    // A new label takes the layout when one is given, else a new label's.
    void PasteLabel(const ActivityItem& item, const LabelRecord* layout = nullptr);
    void RemoveLabel(const ActivityKey& key);
    // The layout of the label of that key as it stands; false when it has none.
    bool ReadLabelLayout(const ActivityKey& key, LabelRecord* layout) const;
    bool HasLabel(const ActivityKey& key) const
    {
        bool found = false;
        FindLabel(key, &found);
        return found;
    }
    // One label per whole 104-byte record whose key is that of an open own item.
    void RestoreLabels(const uint8_t* records, size_t byteCount);
    // Appends one record per label, in key order; the number of labels.
    int SaveLabels(std::vector<uint8_t>* records) const;
    void RaiseLabelParent();
    // UM_ACTIVITY_CHANGED with the item's notice to the host's main window.
    void NotifyChange(const ActivityItem& item);

    int ItemCount() const { return static_cast<int>(items_.size()); }
    ActivityItem* ItemAt(int index) const { return items_[static_cast<size_t>(index)].get(); }
    int ShownCount() const { return static_cast<int>(shown_.size()); }
    ActivityItem* ShownAt(int index) const { return shown_[static_cast<size_t>(index)]; }
    int RowCount() const { return static_cast<int>(rows_.size()); }
    // The row that shows the item's key, -1 when none does.
    int FindRow(const ActivityItem& item) const;
    ActivityItem* RowAt(int index) const { return rows_[static_cast<size_t>(index)]; }
    int OwnCount() const { return static_cast<int>(own_.size()); }
    const ActivityItem* OwnAt(int index) const { return own_[static_cast<size_t>(index)].get(); }
    int LabelCount() const { return static_cast<int>(labelBooks_.size()); }
    int PairCount() const { return static_cast<int>(pairs_.size()); }
    const SelectedPair& PairAt(int index) const { return pairs_[static_cast<size_t>(index)]; }
    int32_t GetUser() const { return user_; }

private:
    struct Label {
        std::unique_ptr<ActivityItem> item;  // the label's own copy
        intptr_t window;                     // the label's window, as LabelWindows made it
    };

    // Row order, ties by key: negative, 0 or positive.
    int CompareRows(const ActivityItem& first, const ActivityItem& second) const;
    void InsertRow(ActivityItem* item);
    void RemoveRow(const ActivityItem& item);
    int FindLabel(const ActivityKey& key, bool* found) const;
    void NewLabel(const ActivityItem& item, const LabelRecord& layout);
    void DropLabelAt(int index);
    void ShowLabelAt(int index, const ActivityItem& item);
    SelectedPair MakePair(int32_t user, int32_t section) const;
    void ListChanged();

    const ActivityClock& clock_;  // today, for the completed items' deadline
    OrgQueryProxy& org_;          // the picked entries' users and sections
    HostMessageSender& host_;     // told of a change of an own item (UM_ACTIVITY_CHANGED)
    int32_t user_;                // the logged-on user: his items get labels
    // The views, set once they exist; null before.
    ActivityListView* list_ = nullptr;
    ActivityRowOrder* order_ = nullptr;
    LabelWindows* labelWindows_ = nullptr;
    std::vector<std::unique_ptr<ActivityItem>> items_;  // every item loaded, by key
    std::vector<ActivityItem*> shown_;                  // those the list shows, by key
    std::vector<ActivityItem*> rows_;                   // shown_ in the rows' order
    std::vector<std::unique_ptr<ActivityItem>> own_;    // copies of the user's own items, by key
    std::vector<Label> labelBooks_;                     // the labels on the desktop
    std::vector<SelectedPair> pairs_;      // the entries picked: a user in one of his sections
    int32_t deadline_ = kDefaultDeadline;  // days a completed item stays shown; kNoDeadline
    bool bulkAppended_ = false;            // items appended by a bulk load since the last SortByKey
    int labelNumber_ = 0;                  // the number of the last label made
};
