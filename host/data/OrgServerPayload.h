#pragma once
// Payloads of the organisation changes sent to the data server, built from the UserInfo of an
// organisation command. Texts end at their NUL or at the end of their field.

#include <cstdint>
#include <vector>

#include "foundation/protocol/OrgCommandBlock.h"

class OrgServerPayload {
public:
    static std::vector<unsigned char> AddUser(const UserInfo& info);
    static std::vector<unsigned char> ChangeUser(int32_t oldUserId, const UserInfo& info);
    // Links or unlinks one child of the session's user.
    static std::vector<unsigned char> Link(bool add, int32_t child);
};
