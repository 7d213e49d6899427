/*
 * Finds a message's slot by searching the variant's rows in order, both range ends included.
 */
#include "foundation/WindowSlotTable.h"

int WindowSlotTable::SlotOf(unsigned int message) const
{
    for (int i = 0; i < rowCount_; ++i) {
        if (message >= rows_[i].firstMessage && message <= rows_[i].lastMessage) {
            return rows_[i].slot;
        }
    }
    return -1;
}
