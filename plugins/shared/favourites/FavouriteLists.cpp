/*
 * Keeps three favourites lists in memory, each as an ordered vector plus a set of the same ids,
 * and exchanges them with the host as data items. IndexOf turns a list id into the slot shared by
 * members_, sets_ and kItemNames, so vector and set have to change together. Load only reads,
 * while ReadList also filters a list and may store it again. Add and Remove change memory and then
 * write the whole list, so the list must be read before either is called, or the stored item is
 * replaced by whatever memory holds.
 */
#include "plugins/shared/favourites/FavouriteLists.h"

#include "foundation/DataRequest.h"
#include "foundation/protocol/OrgCommandBlock.h"
#include "plugins/shared/datalink/DataServiceLink.h"
#include "plugins/shared/favourites/FavouritesItem.h"

namespace {

// The order is the slot order of IndexOf: moving a name would attach a stored item to another
// list.
const char* const kItemNames[FavouriteLists::kListCount] = {"Custom1", "Custom2", "Custom3"};

}  // namespace

int FavouriteLists::IndexOf(int32_t list)
{
    if (list == ORG_FIRST_FAVOURITES) return 0;
    if (list == ORG_FIRST_FAVOURITES + 1) return 1;
    return 2;
}

bool FavouriteLists::IsList(int32_t id)
{
    return id >= ORG_FIRST_FAVOURITES && id <= ORG_LAST_FAVOURITES;
}

void FavouriteLists::Load(DataServiceLink& link, int32_t userId)
{
    for (int i = 0; i < kListCount; ++i) {
        DataRequest request(kRecordKindNone, kItemNames[i], userId);
        std::vector<int32_t> members;
        if (link.ReadFile(&request, 0) == 1 && request.GetBlockCount() > 0) {
            FavouritesItem::Read(request.GetBlock(0), request.GetBlockLength(0), &members);
        }
        link.FreeBlocks(&request);
        // Set runs after a failed read too, so members from an earlier load do not stay behind.
        Set(ORG_FIRST_FAVOURITES + i, std::move(members));
    }
}

const std::vector<int32_t>& FavouriteLists::Members(int32_t list) const
{
    return members_[IndexOf(list)];
}

int32_t FavouriteLists::FindIn(int32_t list, int32_t id) const
{
    return sets_[IndexOf(list)].count(id) != 0 ? list : -1;
}

int FavouriteLists::ReadList(DataServiceLink& link, int32_t userId, int32_t list,
                             const std::function<bool(int32_t)>& exists)
{
    const int index = IndexOf(list);
    DataRequest request(kRecordKindNone, kItemNames[index], userId);
    const intptr_t answer = link.ReadFile(&request, 0);
    // With nothing stored, the item is created from the list as memory holds it, and 0 tells the
    // caller that nothing was read.
    if (answer == 0 || request.GetBlockCount() == 0 || request.GetBlockLength(0) == 0) {
        link.FreeBlocks(&request);
        WriteList(link, userId, list);
        return 0;
    }
    std::vector<int32_t> stored;
    FavouritesItem::Read(request.GetBlock(0), request.GetBlockLength(0), &stored);
    link.FreeBlocks(&request);
    std::vector<int32_t> kept;
    std::unordered_set<int32_t> seen;
    for (int32_t id : stored) {
        // The first occurrence of an id wins and keeps its place. Stored 5, 7, 5 with 7 no longer
        // existing leaves just 5, and the shorter list is written back.
        if (seen.insert(id).second && exists(id)) {
            kept.push_back(id);
        }
    }
    // Compared before the move below, which takes the contents of kept.
    const bool dropped = kept.size() != stored.size();
    Set(list, std::move(kept));
    if (dropped) {
        WriteList(link, userId, list);
    }
    return 1;
}

int FavouriteLists::WriteList(DataServiceLink& link, int32_t userId, int32_t list)
{
    const int index = IndexOf(list);
    const std::vector<uint8_t> item = FavouritesItem::Write(members_[index]);
    DataRequest request(kRecordKindNone, kItemNames[index], userId);
    if (request.AddBlock(item.data(), static_cast<unsigned>(item.size())) < 0) {
        return 0;
    }
    const int written = link.WriteFile(&request) != 0 ? 1 : 0;
    // The block is this plug-in's own, not the host's.
    request.Clear();
    return written;
}

int FavouriteLists::Add(DataServiceLink& link, int32_t userId, int32_t list, int32_t id)
{
    const int index = IndexOf(list);
    if (sets_[index].count(id) != 0) {
        return WriteList(link, userId, list);
    }
    members_[index].push_back(id);
    sets_[index].insert(id);
    const int written = WriteList(link, userId, list);
    // A failed write takes the id out of both containers again, so memory does not claim a member
    // the host did not store.
    if (written != 1) {
        members_[index].pop_back();
        sets_[index].erase(id);
    }
    return written;
}

int FavouriteLists::Remove(DataServiceLink& link, int32_t userId, int32_t list, int32_t id)
{
    const int index = IndexOf(list);
    std::vector<int32_t>& members = members_[index];
    for (auto at = members.begin(); at != members.end(); ++at) {
        if (*at == id) {
            members.erase(at);
            sets_[index].erase(id);
            break;
        }
    }
    return WriteList(link, userId, list);
}

void FavouriteLists::Set(int32_t list, std::vector<int32_t> members)
{
    const int index = IndexOf(list);
    // The set is built first, because the move on the next line takes the ids away from members.
    sets_[index] = std::unordered_set<int32_t>(members.begin(), members.end());
    members_[index] = std::move(members);
}
