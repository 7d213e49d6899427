#include "plugins/activity/window/ActivityClipboard.h"

#include "plugins/activity/model/ActivityClipBlock.h"

#include <vector>

namespace ActivityClipboard {

void Copy(HWND owner, const ActivityItem::Values& values)
{
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, ActivityClipBlock::kSize);
    if (memory == nullptr) return;
    auto* bytes = static_cast<uint8_t*>(GlobalLock(memory));
    if (bytes == nullptr) {
        GlobalFree(memory);
        return;
    }
    ActivityClipBlock::Write(values, bytes);
    GlobalUnlock(memory);
    if (!OpenClipboard(owner)) {
        GlobalFree(memory);
        return;
    }
    if (!EmptyClipboard() || SetClipboardData(CF_TEXT, memory) == nullptr) GlobalFree(memory);
    CloseClipboard();
}

int Read(HWND owner, ActivityClipBlock* block)
{
    if (!OpenClipboard(owner)) return 0;
    std::vector<uint8_t> copy;
    const HANDLE memory = GetClipboardData(CF_TEXT);
    const void* bytes = memory != nullptr ? GlobalLock(memory) : nullptr;
    if (bytes != nullptr) {
        const SIZE_T size = GlobalSize(memory);
        if (size >= ActivityClipBlock::kSize) {
            const auto* first = static_cast<const uint8_t*>(bytes);
            copy.assign(first, first + ActivityClipBlock::kSize);
        }
        GlobalUnlock(memory);
    }
    CloseClipboard();
    if (copy.empty()) return 0;
    return ActivityClipBlock::Read(copy.data(), copy.size(), block);
}

}  // namespace ActivityClipboard
