/*
 * Carries activities between the data service and the collection, and the picked organisation ids
 * between the host and the session. Records are queried per owner, decoded by the codec, completed
 * with sections and names from the organisation, and handed over to the collection. Stores go the
 * other way, from an item through its plain fields to the codec. The picked ids are kept in ids_,
 * which SetSelection and FetchSelection replace and ShowSelection sends to the host.
 */
#include "plugins/activity/model/ActivityStoreLink.h"

#include "foundation/DataRequest.h"
#include "foundation/protocol/MainWindowMessages.h"
#include "foundation/protocol/DataItemName.h"
#include "plugins/shared/orgselect/OrgQueryProxy.h"
#include "plugins/activity/model/ActivityClock.h"
#include "plugins/shared/datalink/DataServiceLink.h"
#include "plugins/shared/datalink/HostMessageSender.h"

#include <cstring>
#include <memory>

namespace {

// Every section and user id the organisation can hold.
const intptr_t kMaxSelection = ORG_LAST_USER + 1;
// UM_SELECT_ENTRIES: the organisation pane adds the entries to what it shows selected.
const int32_t kMultiplePick = 2;

// The kinds GetIdKind gives; SetSelection starts from 0, so an id of neither kind adds no users.
enum IdKind { kSectionId = 1, kUserId = 2 };

}  // namespace

// The version's halves are each cut to two decimal digits for the name: 0x0005000C gives 5 and 12,
// and a major of 105 would give 5 again.
ActivityStoreLink::ActivityStoreLink(DataServiceLink& link, HostMessageSender& host,
                                     OrgQueryProxy& org, const ActivityClock& clock,
                                     uint32_t hostVersion)
    : link_(link),
      host_(host),
      org_(org),
      clock_(clock),
      codec_(&link),
      kindName_(DataItemName::Build("activity", static_cast<int>((hostVersion >> 16) % 100),
                                    static_cast<int>((hostVersion & 0xFFFF) % 100)))
{
}

// Mode 0 fills the collection in bulk; another mode merges each record as a single change. With
// ownOnly the records update labels and no rows. The answer counts the blocks received, including
// those dropped on the way, so it can be above the number of items added.
int ActivityStoreLink::Load(ActivityCollection* collection, int mode, int32_t owner,
                            const ActivityItem* changed, int32_t* operation, int ownOnly)
{
    DataRequest request(kRecordKindActivity, kindName_.c_str(), owner);
    request.SetKeys(owner, 0, 0, 0);
    link_.Query(&request, mode);
    const int count = request.GetBlockCount();
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<DecodedActivity> record(new DecodedActivity());
        // A record that does not read as one of ours is dropped.
        if (codec_.ReadRecord(request.GetBlock(i), static_cast<int32_t>(request.GetBlockLength(i)),
                              record.get()) != 1)
            continue;
        // Tested before ToItem, which would ask the organisation for four names in vain.
        if (!ownOnly && mode == 0 && SkipsInBulk(*collection, owner, *record)) continue;
        std::unique_ptr<ActivityItem> item(new ActivityItem());
        if (ToItem(item.get(), *record) != 1) continue;
        if (ownOnly) {
            collection->UpdateLabel(std::move(item));
            continue;
        }
        if (mode == 0) {
            collection->AddOrUpdate(std::move(item), ActivityCollection::kBulkLoad);
            continue;
        }
        // The keys are compared before the item is moved into the collection, since it is null
        // afterwards. Without a match the caller's operation keeps its value.
        if (changed != nullptr && operation != nullptr && changed->Key() == item->Key())
            *operation = record->operation;
        collection->AddOrUpdate(std::move(item), ActivityCollection::kSingleChange);
    }
    link_.FreeBlocks(&request);
    return count;
}

// Users join the selection one at a time, each before his load: a record between the owner
// and a party selected before came with that party's load.
bool ActivityStoreLink::SkipsInBulk(const ActivityCollection& collection, int32_t owner,
                                    const DecodedActivity& record)
{
    // For owner 7, requester 7 and worker 9 the other party is 9; when 9 is already selected, the
    // record is skipped.
    int32_t other = 0;
    if (owner != record.requester) {
        other = record.requester;
    } else if (owner != record.worker) {
        other = record.worker;
    } else {
        // Both parties are the owner, so no other user's load could have brought the record.
        return false;
    }
    // Selected entries are found by user and section together, so the other party's section is
    // needed too.
    int32_t section = -1;
    org_.GetParent(other, &section);
    return collection.FindPair(other, section) >= 0;
}

// Gives 0 and leaves the item untouched when a section or a name of either party is not found,
// because Set comes last. This holds for a party typed in by hand as well: its user id must still
// be known to the organisation.
int ActivityStoreLink::ToItem(ActivityItem* item, const DecodedActivity& record)
{
    ActivityItem::Values values;
    ActivityParty* const parties[] = {&values.requester, &values.worker};
    const int32_t users[] = {record.requester, record.worker};
    for (int i = 0; i < 2; ++i) {
        ActivityParty& party = *parties[i];
        party.user = users[i];
        if (org_.GetParent(party.user, &party.section) != 1) return 0;
    }
    // Runs after the first loop because the section's name is asked by the section id found there.
    for (ActivityParty* party : parties) {
        if (org_.GetNameText(party->user, 0, party->userName, sizeof party->userName) == 0 ||
            org_.GetNameText(party->section, 1, party->sectionName, sizeof party->sectionName) == 0)
            return 0;
    }
    values.requesterFreeText = record.requesterFreeText;
    values.workerFreeText = record.workerFreeText;
    // Typed names replace the organisation's, so this must follow the lookups; the party's ids
    // stay as they are.
    if (record.requesterFreeText == 1)
        values.requester.SetNames(record.requesterSection, record.requesterUser);
    if (record.workerFreeText == 1) values.worker.SetNames(record.workerSection, record.workerUser);
    // The record's operation becomes the item's state, which is how a deletion read from the
    // service reaches the collection.
    values.state = record.operation;
    values.lastUpdate = record.lastUpdate;
    values.updatedBy = record.updatedBy;
    values.completed = record.completed;
    values.important = record.important;
    values.title = record.title;
    values.details = record.details;
    values.start = record.start;
    values.end = record.end;
    const ActivityKey key = ActivityKey::FromWords(record.key[0], record.key[1], record.key[2]);
    item->Set(&key, values, clock_.Now());
    return 1;
}

namespace {

// The record's fields of an item; names only for a party typed in by hand.
ActivityFields FieldsOf(const ActivityItem& item)
{
    // The title and details are passed as pointers to the item's own text, so the item must live
    // on unchanged while the fields are in use.
    const ActivityItem::Values& values = item.Data();
    ActivityFields fields;
    fields.lastUpdate = values.lastUpdate;
    fields.updatedBy = values.updatedBy;
    fields.completed = values.completed;
    fields.important = values.important;
    fields.requester = values.requester.user;
    fields.worker = values.worker.user;
    fields.start = values.start;
    fields.end = values.end;
    fields.title = values.title.c_str();
    fields.details = values.details.c_str();
    // The requester's id goes out a second time here, whether or not the names were typed in.
    fields.field5 = values.requester.user;
    if (values.requesterFreeText == 1) {
        fields.requesterSection = values.requester.sectionName;
        fields.requesterUser = values.requester.userName;
    }
    if (values.workerFreeText == 1) {
        fields.workerSection = values.worker.sectionName;
        fields.workerUser = values.worker.userName;
    }
    return fields;
}

}  // namespace

// A new item gets its key from the codec, and only when the add succeeded; after a failure it is
// still new, so a retry adds it again. Items in another state already have a key and go through
// SaveBack.
intptr_t ActivityStoreLink::Save(ActivityItem* item)
{
    if (item->State() != ActivityItem::kNew) return SaveBack(item);
    int32_t key[3] = {};
    const intptr_t result = codec_.AddRecord(kindName_.c_str(), FieldsOf(*item), key);
    if (result == 0) item->SetKey(ActivityKey::FromWords(key[0], key[1], key[2]));
    return result;
}

// Stores under the item's own key whatever its state. ActivityStoreCycle::Move relies on this to
// put a deleted activity back: its copy is marked new, and Save would send it to AddRecord for a
// key.
intptr_t ActivityStoreLink::SaveBack(const ActivityItem* item)
{
    const int32_t key[3] = {item->Key().Word(0), item->Key().Word(1), item->Key().Word(2)};
    return codec_.StoreRecord(kindName_.c_str(), item->State(), FieldsOf(*item), key);
}

namespace {

bool SameText(const char* read, const char* stored)
{
    // A text that was never set counts as empty, so it matches a record read back with an empty
    // one.
    return std::strcmp(read, stored == nullptr ? "" : stored) == 0;
}

// The record read back holds what the store sent.
bool HoldsFields(const DecodedActivity& record, const ActivityFields& fields)
{
    // lastUpdate and updatedBy count as much as the contents: an earlier version with the same
    // texts but another lastUpdate is not taken for the stored one.
    return record.lastUpdate == fields.lastUpdate && record.updatedBy == fields.updatedBy &&
           record.completed == fields.completed && record.important == fields.important &&
           record.requester == fields.requester && record.worker == fields.worker &&
           record.start == fields.start && record.end == fields.end &&
           SameText(record.title, fields.title) && SameText(record.details, fields.details);
}

}  // namespace

// Settles whether a store whose answer was lost was applied after all: 1 when the owner's changes
// hold it, else 0. The other changes that come with the query are merged as well, as in Load.
int ActivityStoreLink::ReadBack(ActivityCollection* collection, const ActivityItem& item)
{
    const ActivityItem::Values& values = item.Data();
    // The query goes to the party who made the change: with requester 7 and worker 9, updatedBy 9
    // gives 9. An updatedBy who is neither gives the requester, 7.
    const int32_t owner =
        values.updatedBy == values.requester.user || values.updatedBy == values.worker.user
            ? values.updatedBy
            : values.requester.user;
    // The host is asked to fetch before the query, which is to find the record just stored.
    host_.Send(MainWindowMessage::UM_FETCH_UPDATES, kRecordKindActivity, 0);
    bool selected = false;
    for (int i = 0; i < collection->PairCount(); ++i)
        selected = selected || collection->PairAt(i).user == owner;
    DataRequest request(kRecordKindActivity, kindName_.c_str(), owner);
    request.SetKeys(owner, 0, 0, 0);
    link_.Query(&request, kQueryChanges);
    const ActivityFields fields = FieldsOf(item);
    int stored = 0;
    for (int i = 0; i < request.GetBlockCount(); ++i) {
        std::unique_ptr<DecodedActivity> record(new DecodedActivity());
        if (codec_.ReadRecord(request.GetBlock(i), static_cast<int32_t>(request.GetBlockLength(i)),
                              record.get()) != 1)
            continue;
        const ActivityKey key =
            ActivityKey::FromWords(record->key[0], record->key[1], record->key[2]);
        // Decided before ToItem, so a record whose parties cannot be resolved still counts. For a
        // deletion the operation alone matters; otherwise the fields must match too. When several
        // records carry the key, the last one decides.
        if (key == item.Key())
            stored = item.IsDeleted() ? record->operation == ActivityItem::kDeleted
                                      : record->operation != ActivityItem::kDeleted &&
                                            HoldsFields(*record, fields);
        std::unique_ptr<ActivityItem> read(new ActivityItem());
        if (ToItem(read.get(), *record) != 1) continue;
        // Rows are for selected users; for another owner only a label is brought up to date.
        if (selected) {
            collection->AddOrUpdate(std::move(read), ActivityCollection::kSingleChange);
        } else {
            collection->UpdateLabel(std::move(read));
        }
    }
    link_.FreeBlocks(&request);
    return stored;
}

// Names the owner in the same way as Load's request does, and passes the link's answer on.
intptr_t ActivityStoreLink::Release(int32_t owner)
{
    DataRequest request(kRecordKindActivity, kindName_.c_str(), owner);
    request.SetKeys(owner, 0, 0, 0);
    return link_.Release(&request);
}

void ActivityStoreLink::RequestUpdate()
{
    // The fetch is asked for before the timers are fired, so the ticks that follow can find its
    // changes.
    host_.Send(MainWindowMessage::UM_FETCH_UPDATES, kRecordKindActivity, 0);
    host_.Send(MainWindowMessage::UM_FIRE_TIMERS, 0, 0);
}

// Appends to pairs without clearing it or removing duplicates: section 3 with users 7 and 9,
// picked together with user 7, gives 7, 9, 7. The ids themselves are kept unexpanded, so
// ShowSelection can send the section as a section.
void ActivityStoreLink::SetSelection(std::vector<SelectedPair>* pairs, const int32_t* ids,
                                     int count)
{
    ids_.clear();
    // A null ids or a count of 0 or less means an empty selection. ids must not point into ids_,
    // which is being replaced.
    if (ids != nullptr && count > 0) ids_.assign(ids, ids + count);
    for (int32_t id : ids_) {
        int32_t kind = 0;
        org_.GetIdKind(id, &kind);
        std::vector<int32_t> users;
        if (kind == kUserId) {
            users.push_back(id);
        } else if (kind == kSectionId) {
            int userCount = 0;
            if (org_.GetSubtreeUserCount(id, &userCount) == 1) {
                users.resize(static_cast<size_t>(userCount));
                // On failure the list is emptied, or its zeros would be taken for user ids.
                if (org_.GetSubtreeUsers(id, users.data()) != 1) users.clear();
            }
        }
        for (int32_t user : users) {
            SelectedPair pair;
            pair.user = user;
            org_.GetParent(user, &pair.section);
            pairs->push_back(pair);
        }
    }
}

int ActivityStoreLink::FetchSelection()
{
    const intptr_t count = host_.Send(MainWindowMessage::UM_GET_SELECTION_COUNT, 0, 0);
    // More ids than the organisation can hold is no valid answer: 0 is returned and the ids kept
    // so far stay.
    if (count > kMaxSelection) return 0;
    // A selection emptied in the organisation pane stays empty.
    if (count <= 0) {
        ids_.clear();
        return 1;
    }
    // Sized by the count just received, since the copy message itself carries only the buffer's
    // address.
    std::vector<int32_t> ids(static_cast<size_t>(count), 0);
    host_.Send(MainWindowMessage::UM_COPY_SELECTION, 0, reinterpret_cast<intptr_t>(ids.data()));
    ids_ = ids;
    return 1;
}

int ActivityStoreLink::ShowSelection()
{
    // The ids follow the block's two words in the same allocation.
    std::vector<int32_t> block(2 + ids_.size());
    // Ids 4 and 9 make the block 2, 2, 4, 9: the pick kind, the number of ids, then the ids.
    block[0] = kMultiplePick;
    block[1] = static_cast<int32_t>(ids_.size());
    // With no ids the block ends after its two words, and block[2] would lie outside it.
    if (!ids_.empty()) std::memcpy(&block[2], ids_.data(), ids_.size() * sizeof(int32_t));
    // The block is a local, so its address is good only until this method returns.
    host_.Send(MainWindowMessage::UM_SELECT_ENTRIES, 0, reinterpret_cast<intptr_t>(block.data()));
    return 1;
}
