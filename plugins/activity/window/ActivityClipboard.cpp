/*
 * Moves one activity between its values and the clipboard through a fixed-size block.
 */
#include "plugins/activity/window/ActivityClipboard.h"

#include "foundation/ClipboardBytes.h"
#include "plugins/activity/model/ActivityClipBlock.h"

#include <vector>

namespace ActivityClipboard {

int Copy(HWND owner, const ActivityItem::Values& values)
{
    uint8_t block[ActivityClipBlock::kSize];
    ActivityClipBlock::Write(values, block);
    return ClipboardBytes::Put(owner, block, sizeof block);
}

int Read(HWND owner, ActivityClipBlock* block)
{
    std::vector<uint8_t> bytes;
    // Read is told the fixed size whatever arrived, so shorter data must be turned away first;
    // bytes beyond the block are ignored.
    if (!ClipboardBytes::Get(owner, &bytes) || bytes.size() < ActivityClipBlock::kSize) return 0;
    return ActivityClipBlock::Read(bytes.data(), ActivityClipBlock::kSize, block);
}

}  // namespace ActivityClipboard
