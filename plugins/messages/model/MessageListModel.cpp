/*
 * Holds one message store per user and a single sorted list of rows, each naming a record by store
 * number and index. A selection is resolved into waiting user ids, which are admitted into view if
 * the own user may see them; admission and the active marks decide which stores a refresh loads
 * and which it releases. Stores have to be created before a refresh, which runs either whole
 * through Refresh or in pieces through BeginRefresh and repeated RefreshStep calls. User facts and
 * section places are cached for one pass, and row lookups are binary searches that rely on the
 * list staying sorted by the present sort state.
 */
#include "plugins/messages/model/MessageListModel.h"

#include <algorithm>
#include <climits>
#include <tuple>
#include <utility>

#include "foundation/LocalTime.h"
#include "foundation/protocol/OrgCommandBlock.h"
#include "plugins/messages/model/MessageRecord.h"
#include "plugins/messages/model/MessageStore.h"
#include "plugins/messages/model/TimeValue.h"

namespace {

const int kViewFlag = 1;
const int32_t kLowestLevel = 1;
const int32_t kHighestLevel = 5;
// Without the matrix every level may see every other.
const uint8_t kDefaultAuthority = 3;
const int32_t kUnknownUser = 2;

std::tm LocalNow()
{
    std::tm local = {};
    if (!LocalTime::Split(static_cast<int64_t>(std::time(nullptr)), &local)) return std::tm{};
    return local;
}

// std::tm counts years from 1900 and months from 0, so tm_year 124 and tm_mon 0 become 2024 and 1.
// The clock time is set to zero because only the day matters.
int32_t DayOf(const std::tm& local)
{
    return TimeValue(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, 0, 0, 0, -1).GetDay();
}

int CompareValues(int32_t first, int32_t second)
{
    return first < second ? -1 : first > second ? 1 : 0;
}

bool IsLevel(int32_t level)
{
    return level >= kLowestLevel && level <= kHighestLevel;
}

}  // namespace

// Out-of-range settings fall back to 0, which means no limit on days and ascending write time. No
// store exists yet after construction; CreateStores makes them.
MessageListModel::MessageListModel(DataServiceLink& link, HostQueries& queries, int32_t ownUser,
                                   int32_t displayDays, int32_t sortState, int32_t version,
                                   std::function<std::tm()> clock)
    : localNow(clock ? std::move(clock) : LocalNow),
      link_(link),
      queries_(queries),
      names_(queries),
      selection_(10),
      viewUsers_(10),
      displayDays_(displayDays >= 0 && displayDays <= kMaxDisplayDays ? displayDays : 0),
      ownUser_(ownUser),
      sortState_(sortState >= 0 && sortState < kSortStates ? sortState : 0),
      version_(version)
{
    LoadLinkUsers();
    LoadAuthorities();
    TakeToday();
}

// The rows go first: a store that is cleared no longer tells the list.
MessageListModel::~MessageListModel()
{
    rows_.clear();
    stores_.clear();
}

// A store's number is its index in stores_, and rows, storesByOwner_ and loadedInPass_ all rely on
// that. A repeated user is skipped: users 7, 9, 7 give stores 0 and 1. Rows are cleared first
// because their numbers would point into the new set.
int MessageListModel::CreateStores()
{
    rows_.clear();
    stores_.clear();
    storesByOwner_.clear();
    const std::vector<int32_t> users = queries_.GetAllUsers();
    for (int32_t owner : users) {
        if (storesByOwner_.count(owner) != 0) continue;
        const int32_t number = static_cast<int32_t>(stores_.size());
        stores_.emplace_back(new MessageStore(link_, names_, owner, number, version_, this));
        storesByOwner_[owner] = number;
    }
    // An open pass would go on with positions and load marks made for the old stores.
    passOpen_ = false;
    return static_cast<int>(stores_.size());
}

void MessageListModel::LoadLinkUsers()
{
    linkUsers_ = queries_.GetLinkParents(ownUser_);
}

void MessageListModel::LoadAuthorities()
{
    // On any other result the whole matrix is overwritten, including what the call may have filled
    // in.
    if (queries_.GetAuthorities(authorities_) != 1)
        std::fill(authorities_, authorities_ + HostQueries::kMatrixSize, kDefaultAuthority);
}

// An empty selection falls back to the own user, who enters the view without a permission check;
// in TakeSelection an empty list leaves nobody in view. Neither method touches the rows, so those
// of users no longer in view stay until RebuildList.
void MessageListModel::SetSelectionIds(const std::vector<int32_t>& ids, bool admitNow)
{
    selection_.RemoveAll();
    viewUsers_.RemoveAll();
    waiting_.clear();
    nextWaiting_ = 0;
    if (ids.empty()) {
        selection_.Add(ownUser_);
        viewUsers_.Add(ownUser_);
    } else {
        TakeIds(ids, admitNow);
    }
    UpdateActiveStores();
}

void MessageListModel::TakeSelection(const std::vector<int32_t>& ids, bool admitNow)
{
    selection_.RemoveAll();
    viewUsers_.RemoveAll();
    TakeIds(ids, admitNow);
    UpdateActiveStores();
}

// Sends the ids as they were picked, sections and favourites included, not the users they were
// resolved to.
void MessageListModel::SendSelection()
{
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < selection_.GetCount(); ++i) ids.push_back(selection_.GetAt(i));
    queries_.SelectEntries(2, ids);
}

// Each id stays in the selection, but only users can wait for admission: a section is replaced by
// the users of its subtree, and a favourites id adds nobody. Without admitNow the permission
// checks, which may query the host for each user, are left to the next refresh.
void MessageListModel::TakeIds(const std::vector<int32_t>& ids, bool admitNow)
{
    waiting_.clear();
    nextWaiting_ = 0;
    for (int32_t id : ids) {
        selection_.Add(id);
        if (id >= ORG_FIRST_FAVOURITES && id <= ORG_LAST_FAVOURITES) continue;
        if (queries_.IsSection(id) == 1)
            AddSectionUsers(id);
        else
            waiting_.push_back(id);
    }
    SortViewUsers();
    if (admitNow) AdmitWaiting(false);
}

// The users to view ascending: they wait in id order, so that admitting them one by one keeps
// the users in view sorted.
void MessageListModel::SortViewUsers()
{
    // IsWaiting's binary search needs this order too.
    std::sort(waiting_.begin(), waiting_.end());
}

// A linked user is admitted whatever the levels say; the authority matrix is asked only about the
// others.
bool MessageListModel::MayAdmit(int32_t id)
{
    const bool linked = std::find(linkUsers_.begin(), linkUsers_.end(), id) != linkUsers_.end();
    return linked || MayView(ownUser_, id, kViewFlag) == 1;
}

bool MessageListModel::AddViewUser(int32_t id)
{
    if (!MayAdmit(id)) return false;
    viewUsers_.Add(id);
    return true;
}

void MessageListModel::AddSectionUsers(int32_t section)
{
    const std::vector<int32_t> users = queries_.GetSubtreeUsers(section);
    waiting_.insert(waiting_.end(), users.begin(), users.end());
}

// Looks only from nextWaiting_ on, since the ids before it have been admitted or refused already.
bool MessageListModel::IsWaiting(int32_t id) const
{
    return std::binary_search(waiting_.begin() + static_cast<std::ptrdiff_t>(nextWaiting_),
                              waiting_.end(), id);
}

// Without rows this only fills viewUsers_, and the caller must then run UpdateActiveStores. With
// rows AdmitNext activates each store itself and lists what it holds.
void MessageListModel::AdmitWaiting(bool withRows)
{
    while (nextWaiting_ < waiting_.size()) {
        if (!withRows) {
            AddViewUser(waiting_[nextWaiting_++]);
            continue;
        }
        AdmitNext(false);
    }
}

// The next waiting user into view, with the rows of what the store holds already (the own
// store, a served user's, or one kept from the last pick) and, with load, its changes.
int MessageListModel::AdmitNext(bool load)
{
    // The position moves on before the check, so a refused user is not asked about again.
    const int32_t id = waiting_[nextWaiting_++];
    MessageStore* store = AddViewUser(id) ? FindStore(id) : nullptr;
    if (store == nullptr) return 0;
    store->SetActive(1);
    // IsShown needs the user in view already, and ascending admission keeps shared records in the
    // right store: for a message between 3 and 8, store 3 lists it first, and when 8 is admitted
    // IsShown leaves its copy out.
    for (int position = 0; position < store->GetCount(); ++position) {
        const int32_t index = store->GetOrdered(position);
        if (IsShown(store->GetRecord(index), id) == 1) AddRow(store->GetNumber(), index);
    }
    // The load marks are sized by StartPass, so loading here needs a started pass. A store already
    // loaded in this pass is not loaded again.
    if (!load || loadedInPass_[static_cast<size_t>(store->GetNumber())]) return 0;
    return LoadStore(*store);
}

// Zero changes still count as loaded; a negative result leaves the mark unset.
int MessageListModel::LoadStore(MessageStore& store)
{
    const int loaded = store.Load();
    if (loaded >= 0) loadedInPass_[static_cast<size_t>(store.GetNumber())] = true;
    return loaded;
}

// Binary search, valid only while viewUsers_ is ascending. With 3, 8, 12 in view and id 8, the
// range shrinks from 0..3 to 0..1 to 1..1, and position 1 matches.
bool MessageListModel::IsViewUser(int32_t id) const
{
    int32_t low = 0;
    int32_t high = viewUsers_.GetCount();
    while (low < high) {
        const int32_t middle = low + (high - low) / 2;
        if (viewUsers_.GetAt(middle) < id)
            low = middle + 1;
        else
            high = middle;
    }
    return low < viewUsers_.GetCount() && viewUsers_.GetAt(low) == id;
}

// Starts from none active, then marks the own store, those of permitted users in view and those of
// linked users. Linked users are loaded even when out of view; IsShown keeps their stores from
// listing rows then. Stores left inactive are released by the next refresh.
void MessageListModel::UpdateActiveStores()
{
    for (auto& store : stores_) store->SetActive(0);
    if (MessageStore* own = FindStore(ownUser_)) own->SetActive(1);
    for (int32_t i = 0; i < viewUsers_.GetCount(); ++i) {
        const int32_t user = viewUsers_.GetAt(i);
        MessageStore* store = FindStore(user);
        if (store && MayView(ownUser_, user, kViewFlag) == 1) store->SetActive(1);
    }
    for (int32_t user : linkUsers_) {
        if (MessageStore* store = FindStore(user)) store->SetActive(1);
    }
}

// Equal levels may see each other without asking the matrix, whose rows are viewers and columns
// targets: viewer level 2 and target level 4 read index 1 * 5 + 3 = 8.
int MessageListModel::MayView(int32_t viewer, int32_t target, int flag)
{
    const int32_t viewerLevel = LevelOf(viewer);
    const int32_t targetLevel = LevelOf(target);
    // Only 1 to 5 are levels: anything else would index outside the matrix.
    if (!IsLevel(viewerLevel) || !IsLevel(targetLevel)) return 0;
    if (viewerLevel == targetLevel) return 1;
    const uint8_t rights =
        authorities_[(viewerLevel - kLowestLevel) * 5 + (targetLevel - kLowestLevel)];
    return (rights & flag) != 0 ? 1 : 0;
}

MessageListModel::UserFacts& MessageListModel::Facts(int32_t id)
{
    return facts_[id];
}

// Status -2 means the host has not been asked yet; one query then fills status, level and order
// until StartPass clears the cache. A level outside 1 to 5, or any status but 0, is kept as -1,
// which MayView refuses.
int32_t MessageListModel::StatusOf(int32_t id)
{
    UserFacts& facts = Facts(id);
    if (facts.status == -2) {
        std::unique_ptr<UserInfo> info(new UserInfo());
        facts.status = queries_.GetUserInfo(id, info.get());
        facts.level = facts.status == 0 && IsLevel(info->level) ? info->level : -1;
        facts.order = facts.status == kUnknownUser ? 0 : info->displayOrder;
    }
    return facts.status;
}

int32_t MessageListModel::LevelOf(int32_t id)
{
    // Called for its side effect: it fills the level read next.
    StatusOf(id);
    return Facts(id).level;
}

// Kept apart from StatusOf with its own -2 mark, because the parent is needed only when users are
// put in order.
int32_t MessageListModel::ParentOf(int32_t id)
{
    UserFacts& facts = Facts(id);
    if (facts.parent == -2) facts.parent = queries_.GetParent(id);
    return facts.parent;
}

void MessageListModel::TakeToday()
{
    todayDay_ = DayOf(localNow());
}

// The organisation may have changed since the last refresh.
void MessageListModel::StartPass()
{
    // The waiting users are left alone: they were queued by the selection before the pass and are
    // admitted during it.
    facts_.clear();
    sectionOrder_.clear();
    sectionPlaces_.clear();
    names_.Clear();
    TakeToday();
    nextStore_ = 0;
    loadedInPass_.assign(stores_.size(), false);
}

// Does a whole pass in one call and closes any stepwise one. Returns the sum of the stores' load
// results, or -1 when there are no stores or a load fails; stores after the failing one are then
// neither loaded nor released.
int MessageListModel::Refresh(RefreshProgress* progress)
{
    passOpen_ = false;
    if (stores_.empty()) return -1;
    StartPass();
    // Comes before the store loop so that newly admitted users' stores are active when it reaches
    // them.
    AdmitWaiting(true);
    std::vector<int32_t> pending;
    for (int32_t user : linkUsers_) {
        if (!IsViewUser(user)) pending.push_back(user);
    }
    const bool ownSelected = IsViewUser(ownUser_);
    const bool showing = progress != nullptr && viewUsers_.GetCount() > 0;
    if (showing) progress->Begin(viewUsers_.GetCount());
    int total = 0;
    int done = 0;
    for (auto& store : stores_) {
        if (!store->IsActive()) {
            store->Release();
            continue;
        }
        const int loaded = store->Load();
        if (loaded < 0) {
            if (showing) progress->End();
            return -1;
        }
        total += loaded;
        const int32_t owner = store->GetOwner();
        // Progress was announced for the users in view, so the own store and linked users' stores
        // are loaded but not counted when those users are out of view. With three users in view
        // plus an unselected own user, four stores load and the steps run from 1 to 3.
        const bool counted = !(owner == ownUser_ && !ownSelected) &&
                             std::find(pending.begin(), pending.end(), owner) == pending.end();
        if (showing && counted) progress->Step(++done);
    }
    if (showing) progress->End();
    return total;
}

// Only prepares the pass; the loading happens in RefreshStep. Without stores the pass stays closed
// and a step returns 0.
void MessageListModel::BeginRefresh()
{
    StartPass();
    passOpen_ = !stores_.empty();
}

// Does waiting users first, then stores, until goOn says stop. An early return leaves passOpen_
// set, and nextWaiting_ and nextStore_ tell the next call where to resume. The total covers this
// call alone. A failed load closes the pass, so going on takes a new BeginRefresh.
int MessageListModel::RefreshStep(const std::function<bool()>& goOn)
{
    if (!passOpen_) return 0;
    int total = 0;
    bool worked = false;
    // goOn is not asked before the first piece of work, so each call gets something done even if
    // it would refuse at once.
    const auto more = [&] { return !worked || goOn(); };
    while (nextWaiting_ < waiting_.size()) {
        if (!more()) return total;
        worked = true;
        const int loaded = AdmitNext(true);
        if (loaded < 0) {
            passOpen_ = false;
            return -1;
        }
        total += loaded;
    }
    for (; nextStore_ < stores_.size(); ++nextStore_) {
        MessageStore& store = *stores_[nextStore_];
        // Only a watched store holds records or costs the host anything to release.
        const bool load = store.IsActive() && !loadedInPass_[nextStore_];
        const bool release = !store.IsActive() && store.IsWatched();
        // Stores with nothing to do are passed over without asking goOn.
        if (!load && !release) continue;
        // nextStore_ has not moved yet, so the next call starts with this same store.
        if (!more()) return total;
        worked = true;
        if (release) {
            store.Release();
            continue;
        }
        const int loaded = LoadStore(store);
        if (loaded < 0) {
            passOpen_ = false;
            return -1;
        }
        total += loaded;
    }
    passOpen_ = false;
    return total;
}

// Gathers rows unsorted and sorts once at the end. It does not look for duplicates as AddRow does;
// IsShown's rule on the lower id keeps a shared record to one row.
void MessageListModel::RebuildList(bool fillNames)
{
    rows_.clear();
    for (auto& store : stores_) {
        if (!store->IsActive()) continue;
        for (int position = 0; position < store->GetCount(); ++position) {
            const int32_t index = store->GetOrdered(position);
            MessageRecord* record = store->GetRecord(index);
            if (IsShown(record, store->GetOwner()) != 1) continue;
            rows_.push_back({store->GetNumber(), index});
            if (fillNames) store->FillNames(record);
        }
    }
    SortRows();
}

int MessageListModel::IsShown(const MessageRecord* record, int32_t owner)
{
    if (record == nullptr || owner < 0 || !IsViewUser(owner)) return 0;
    const int32_t sender = record->GetSenderId();
    const int32_t receiver = record->GetReceiverId();
    const int16_t kind = record->GetKind();
    // Both parties must be known to the organisation, except for received mail, which is exempt.
    if (kind != MessageRecord::kKindReceivedMail &&
        (StatusOf(sender) == kUnknownUser || StatusOf(receiver) == kUnknownUser))
        return 0;
    if (kind < MessageRecord::kKindMessage || kind > MessageRecord::kKindReceivedMail) return 0;
    // Plain messages of any user in view may be listed; secret messages and mails only if the own
    // user sent or received them.
    if (kind != MessageRecord::kKindMessage && sender != ownUser_ && receiver != ownUser_) return 0;
    // The store of the party with the lower id lists a record that both stores hold.
    if ((IsViewUser(sender) && sender < owner) || (IsViewUser(receiver) && receiver < owner))
        return 0;
    // With 3 and 8 both in view, store 3 lists their message and store 8 skips it; with only 8 in
    // view, store 8 lists it. A record with neither party in view is not listed.
    if (!IsViewUser(sender) && !IsViewUser(receiver)) return 0;
    return WithinDisplayDays(record->GetReplyTime().GetValue()) ? 1 : 0;
}

// Reply time 0 means no answer yet, and such records show whatever their age. Otherwise the day
// numbers decide: with todayDay_ 100 and three display days, day 98 passes (2 < 3) and day 97 does
// not.
bool MessageListModel::WithinDisplayDays(int32_t replyTime) const
{
    if (replyTime == 0 || displayDays_ == 0) return true;
    if (replyTime < 0) return false;
    std::tm local = {};
    if (!LocalTime::Split(replyTime, &local)) return false;
    return todayDay_ - DayOf(local) < displayDays_;
}

// A section's place among the sections met in this refresh, found by the host's comparisons
// (ties by id, as the host's comparison of users falls back to their sections' ids). A
// section the host does not know comes after all, as the host ranks it.
int32_t MessageListModel::SectionPlace(int32_t section)
{
    const auto found = sectionPlaces_.find(section);
    if (found != sectionPlaces_.end()) return found->second;
    // A comparison result of 0 against the root, for a section that is not the root, is taken as
    // unknown. It is cached but kept out of sectionOrder_, where it could not be ranked.
    if (section != ORG_ROOT_SECTION && queries_.CompareOrder(section, ORG_ROOT_SECTION) == 0) {
        sectionPlaces_[section] = INT32_MAX;
        return INT32_MAX;
    }
    const auto before = [this](int32_t first, int32_t second) {
        const intptr_t order = queries_.CompareOrder(first, second);
        return order != 0 ? order < 0 : first < second;
    };
    const auto at = std::lower_bound(sectionOrder_.begin(), sectionOrder_.end(), section, before);
    sectionOrder_.insert(at, section);
    // An insertion shifts the sections behind it, so all cached places are written again.
    for (size_t i = 0; i < sectionOrder_.size(); ++i)
        sectionPlaces_[sectionOrder_[i]] = static_cast<int32_t>(i);
    return sectionPlaces_[section];
}

// The host's display order: by section, then by display order within it, then by id. Ids
// the organisation does not know come first, by their parents and ids, as the host's
// comparison (which cannot tell them) leaves them.
bool MessageListModel::UserBefore(int32_t first, int32_t second)
{
    // false sorts before true, which puts unknown ids first; their place and order are both 0, so
    // parent and id decide among them. StatusOf has to run before the order is read, because it
    // fills it.
    const auto key = [this](int32_t id) {
        const bool known = StatusOf(id) != kUnknownUser;
        const int32_t parent = ParentOf(id);
        const int32_t place = known ? SectionPlace(parent) : 0;
        return std::make_tuple(known, place, parent, known ? Facts(id).order : 0u, id);
    };
    return key(first) < key(second);
}

// Sort states come in pairs: half the state picks the column and an odd state reverses it, so
// state 5 is reply time, descending. Equal columns are settled by the three message keys, and only
// a full match is kSame. A result of -1 means that the row's record or the sort state is unusable.
int MessageListModel::Compare(const MessageRecord& record, const ListEntry& entry)
{
    const MessageStore* store = GetStore(entry.store);
    const MessageRecord* other = store ? store->GetRecord(entry.index) : nullptr;
    if (other == nullptr || sortState_ < 0 || sortState_ >= kSortStates) return -1;
    int order = 0;
    switch (sortState_ / 2) {
    case 0:
        order = CompareValues(record.GetWriteTime().GetValue(), other->GetWriteTime().GetValue());
        break;
    case 1:
        if (record.GetSenderId() != other->GetSenderId())
            order = UserBefore(record.GetSenderId(), other->GetSenderId()) ? -1 : 1;
        break;
    case 2:
        order = CompareValues(record.GetReplyTime().GetValue(), other->GetReplyTime().GetValue());
        break;
    default:
        if (record.GetReceiverId() != other->GetReceiverId())
            order = UserBefore(record.GetReceiverId(), other->GetReceiverId()) ? -1 : 1;
        break;
    }
    if (order == 0) order = CompareValues(record.GetMessageKey1(), other->GetMessageKey1());
    if (order == 0) order = CompareValues(record.GetMessageKey2(), other->GetMessageKey2());
    if (order == 0) order = CompareValues(record.GetMessageKey3(), other->GetMessageKey3());
    if (order == 0) return kSame;
    // Applied after the key tie-breaks, so a descending list is the exact mirror of the ascending
    // one.
    if (sortState_ % 2 == 1) order = -order;
    return order < 0 ? kBefore : kAfter;
}

// Finds the first row the record does not come after. With write times 10, 20, 30 ascending and a
// record of 25, the insert position is 2, while find mode gives -1 because row 2 is another
// record. A single unreadable row met on the way also gives -1.
int MessageListModel::FindListPosition(const MessageRecord* record, int mode)
{
    if (record == nullptr || (mode != kInsertPosition && mode != kFindPosition)) return -1;
    int low = 0;
    int high = static_cast<int>(rows_.size());
    while (low < high) {
        const int middle = low + (high - low) / 2;
        const int order = Compare(*record, rows_[static_cast<size_t>(middle)]);
        if (order == -1) return -1;
        if (order == kAfter)
            low = middle + 1;
        else
            high = middle;
    }
    if (mode == kInsertPosition) return low;
    // Only the record's own row is found, also when the list has a single row.
    return low < static_cast<int>(rows_.size()) &&
                   Compare(*record, rows_[static_cast<size_t>(low)]) == kSame
               ? low
               : -1;
}

void MessageListModel::SortRows()
{
    // GetStore is used unchecked, so each row must carry a valid store number; CreateStores keeps
    // this by clearing the rows before it drops the stores.
    std::stable_sort(
        rows_.begin(), rows_.end(), [this](const ListEntry& first, const ListEntry& second) {
            const MessageRecord* record = GetStore(first.store)->GetRecord(first.index);
            return record != nullptr && Compare(*record, second) == kBefore;
        });
}

void MessageListModel::AddRow(int32_t store, int32_t index)
{
    const MessageStore* owner = GetStore(store);
    const MessageRecord* record = owner ? owner->GetRecord(index) : nullptr;
    // The list never holds two rows for one record.
    if (record == nullptr || FindListPosition(record, kFindPosition) >= 0) return;
    const int position = FindListPosition(record, kInsertPosition);
    if (position < 0) return;
    rows_.insert(rows_.begin() + position, ListEntry{store, index});
}

// A record held by two stores has one row, so the row goes only when the store that lists it asks.
// The store must still hold the record at that moment, since the search reads it through the row.
void MessageListModel::RemoveRow(const MessageRecord& record, int32_t store)
{
    const int position = FindListPosition(&record, kFindPosition);
    if (position >= 0 && rows_[static_cast<size_t>(position)].store == store)
        rows_.erase(rows_.begin() + position);
}

const ListEntry* MessageListModel::GetListEntry(int i) const
{
    return i >= 0 && i < static_cast<int>(rows_.size()) ? &rows_[static_cast<size_t>(i)] : nullptr;
}

// Rows hold numbers instead of pointers, so the record is looked up afresh each time and is null
// when the row or its record is gone. It stays the store's property.
MessageRecord* MessageListModel::GetListRecord(int i) const
{
    const ListEntry* entry = GetListEntry(i);
    const MessageStore* store = entry ? GetStore(entry->store) : nullptr;
    return store ? store->GetRecord(entry->index) : nullptr;
}

bool MessageListModel::CopyListRecord(int i, MessageRecord* target) const
{
    const MessageRecord* record = GetListRecord(i);
    return record != nullptr && target != nullptr && record->CopyTo(target);
}

MessageStore* MessageListModel::GetStore(int32_t number) const
{
    return number >= 0 && number < static_cast<int32_t>(stores_.size())
               ? stores_[static_cast<size_t>(number)].get()
               : nullptr;
}

MessageStore* MessageListModel::FindStore(int32_t owner) const
{
    const auto found = storesByOwner_.find(owner);
    return found == storesByOwner_.end() ? nullptr : GetStore(found->second);
}

void MessageListModel::ReleaseStore(int32_t owner)
{
    if (MessageStore* store = FindStore(owner)) store->Release();
}

// The rows are not filtered again here; the new limit takes effect when IsShown next runs, as in
// RebuildList.
int MessageListModel::SetDisplayDays(int32_t days)
{
    if (days < 0 || days > kMaxDisplayDays) return 0;
    displayDays_ = days;
    return 1;
}

int MessageListModel::SetSortState(int32_t state)
{
    if (state < 0 || state >= kSortStates) return 0;
    sortState_ = state;
    // Needed at once, because FindListPosition would search rows still ordered by the old state.
    SortRows();
    return 1;
}

// A user still waiting counts as the refresh will decide.
bool MessageListModel::AnySelected(const std::vector<int32_t>& ids)
{
    std::vector<int32_t> users = ids;
    // The own user is tested along with the given ids, so having the own user in view is enough
    // for true, even with an empty list.
    users.push_back(ownUser_);
    for (int32_t id : users) {
        if (IsViewUser(id) || (IsWaiting(id) && MayAdmit(id))) return true;
    }
    return false;
}
