#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "plugins/messages/model/HostQueries.h"
#include "plugins/messages/model/NameCache.h"
#include "plugins/messages/model/ValueArray.h"

class DataServiceLink;
class MessageRecord;
class MessageStore;

// One visible record: the store it lies in and its index there.
struct ListEntry {
    int32_t store;
    int32_t index;
};

// What a refresh shows while it loads the stores of a new selection (the window's progress
// dialog): the number of users to load, then the running count.
class RefreshProgress {
public:
    virtual ~RefreshProgress() = default;
    virtual void Begin(int total) = 0;
    virtual void Step(int done) = 0;
    virtual void End() = 0;
};

// Decides which messages the window lists and in which order. It keeps one store per user
// of the organisation, works out from the selection which users' messages the own user may
// see (the authority matrix by permission level, and the users the own user serves as
// secretary), loads those users' stores on each refresh and keeps the rows: one entry per
// visible record, in one of eight sort orders (2 x column + 1 for descending: write time,
// sender, reply time, receiver). Organisation facts are asked of the host once per refresh
// and kept until the next, so sorting asks nothing per comparison: a user's place in the
// host's display order is its section's place, then its display order there, so each user
// costs one question (its section) and each section a few comparisons with the others.
class MessageListModel {
public:
    static const int kInsertPosition = 1000;
    static const int kFindPosition = 1001;
    static const int kAfter = 10000;
    static const int kBefore = 10001;
    static const int kSame = 10002;
    static const int32_t kMaxDisplayDays = 31;
    static const int32_t kSortStates = 8;

    // The version has the major in its high 16 bits and the minor in its low 16 bits. The
    // clock gives the local time of "now" (the system's when none is given).
    MessageListModel(DataServiceLink& link, HostQueries& queries, int32_t ownUser,
                     int32_t displayDays, int32_t sortState, int32_t version,
                     std::function<std::tm()> clock = nullptr);
    ~MessageListModel();
    MessageListModel(const MessageListModel&) = delete;
    MessageListModel& operator=(const MessageListModel&) = delete;

    // One inactive store per user of the organisation; the number of stores.
    int CreateStores();
    void LoadLinkUsers();
    void LoadAuthorities();

    // The saved selection at start-up: with no ids, the own user's messages.
    void SetSelectionIds(const std::vector<int32_t>& ids, bool admitNow = true);
    // The organisation window's selection after the user changed it. Without admitNow the
    // picked users wait, in id order, for the refresh (or its steps) to admit them: each is
    // a question to the host, and a pick of a whole organisation has thousands.
    void TakeSelection(const std::vector<int32_t>& ids, bool admitNow = true);
    // Shows the selection in the organisation window.
    void SendSelection();
    // 1 when viewer may see target's messages: equal levels always, otherwise as the
    // authority matrix says for the flag. Levels are 1 to 5; anything else may see nothing.
    int MayView(int32_t viewer, int32_t target, int flag);

    // Loads every active store, releases the others; the number of entries loaded, or -1
    // when there are no stores or a store's load failed.
    int Refresh(RefreshProgress* progress);
    // The same refresh in steps: BeginRefresh starts a pass, and each RefreshStep works on
    // it until goOn says stop (one store at least): first the users still waiting, in id
    // order, each admitted with its store's rows and load, then the other stores in order.
    // Rows are right at every step: a record is listed from its lower party's store, and
    // every lower party is decided before a store is loaded. The entries loaded, or -1
    // when a load failed (which ends the pass; the users still waiting stay for the next).
    void BeginRefresh();
    int RefreshStep(const std::function<bool()>& goOn);
    bool PassOpen() const { return passOpen_; }
    // Picked users not yet admitted or turned away.
    int WaitingCount() const { return static_cast<int>(waiting_.size() - nextWaiting_); }
    void RebuildList(bool fillNames);
    void ClearList() { rows_.clear(); }

    // 1 when the record is listed from the store of owner.
    int IsShown(const MessageRecord* record, int32_t owner);
    // kAfter, kBefore or kSame for the record against a row's record; -1 without a valid
    // sort state.
    int Compare(const MessageRecord& record, const ListEntry& entry);
    // kInsertPosition: where the record goes; kFindPosition: its row, or -1.
    int FindListPosition(const MessageRecord* record, int mode);

    // The stores' side of the rows: a row for the record at index of store (none when it
    // has one already), and the removal of the record's row when that store lists it (the
    // other party's store may list the same message).
    void AddRow(int32_t store, int32_t index);
    void RemoveRow(const MessageRecord& record, int32_t store);

    int GetListCount() const { return static_cast<int>(rows_.size()); }
    const ListEntry* GetListEntry(int i) const;
    MessageRecord* GetListRecord(int i) const;
    bool CopyListRecord(int i, MessageRecord* target) const;
    MessageStore* GetStore(int32_t number) const;
    MessageStore* FindStore(int32_t owner) const;
    void ReleaseStore(int32_t owner);

    int32_t GetDisplayDays() const { return displayDays_; }
    // 0 (no limit) to 31; other values are refused (0).
    int SetDisplayDays(int32_t days);
    int32_t GetSortState() const { return sortState_; }
    // 0 to 7, re-sorting the rows; other values are refused (0).
    int SetSortState(int32_t state);
    const ValueArray& Selection() const { return selection_; }
    const ValueArray& ViewUsers() const { return viewUsers_; }
    const std::vector<int32_t>& LinkUsers() const { return linkUsers_; }
    int32_t GetVersion() const { return version_; }
    // true when the own user, or any of the ids, is among the users in view.
    bool AnySelected(const std::vector<int32_t>& ids);

    // The local time of "now"; today is taken from it at construction and at the start of
    // each refresh.
    std::function<std::tm()> localNow;

private:
    struct UserFacts {
        int32_t status = -2;  // GetUserInfo's status, -2 not asked yet
        int32_t level = -2;
        int32_t parent = -2;
        uint32_t order = 0;  // display order within the section
    };

    bool AddViewUser(int32_t id);
    void AddSectionUsers(int32_t section);
    void TakeIds(const std::vector<int32_t>& ids, bool admitNow);
    void SortViewUsers();
    bool MayAdmit(int32_t id);
    void AdmitWaiting(bool withRows);
    int AdmitNext(bool load);
    bool IsWaiting(int32_t id) const;
    void StartPass();
    int LoadStore(MessageStore& store);
    void UpdateActiveStores();
    bool IsViewUser(int32_t id) const;
    UserFacts& Facts(int32_t id);
    int32_t StatusOf(int32_t id);
    int32_t LevelOf(int32_t id);
    int32_t ParentOf(int32_t id);
    int32_t SectionPlace(int32_t section);
    bool UserBefore(int32_t first, int32_t second);
    void TakeToday();
    bool WithinDisplayDays(int32_t replyTime) const;
    void SortRows();

    DataServiceLink& link_;  // the data service the stores read and write through
    HostQueries& queries_;   // the organisation: levels, links, authorities, display order
    NameCache names_;        // the users' names, kept
    std::vector<std::unique_ptr<MessageStore>> stores_;  // the shown users' message stores
    std::vector<ListEntry> rows_;                        // the visible records, sorted
    std::map<int32_t, int32_t> storesByOwner_;           // each user's store number
    ValueArray selection_;            // the users picked, the own user when none was
    ValueArray viewUsers_;            // of those, the users admitted to the list
    std::vector<int32_t> linkUsers_;  // the own user's link parents: always admitted
    int32_t displayDays_;             // answered messages shown this many days; 0 all
    int32_t ownUser_;                 // the logged-on user
    int32_t sortState_;               // the sort column times 2, plus 1 when descending
    int32_t version_;                 // the host's version, part of the stored items' names
    int32_t todayDay_ = 0;            // today's day number, taken at each refresh
    // Who may view whom: a flag byte per viewer level and target level (5 by 5).
    uint8_t authorities_[HostQueries::kMatrixSize] = {};
    // Organisation facts of this refresh.
    std::map<int32_t, UserFacts> facts_;
    // The sections met so far in the host's display order, and each one's place in it.
    std::vector<int32_t> sectionOrder_;
    std::map<int32_t, int32_t> sectionPlaces_;
    // Picked users (ascending) that wait to be admitted to viewUsers_, from nextWaiting_ on.
    std::vector<int32_t> waiting_;
    size_t nextWaiting_ = 0;
    // The pass of RefreshStep: the next store to visit and the stores it loaded already.
    bool passOpen_ = false;
    size_t nextStore_ = 0;
    std::vector<bool> loadedInPass_;
};
