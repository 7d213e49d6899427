#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <vector>

// A block of bytes on the system clipboard under CF_TEXT, as the plug-ins exchange their
// items there (the block need not be text: its reader checks it). A clipboard that another
// program holds open is tried again for up to about half a second before the call gives up.
namespace ClipboardBytes {

// Places size bytes for owner, replacing what the clipboard held: 1, or 0 when nothing was
// placed.
int Put(HWND owner, const void* bytes, size_t size);
// The clipboard's CF_TEXT block, copied into *bytes: 1, or 0 when the clipboard cannot be
// opened or holds no such block.
int Get(HWND owner, std::vector<uint8_t>* bytes);

}  // namespace ClipboardBytes
