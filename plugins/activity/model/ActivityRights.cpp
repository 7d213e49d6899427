/*
 * Answers whose activities the logged-on user may select or edit, from a snapshot of his level,
 * his linked users and the authority matrix. Reload takes the snapshot and has to run first; until
 * then only the user himself passes.
 */
#include "plugins/activity/model/ActivityRights.h"

#include "plugins/shared/orgselect/OrgQueryProxy.h"

#include <algorithm>
#include <iterator>

ActivityRights::ActivityRights(OrgQueryProxy& org, int32_t user) : org_(org), user_(user) {}

void ActivityRights::Reload()
{
    org_.GetUserLevel(user_, &level_);
    if (org_.GetAuthorities(matrix_) != 1) std::fill(std::begin(matrix_), std::end(matrix_), 0);
    // Emptied before the host is asked, so a failed answer leaves no links instead of those from
    // the last load.
    linked_.clear();
    int count = 0;
    if (org_.GetLinkParentCount(user_, &count) != 1) return;
    linked_.resize(static_cast<size_t>(count));
    if (org_.GetLinkParents(user_, linked_.data()) != 1) linked_.clear();
}

bool ActivityRights::IsLinked(int32_t other) const
{
    return std::find(linked_.begin(), linked_.end(), other) != linked_.end();
}

int ActivityRights::MaySelect(int32_t other)
{
    if (other == user_ || IsLinked(other)) return 1;
    int32_t otherLevel = -1;
    org_.GetUserLevel(other, &otherLevel);
    return OrgQueryProxy::RightIn(matrix_, level_, otherLevel) > 0 ? 1 : 0;
}

bool ActivityRights::MayEdit(int32_t requester, int32_t worker) const
{
    return requester == user_ || worker == user_ || IsLinked(requester) || IsLinked(worker);
}
