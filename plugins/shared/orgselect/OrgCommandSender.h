#pragma once
// Where the organisation queries go: the window that owns the organisation answers
// UM_ORG_COMMAND; a test answers them from an organisation in memory.

#include <cstdint>

#include "foundation/protocol/OrgCommandBlock.h"

class OrgCommandSender {
public:
    virtual ~OrgCommandSender() = default;
    // The answer of UM_ORG_COMMAND with this code and block; 0 when nobody answered.
    virtual intptr_t Send(int code, OrgCommandBlock* block) = 0;
};
