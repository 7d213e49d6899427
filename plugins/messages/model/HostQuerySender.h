#pragma once

#include <cstdint>

#include "foundation/protocol/OrgLibraryMessages.h"
#include "plugins/shared/orgselect/OrgCommandSender.h"

// Where the messages plug-in's organisation questions go: UM_ORG_COMMAND, the main window's
// comparison of two users' display orders (UM_ORG_COMPARE_ORDER), and the selection it passes
// on to the organisation window (UM_SELECT_ENTRIES). The program's sender is the main window
// (HostWindowQuerySender); native tests answer from memory.
class HostQuerySender : public OrgCommandSender {
public:
    // Negative when first comes before second, positive after, 0 when the host cannot tell
    // (either id is no user) or did not answer.
    virtual intptr_t CompareOrder(int32_t first, int32_t second) = 0;
    // The block is followed by its count ids.
    virtual intptr_t SelectEntries(const SelectEntriesBlock* block) = 0;
};
