#pragma once
// Answers UM_ORG_COMMAND: codes 1 to 81 with an OrgCommandBlock, from OrgData. The main
// window's handler calls DispatchOrgCommand after its logon-slot guard.

#include <memory>

#include "foundation/protocol/OrgCommandBlock.h"
#include "host/data/OrgDataRecords.h"

class OrgData;

// 1 or 0 as the command's handler answers; unknown codes and a null block answer 0.
int DispatchOrgCommand(OrgData& data, int code, OrgCommandBlock* block);

// The checks and record changes of the change commands, shared with the server mode, which
// sends its request between them.
bool IsPlainSection(int32_t id);
// Passwords and text 5 are escaped in the local files; the server takes plain text only.
bool IsStorableUser(const OrgData& data, const UserInfo& info);
void CopyUserFields(UserRecord& user, const UserInfo& info);
bool CanAddSection(const OrgData& data, const SectionInfo* info);
bool CanDeleteSection(OrgData& data, const int32_t* pair);
// Checks the change of a section below `current` and moves it to its new parent (giving it the
// last place there); null when refused. `moved` is its relation when it was moved.
SectionRecord* PlaceChangedSection(OrgData& data, int32_t current, SectionInfo* info,
                                   RelationRecord*& moved);
bool CanAddUser(const OrgData& data, const UserInfo* info);
std::unique_ptr<UserRecord> NewUserRecord(int32_t id, const UserInfo& info);
// The user's primary relation when `pair` {section, user} names one, else null.
RelationRecord* FindDeletableUser(OrgData& data, const int32_t* pair);
// Moves the user to the deleted section and drops its links.
void DetachUser(OrgData& data, RelationRecord* relation, int32_t userId);
// Checks and applies a user change from below `current`; 1 or 0.
int ChangeUserLocally(OrgData& data, int32_t current, UserInfo& info, int32_t oldId);
bool CanLink(const OrgData& data, int32_t parent, int32_t child);
