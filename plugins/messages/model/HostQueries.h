#pragma once

#include <cstdint>
#include <vector>

#include "foundation/protocol/OrgCommandBlock.h"
#include "plugins/shared/orgselect/OrgQueryProxy.h"

class HostQuerySender;

// The organisation facts the messages plug-in asks the host for: names, section members,
// all users, user records and levels, the authority matrix and secretary links, each one
// synchronous exchange through the sender (nothing is cached here). The selector's queries
// go through the shared OrgQueryProxy.
class HostQueries {
public:
    static const int kMatrixSize = OrgQueryProxy::kMatrixSize;

    explicit HostQueries(HostQuerySender& sender);

    // The name cut to size - 1 bytes without splitting a double-byte character, the rest of
    // the buffer NUL-filled; 1, or 0 (empty name) for an unknown id or no answer.
    int GetUserName(int32_t id, char* buffer, int size);
    int GetSectionName(int32_t id, char* buffer, int size);

    // The users below a section (through primary relations) and all users of the tree, in
    // the host's order; empty when the host does not answer.
    std::vector<int32_t> GetSubtreeUsers(int32_t section);
    std::vector<int32_t> GetAllUsers();
    // The users whom id serves as secretary.
    std::vector<int32_t> GetLinkParents(int32_t id);

    // The primary parent section, -1 when none or no answer.
    int32_t GetParent(int32_t id);
    int IsSection(int32_t id) { return proxy_.IsSection(id); }
    // 0 placed in a section, 1 not placed or deleted, 2 unknown (also when the host does
    // not answer); info is filled by the host.
    int GetUserInfo(int32_t id, UserInfo* info);
    // The level 1-5, or -1 for a user not placed, deleted, unknown, or whose stored level
    // lies outside 1-5.
    int32_t GetUserLevel(int32_t id);
    // The 25-byte matrix; 1, or 0 when the host does not answer (matrix untouched).
    int GetAuthorities(uint8_t* matrix);
    intptr_t CompareOrder(int32_t first, int32_t second);
    // Marks the ids in the organisation window, mode 1 single or 2 additive.
    intptr_t SelectEntries(int32_t mode, const std::vector<int32_t>& ids);

private:
    std::vector<int32_t> List(int countCode, int listCode, int32_t id);

    HostQuerySender& sender_;  // the queries' messages to the host
    OrgQueryProxy proxy_;      // the organisation commands made of them
};
