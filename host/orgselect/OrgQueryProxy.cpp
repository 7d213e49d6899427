/*
 * Puts each question into an OrgCommandBlock on the stack, hands its address to the sender and
 * reads the answer from Send's return value, the block's result or a buffer the block points to.
 * The block and its buffers live only for the call, which relies on the exchange being
 * synchronous. Count and List carry the shared handling; the public pairs differ in the command
 * code.
 */
#include "host/orgselect/OrgQueryProxy.h"

#include "host/orgselect/OrgCommandSender.h"

namespace {

// The host writes up to 31 name bytes and a terminator into the buffer it is given.
constexpr int kNameBufferSize = 32;

}  // namespace

RefString OrgQueryProxy::GetName(int32_t id, int isSection)
{
    // Zeroed, so that a query nobody answers gives the empty string.
    char name[kNameBufferSize] = {};
    OrgCommandBlock block{id, 0, name, nullptr};
    sender_.Send(isSection == 1 ? ORG_GET_SECTION_NAME : ORG_GET_USER_NAME, &block);
    name[kNameBufferSize - 1] = '\0';
    return RefString(name);
}

// A count of zero and a failed exchange look the same to the caller: both return 0.
int OrgQueryProxy::Count(int code, int32_t section, int* count)
{
    OrgCommandBlock block{section, 0, nullptr, nullptr};
    if (sender_.Send(code, &block) == 0 || block.result <= 0) {
        *count = 0;
        return 0;
    }
    *count = block.result;
    return 1;
}

// The block carries no array size, so the caller must provide room beforehand, going by the
// matching count: a count of 12 needs 12 elements.
int OrgQueryProxy::List(int code, int32_t section, int32_t* ids)
{
    if (ids == nullptr) {
        return 0;
    }
    OrgCommandBlock block{section, 0, nullptr, ids};
    return sender_.Send(code, &block) != 0 ? 1 : 0;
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

int OrgQueryProxy::GetParent(int32_t id, int32_t* parent)
{
    // The -1 stays in place when nothing is written to the block, and *parent receives it even
    // when 0 is returned.
    OrgCommandBlock block{id, -1, nullptr, nullptr};
    const intptr_t answer = sender_.Send(ORG_GET_PARENT, &block);
    *parent = block.result;
    return answer != 0 ? 1 : 0;
}

int OrgQueryProxy::IsSection(int32_t id)
{
    OrgCommandBlock block{id, 0, nullptr, nullptr};
    // Reduced to exactly 1 or 0, as GetName compares its flag with 1.
    return sender_.Send(ORG_IS_SECTION, &block) != 0 ? 1 : 0;
}

// The block's result starts non-zero so that a window that does not answer reads as failure.
int OrgQueryProxy::GetSectionInfo(SectionInfo* info)
{
    OrgCommandBlock block{info->sectionId, -1, info, nullptr};
    sender_.Send(ORG_GET_SECTION_INFO, &block);
    return block.result == 0 ? 1 : 0;
}

// The caller sets userId first, as it names the user asked for. As in GetSectionInfo, success is a
// result of 0, so the block starts at -1.
int OrgQueryProxy::GetUserInfo(UserInfo* info)
{
    OrgCommandBlock block{info->userId, -1, info, nullptr};
    sender_.Send(ORG_GET_USER_INFO, &block);
    return block.result == 0 ? 1 : 0;
}
