/*
 * Packs an activity's values into a block of fixed layout and turns such a block back into a new
 * activity. Write stores numbers and shortened texts at fixed offsets; Read checks the length and
 * the flags before it hands anything out. ToValues then looks both parties up in the organisation
 * and keeps the block's own names only for a free-text party. PassesPartyCheck puts the block's
 * parties to the edit rules and needs no lookup first.
 */
#include "plugins/activity/model/ActivityClipBlock.h"

#include "foundation/ByteOrder.h"
#include "foundation/protocol/OrgCommandBlock.h"
#include "plugins/shared/orgselect/OrgQueryProxy.h"
#include "plugins/activity/model/ActivityEditRules.h"
#include "foundation/ShiftJisCut.h"

#include <cstring>

namespace {

const int kNameField = 21;
const int kTitleField = 81;
const int kDetailsField = 603;

// Each text field fills the space up to the next offset, except that two bytes stay spare after
// each pair of names: 41 + 21 = 62, and the next number starts at 64. The details end at 201 + 603
// = 804.
enum Offset {
    kCompleted = 2,
    kImportant = 4,
    kRequesterUser = 8,
    kWorkerUser = 12,
    kRequesterFreeText = 16,
    kRequesterSection = 20,
    kRequesterName = 41,
    kWorkerFreeText = 64,
    kWorkerSection = 68,
    kWorkerName = 89,
    kStart = 112,
    kEnd = 116,
    kTitle = 120,
    kDetails = 201,
};

// The text cut to the field less its NUL, on a character boundary; the rest stays 0.
void PutText(uint8_t* field, int fieldSize, const char* text, size_t length)
{
    const size_t kept = ShiftJisCut::WholeLength(text, length, static_cast<size_t>(fieldSize - 1));
    std::memcpy(field, text, kept);
}

std::string TakeText(const uint8_t* field, int fieldSize)
{
    const char* text = reinterpret_cast<const char*>(field);
    // The bytes may hold no NUL, so the search stops at the field's end. A name filling all 21
    // bytes is then cut to 20 at most, the same limit PutText keeps.
    const size_t length = strnlen(text, static_cast<size_t>(fieldSize));
    return std::string(text,
                       ShiftJisCut::WholeLength(text, length, static_cast<size_t>(fieldSize - 1)));
}

void PutNames(uint8_t* out, int sectionAt, int userAt, const ActivityParty& party)
{
    PutText(out + sectionAt, kNameField, party.sectionName, strnlen(party.sectionName, kNameField));
    PutText(out + userAt, kNameField, party.userName, strnlen(party.userName, kNameField));
}

bool IsFlag(int32_t value)
{
    return value == 0 || value == 1;
}

// The party's section as the organisation places it, and both names from there; 0 when the
// user is unknown, in the holding section of deleted users, or a name is not found.
int LookUp(OrgQueryProxy& org, int32_t user, ActivityParty* party)
{
    int32_t section = -1;
    if (org.GetParent(user, &section) != 1 || section == -1 || section == ORG_DELETED_SECTION)
        return 0;
    // Filled in before the names are known, so a failed name lookup leaves the party half set;
    // ToValues passes in a local value and drops it then.
    party->section = section;
    party->user = user;
    return org.GetNameText(user, 0, party->userName, ActivityParty::kNameSize) == 1 &&
                   org.GetNameText(section, 1, party->sectionName, ActivityParty::kNameSize) == 1
               ? 1
               : 0;
}

}  // namespace

void ActivityClipBlock::Write(const ActivityItem::Values& values, uint8_t* out)
{
    // PutText writes no NUL and no padding: this fill supplies both, and also leaves unwritten
    // names empty.
    std::memset(out, 0, kSize);
    ByteOrder::Write16(out + kCompleted, static_cast<uint16_t>(values.completed));
    ByteOrder::Write16(out + kImportant, static_cast<uint16_t>(values.important));
    ByteOrder::Write32(out + kRequesterUser, static_cast<uint32_t>(values.requester.user));
    ByteOrder::Write32(out + kWorkerUser, static_cast<uint32_t>(values.worker.user));
    ByteOrder::Write32(out + kRequesterFreeText, static_cast<uint32_t>(values.requesterFreeText));
    ByteOrder::Write32(out + kWorkerFreeText, static_cast<uint32_t>(values.workerFreeText));
    // Names are stored for one party at most, the requester first when both flags are 1. Other
    // names stay empty, as ToValues takes them from the organisation by user.
    if (values.requesterFreeText == 1) {
        PutNames(out, kRequesterSection, kRequesterName, values.requester);
    } else if (values.workerFreeText == 1) {
        PutNames(out, kWorkerSection, kWorkerName, values.worker);
    }
    ByteOrder::Write32(out + kStart, static_cast<uint32_t>(values.start));
    ByteOrder::Write32(out + kEnd, static_cast<uint32_t>(values.end));
    PutText(out + kTitle, kTitleField, values.title.data(), values.title.size());
    PutText(out + kDetails, kDetailsField, values.details.data(), values.details.size());
}

int ActivityClipBlock::Read(const uint8_t* bytes, size_t length, ActivityClipBlock* block)
{
    if (bytes == nullptr || block == nullptr || length < kSize) return 0;
    // Read into a local block, so the caller's block stays unchanged when a flag is refused.
    ActivityClipBlock read;
    // Read with its sign: the bytes FF FF become -1, which IsFlag refuses.
    read.completed = ByteOrder::ReadI16(bytes + kCompleted);
    read.important = ByteOrder::ReadI16(bytes + kImportant);
    read.requesterFreeText = ByteOrder::ReadI32(bytes + kRequesterFreeText);
    read.workerFreeText = ByteOrder::ReadI32(bytes + kWorkerFreeText);
    if (!IsFlag(read.completed) || !IsFlag(read.important) || !IsFlag(read.requesterFreeText) ||
        !IsFlag(read.workerFreeText))
        return 0;
    read.requester.user = ByteOrder::ReadI32(bytes + kRequesterUser);
    read.worker.user = ByteOrder::ReadI32(bytes + kWorkerUser);
    read.requester.SetNames(TakeText(bytes + kRequesterSection, kNameField).c_str(),
                            TakeText(bytes + kRequesterName, kNameField).c_str());
    read.worker.SetNames(TakeText(bytes + kWorkerSection, kNameField).c_str(),
                         TakeText(bytes + kWorkerName, kNameField).c_str());
    read.start = ByteOrder::ReadI32(bytes + kStart);
    read.end = ByteOrder::ReadI32(bytes + kEnd);
    read.title = TakeText(bytes + kTitle, kTitleField);
    read.details = TakeText(bytes + kDetails, kDetailsField);
    *block = read;
    return 1;
}

int ActivityClipBlock::ToValues(OrgQueryProxy& org, int32_t user,
                                ActivityItem::Values* values) const
{
    ActivityItem::Values made;
    // Both users must be found, even for a free-text party: its section still comes from the
    // organisation, and only its names are replaced below.
    if (LookUp(org, requester.user, &made.requester) != 1 ||
        LookUp(org, worker.user, &made.worker) != 1)
        return 0;
    // The same order as in Write: with both flags at 1 only the requester's names are in a written
    // block, so the worker keeps the organisation's.
    if (requesterFreeText == 1) {
        made.requester.SetNames(requester.sectionName, requester.userName);
    } else if (workerFreeText == 1) {
        made.worker.SetNames(worker.sectionName, worker.userName);
    }
    // The state and the updating user don't come from the block: the result counts as new,
    // whatever was copied.
    made.state = ActivityItem::kNew;
    made.updatedBy = user;
    made.completed = completed;
    made.important = important;
    made.requesterFreeText = requesterFreeText;
    made.workerFreeText = workerFreeText;
    made.title = title;
    made.details = details;
    made.start = start;
    made.end = end;
    *values = made;
    return 1;
}

bool ActivityClipBlock::PassesPartyCheck(int32_t user, const std::vector<int32_t>& actsFor) const
{
    const ActivityParties parties = {requester.user, requesterFreeText, worker.user,
                                     workerFreeText};
    return ActivityEditRules::PassesPartyCheck(parties, user, actsFor);
}
