/*
 * Turns the selector's picks into a flat receiver list by asking the host about each pick in turn,
 * with Receivers writing straight into the result and dropping repeats. For example, a section of
 * users 5 and 7 followed by a pick of 7 gives 5, 7.
 */
#include "plugins/messages/dialogs/RecipientExpansion.h"

#include <unordered_set>

#include "foundation/protocol/OrgCommandBlock.h"
#include "plugins/shared/orgselect/OrgQueryProxy.h"

namespace {

class Receivers {
public:
    explicit Receivers(std::vector<int32_t>& out) : out_(out) {}
    void Add(int32_t id)
    {
        if (seen_.insert(id).second) out_.push_back(id);
    }

private:
    std::vector<int32_t>& out_;
    std::unordered_set<int32_t> seen_;
};

// A user still placed in a section of the organisation.
bool IsPlacedUser(OrgQueryProxy& org, int32_t id)
{
    // Starts at a value other than 0, so only a status filled in as 0 counts as placed.
    int32_t status = 2;
    return org.GetUserInfoStatus(id, &status) && status == 0;
}

}  // namespace

RecipientExpansion ExpandRecipients(OrgQueryProxy& org, const std::vector<int32_t>& picks)
{
    RecipientExpansion result;
    Receivers receivers(result.receivers);
    for (int32_t pick : picks) {
        if (!org.IsSection(pick)) {
            if (IsPlacedUser(org, pick)) receivers.Add(pick);
            continue;
        }
        std::vector<int32_t> users;
        if (!org.ListIds(ORG_COUNT_SUBTREE_USERS, ORG_GET_SUBTREE_USERS, pick, &users)) {
            // Receivers gathered before the refusal stay in the result, so failed has to be
            // checked before the list is used.
            result.failed = true;
            return result;
        }
        if (users.empty() && result.emptySection < 0) result.emptySection = pick;
        for (int32_t user : users) receivers.Add(user);
    }
    return result;
}
