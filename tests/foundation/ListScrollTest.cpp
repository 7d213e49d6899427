/*
 * Checks the position that ScrollTarget answers for a scroll request, including the limits of the
 * list and a page size of 0.
 */
#include "foundation/ListScroll.h"

#include <gtest/gtest.h>

TEST(ListScroll, RequestsMoveWithinTheList)
{
    // Positions 0 to 9 with a page of 4 make 6 the last top position, 9 - 4 + 1. A page down from
    // 3 would reach 7 and stops at 6. Tracking takes the position passed in, 5, and the unknown
    // request 8 changes nothing.
    const ScrollState state{0, 9, 4, 3};
    const struct {
        int request;
        int position;
        int expected;
    } cases[] = {
        {kScrollLineUp, 3, 2},   {kScrollLineUp, 0, 0},     {kScrollLineDown, 3, 4},
        {kScrollLineDown, 6, 6}, {kScrollPageUp, 3, 0},     {kScrollPageDown, 3, 6},
        {kScrollPageDown, 0, 4}, {kScrollThumbTrack, 3, 5}, {8, 3, 3},
    };
    for (const auto& c : cases) {
        ScrollState at = state;
        at.position = c.position;
        EXPECT_EQ(c.expected, ScrollTarget(at, c.request, 5)) << c.request << " at " << c.position;
    }
    // Fewer entries than a page: never above the top.
    EXPECT_EQ(0, ScrollTarget(ScrollState{0, 1, 4, 0}, kScrollPageDown, 0));
}

TEST(ListScroll, AnEmptyPageStaysOrMovesALine)
{
    const ScrollState state{1, 9, 0, 4};
    const struct {
        int request;
        EmptyPage emptyPage;
        int expected;
    } cases[] = {
        {kScrollPageUp, kEmptyPageStays, 4},
        {kScrollPageDown, kEmptyPageStays, 4},
        {kScrollPageUp, kEmptyPageMovesALine, 3},
        {kScrollPageDown, kEmptyPageMovesALine, 5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, ScrollTarget(state, c.request, 0, c.emptyPage)) << c.request;
    }
    // At the last position a page down moves no further.
    EXPECT_EQ(9, ScrollTarget(ScrollState{1, 9, 0, 9}, kScrollPageDown, 0, kEmptyPageMovesALine));
}
