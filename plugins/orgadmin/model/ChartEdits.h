#pragma once
// The organisation changes of the chart's edit commands and dialogs, without their windows:
// the guards that refuse a command before any dialog, and each change sent to the host followed
// by the save of the organisation files it touched. A change the host refuses and one it made
// but could not save are told apart, so that the user is told which happened.

#include <cstdint>

#include "foundation/protocol/OrgCommandBlock.h"

class OrgLink;
class OrgQueryProxy;

namespace ChartEdits {

// How a change ended.
constexpr int kDone = 1;
constexpr int kRefused = -5;   // the host did not make it
constexpr int kNotSaved = -2;  // made, but the organisation files could not be written

// The guards: 1 when the command may go on.
// A new section fits under the parent within eight levels.
int CanAddSectionUnder(OrgLink& link, int32_t parent);
// A section without child sections and users, and never the root.
int CanDeleteSection(OrgLink& link, int32_t section);
// Anyone but oneself.
int CanDeleteUser(OrgLink& link, int32_t user);

// The changes, each followed by the save of the section or the user file and the relations.
int AddSection(OrgQueryProxy& query, SectionInfo* info);
int ChangeSection(OrgQueryProxy& query, int32_t oldParent, SectionInfo* info);
// The section's record and parent are read first; kRefused when they cannot be.
int DeleteSection(OrgQueryProxy& query, int32_t section);
int AddUser(OrgQueryProxy& query, UserInfo* info);
int ChangeUser(OrgQueryProxy& query, int32_t oldUser, int32_t oldSection, UserInfo* info);
// The user's record must be readable (placed in a section); its parent is read first.
int DeleteUser(OrgQueryProxy& query, int32_t user);

// The move commands' kinds for OrgQueryProxy::Move by chart command (136-139, 145-148), or -1.
int MoveKind(int command);

}  // namespace ChartEdits
