#pragma once
// The order of the logged-on users dialog's rows: by name (column 0), logon time (1) or address
// (2), ascending (direction 1) or descending (2). Rows that compare equal keep the order of the
// entries' indexes, so that the order is a strict one whichever of two rows is asked first.

#include <string>

namespace LogonUsersOrder {

struct Row {
    int index;  // the entry's index in the logged-on users list
    std::string name;
    long long logonTime;
    std::string address;
};

// Below 0 when first goes before second, above 0 after it; 0 only for the same row.
int Compare(const Row& first, const Row& second, int column, int direction);

}  // namespace LogonUsersOrder
