/*
 * Packs the two version numbers of a window's module into one word, for example 1 and 2 into
 * 0x00010002.
 */
#include "plugins/shared/usersettings/HostVersion.h"

#include "foundation/ProgramVersion.h"
#include "foundation/protocol/DataItemName.h"

namespace HostVersion {

uint32_t Read(HWND host)
{
    int major = DataItemName::kMajor;
    int minor = DataItemName::kMinor;
    const HMODULE module = reinterpret_cast<HMODULE>(GetWindowLongPtrA(host, GWLP_HINSTANCE));
    if (ProgramVersion::Read(module, &major, &minor) != 1) {
        // Both are set again, so a failed read cannot leave a mixed pair.
        major = DataItemName::kMajor;
        minor = DataItemName::kMinor;
    }
    return static_cast<uint32_t>(major) << 16 | static_cast<uint32_t>(minor);
}

}  // namespace HostVersion
