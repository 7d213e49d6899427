#include "plugins/shared/favourites/FavouriteLists.h"

#include "foundation/DataRequest.h"
#include "foundation/protocol/OrgCommandBlock.h"
#include "plugins/shared/datalink/DataServiceLink.h"
#include "plugins/shared/favourites/FavouritesItem.h"

namespace {

const char* const kItemNames[FavouriteLists::kListCount] = {"Custom1", "Custom2", "Custom3"};
const int kFavouritesKind = 0;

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
        DataRequest request(kFavouritesKind, kItemNames[i], userId);
        std::vector<int32_t> members;
        if (link.ReadFile(&request, 0) == 1 && request.GetBlockCount() > 0) {
            FavouritesItem::Read(request.GetBlock(0), request.GetBlockLength(0), &members);
        }
        link.FreeBlocks(&request);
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

void FavouriteLists::Set(int32_t list, std::vector<int32_t> members)
{
    const int index = IndexOf(list);
    sets_[index] = std::unordered_set<int32_t>(members.begin(), members.end());
    members_[index] = std::move(members);
}
