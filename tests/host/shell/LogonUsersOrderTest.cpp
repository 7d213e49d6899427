#include "host/shell/LogonUsersOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using LogonUsersOrder::Row;

std::vector<int> Sorted(std::vector<Row> rows, int column, int direction)
{
    std::sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
        return LogonUsersOrder::Compare(a, b, column, direction) < 0;
    });
    std::vector<int> order;
    for (const Row& row : rows) order.push_back(row.index);
    return order;
}

// Equal names, times or addresses fall back to the entries' indexes in both directions of the
// question, so that the sort sees a strict order.
TEST(LogonUsersOrder, SortsByEachColumnAndBreaksTiesByIndex)
{
    const std::vector<Row> rows = {{0, "suzuki", 300, " 10.  1.  1.  2"},
                                   {1, "abe", 100, " 10.  1.  1.  1"},
                                   {2, "suzuki", 100, " 10.  1.  1.  1"},
                                   {3, "abe", 200, "  9.  1.  1.  1"}};
    const struct {
        int column, direction;
        std::vector<int> order;
    } cases[] = {
        {0, 1, {1, 3, 0, 2}}, {0, 2, {2, 0, 3, 1}}, {1, 1, {1, 2, 3, 0}},
        {1, 2, {0, 3, 2, 1}}, {2, 1, {3, 1, 2, 0}}, {2, 2, {0, 2, 1, 3}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.order, Sorted(rows, c.column, c.direction)) << c.column << "/" << c.direction;
    }
    // Equal names (rows 1 and 3) and equal times (rows 1 and 2), asked both ways round.
    EXPECT_LT(LogonUsersOrder::Compare(rows[1], rows[3], 0, 1), 0);
    EXPECT_GT(LogonUsersOrder::Compare(rows[3], rows[1], 0, 1), 0);
    EXPECT_LT(LogonUsersOrder::Compare(rows[1], rows[2], 1, 1), 0);
    EXPECT_GT(LogonUsersOrder::Compare(rows[2], rows[1], 1, 1), 0);
    EXPECT_EQ(0, LogonUsersOrder::Compare(rows[2], rows[2], 2, 1));
}

}  // namespace
