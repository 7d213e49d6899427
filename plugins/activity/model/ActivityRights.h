#pragma once

#include "plugins/shared/orgselect/OrgQueryProxy.h"

#include <cstdint>
#include <vector>

// Whose activities the logged-on user may select: a user over whom the organisation's
// authority matrix gives him a right above 0 (his level against the other's), or one of his
// linked users (the users whom he serves as secretary), and always himself. A level outside
// 1-5 on either side gives no right; the linked users still pass.
class ActivityRights {
public:
    // The proxy is not owned.
    ActivityRights(OrgQueryProxy& org, int32_t user);

    // The user's level, his linked users and the authority matrix, from the host: once per
    // pick of the organisation pane, as none of them changes within one.
    void Reload();
    // Asks the host for the other's level only.
    int MaySelect(int32_t other);
    // Whether the user may change, delete, complete, cut or copy an activity of these
    // parties: he, or a user he serves, is one of them.
    bool MayEdit(int32_t requester, int32_t worker) const;

    int32_t GetLevel() const { return level_; }
    const std::vector<int32_t>& LinkedUsers() const { return linked_; }
    bool IsLinked(int32_t other) const;

private:
    OrgQueryProxy& org_;
    int32_t user_;
    int32_t level_ = -1;
    std::vector<int32_t> linked_;
    uint8_t matrix_[OrgQueryProxy::kMatrixSize] = {};  // no rights until the host gives one
};
