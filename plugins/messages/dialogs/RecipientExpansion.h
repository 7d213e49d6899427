#pragma once
// The receivers of a new message from the picks of the recipient selector, in picking order:
// a user stands for himself, a section for every user below it. Each receiver is kept once,
// where first met, so a user reached by two picks (or named twice by the host) gets the
// message once; a picked user who has left the organisation since is left out.

#include <cstdint>
#include <vector>

class OrgQueryProxy;

struct RecipientExpansion {
    std::vector<int32_t> receivers;
    // The first picked section without users, or -1.
    int32_t emptySection = -1;
    // The host refused a section's users: nothing can be sent as picked.
    bool failed = false;
};

RecipientExpansion ExpandRecipients(OrgQueryProxy& org, const std::vector<int32_t>& picks);
