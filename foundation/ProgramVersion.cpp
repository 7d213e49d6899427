/*
 * Finds the module's file, loads that file's version resource and takes the product version from
 * its fixed block. The outputs are written after the last check, so a failure leaves them
 * untouched.
 */
#include "foundation/ProgramVersion.h"

#include <vector>

namespace ProgramVersion {

int Read(HMODULE module, int* major, int* minor)
{
    if (!major || !minor) {
        return 0;
    }
    char path[MAX_PATH];
    const DWORD pathLength = GetModuleFileNameA(module, path, sizeof path);
    // A path that fills the whole buffer was cut off and would name a different file.
    if (pathLength == 0 || pathLength >= sizeof path) {
        return 0;
    }
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(path, &ignored);
    if (size == 0) {
        return 0;
    }
    std::vector<char> data(size);
    if (!GetFileVersionInfoA(path, 0, size, data.data())) {
        return 0;
    }
    VS_FIXEDFILEINFO* info = nullptr;
    UINT infoSize = 0;
    if (!VerQueryValueA(data.data(), "\\", reinterpret_cast<void**>(&info), &infoSize) ||
        info == nullptr || infoSize < sizeof(VS_FIXEDFILEINFO)) {
        return 0;
    }
    // The high word is the major number: 0x00010002 is version 1.2.
    const int readMajor = HIWORD(info->dwProductVersionMS);
    const int readMinor = LOWORD(info->dwProductVersionMS);
    if (readMajor > 99 || readMinor > 99) {
        return 0;
    }
    *major = readMajor;
    *minor = readMinor;
    return 1;
}

}  // namespace ProgramVersion
