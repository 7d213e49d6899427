/*
 * Answers the plug-in's questions about the organisation by passing each one to the host and
 * turning a missing answer into a fixed value: an empty list, -1 or status 2. Most go through the
 * proxy, which is built on the same sender that the order comparison and the selection use
 * directly. The sender is held by reference and must outlive this object.
 */
#include "plugins/messages/model/HostQueries.h"

#include <cstring>

#include "plugins/messages/model/HostQuerySender.h"

HostQueries::HostQueries(HostQuerySender& sender) : sender_(sender), proxy_(sender) {}

int HostQueries::GetUserName(int32_t id, char* buffer, int size)
{
    return proxy_.GetNameText(id, 0, buffer, size);
}

int HostQueries::GetSectionName(int32_t id, char* buffer, int size)
{
    return proxy_.GetNameText(id, 1, buffer, size);
}

std::vector<int32_t> HostQueries::List(int countCode, int listCode, int32_t id)
{
    // Takes two exchanges: the count sizes the buffer, then the list call gets that buffer. The
    // two codes must therefore describe the same set of ids.
    int count = 0;
    if (proxy_.Count(countCode, id, &count) != 1) return {};
    std::vector<int32_t> ids(static_cast<size_t>(count));
    if (proxy_.List(listCode, id, ids.data()) != 1) return {};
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

int HostQueries::GetUserInfo(int32_t id, UserInfo* info)
{
    if (info == nullptr) return 2;
    // Preset to unknown, which is what the caller gets if the proxy leaves it unchanged; the
    // call's own result is not looked at.
    int32_t status = 2;
    proxy_.GetUserInfoStatus(id, &status, info);
    return status;
}

int32_t HostQueries::GetUserLevel(int32_t id)
{
    int32_t level = -1;
    proxy_.GetUserLevel(id, &level);
    return level;
}

int HostQueries::GetAuthorities(uint8_t* matrix)
{
    return proxy_.GetAuthorities(matrix);
}

intptr_t HostQueries::CompareOrder(int32_t first, int32_t second)
{
    return sender_.CompareOrder(first, second);
}

intptr_t HostQueries::SelectEntries(int32_t mode, const std::vector<int32_t>& ids)
{
    // The ids follow the block in the same allocation.
    std::vector<SelectEntriesBlock> blocks(1 + (ids.size() + 1) / 2);
    // Whole blocks are allocated so that the ids can start right after the first one; three ids
    // add two blocks.
    blocks[0].mode = mode;
    blocks[0].count = static_cast<int32_t>(ids.size());
    if (!ids.empty()) std::memcpy(&blocks[1], ids.data(), ids.size() * sizeof(int32_t));
    return sender_.SelectEntries(blocks.data());
}
