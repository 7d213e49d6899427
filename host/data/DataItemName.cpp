/*
 * Joins a base name and two zero-padded numbers: "Schedule", 1, 5 gives "Schedule0105".
 */
#include "host/data/DataItemName.h"

#include <cstdio>

namespace DataItemName {

std::string Build(const char* base, int major, int minor)
{
    char digits[24];
    std::snprintf(digits, sizeof digits, "%02d%02d", major, minor);
    return std::string(base ? base : "") + digits;
}

}  // namespace DataItemName
