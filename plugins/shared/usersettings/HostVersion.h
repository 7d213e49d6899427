#pragma once

#include <windows.h>

#include <cstdint>

// The host's product version word (major in the high 16 bits, minor in the low), read from
// the version resource of the module that owns the host's window. A host without a readable
// version resource gives the version these plug-ins were built with.
namespace HostVersion {

uint32_t Read(HWND host);

}  // namespace HostVersion
