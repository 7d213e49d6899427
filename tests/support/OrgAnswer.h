#pragma once
// How an organisation held in memory by a test answers a count code and its list code, as the
// host does: the count into the block's result, or the ids into the caller's list.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "foundation/protocol/OrgCommandBlock.h"

inline intptr_t AnswerIds(bool list, OrgCommandBlock* block, const std::vector<int32_t>& ids)
{
    if (list)
        std::copy(ids.begin(), ids.end(), block->list);
    else
        block->result = static_cast<int32_t>(ids.size());
    return 1;
}
