#pragma once

// The program's product version names the stored data items: a base name followed by the
// major and minor as "%02d%02d" ("Schedule" + "0100"). The version resource's PRODUCTVERSION,
// which plug-ins read to build their item names, and the cache's check of cached records
// both take the numbers from here. The release in the settings path and in the data
// server's version text ("1.11") is another number.
#define FW_PRODUCT_VERSION_MAJOR 1
#define FW_PRODUCT_VERSION_MINOR 0

#ifndef RC_INVOKED

#include <cstdio>
#include <string>

namespace DataItemName {

const int kMajor = FW_PRODUCT_VERSION_MAJOR;
const int kMinor = FW_PRODUCT_VERSION_MINOR;

// base followed by major and minor as "%02d%02d".
inline std::string Build(const char* base, int major = kMajor, int minor = kMinor)
{
    char digits[24];
    std::snprintf(digits, sizeof digits, "%02d%02d", major, minor);
    return std::string(base ? base : "") + digits;
}

}  // namespace DataItemName

#endif
