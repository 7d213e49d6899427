/*
 * Reads a module's file version from its version resource and builds item names from such numbers.
 * Read leaves both outputs untouched on failure.
 */
#include "host/shell/ProgramVersion.h"

#include <cstdio>
#include <vector>

namespace ProgramVersion {

int Read(HMODULE module, int* major, int* minor) {
    if (!major || !minor) return 0;
    char path[MAX_PATH];
    const DWORD pathLength = GetModuleFileNameA(module, path, sizeof path);
    // A path that does not fit is cut and reported with the buffer's size, so that result counts
    // as failure too.
    if (pathLength == 0 || pathLength >= sizeof path) return 0;
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(path, &ignored);
    if (size == 0) return 0;
    std::vector<char> data(size);
    if (!GetFileVersionInfoA(path, 0, size, data.data())) return 0;
    VS_FIXEDFILEINFO* info = nullptr;
    UINT infoSize = 0;
    // info points into data and is usable only while that buffer lives.
    if (!VerQueryValueA(data.data(), "\\", reinterpret_cast<void**>(&info), &infoSize) ||
        info == nullptr || infoSize < sizeof(VS_FIXEDFILEINFO)) {
        return 0;
    }
    const int readMajor = HIWORD(info->dwFileVersionMS);
    const int readMinor = LOWORD(info->dwFileVersionMS);
    // A third digit would lengthen the item name: 100 and 11 would give "10011".
    if (readMajor > 99 || readMinor > 99) return 0;
    *major = readMajor;
    *minor = readMinor;
    return 1;
}

std::string ItemName(const char* base, int major, int minor) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02d%02d", major, minor);
    return std::string(base ? base : "") + digits;
}

}  // namespace ProgramVersion
