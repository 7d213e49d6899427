/*
 * Reduces two rows to -1, 0 or 1: the chosen column decides, the index breaks a tie, and the
 * direction is applied last, so descending order mirrors ascending order, ties included.
 */
#include "host/shell/LogonUsersOrder.h"

#include <cstring>

namespace LogonUsersOrder {

int Compare(const Row& first, const Row& second, int column, int direction)
{
    int result = 0;
    if (column == 1) {
        result = first.logonTime < second.logonTime ? -1 : first.logonTime > second.logonTime;
    } else {
        // Byte strings in the system code page, compared as bytes.
        const std::string& a = column == 0 ? first.name : first.address;
        const std::string& b = column == 0 ? second.name : second.address;
        result = std::strcmp(a.c_str(), b.c_str());
        // strcmp promises only a sign, so its result is brought to -1, 0 or 1 before it may be
        // negated.
        result = result < 0 ? -1 : result > 0;
    }
    if (result == 0) result = first.index < second.index ? -1 : first.index > second.index;
    return direction == 2 ? -result : result;
}

}  // namespace LogonUsersOrder
