#pragma once

#include <cstdint>
#include <vector>

class OrgQueryProxy;

// Whose activities the logged-on user may select: a user over whom the organisation's
// authority matrix gives him a right above 0 (his level against the other's), or one of his
// linked users (the users whom he serves as secretary), and always himself. A level outside
// 1-5 on either side gives no right; the linked users still pass.
class ActivityRights {
public:
    // The proxy is not owned.
    ActivityRights(OrgQueryProxy& org, int32_t user);

    // The user's level and his linked users, from the host.
    void Reload();
    int MaySelect(int32_t other);

    int32_t GetLevel() const { return level_; }
    const std::vector<int32_t>& LinkedUsers() const { return linked_; }
    bool IsLinked(int32_t other) const;

private:
    OrgQueryProxy& org_;
    int32_t user_;
    int32_t level_ = -1;
    std::vector<int32_t> linked_;
};
