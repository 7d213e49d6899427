#include "plugins/schedule/model/ViewRights.h"

#include "plugins/shared/orgselect/OrgCommandSender.h"

#include <algorithm>
#include <cstring>

namespace {

// Rows are the viewer's level 1-5, columns the target's: each level may change its own and
// the higher-numbered levels' schedules.
const unsigned char kDefaultTable[ViewRights::kLevels * ViewRights::kLevels] = {
    3, 3, 3, 3, 3,  //
    0, 3, 3, 3, 3,  //
    0, 0, 3, 3, 3,  //
    0, 0, 0, 3, 3,  //
    0, 0, 0, 0, 3,  //
};

}  // namespace

ViewRights::ViewRights(OrgCommandSender& org, int32_t viewer) : org_(org), viewer_(viewer)
{
    Reload();
}

void ViewRights::Reload()
{
    served_.clear();
    OrgCommandBlock count = {viewer_, 0, nullptr, nullptr};
    if (org_.Send(ORG_COUNT_LINK_PARENTS, &count) == 1 && count.result > 0) {
        std::vector<int32_t> ids(static_cast<size_t>(count.result));
        OrgCommandBlock list = {viewer_, 0, nullptr, ids.data()};
        if (org_.Send(ORG_GET_LINK_PARENTS, &list) == 1) {
            const int32_t got = std::min(list.result, count.result);
            served_.assign(ids.begin(), ids.begin() + std::max(got, 0));
        }
    }
    viewerLevel_ = LevelIndex(viewer_);
    // The host writes the 25 bytes of its table into the list.
    int32_t matrix[(kLevels * kLevels + 3) / 4] = {};
    OrgCommandBlock authorities = {0, 0, nullptr, matrix};
    if (org_.Send(ORG_GET_AUTHORITIES, &authorities) != 0) {
        std::memcpy(table_, matrix, sizeof table_);
    } else {
        std::memcpy(table_, kDefaultTable, sizeof table_);
    }
    // A byte outside the rights 0-4 is damage, not a right: it gives none.
    for (unsigned char& right : table_) {
        if (right > kFull) right = kNone;
    }
}

int ViewRights::LevelIndex(int32_t user)
{
    UserInfo info = {};
    OrgCommandBlock block = {user, 0, &info, nullptr};
    if (org_.Send(ORG_GET_USER_INFO, &block) != 1 || block.result != 0) return -1;
    if (info.level < 1 || info.level > kLevels) return -1;
    return info.level - 1;
}

int ViewRights::Rights(int32_t user)
{
    if (user == viewer_) return kFull;
    const int index = LevelIndex(user);
    if (index < 0) return kUnknown;
    if (std::find(served_.begin(), served_.end(), user) != served_.end()) return kFull;
    if (viewerLevel_ < 0) return kNone;
    return table_[viewerLevel_ * kLevels + index];
}
