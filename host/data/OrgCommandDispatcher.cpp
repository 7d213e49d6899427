/*
 * Carries out the organisation commands: DispatchOrgCommand picks a handler by code, and the
 * handler takes its input from the command block and leaves its answer there. Queries read OrgData
 * directly, while changes pass through Change, which edits OrgData in folder mode and hands the
 * block to the server in server mode. A list command writes no more than the capacity kept for its
 * code and id, so its count command has to run first. Moving an entry is built on the change
 * commands: two siblings get new display orders through the dispatcher itself.
 */
#include "host/data/OrgCommandDispatcher.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "host/data/DataAccess.h"
#include "host/data/OrgData.h"
#include "host/data/OrgDataServer.h"
#include "host/data/OrgFileFormat.h"

bool IsPlainSection(int32_t id)
{
    return id >= ORG_FIRST_SECTION && id <= ORG_LAST_SECTION;
}

namespace {

void CopyName(char* destination, const char* name)
{
    // Always reads and writes 32 bytes, however short the name is, so both buffers must be that
    // large. The last byte is forced to NUL in case the source fills all 32.
    std::memcpy(destination, name, 32);
    destination[31] = '\0';
}

// A command's UserInfo holds a user's record behind its section id: from the name to the
// display order both lay out the same fields alike, so one copy of that span converts either
// way.
constexpr size_t kUserDetailsSize = sizeof(UserRecord) - offsetof(UserRecord, name);
static_assert(sizeof(UserInfo) - offsetof(UserInfo, name) == kUserDetailsSize,
              "UserInfo and UserRecord hold the same details");
static_assert(offsetof(UserInfo, level) - offsetof(UserInfo, name) ==
                      offsetof(UserRecord, level) - offsetof(UserRecord, name) &&
                  offsetof(UserInfo, text1) - offsetof(UserInfo, name) ==
                      offsetof(UserRecord, text1) - offsetof(UserRecord, name) &&
                  offsetof(UserInfo, reserved) - offsetof(UserInfo, name) ==
                      offsetof(UserRecord, reserved) - offsetof(UserRecord, name) &&
                  offsetof(UserInfo, displayOrder) - offsetof(UserInfo, name) ==
                      offsetof(UserRecord, displayOrder) - offsetof(UserRecord, name),
              "UserInfo and UserRecord lay out their details alike");

// Whatever lies in front of name, such as the section id, is not touched and stays the caller's to
// set. The password is part of the span and is copied too.
void CopyUserDetails(UserInfo& info, const UserRecord& user)
{
    std::memcpy(reinterpret_cast<char*>(&info) + offsetof(UserInfo, name),
                reinterpret_cast<const char*>(&user) + offsetof(UserRecord, name),
                kUserDetailsSize);
}

void CopyUserDetails(UserRecord& user, const UserInfo& info)
{
    std::memcpy(reinterpret_cast<char*>(&user) + offsetof(UserRecord, name),
                reinterpret_cast<const char*>(&info) + offsetof(UserInfo, name), kUserDetailsSize);
}

// Count codes remember their answer; list codes write no more than it.
int AnswerCount(OrgData& data, int code, OrgCommandBlock* block, const std::vector<int32_t>& ids)
{
    block->result = static_cast<int32_t>(ids.size());
    // Stored under the code of the list command that follows, because AnswerList asks for the
    // capacity with its own code and the same id.
    data.RememberCount(code + 1, block->id, block->result);
    return 1;
}

int AnswerList(OrgData& data, int code, OrgCommandBlock* block, const std::vector<int32_t>& ids)
{
    if (!block->list) return 0;
    int32_t capacity = data.ListCapacity(code, block->id);
    // The caller sized its list by the earlier count. If 5 were counted and 7 exist now, 5 are
    // written and result is 5; if only 3 are left, result is 3.
    int32_t written = std::min<int32_t>(capacity, static_cast<int32_t>(ids.size()));
    for (int32_t i = 0; i < written; ++i) block->list[i] = ids[static_cast<size_t>(i)];
    block->result = written;
    return 1;
}

// Count codes are odd and list codes even below 32, the other way round from 32 on.
int Answer(OrgData& data, int code, OrgCommandBlock* block, const std::vector<int32_t>& ids)
{
    bool isCount = code < ORG_COUNT_SUBTREE_DISTINCT_USERS ? (code % 2) == 1 : (code % 2) == 0;
    return isCount ? AnswerCount(data, code, block, ids) : AnswerList(data, code, block, ids);
}

int DirectChildren(OrgData& data, int code, OrgCommandBlock* block)
{
    // A section without primary children fails the command: result keeps its old value instead of
    // becoming 0, and no count is remembered.
    if (!IsSectionId(block->id) || data.RelationCount() == 0 || !data.HasPrimaryChildren(block->id))
        return 0;
    // Relies on the numbering: among the four codes that come here, the two for users are not
    // above this one.
    bool users = code <= ORG_GET_SECTION_USERS;
    std::vector<int32_t> ids;
    RelationSpan children = data.ChildrenOf(block->id);
    for (int i = 0; i < children.Size(); ++i) {
        int32_t child = children[i]->child;
        if (users ? IsUserId(child) : IsPlainSection(child)) ids.push_back(child);
    }
    return Answer(data, code, block, ids);
}

int Subtree(OrgData& data, int code, OrgCommandBlock* block, bool users, bool distinct)
{
    if (!IsSectionId(block->id) || data.RelationCount() == 0) return 0;
    std::vector<int32_t> ids;
    if (!data.CollectSubtree(block->id, users, ids)) return 0;
    if (distinct) {
        // std::unique drops only equal neighbours, so the ids are sorted first: 3, 1, 3 becomes 1,
        // 3. The distinct lists are therefore in ascending id order, while the others keep the
        // order in which CollectSubtree gave them.
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    }
    return Answer(data, code, block, ids);
}

int SubtreeCommand(OrgData& data, int code, OrgCommandBlock* block)
{
    // Cleared up front, so a subtree command that fails leaves 0 in result.
    block->result = 0;
    bool wholeTree =
        (code >= ORG_COUNT_ALL_SECTIONS && code <= ORG_GET_ALL_USERS) ||
        (code >= ORG_COUNT_ALL_DISTINCT_SECTIONS && code <= ORG_GET_ALL_DISTINCT_USERS);
    // Overwrites the id in the caller's block. Count and list command then both use the root's id,
    // so the remembered count is found whatever id the caller passed.
    if (wholeTree) block->id = ORG_ROOT_SECTION;
    bool users = code == ORG_COUNT_SUBTREE_USERS || code == ORG_GET_SUBTREE_USERS ||
                 code == ORG_COUNT_ALL_USERS || code == ORG_GET_ALL_USERS ||
                 code == ORG_COUNT_SUBTREE_DISTINCT_USERS ||
                 code == ORG_GET_SUBTREE_DISTINCT_USERS || code == ORG_COUNT_ALL_DISTINCT_USERS ||
                 code == ORG_GET_ALL_DISTINCT_USERS;
    // Relies on the distinct codes being numbered from this one upwards; a new code that is not
    // distinct must not be placed above it among the subtree commands.
    bool distinct = code >= ORG_COUNT_SUBTREE_DISTINCT_USERS;
    return Subtree(data, code, block, users, distinct);
}

int GetUserName(OrgData& data, OrgCommandBlock* block)
{
    // The text buffer is optional: without it the command only tells through result whether the
    // user exists. When given, it must hold 32 bytes, because CopyName fills them all.
    char* text = static_cast<char*>(block->text);
    const UserRecord* user = data.FindUser(block->id);
    if (text) text[0] = '\0';
    block->result = user ? 1 : 0;
    if (!user) return 0;
    if (text) CopyName(text, user->name);
    return 1;
}

int GetSectionName(OrgData& data, OrgCommandBlock* block)
{
    char* text = static_cast<char*>(block->text);
    if (text) text[0] = '\0';
    block->result = 0;
    // The section of deleted users is answered before any record is looked up: the command
    // succeeds and leaves the name empty.
    if (block->id == ORG_DELETED_SECTION) {
        block->result = 1;
        return 1;
    }
    const SectionRecord* section = data.FindSection(block->id);
    if (!section) return 0;
    if (text) CopyName(text, section->name);
    block->result = 1;
    return 1;
}

int GetParent(OrgData& data, OrgCommandBlock* block)
{
    block->result = data.PrimaryParent(block->id);
    // Without a primary parent the command fails and result holds -1.
    return block->result == -1 ? 0 : 1;
}

int FindByName(OrgData& data, OrgCommandBlock* block, bool sections)
{
    const char* name = static_cast<const char*>(block->text);
    if (!name) return 0;
    int count = sections ? data.SectionCount() : data.UserCount();
    // Names are compared byte for byte, and with duplicates the first record in list order wins.
    // When nothing matches, result is left as it was.
    for (int i = 0; i < count; ++i) {
        const char* candidate = sections ? data.SectionAt(i)->name : data.UserNameAt(i);
        if (std::strcmp(candidate, name) == 0) {
            block->result = sections ? data.SectionAt(i)->id : data.UserAt(i)->id;
            return 1;
        }
    }
    return 0;
}

}  // namespace

bool IsStorableUser(const OrgData& data, const UserInfo& info)
{
    // Password and text5 follow a different rule from the other texts: outside server mode it is
    // enough that they can be escaped, in server mode they must be plain text.
    bool escaped = data.GetAccessMode() != DataAccess::kServer;
    auto secretOk = [&](const char* text, size_t capacity) {
        return escaped ? OrgFileFormat::IsEscapableText(text, capacity)
                       : OrgFileFormat::IsPlainText(text, capacity);
    };
    // "\n" stands for "no password given" and is accepted before the text rules are applied to it.
    bool passwordOk =
        std::strcmp(info.password, "\n") == 0 || secretOk(info.password, sizeof info.password);
    return info.level >= 1 && info.level <= 5 && (info.flag == 0 || info.flag == 1) && passwordOk &&
           OrgFileFormat::IsPlainText(info.name, sizeof info.name) &&
           OrgFileFormat::IsPlainText(info.text1, sizeof info.text1) &&
           OrgFileFormat::IsPlainText(info.text2, sizeof info.text2) &&
           OrgFileFormat::IsPlainText(info.text3, sizeof info.text3) &&
           OrgFileFormat::IsPlainText(info.text4, sizeof info.text4) &&
           secretOk(info.text5, sizeof info.text5);
}

// The reserved bytes and the display order stay the record's own, and so does its password
// when the caller gives none ("\n").
void CopyUserFields(UserRecord& user, const UserInfo& info)
{
    // The copy below overwrites the whole span from name on, so the fields that must survive are
    // saved here and put back afterwards.
    const UserRecord kept = user;
    CopyUserDetails(user, info);
    if (std::strcmp(info.password, "\n") == 0)
        std::memcpy(user.password, kept.password, sizeof user.password);
    std::memcpy(user.reserved, kept.reserved, sizeof user.reserved);
    user.displayOrder = kept.displayOrder;
}

bool CanAddSection(const OrgData& data, const SectionInfo* info)
{
    return info && IsSectionId(info->parentId) &&
           data.HasRelation(info->parentId, kRelationPrimary) &&
           OrgFileFormat::IsPlainText(info->name, sizeof info->name);
}

bool CanDeleteSection(OrgData& data, const int32_t* pair)
{
    return pair && IsSectionId(pair[0]) && IsPlainSection(pair[1]) &&
           data.FindRelation(pair[0], pair[1], 1) && !data.HasPrimaryChildren(pair[1]);
}

// Returns the section to be changed, or nullptr when the change is refused. A new parent is
// applied to the relation right here and reported through moved; name and display order are left
// for the caller to write.
SectionRecord* PlaceChangedSection(OrgData& data, int32_t current, SectionInfo* info,
                                   RelationRecord*& moved)
{
    moved = nullptr;
    if (!info || !OrgFileFormat::IsPlainText(info->name, sizeof info->name)) return nullptr;
    int32_t sectionId = info->sectionId;
    SectionRecord* section = data.FindSection(sectionId);
    // One return serves two cases: a missing section gives nullptr, and the root is handed back
    // without any parent checks, since it is never moved.
    if (!section || sectionId == ORG_ROOT_SECTION) return section;
    int32_t newParent = info->parentId;
    if (!IsSectionId(current) || !IsSectionId(newParent) ||
        !data.HasRelation(newParent, kRelationPrimary) || !IsPlainSection(sectionId)) {
        return nullptr;
    }
    // With the parent unchanged, the display order in info stays the caller's. SetOrder depends on
    // this.
    if (newParent == current) return section;
    RelationRecord* relation = data.FindRelation(current, sectionId, 1);
    if (!relation) return nullptr;
    // Asked while the section still lies under its old parent, and stored in info only once the
    // move has proved valid.
    uint32_t order = data.NextDisplayOrder(newParent, true);
    data.SetRelationParent(relation, newParent);
    // The move is tried first and undone if it closes a ring. If section A holds B, putting A
    // under B would leave each below the other, so A goes back to its current parent.
    if (data.LiesBelowItself(sectionId)) {
        data.SetRelationParent(relation, current);
        return nullptr;
    }
    // A moved section takes the next order of its new parent, whatever order the caller sent.
    info->displayOrder = order;
    moved = relation;
    return section;
}

bool CanAddUser(const OrgData& data, const UserInfo* info)
{
    return info && IsSectionId(info->sectionId) &&
           data.HasRelation(info->sectionId, kRelationPrimary) && IsStorableUser(data, *info);
}

std::unique_ptr<UserRecord> NewUserRecord(int32_t id, const UserInfo& info)
{
    auto user = std::make_unique<UserRecord>();
    // CopyUserFields puts the record's own reserved bytes and display order back, and its password
    // too when "\n" is given. For a new user these have to be zeros and not leftover memory.
    std::memset(user.get(), 0, sizeof(UserRecord));
    user->id = id;
    CopyUserFields(*user, info);
    return user;
}

RelationRecord* FindDeletableUser(OrgData& data, const int32_t* pair)
{
    if (!pair || !IsSectionId(pair[0]) || !IsUserId(pair[1])) return nullptr;
    return data.FindRelation(pair[0], pair[1], 1);
}

void DetachUser(OrgData& data, RelationRecord* relation, int32_t userId)
{
    // The record itself stays: deleting a user only hangs it under the section of deleted users
    // and removes its links.
    data.SetRelationParent(relation, ORG_DELETED_SECTION);
    // First the links leading to the user go, then those leading from it. Each round searches
    // afresh because the link just found no longer exists, and the loop ends only if the removal
    // really takes it away.
    while (const RelationRecord* link = data.FindRelation(0, userId, 8))
        data.RemoveRelation(link->parent, userId, kRelationSecondary);
    while (const RelationRecord* link = data.FindRelation(userId, 0, 6))
        data.RemoveRelation(userId, link->child, kRelationSecondary);
}

int ChangeUserLocally(OrgData& data, int32_t current, UserInfo& info, int32_t oldId)
{
    int32_t newId = info.userId;
    int32_t newSection = info.sectionId;
    if (!IsSectionId(current) || !IsSectionId(newSection) ||
        !data.HasRelation(newSection, kRelationPrimary))
        return 0;
    // The new id is checked for being taken only when it differs, as the user's own id would
    // otherwise block every change. All refusals come before the first write to the data, so a
    // refused change leaves them untouched.
    if (!IsUserId(oldId) || !IsUserId(newId) || (newId != oldId && data.IsUserIdTaken(newId)))
        return 0;
    UserRecord* user = data.FindUser(oldId);
    if (!user || !IsStorableUser(data, info)) return 0;
    RelationRecord* relation = nullptr;
    if (newSection != current) {
        // Looked up while the user still has oldId. The pointer is used again after RenameUser,
        // which must therefore leave it valid.
        relation = data.FindRelation(current, oldId, 1);
        if (!relation) return 0;
        // A user who changes section takes the next order there; otherwise the order in info is
        // used as given.
        info.displayOrder = data.NextDisplayOrder(newSection, false);
    }
    if (std::strcmp(info.password, "\n") != 0 && oldId == data.GetUserId()) data.SetPassword("");
    CopyUserFields(*user, info);
    // CopyUserFields deliberately restores the old order, so the new one has to be set after it.
    // Without this line SetOrder would have no effect on users.
    user->displayOrder = info.displayOrder;
    if (newId != oldId) data.RenameUser(user, newId);
    if (relation) data.SetRelationParent(relation, newSection);
    return 1;
}

bool CanLink(const OrgData& data, int32_t parent, int32_t child)
{
    // Sections and users may be linked in any combination, but both ends must already have a
    // primary relation and must differ.
    bool endsOk =
        (IsSectionId(parent) || IsUserId(parent)) && (IsSectionId(child) || IsUserId(child));
    return parent != child && endsOk && data.HasRelation(parent, kRelationPrimary) &&
           data.HasRelation(child, kRelationPrimary);
}

namespace {

int AddSection(OrgData& data, OrgCommandBlock* block)
{
    auto* info = static_cast<SectionInfo*>(block->text);
    if (!CanAddSection(data, info)) return 0;
    int32_t id = data.UnusedSectionId();
    if (id == 0) return 0;
    // The new id and order are written back into the caller's block, which is how the caller
    // learns them.
    info->sectionId = id;
    info->displayOrder = data.NextDisplayOrder(info->parentId, true);
    data.AddSection(id, info->name, info->displayOrder);
    data.AddRelation(info->parentId, id, kRelationPrimary);
    // Ranking comes last, when both the record and its place in the tree exist.
    data.RankSections();
    block->result = 1;
    return 1;
}

// A section that still holds users or sections is not detached: the next save would drop its
// whole subtree from the relation file and lock its users out.
int DeleteSection(OrgData& data, OrgCommandBlock* block)
{
    const auto* pair = static_cast<const int32_t*>(block->text);
    if (!CanDeleteSection(data, pair)) return 0;
    // Only the relation goes; the section's record remains, and GetSectionInfo then answers 1 for
    // it.
    data.RemoveRelation(pair[0], pair[1], kRelationPrimary);
    data.RankSections();
    block->result = 1;
    return 1;
}

int ChangeSection(OrgData& data, OrgCommandBlock* block)
{
    auto* info = static_cast<SectionInfo*>(block->text);
    RelationRecord* moved = nullptr;
    // The block's id is the parent under which the section lies now, info holds the one it shall
    // have. After a move info also holds the new display order, so it is read only after this
    // call.
    SectionRecord* section = PlaceChangedSection(data, block->id, info, moved);
    if (!section) return 0;
    CopyName(section->name, info->name);
    section->displayOrder = info->displayOrder;
    data.RankSections();
    block->result = 1;
    return 1;
}

int AddUser(OrgData& data, OrgCommandBlock* block)
{
    auto* info = static_cast<UserInfo*>(block->text);
    if (!CanAddUser(data, info)) return 0;
    int32_t id = data.UnusedUserId();
    if (id == 0 || data.FindUser(id)) return 0;
    std::unique_ptr<UserRecord> user = NewUserRecord(id, *info);
    user->displayOrder = data.NextDisplayOrder(info->sectionId, false);
    // Id and order are copied to the caller before the record's ownership passes to OrgData, after
    // which user is empty.
    info->userId = id;
    info->displayOrder = user->displayOrder;
    data.AddUser(std::move(user));
    data.AddRelation(info->sectionId, id, kRelationPrimary);
    block->result = 1;
    return 1;
}

int DeleteUser(OrgData& data, OrgCommandBlock* block)
{
    const auto* pair = static_cast<const int32_t*>(block->text);
    RelationRecord* relation = FindDeletableUser(data, pair);
    if (!relation) return 0;
    DetachUser(data, relation, pair[1]);
    block->result = 1;
    return 1;
}

int ChangeUser(OrgData& data, OrgCommandBlock* block)
{
    auto* info = static_cast<UserInfo*>(block->text);
    if (!info) return 0;
    // To change a user's id, list points to the old id and info holds the new one. Without a list
    // the id stays as it is.
    int32_t oldId = block->list ? *block->list : info->userId;
    if (!ChangeUserLocally(data, block->id, *info, oldId)) return 0;
    block->result = 1;
    return 1;
}

int GetSectionInfo(OrgData& data, OrgCommandBlock* block)
{
    // Result is 2 for an id without a record, 1 for a record with neither primary parent nor
    // primary children, and 0 for a section that has its place in the tree.
    block->result = 2;
    const SectionRecord* section = data.FindSection(block->id);
    if (!section) return 0;
    block->result = 1;
    if (auto* info = static_cast<SectionInfo*>(block->text)) {
        // The parent is not looked up for the caller; -1 marks it as not given.
        info->parentId = -1;
        info->sectionId = section->id;
        CopyName(info->name, section->name);
        info->displayOrder = section->displayOrder;
    }
    if (data.PrimaryParent(block->id) != -1 || data.HasPrimaryChildren(block->id))
        block->result = 0;
    return 1;
}

// The password is never handed out: "\n" stands for "not given".
void CopyUserInfo(UserInfo& info, const UserRecord& user, int32_t sectionId)
{
    info.sectionId = sectionId;
    info.userId = user.id;
    CopyUserDetails(info, user);
    // The copy above brought the stored password along, so it is wiped completely before the mark
    // is set. A block filled this way can be sent back as a change, and the password then stays
    // the same.
    std::memset(info.password, 0, sizeof info.password);
    info.password[0] = '\n';
}

int GetUserInfo(OrgData& data, OrgCommandBlock* block)
{
    // As with sections, 2 means no such user and 1 a record that exists; 0 is reserved for an
    // active user. The section is not reported and stands as -1.
    block->result = 2;
    const UserRecord* user = data.FindUser(block->id);
    if (!user) return 0;
    block->result = 1;
    if (auto* info = static_cast<UserInfo*>(block->text)) CopyUserInfo(*info, *user, -1);
    if (data.IsActiveUser(block->id)) block->result = 0;
    return 1;
}

int AddLink(OrgData& data, OrgCommandBlock* block)
{
    int32_t parent = block->id;
    // Here result is an input: it carries the child's id, while id carries the parent's.
    // RemoveLink reads the block the same way.
    int32_t child = block->result;
    if (!CanLink(data, parent, child)) return 0;
    data.AddRelation(parent, child, kRelationSecondary);
    return 1;
}

int RemoveLink(OrgData& data, OrgCommandBlock* block)
{
    if (!data.HasRelation(block->id, kRelationSecondary) ||
        !data.HasRelation(block->result, kRelationSecondary))
        return 0;
    return data.RemoveRelation(block->id, block->result, kRelationSecondary);
}

int Links(OrgData& data, int code, OrgCommandBlock* block)
{
    if (data.RelationCount() == 0) return 0;
    bool children = code <= ORG_GET_LINK_CHILDREN;
    RelationSpan span = children ? data.ChildrenOf(block->id) : data.ParentsOf(block->id);
    // An id without links still gets an answer, a count of 0, as long as there are relations at
    // all.
    std::vector<int32_t> ids;
    for (int i = 0; i < span.Size(); ++i) {
        if (span[i]->kind == kRelationSecondary)
            ids.push_back(children ? span[i]->child : span[i]->parent);
    }
    bool isCount = code == ORG_COUNT_LINK_CHILDREN || code == ORG_COUNT_LINK_PARENTS;
    return isCount ? AnswerCount(data, code, block, ids) : AnswerList(data, code, block, ids);
}

int GetIdKind(OrgCommandBlock* block)
{
    int32_t id = block->id;
    block->result = IsSectionId(id)                                           ? 1
                    : IsUserId(id)                                            ? 2
                    : id >= ORG_FIRST_FAVOURITES && id <= ORG_LAST_FAVOURITES ? 3
                                                                              : 0;
    return block->result != 0 ? 1 : 0;
}

uint32_t OrderOf(const OrgData& data, int32_t id)
{
    if (const SectionRecord* section = data.FindSection(id)) return section->displayOrder;
    if (const UserRecord* user = data.FindUser(id)) return user->displayOrder;
    // An id with no record counts as order 0, the lowest there is.
    return 0;
}

// The list includes the entry whose siblings are wanted, so callers skip it themselves. Linked
// children are left out: display order is compared among primary children of one kind only.
std::vector<int32_t> Siblings(const OrgData& data, int32_t parent, bool sections)
{
    std::vector<int32_t> ids;
    RelationSpan children = data.ChildrenOf(parent);
    for (int i = 0; i < children.Size(); ++i) {
        int32_t child = children[i]->child;
        if (children[i]->kind == kRelationPrimary &&
            (sections ? IsPlainSection(child) : IsUserId(child)))
            ids.push_back(child);
    }
    return ids;
}

bool IsSectionMove(int code)
{
    return code == ORG_CAN_MOVE_SECTION_EARLIER || code == ORG_CAN_MOVE_SECTION_LATER ||
           code == ORG_MOVE_SECTION_EARLIER || code == ORG_MOVE_SECTION_LATER ||
           code == ORG_MOVE_SECTION_TO_FIRST || code == ORG_MOVE_SECTION_TO_LAST;
}

bool IsEarlierMove(int code)
{
    return code == ORG_CAN_MOVE_SECTION_EARLIER || code == ORG_MOVE_SECTION_EARLIER ||
           code == ORG_CAN_MOVE_USER_EARLIER || code == ORG_MOVE_USER_EARLIER ||
           code == ORG_MOVE_SECTION_TO_FIRST || code == ORG_MOVE_USER_TO_FIRST;
}

int CanMove(OrgData& data, int code, OrgCommandBlock* block)
{
    bool sections = IsSectionMove(code);
    // A section code with a user's id, or a user code with a section's id, is refused before
    // result is touched.
    if (sections != IsSectionId(block->id)) return 0;
    int32_t parent = data.PrimaryParent(block->id);
    if (parent == -1) return 0;
    // The parent is left in result even if the move then proves impossible; MoveOnce reads it from
    // there.
    block->result = parent;
    std::vector<int32_t> siblings = Siblings(data, parent, sections);
    if (siblings.size() < 2) return 0;
    uint32_t own = OrderOf(data, block->id);
    for (int32_t sibling : siblings) {
        if (sibling == block->id) continue;
        uint32_t order = OrderOf(data, sibling);
        // Equal orders do not count as before or after. If all siblings share one order, no move
        // is possible.
        if (IsEarlierMove(code) ? order < own : order > own) return 1;
    }
    return 0;
}

int SetOrder(OrgData& data, int32_t id, int32_t parent, uint32_t order)
{
    // The new order goes through the ordinary change command, so it takes the same way as any
    // other change in folder and in server mode. Parent and current parent are the same, so
    // nothing is moved in the tree.
    OrgCommandBlock change{};
    change.id = parent;
    if (const SectionRecord* section = data.FindSection(id)) {
        SectionInfo info{};
        info.parentId = parent;
        info.sectionId = id;
        // The change command writes the name along with the order, so the present name has to be
        // sent with it.
        CopyName(info.name, section->name);
        info.displayOrder = order;
        change.text = &info;
        return DispatchOrgCommand(data, ORG_CHANGE_SECTION, &change);
    }
    const UserRecord* user = data.FindUser(id);
    if (!user) return 0;
    auto info = std::make_unique<UserInfo>();
    std::memset(info.get(), 0, sizeof(UserInfo));
    // Sets the password to "\n", which keeps the stored one through the change.
    CopyUserInfo(*info, *user, parent);
    info->displayOrder = order;
    change.text = info.get();
    return DispatchOrgCommand(data, ORG_CHANGE_USER, &change);
}

int MoveOnce(OrgData& data, int code, OrgCommandBlock* block)
{
    // Relies on each single-step move code lying exactly 2 above the code that asks whether the
    // move is possible.
    if (!CanMove(data, code - 2, block)) return 0;
    bool earlier = IsEarlierMove(code);
    bool sections = IsSectionMove(code);
    int32_t parent = block->result;
    uint32_t own = OrderOf(data, block->id);
    // Starts at the far end of the range, so that a sibling on the wanted side can come closer
    // than this. With orders A 10, B 20 and C 30, moving C earlier takes A first, then B with 20;
    // C is set to 20 and B to 30.
    uint32_t best = earlier ? 0 : UINT32_MAX;
    int32_t target = 0;
    for (int32_t sibling : Siblings(data, parent, sections)) {
        if (sibling == block->id) continue;
        uint32_t order = OrderOf(data, sibling);
        bool beyond = earlier ? order < own : order > own;
        bool closer = earlier ? best < order : order < best;
        if (beyond && closer) {
            target = sibling;
            best = order;
        } else if ((beyond && best == order) || order == own) {
            // If a sibling's order equals the entry's own, exchanging them would change nothing,
            // so the moved entry gets a value one off. With A 10, B 20 and C 20 visited in this
            // sequence, moving C earlier picks B; C is set to 19 and B to 20.
            target = sibling;
            best = earlier ? (best == 0 ? order + 1 : order - 1)
                           : (best == UINT32_MAX ? order - 1 : order + 1);
        }
    }
    if (target == 0) return 0;
    // The first call overwrites the entry's order, so the target needs the value saved in own
    // before it.
    if (!SetOrder(data, block->id, parent, best) || !SetOrder(data, target, parent, own)) return 0;
    // In folder mode the change commands alter only the data in memory, so the file is written
    // here and the answer is that of the save.
    if (data.GetAccessMode() != DataAccess::kFolder) return 1;
    return data.SaveFile(sections ? OrgData::kSectionFile : OrgData::kUserFile);
}

int MoveToEnd(OrgData& data, int code, OrgCommandBlock* block)
{
    int stepCode = code == ORG_MOVE_SECTION_TO_FIRST  ? ORG_MOVE_SECTION_EARLIER
                   : code == ORG_MOVE_SECTION_TO_LAST ? ORG_MOVE_SECTION_LATER
                   : code == ORG_MOVE_USER_TO_FIRST   ? ORG_MOVE_USER_EARLIER
                                                      : ORG_MOVE_USER_LATER;
    int32_t parent = data.PrimaryParent(block->id);
    // Each step passes one sibling; the bound only guards against orders that never settle.
    size_t limit = 2 * Siblings(data, parent, IsSectionMove(code)).size() + 2;
    int moved = 0;
    // The loop normally ends when MoveOnce finds no sibling left to pass. An entry already at the
    // end makes no step and the answer is 0. In folder mode each step saves the file.
    for (size_t step = 0; step < limit && MoveOnce(data, stepCode, block); ++step) moved = 1;
    return moved;
}

int LocalChange(OrgData& data, int code, OrgCommandBlock* block)
{
    switch (code) {
    case ORG_ADD_SECTION: return AddSection(data, block);
    case ORG_DELETE_SECTION: return DeleteSection(data, block);
    case ORG_CHANGE_SECTION: return ChangeSection(data, block);
    case ORG_ADD_USER: return AddUser(data, block);
    case ORG_DELETE_USER: return DeleteUser(data, block);
    case ORG_CHANGE_USER: return ChangeUser(data, block);
    case ORG_ADD_LINK: return AddLink(data, block);
    // Stands for ORG_REMOVE_LINK, the one code left of those the dispatcher sends to Change. A new
    // change code needs its own case here, or it would remove a link.
    default: return RemoveLink(data, block);
    }
}

int Change(OrgData& data, int code, OrgCommandBlock* block)
{
    // Nothing is saved on this way; the section, user and relation files are written by their own
    // save commands.
    if (data.GetAccessMode() == DataAccess::kFolder) return LocalChange(data, code, block);
    OrgDataServer* server = data.GetServer();
    // Server mode without a server object fails like any other mode that cannot change data.
    if (data.GetAccessMode() == DataAccess::kServer && server)
        return server->RunChange(data, code, block);
    return 0;
}

}  // namespace

int DispatchOrgCommand(OrgData& data, int code, OrgCommandBlock* block)
{
    // The handlers use the block without testing it, so this check covers them all. Even the save
    // commands, which read nothing from the block, need one.
    if (!block) return 0;
    switch (code) {
    case ORG_GET_USER_NAME: return GetUserName(data, block);
    case ORG_GET_SECTION_NAME: return GetSectionName(data, block);
    case ORG_COUNT_SECTION_USERS:
    case ORG_GET_SECTION_USERS:
    case ORG_COUNT_CHILD_SECTIONS:
    case ORG_GET_CHILD_SECTIONS: return DirectChildren(data, code, block);
    case ORG_COUNT_SUBTREE_USERS:
    case ORG_GET_SUBTREE_USERS:
    case ORG_COUNT_SUBTREE_SECTIONS:
    case ORG_GET_SUBTREE_SECTIONS:
    case ORG_COUNT_ALL_SECTIONS:
    case ORG_GET_ALL_SECTIONS:
    case ORG_COUNT_ALL_USERS:
    case ORG_GET_ALL_USERS:
    case ORG_COUNT_SUBTREE_DISTINCT_USERS:
    case ORG_GET_SUBTREE_DISTINCT_USERS:
    case ORG_COUNT_SUBTREE_DISTINCT_SECTIONS:
    case ORG_GET_SUBTREE_DISTINCT_SECTIONS:
    case ORG_COUNT_ALL_DISTINCT_SECTIONS:
    case ORG_GET_ALL_DISTINCT_SECTIONS:
    case ORG_COUNT_ALL_DISTINCT_USERS:
    case ORG_GET_ALL_DISTINCT_USERS: return SubtreeCommand(data, code, block);
    case ORG_GET_PARENT: return GetParent(data, block);
    // The answer is the return value alone; result is not written.
    case ORG_IS_SECTION: return IsSectionId(block->id) ? 1 : 0;
    case ORG_FIND_SECTION: return FindByName(data, block, true);
    case ORG_FIND_USER: return FindByName(data, block, false);
    case ORG_ADD_SECTION:
    case ORG_DELETE_SECTION:
    case ORG_CHANGE_SECTION:
    case ORG_ADD_USER:
    case ORG_DELETE_USER:
    case ORG_CHANGE_USER:
    case ORG_ADD_LINK:
    case ORG_REMOVE_LINK: return Change(data, code, block);
    case ORG_GET_SECTION_INFO: return GetSectionInfo(data, block);
    case ORG_GET_USER_INFO: return GetUserInfo(data, block);
    case ORG_SAVE_SECTION_FILE: return data.SaveFile(OrgData::kSectionFile);
    case ORG_SAVE_USER_FILE: return data.SaveFile(OrgData::kUserFile);
    case ORG_SAVE_RELATION_FILE: return data.SaveFile(OrgData::kRelationFile);
    case ORG_GET_AUTHORITIES:
        if (!block->list) return 0;
        // The list is filled as bytes and not as 32-bit ids, and no size is passed on, so the
        // caller must provide enough room.
        data.GetAuthorities(reinterpret_cast<uint8_t*>(block->list));
        return 1;
    case ORG_COUNT_LINK_CHILDREN:
    case ORG_GET_LINK_CHILDREN:
    case ORG_COUNT_LINK_PARENTS:
    case ORG_GET_LINK_PARENTS: return Links(data, code, block);
    case ORG_GET_ID_KIND: return GetIdKind(block);
    case ORG_CAN_MOVE_SECTION_EARLIER:
    case ORG_CAN_MOVE_SECTION_LATER:
    case ORG_CAN_MOVE_USER_EARLIER:
    case ORG_CAN_MOVE_USER_LATER: return CanMove(data, code, block);
    case ORG_MOVE_SECTION_EARLIER:
    case ORG_MOVE_SECTION_LATER:
    case ORG_MOVE_USER_EARLIER:
    case ORG_MOVE_USER_LATER: return MoveOnce(data, code, block);
    case ORG_MOVE_SECTION_TO_FIRST:
    case ORG_MOVE_SECTION_TO_LAST:
    case ORG_MOVE_USER_TO_FIRST:
    case ORG_MOVE_USER_TO_LAST: return MoveToEnd(data, code, block);
    default: return 0;
    }
}
