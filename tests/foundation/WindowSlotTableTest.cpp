#include <gtest/gtest.h>

#include "foundation/WindowSlotTable.h"

namespace {

// Rows in the shape the variants use: single messages, one message in two rows (the first
// wins), a range behind them.
const WindowSlotRow kRows[] = {
    {0x0111, 0x0111, 0},  // WM_COMMAND
    {0x0002, 0x0002, 5},  // WM_DESTROY and
    {0x0010, 0x0010, 5},  // WM_CLOSE share a slot
    {0x0409, 0x0409, 3}, {0x0409, 0x0409, 4}, {0x0400, 0x7FFF, 6},
};
const WindowSlotTable kTable(kRows, 7);

struct Case {
    unsigned int message;
    int slot;
};

TEST(WindowSlotTableTest, FirstRowThatHoldsTheMessageNamesItsSlot)
{
    const Case cases[] = {
        {0x0111, 0}, {0x0002, 5},  {0x0010, 5},  {0x0409, 3}, {0x0400, 6},
        {0x7FFF, 6}, {0x8000, -1}, {0x0113, -1}, {0, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.slot, kTable.SlotOf(c.message)) << "message 0x" << std::hex << c.message;
    }
    EXPECT_EQ(7, kTable.SlotCount());
}

}  // namespace
