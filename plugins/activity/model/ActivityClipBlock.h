#pragma once

#include "plugins/activity/model/ActivityItem.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class OrgQueryProxy;

// One activity on the clipboard: 804 bytes under CF_TEXT, little-endian, 0 where no field is:
//     0 (2)   2 completed (int16)   4 important (int16)   6 (2)
//     8 requester user (int32)   12 worker user (int32)   16 requester typed in (int32)
//    20 requester section name (21)   41 requester user name (21)   62 (2)
//    64 worker typed in (int32)   68 worker section name (21)   89 worker user name (21)
//   110 (2)   112 start (int32)   116 end (int32, -1 none)   120 title (81)   201 details (603)
// Names travel only for a party typed in by hand: the requester's, or else the worker's. The
// section ids do not travel: the organisation gives them again when the block is pasted.
//
// A block is not trusted: Read refuses one shorter than 804 bytes and one whose completed,
// important or typed-in flags are not 0 or 1, and ends every text inside its field, names at
// 20 bytes, the title at 80 and the details at 602, never inside a double-byte character.
class ActivityClipBlock {
public:
    static constexpr size_t kSize = 804;

    // The block of an activity into kSize bytes.
    static void Write(const ActivityItem::Values& values, uint8_t* out);
    // Reads the first kSize bytes of a block of length bytes: 1, or 0 when refused.
    static int Read(const uint8_t* bytes, size_t length, ActivityClipBlock* block);

    // The new activity that a paste makes for user: each party's section from the
    // organisation, and its names from there too, but for the typed-in party's names from the
    // block. 0 when a party is unknown or placed in no section of the tree, or a name is not
    // found.
    int ToValues(OrgQueryProxy& org, int32_t user, ActivityItem::Values* values) const;
    // The party check of the dialog's OK, which a paste asks of the block too: not both parties
    // typed in, and user, or a user he acts for, a party.
    bool PassesPartyCheck(int32_t user, const std::vector<int32_t>& actsFor) const;

    int16_t completed = 0;
    int16_t important = 0;
    int32_t requesterFreeText = 0;
    int32_t workerFreeText = 0;
    ActivityParty requester;  // the user id and, when typed in, the names
    ActivityParty worker;
    int32_t start = 0;
    int32_t end = -1;
    std::string title;
    std::string details;
};
