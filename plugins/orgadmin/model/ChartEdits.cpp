/*
 * Decides whether a chart edit may start and carries it out through the query proxy. The guards
 * take the OrgLink and change nothing. The changes take the proxy, make one host call, write the
 * matching files only if that call returned 1, and let Saved turn both results into one code. The
 * two deletions first complete a record from its id.
 */
#include "plugins/orgadmin/model/ChartEdits.h"

#include "plugins/orgadmin/model/ChartRowMenu.h"
#include "plugins/orgadmin/model/OrgLink.h"

namespace ChartEdits {

namespace {

// Both results count as success only at exactly 1. The callers pass 0 for saved when the change
// failed, which is harmless because changed is tested first.
int Saved(int changed, int saved)
{
    if (changed != 1) return kRefused;
    return saved == 1 ? kDone : kNotSaved;
}

}  // namespace

int CanAddSectionUnder(OrgLink& link, int32_t parent)
{
    return link.CanAddSectionUnder(parent);
}

int CanDeleteSection(OrgLink& link, int32_t section)
{
    if (section == ORG_ROOT_SECTION || !OrgLink::IsSectionId(section)) return 0;
    int count = 0;
    if (link.Query().GetChildSectionCount(section, &count) == 1 && count > 0) return 0;
    if (link.Query().GetSectionUserCount(section, &count) == 1 && count > 0) return 0;
    return 1;
}

int CanDeleteUser(OrgLink& link, int32_t user)
{
    return user != link.Viewer() ? 1 : 0;
}

int AddSection(OrgQueryProxy& query, SectionInfo* info)
{
    const int added = query.AddSection(info);
    // The conditional keeps a refused change from writing files: with added at 0, SaveSections is
    // not called and the answer is kRefused.
    return Saved(added, added == 1 ? query.SaveSections() : 0);
}

int ChangeSection(OrgQueryProxy& query, int32_t oldParent, SectionInfo* info)
{
    const int changed = query.ChangeSection(oldParent, info);
    return Saved(changed, changed == 1 ? query.SaveSections() : 0);
}

int DeleteSection(OrgQueryProxy& query, int32_t section)
{
    SectionInfo info{};
    info.sectionId = section;
    int32_t parent = -1;
    // Both reads must succeed before the host is asked to delete, so a failed read leaves the
    // organisation as it was.
    if (query.GetSectionInfo(&info) != 1 || query.GetParent(section, &parent) != 1) {
        return kRefused;
    }
    // The parent comes from its own query and is written over whatever the record read gave.
    info.parentId = parent;
    const int deleted = query.DeleteSection(&info);
    return Saved(deleted, deleted == 1 ? query.SaveSections() : 0);
}

int AddUser(OrgQueryProxy& query, UserInfo* info)
{
    const int added = query.AddUser(info);
    return Saved(added, added == 1 ? query.SaveUsers() : 0);
}

int ChangeUser(OrgQueryProxy& query, int32_t oldUser, int32_t oldSection, UserInfo* info)
{
    const int changed = query.ChangeUser(oldUser, oldSection, info);
    return Saved(changed, changed == 1 ? query.SaveUsers() : 0);
}

int DeleteUser(OrgQueryProxy& query, int32_t user)
{
    UserInfo info{};
    info.userId = user;
    int32_t parent = -1;
    if (query.GetUserInfo(&info) != 1 || query.GetParent(user, &parent) != 1) return kRefused;
    info.sectionId = parent;
    const int deleted = query.DeleteUser(&info);
    return Saved(deleted, deleted == 1 ? query.SaveUsers() : 0);
}

int MoveKind(int command)
{
    // Within these kinds an even number moves towards the front and an odd one towards the back; 0
    // to 3 move one place, 4 to 7 go to an end. Command 146 (kSectionLast) gives 5.
    switch (command) {
    case ChartCommand::kSectionUp: return 0;
    case ChartCommand::kSectionDown: return 1;
    case ChartCommand::kUserUp: return 2;
    case ChartCommand::kUserDown: return 3;
    case ChartCommand::kSectionFirst: return 4;
    case ChartCommand::kSectionLast: return 5;
    case ChartCommand::kUserFirst: return 6;
    case ChartCommand::kUserLast: return 7;
    default: return -1;
    }
}

}  // namespace ChartEdits
