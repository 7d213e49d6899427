/*
 * Turns organisation queries and edits into command blocks, sends them through sender_ and reduces
 * the outcome to plain return values. Lists are fetched in two steps: a count first, then an array
 * of that size for the matching list call, which ListIds does in one go. Success is usually a
 * non-zero answer, but the section and user info queries go by the block's result, which is preset
 * to a failing value. Link changes and file saves are followed by a second command that writes the
 * relation file, sent only if the first was answered.
 */
#include "plugins/shared/orgselect/OrgQueryProxy.h"

#include "plugins/shared/orgselect/OrgCommandSender.h"
#include "foundation/ShiftJisCut.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>

namespace {

// The host writes up to 31 name bytes and a terminator into the buffer it is given.
constexpr int kNameBufferSize = 32;
// Every organisation id lies below 100000: a larger count cannot be real.
constexpr int kMaxListCount = ORG_LAST_USER + 1;

}  // namespace

RefString OrgQueryProxy::GetName(int32_t id, int isSection)
{
    // The zeroed buffer makes the name empty when nobody answers.
    char name[kNameBufferSize] = {};
    OrgCommandBlock block{id, 0, name, nullptr};
    sender_.Send(isSection == 1 ? ORG_GET_SECTION_NAME : ORG_GET_USER_NAME, &block);
    name[kNameBufferSize - 1] = '\0';
    return RefString(name);
}

int OrgQueryProxy::GetNameText(int32_t id, int isSection, char* buffer, int size)
{
    if (buffer == nullptr || size <= 0) return 0;
    // One byte more than the host's buffer size, so a terminator remains even if all 32 bytes are
    // filled.
    char name[kNameBufferSize + 1] = {};
    OrgCommandBlock block{id, 0, name, nullptr};
    const int answered =
        sender_.Send(isSection == 1 ? ORG_GET_SECTION_NAME : ORG_GET_USER_NAME, &block) != 0 ? 1
                                                                                             : 0;
    const size_t room = static_cast<size_t>(size);
    // The limit is room - 1, which keeps a byte for the terminator: a buffer of 8 takes at most 7
    // name bytes.
    const size_t kept =
        answered ? ShiftJisCut::WholeLength(name, strnlen(name, kNameBufferSize), room - 1) : 0;
    std::memcpy(buffer, name, kept);
    // Clears everything after the name, so the text is terminated and no old bytes remain; with no
    // answer the whole buffer becomes zero.
    std::memset(buffer + kept, 0, room - kept);
    return answered;
}

int OrgQueryProxy::Count(int code, int32_t id, int* count)
{
    if (count == nullptr) return 0;
    OrgCommandBlock block{id, 0, nullptr, nullptr};
    // A count of zero and an unanswered query both give 0 here, so a caller cannot tell an empty
    // section from a failure.
    if (sender_.Send(code, &block) == 0 || block.result <= 0) {
        *count = 0;
        return 0;
    }
    *count = block.result;
    return 1;
}

// The host gets no array size, so ids must have room for as many entries as the matching count
// query gave.
int OrgQueryProxy::List(int code, int32_t id, int32_t* ids)
{
    if (ids == nullptr) {
        return 0;
    }
    OrgCommandBlock block{id, 0, nullptr, ids};
    return sender_.Send(code, &block) != 0 ? 1 : 0;
}

int OrgQueryProxy::ListIds(int countCode, int listCode, int32_t id, std::vector<int32_t>* ids)
{
    ids->clear();
    int count = 0;
    // Since Count reports none and no answer alike, both end as an empty list with success.
    if (Count(countCode, id, &count) != 1) return 1;
    // Checked before the allocation, so an absurd count cannot demand a huge array.
    if (count > kMaxListCount) return 0;
    // The slots start at -1 so that those the host leaves unwritten can be recognised and removed
    // below. With a count of 3 and only 12 and 15 written, 12, 15, -1 becomes 12, 15.
    ids->assign(static_cast<size_t>(count), -1);
    if (List(listCode, id, ids->data()) != 1) {
        ids->clear();
        return 0;
    }
    ids->erase(std::remove(ids->begin(), ids->end(), -1), ids->end());
    return 1;
}

int OrgQueryProxy::GetSectionUserCount(int32_t section, int* count)
{
    return Count(ORG_COUNT_SECTION_USERS, section, count);
}
int OrgQueryProxy::GetSectionUsers(int32_t section, int32_t* ids)
{
    return List(ORG_GET_SECTION_USERS, section, ids);
}
int OrgQueryProxy::GetChildSectionCount(int32_t section, int* count)
{
    return Count(ORG_COUNT_CHILD_SECTIONS, section, count);
}
int OrgQueryProxy::GetChildSections(int32_t section, int32_t* ids)
{
    return List(ORG_GET_CHILD_SECTIONS, section, ids);
}
int OrgQueryProxy::GetSubtreeUserCount(int32_t section, int* count)
{
    return Count(ORG_COUNT_SUBTREE_USERS, section, count);
}
int OrgQueryProxy::GetSubtreeUsers(int32_t section, int32_t* ids)
{
    return List(ORG_GET_SUBTREE_USERS, section, ids);
}
int OrgQueryProxy::GetSubtreeSectionCount(int32_t section, int* count)
{
    return Count(ORG_COUNT_SUBTREE_SECTIONS, section, count);
}
int OrgQueryProxy::GetSubtreeSections(int32_t section, int32_t* ids)
{
    return List(ORG_GET_SUBTREE_SECTIONS, section, ids);
}

// The parent is stored even when the answer is 0, and is -1 if the host left the block alone;
// parent must not be null.
int OrgQueryProxy::GetParent(int32_t id, int32_t* parent)
{
    OrgCommandBlock block{id, -1, nullptr, nullptr};
    const intptr_t answer = sender_.Send(ORG_GET_PARENT, &block);
    *parent = block.result;
    return answer != 0 ? 1 : 0;
}

int OrgQueryProxy::IsSection(int32_t id)
{
    OrgCommandBlock block{id, 0, nullptr, nullptr};
    return sender_.Send(ORG_IS_SECTION, &block) != 0 ? 1 : 0;
}

// The block's result starts non-zero so that a window that does not answer reads as failure.
int OrgQueryProxy::GetSectionInfo(SectionInfo* info)
{
    OrgCommandBlock block{info->sectionId, -1, info, nullptr};
    sender_.Send(ORG_GET_SECTION_INFO, &block);
    return block.result == 0 ? 1 : 0;
}

int OrgQueryProxy::GetUserInfo(UserInfo* info)
{
    // As with sections, the record's userId selects the user, and only a result of 0 counts as
    // success.
    OrgCommandBlock block{info->userId, -1, info, nullptr};
    sender_.Send(ORG_GET_USER_INFO, &block);
    return block.result == 0 ? 1 : 0;
}

int OrgQueryProxy::GetIdKind(int32_t id, int32_t* kind)
{
    OrgCommandBlock block{id, 0, nullptr, nullptr};
    const intptr_t answer = sender_.Send(ORG_GET_ID_KIND, &block);
    // The kind is stored whatever the answer, so it means something only when the method returns
    // 1.
    if (kind != nullptr) *kind = block.result;
    return answer != 0 ? 1 : 0;
}

// The block's result starts at 2 so that a host that does not answer reads as unknown.
int OrgQueryProxy::GetUserInfoStatus(int32_t user, int32_t* status, UserInfo* info)
{
    // A caller that wants only the status may pass no record; a temporary one then gives the host
    // a place to write.
    std::unique_ptr<UserInfo> own;
    if (info == nullptr) {
        own.reset(new UserInfo());
        info = own.get();
    }
    OrgCommandBlock block{user, 2, info, nullptr};
    const intptr_t answer = sender_.Send(ORG_GET_USER_INFO, &block);
    // Results other than 0 and 1 are folded into 2, so a result of 7 also reads as unknown.
    if (status != nullptr) *status = block.result == 0 || block.result == 1 ? block.result : 2;
    return answer != 0 ? 1 : 0;
}

int OrgQueryProxy::GetUserLevel(int32_t user, int32_t* level)
{
    std::unique_ptr<UserInfo> info(new UserInfo());
    int32_t status = 2;
    const int answer = GetUserInfoStatus(user, &status, info.get());
    const int32_t stored = info->level;
    // The level counts only with status 0 and within the valid range; otherwise the caller gets
    // -1. The return value says just that the host answered, so the level itself has to be
    // checked.
    const bool valid = status == 0 && stored >= kLowestLevel && stored <= kHighestLevel;
    if (level != nullptr) *level = valid ? stored : -1;
    return answer;
}

int OrgQueryProxy::GetAuthorities(uint8_t* matrix)
{
    if (matrix == nullptr) return 0;
    // The host writes its 25 bytes through the list pointer.
    int32_t words[(kMatrixSize + 3) / 4] = {};
    // The list pointer addresses 32-bit values, so the size is rounded up to whole words: (25 + 3)
    // / 4 = 7 words, or 28 bytes for the 25 used.
    OrgCommandBlock block{0, 0, nullptr, words};
    if (sender_.Send(ORG_GET_AUTHORITIES, &block) == 0) return 0;
    // Copied only after an answer, so a failure leaves the caller's matrix as it was.
    std::memcpy(matrix, words, kMatrixSize);
    return 1;
}

bool OrgQueryProxy::IsLevel(int32_t level)
{
    return level >= kLowestLevel && level <= kHighestLevel;
}

int32_t OrgQueryProxy::RightIn(const uint8_t* matrix, int32_t level, int32_t target)
{
    if (!IsLevel(level) || !IsLevel(target)) return 0;
    // Rows are the acting level and columns the target, both counted from 1: level 2 on target 3
    // is byte 1 * 5 + 2 = 7. The byte is read as signed, so 0xFF gives -1.
    return static_cast<int8_t>(matrix[(level - 1) * 5 + (target - 1)]);
}

int OrgQueryProxy::GetAuthority(int32_t level, int32_t target, int32_t* right)
{
    // Cleared first, so every failure leaves 0. A right of 0 can also be a real entry, and only
    // the return value tells them apart.
    if (right != nullptr) *right = 0;
    if (!IsLevel(level) || !IsLevel(target)) return 0;
    uint8_t matrix[kMatrixSize] = {};
    if (GetAuthorities(matrix) != 1) return 0;
    if (right != nullptr) *right = RightIn(matrix, level, target);
    return 1;
}

int OrgQueryProxy::GetLinkParentCount(int32_t user, int* count)
{
    return Count(ORG_COUNT_LINK_PARENTS, user, count);
}

int OrgQueryProxy::GetLinkParents(int32_t user, int32_t* ids)
{
    return List(ORG_GET_LINK_PARENTS, user, ids);
}

// Unlike Count, this returns the host's number directly, and 0 when the block stays untouched.
int32_t OrgQueryProxy::GetLinkChildCount(int32_t user)
{
    OrgCommandBlock block{user, 0, nullptr, nullptr};
    sender_.Send(ORG_COUNT_LINK_CHILDREN, &block);
    return block.result;
}

// Returns the number the host reports, or -1 for a missing array or no answer, so a user without
// children is distinct from a failure. The array must be large enough beforehand.
int32_t OrgQueryProxy::GetLinkChildren(int32_t user, int32_t* ids)
{
    if (ids == nullptr) return -1;
    OrgCommandBlock block{user, 0, nullptr, ids};
    return sender_.Send(ORG_GET_LINK_CHILDREN, &block) != 0 ? block.result : -1;
}

// Returns 1 when the link was changed and saved, 2 when the change was refused and nothing was
// saved, and 3 when the change was accepted but the relation file was not written. The child
// travels in the result field.
int OrgQueryProxy::SendLink(int code, int32_t parent, int32_t child)
{
    OrgCommandBlock block{parent, child, nullptr, nullptr};
    if (sender_.Send(code, &block) == 0) return 2;
    OrgCommandBlock save{0, 0, nullptr, nullptr};
    return sender_.Send(ORG_SAVE_RELATION_FILE, &save) != 0 ? 1 : 3;
}

int OrgQueryProxy::AddLink(int32_t parent, int32_t child)
{
    return SendLink(ORG_ADD_LINK, parent, child);
}

int OrgQueryProxy::RemoveLink(int32_t parent, int32_t child)
{
    return SendLink(ORG_REMOVE_LINK, parent, child);
}

int OrgQueryProxy::SendRecord(int code, int32_t id, void* record, int32_t* list)
{
    // Refused here for all record commands, so the host is not sent a null record.
    if (record == nullptr) return 0;
    OrgCommandBlock block{id, 0, record, list};
    return sender_.Send(code, &block) != 0 ? 1 : 0;
}

int OrgQueryProxy::AddSection(SectionInfo* info)
{
    // The argument is evaluated before SendRecord can refuse a null record, so the pointer has to
    // be tested here as well.
    return SendRecord(ORG_ADD_SECTION, info ? info->parentId : 0, info);
}

int OrgQueryProxy::ChangeSection(int32_t oldParent, SectionInfo* info)
{
    // The block's id carries the old parent, while the record supplies the rest.
    return SendRecord(ORG_CHANGE_SECTION, oldParent, info);
}

// The host reads the record's first two fields, {parent, section}.
int OrgQueryProxy::DeleteSection(SectionInfo* info)
{
    return SendRecord(ORG_DELETE_SECTION, info ? info->sectionId : 0, info);
}

int OrgQueryProxy::AddUser(UserInfo* info)
{
    return SendRecord(ORG_ADD_USER, info ? info->sectionId : 0, info);
}

int OrgQueryProxy::ChangeUser(int32_t oldUser, int32_t oldSection, UserInfo* info)
{
    // The id slot is taken by the old section, so the old user goes through the list pointer. It
    // is the address of this method's own parameter, valid only until the call returns.
    return SendRecord(ORG_CHANGE_USER, oldSection, info, &oldUser);
}

// The host reads the record's first two fields, {section, user}.
int OrgQueryProxy::DeleteUser(UserInfo* info)
{
    return SendRecord(ORG_DELETE_USER, info ? info->userId : 0, info);
}

int OrgQueryProxy::SaveWithRelations(int code)
{
    OrgCommandBlock block{0, 0, nullptr, nullptr};
    // The relation file is written only after the main file was accepted. A 0 does not say which
    // of the two failed, so the main file may already be saved.
    if (sender_.Send(code, &block) == 0) return 0;
    OrgCommandBlock relations{0, 0, nullptr, nullptr};
    return sender_.Send(ORG_SAVE_RELATION_FILE, &relations) != 0 ? 1 : 0;
}

int OrgQueryProxy::SaveSections()
{
    return SaveWithRelations(ORG_SAVE_SECTION_FILE);
}

int OrgQueryProxy::SaveUsers()
{
    return SaveWithRelations(ORG_SAVE_USER_FILE);
}

namespace {

// The position in the table is the kind a caller passes, so the order is part of the interface.
// The first four kinds match those of kMoveCodes.
const int kCanMoveCodes[] = {ORG_CAN_MOVE_SECTION_EARLIER, ORG_CAN_MOVE_SECTION_LATER,
                             ORG_CAN_MOVE_USER_EARLIER, ORG_CAN_MOVE_USER_LATER};
// Kinds 4 to 7, the moves to first and last, exist only here: CanMove with kind 5 returns 0
// without asking the host.
const int kMoveCodes[] = {ORG_MOVE_SECTION_EARLIER,  ORG_MOVE_SECTION_LATER,
                          ORG_MOVE_USER_EARLIER,     ORG_MOVE_USER_LATER,
                          ORG_MOVE_SECTION_TO_FIRST, ORG_MOVE_SECTION_TO_LAST,
                          ORG_MOVE_USER_TO_FIRST,    ORG_MOVE_USER_TO_LAST};

}  // namespace

int OrgQueryProxy::SendKind(const int* codes, int kinds, int32_t id, int kind)
{
    // Keeps the index inside the table; an unknown kind looks the same to the caller as a refusal.
    if (kind < 0 || kind >= kinds) return 0;
    OrgCommandBlock block{id, 0, nullptr, nullptr};
    return sender_.Send(codes[kind], &block) != 0 ? 1 : 0;
}

int OrgQueryProxy::CanMove(int32_t id, int kind)
{
    return SendKind(kCanMoveCodes, static_cast<int>(std::size(kCanMoveCodes)), id, kind);
}

int OrgQueryProxy::Move(int32_t id, int kind)
{
    return SendKind(kMoveCodes, static_cast<int>(std::size(kMoveCodes)), id, kind);
}
