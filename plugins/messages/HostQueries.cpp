/*
 * Puts typed questions about users and sections to the host. A query fills an OrgCommandBlock with
 * an id, a starting result and a pointer for the answer, has sender_ send it, and turns what comes
 * back into a plain return value. GetParent asks through proxy_ instead, and comparing and
 * selecting use calls of their own on the sender.
 */
#include "plugins/messages/HostQueries.h"

#include <cstring>
#include <memory>

#include "plugins/messages/HostQuerySender.h"
#include "plugins/shared/shiftjis/ShiftJisCut.h"

namespace {

// The host copies a name whole with its NUL; names are at most 31 bytes.
const int kHostNameSize = 32;
const int32_t kLowestLevel = 1;
const int32_t kHighestLevel = 5;

}  // namespace

HostQueries::HostQueries(HostQuerySender& sender) : sender_(sender), proxy_(sender) {}

// The host writes into a local buffer of its full name size, however small the caller's is; the
// name is cut only afterwards. An unanswered query empties the caller's buffer, so old text never
// stays in it.
int HostQueries::GetName(int code, int32_t id, char* buffer, int size)
{
    if (buffer == nullptr || size <= 0) return 0;
    char name[kHostNameSize + 1] = {};
    OrgCommandBlock block{id, 0, name, nullptr};
    const int answered = sender_.Send(code, &block) != 0 ? 1 : 0;
    ShiftJisCut::Copy(buffer, static_cast<size_t>(size), answered ? name : "");
    return answered;
}

int HostQueries::GetUserName(int32_t id, char* buffer, int size)
{
    return GetName(ORG_GET_USER_NAME, id, buffer, size);
}

int HostQueries::GetSectionName(int32_t id, char* buffer, int size)
{
    return GetName(ORG_GET_SECTION_NAME, id, buffer, size);
}

// Asks twice: first for the count, then for the ids, with a vector of that size. An empty list can
// mean no ids or a failed query; callers cannot tell which.
std::vector<int32_t> HostQueries::List(int countCode, int listCode, int32_t id)
{
    OrgCommandBlock count{id, 0, nullptr, nullptr};
    if (sender_.Send(countCode, &count) == 0 || count.result <= 0) return {};
    std::vector<int32_t> ids(static_cast<size_t>(count.result));
    OrgCommandBlock list{id, count.result, nullptr, ids.data()};
    if (sender_.Send(listCode, &list) == 0) return {};
    return ids;
}

std::vector<int32_t> HostQueries::GetSubtreeUsers(int32_t section)
{
    return List(ORG_COUNT_SUBTREE_USERS, ORG_GET_SUBTREE_USERS, section);
}

std::vector<int32_t> HostQueries::GetAllUsers()
{
    return List(ORG_COUNT_ALL_USERS, ORG_GET_ALL_USERS, ORG_ROOT_SECTION);
}

std::vector<int32_t> HostQueries::GetLinkParents(int32_t id)
{
    return List(ORG_COUNT_LINK_PARENTS, ORG_GET_LINK_PARENTS, id);
}

int32_t HostQueries::GetParent(int32_t id)
{
    int32_t parent = -1;
    return proxy_.GetParent(id, &parent) == 1 ? parent : -1;
}

// The block's result starts at 2 so that a host that does not answer reads as unknown.
int HostQueries::GetUserInfo(int32_t id, UserInfo* info)
{
    if (info == nullptr) return 2;
    OrgCommandBlock block{id, 2, info, nullptr};
    sender_.Send(ORG_GET_USER_INFO, &block);
    // Results other than 0 and 1 are folded into 2, so callers have three cases to handle.
    return block.result == 0 || block.result == 1 ? block.result : 2;
}

int32_t HostQueries::GetUserLevel(int32_t id)
{
    std::unique_ptr<UserInfo> info(new UserInfo());
    if (GetUserInfo(id, info.get()) != 0) return -1;
    const int32_t level = info->level;
    return level >= kLowestLevel && level <= kHighestLevel ? level : -1;
}

// The matrix is copied only after an answer, so a failure leaves it untouched. 25 bytes round up
// to (25 + 3) / 4 = 7 words.
int HostQueries::GetAuthorities(uint8_t* matrix)
{
    if (matrix == nullptr) return 0;
    // The host writes its 25 bytes through the list pointer.
    int32_t words[(kMatrixSize + 3) / 4] = {};
    OrgCommandBlock block{0, 0, nullptr, words};
    if (sender_.Send(ORG_GET_AUTHORITIES, &block) == 0) return 0;
    std::memcpy(matrix, words, kMatrixSize);
    return 1;
}

intptr_t HostQueries::CompareOrder(int32_t first, int32_t second)
{
    return sender_.CompareOrder(first, second);
}

// Room is counted at two ids to a block: 3 ids take 1 + (3 + 1) / 2 = 3 blocks. The allocation
// ends with this call.
intptr_t HostQueries::SelectEntries(int32_t mode, const std::vector<int32_t>& ids)
{
    // The ids follow the block in the same allocation.
    std::vector<SelectEntriesBlock> blocks(1 + (ids.size() + 1) / 2);
    blocks[0].mode = mode;
    blocks[0].count = static_cast<int32_t>(ids.size());
    // Without ids there is no second block to take the address of.
    if (!ids.empty()) std::memcpy(&blocks[1], ids.data(), ids.size() * sizeof(int32_t));
    return sender_.SelectEntries(blocks.data());
}
