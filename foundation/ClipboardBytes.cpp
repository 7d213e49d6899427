#include "foundation/ClipboardBytes.h"

#include <cstring>

namespace ClipboardBytes {

namespace {

// Another program may hold the clipboard open for a moment; the window thread waits this
// long at most for it (about half a second, which also covers a holder slow to let go on a
// busy machine).
const DWORD kOpenTries = 20;
const DWORD kOpenPauseMs = 25;

bool OpenSoon(HWND owner)
{
    for (DWORD tried = 1;; ++tried) {
        if (OpenClipboard(owner)) return true;
        if (tried == kOpenTries) return false;
        Sleep(kOpenPauseMs);
    }
}

}  // namespace

int Put(HWND owner, const void* bytes, size_t size)
{
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, size);
    if (memory == nullptr) return 0;
    void* target = GlobalLock(memory);
    if (target == nullptr) {
        GlobalFree(memory);
        return 0;
    }
    std::memcpy(target, bytes, size);
    GlobalUnlock(memory);
    if (!OpenSoon(owner)) {
        GlobalFree(memory);
        return 0;
    }
    // The clipboard owns the memory once it took it, and only then.
    const bool placed = EmptyClipboard() && SetClipboardData(CF_TEXT, memory) != nullptr;
    CloseClipboard();
    if (!placed) GlobalFree(memory);
    return placed ? 1 : 0;
}

int Get(HWND owner, std::vector<uint8_t>* bytes)
{
    bytes->clear();
    if (!OpenSoon(owner)) return 0;
    int found = 0;
    const HANDLE memory = GetClipboardData(CF_TEXT);
    const void* data = memory != nullptr ? GlobalLock(memory) : nullptr;
    if (data != nullptr) {
        const auto* first = static_cast<const uint8_t*>(data);
        bytes->assign(first, first + GlobalSize(memory));
        GlobalUnlock(memory);
        found = 1;
    }
    CloseClipboard();
    return found;
}

}  // namespace ClipboardBytes
