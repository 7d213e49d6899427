#include "plugins/schedule/model/UserHeaderModel.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// A header 400 pixels wide showing 4 columns of 100 pixels, with 50 stand-in blocks.
struct Header {
    Header()
    {
        for (char& block : blocks) EXPECT_EQ(1, model.AddBlock(&block));
        model.SetClientWidth(400);
    }

    void* Block(int i) { return &blocks[i]; }

    // The list as block numbers, -1 for the empty entry.
    std::vector<int> Order(int entries) const
    {
        std::vector<int> order;
        for (int i = 0; i < entries; ++i) {
            const void* block = model.BlockAt(i);
            order.push_back(
                block == nullptr ? -1 : static_cast<int>(static_cast<const char*>(block) - blocks));
        }
        return order;
    }

    char blocks[UserHeaderModel::kBlockCount] = {};
    UserHeaderModel model{4.0};
};

class UserHeaderModelTest : public ::testing::Test {
protected:
    void* Block(int i) { return header_.Block(i); }
    std::vector<int> Order(int entries) const { return header_.Order(entries); }

    Header header_;
    UserHeaderModel& model_ = header_.model;
    char* blocks_ = header_.blocks;
};

TEST_F(UserHeaderModelTest, TheListHoldsFiftyBlocksAndTheColumnWidthFollowsTheClient)
{
    EXPECT_EQ(0, model_.AddBlock(&blocks_[0]));
    EXPECT_EQ(UserHeaderModel::kBlockCount, model_.GetBlockCount());
    EXPECT_EQ(100, model_.GetWidth());
    model_.SetClientWidth(3);  // narrower than the count: still a pixel, never a zero width
    EXPECT_EQ(1, model_.GetWidth());
    EXPECT_EQ(UserHeaderModel::kKeepCursor, model_.HoverAt(0));
}

TEST_F(UserHeaderModelTest, TheCursorTellsABoundaryExceptInTheFirstFourPixels)
{
    const struct {
        int x;
        UserHeaderModel::Hover hover;
    } cases[] = {
        {0, UserHeaderModel::kKeepCursor},       {3, UserHeaderModel::kKeepCursor},
        {4, UserHeaderModel::kMoveCursor},       {96, UserHeaderModel::kMoveCursor},
        {97, UserHeaderModel::kBoundaryCursor},  {100, UserHeaderModel::kBoundaryCursor},
        {103, UserHeaderModel::kBoundaryCursor}, {104, UserHeaderModel::kMoveCursor},
        {399, UserHeaderModel::kBoundaryCursor},
    };
    for (const auto& c : cases) EXPECT_EQ(c.hover, model_.HoverAt(c.x)) << c.x;
}

TEST_F(UserHeaderModelTest, APressStartsADragOfAShownUserOrAResizeOrNothing)
{
    const struct {
        int x, block, first, users;
        UserHeaderModel::Press press;
        int source;
    } cases[] = {
        {2, 0, 0, 3, UserHeaderModel::kDrag, 0},    // the first four pixels drag
        {150, 1, 0, 3, UserHeaderModel::kDrag, 1},  // the middle of a block
        {50, 0, 2, 3, UserHeaderModel::kDrag, 2},   // block 0 shows user first + 0
        {101, 1, 0, 3, UserHeaderModel::kResize, -1},
        {350, 3, 0, 3, UserHeaderModel::kNothing, -1},  // beyond the last user
        {50, 0, 3, 3, UserHeaderModel::kNothing, -1},
    };
    for (const auto& c : cases) {
        Header fresh;
        EXPECT_EQ(c.press,
                  fresh.model.PressAt(fresh.Block(c.block), c.x, 1000 + c.x, c.first, c.users))
            << c.x;
        EXPECT_EQ(c.source, fresh.model.GetSource()) << c.x;
        EXPECT_EQ(c.press == UserHeaderModel::kDrag ? 1 : 0, fresh.model.IsDragging());
        EXPECT_EQ(c.press == UserHeaderModel::kResize ? 1 : 0, fresh.model.IsResizing());
        if (c.press == UserHeaderModel::kDrag) {
            EXPECT_EQ(nullptr, fresh.model.BlockAt(c.block));
        }
    }
    int stranger = 0;
    EXPECT_EQ(UserHeaderModel::kNothing, model_.PressAt(&stranger, 50, 1050, 0, 3));
}

// One move of a dragged block from rest: where its left lands, the target, the blocks that
// step aside (+1 one column right, -1 left) and the list's first five entries after it.
TEST_F(UserHeaderModelTest, ABlockDraggedPastHalfAColumnTakesThatPlace)
{
    const struct {
        int block, dx;
        int moved, left, target;
        std::vector<int> shifted;
        std::vector<int> order;
    } cases[] = {
        {0, 49, 1, 49, 0, {}, {-1, 1, 2, 3, 4}},
        {0, 50, 1, 50, 1, {-1}, {1, -1, 2, 3, 4}},  // right edge at half the next column
        {0, 250, 1, 250, 3, {-1, -1, -1}, {1, 2, 3, -1, 4}},
        {0, 1000, 1, 300, 3, {-1, -1, -1}, {1, 2, 3, -1, 4}},  // held at the right edge
        {0, -10, 0, 0, 0, {}, {-1, 1, 2, 3, 4}},               // held at the left edge
        {2, -49, 1, 151, 2, {}, {0, 1, -1, 3, 4}},
        {2, -50, 1, 150, 1, {+1}, {0, -1, 1, 3, 4}},  // left edge at half: not yet past
        {2, -51, 1, 149, 1, {+1}, {0, -1, 1, 3, 4}},
        {2, -500, 1, 0, 0, {+1, +1}, {-1, 0, 1, 3, 4}},
    };
    for (const auto& c : cases) {
        Header fresh;
        UserHeaderModel& model = fresh.model;
        const int x = c.block * 100 + 50;
        ASSERT_EQ(UserHeaderModel::kDrag, model.PressAt(fresh.Block(c.block), x, 1000 + x, 0, 5));
        const UserHeaderModel::DragStep step = model.MoveDrag(1000 + x + c.dx, c.block * 100, 0);
        EXPECT_EQ(c.moved, step.moved) << c.block << " " << c.dx;
        if (c.moved) {
            EXPECT_EQ(c.left, step.left) << c.block << " " << c.dx;
        }
        EXPECT_EQ(c.target, model.GetTarget()) << c.block << " " << c.dx;
        std::vector<int> shifted;
        for (const auto& shift : step.shifts) shifted.push_back(shift.dx / 100);
        EXPECT_EQ(c.shifted, shifted) << c.block << " " << c.dx;
        EXPECT_EQ(c.order, fresh.Order(5)) << c.block << " " << c.dx;
    }
}

TEST_F(UserHeaderModelTest, ABlockHeldAtTheEdgeFollowsTheCursorOnlyOnceItComesBack)
{
    ASSERT_EQ(UserHeaderModel::kDrag, model_.PressAt(Block(0), 50, 1050, 0, 5));
    ASSERT_EQ(300, model_.MoveDrag(2050, 0, 0).left);  // 700 pixels beyond the edge
    EXPECT_EQ(0, model_.MoveDrag(2000, 300, 0).moved);
    const UserHeaderModel::DragStep back = model_.MoveDrag(1300, 300, 0);
    EXPECT_EQ(1, back.moved);
    EXPECT_EQ(250, back.left);
    EXPECT_EQ(2, model_.GetTarget());
}

TEST_F(UserHeaderModelTest, ADropPlacesTheBlockAtTheTargetAndBeyondTheLastUserLast)
{
    const struct {
        int first, users, block, dx;
        int source, target;
        std::vector<int> order;
    } cases[] = {
        {0, 3, 0, 100, 0, 1, {1, 0, 2, 3}},  {0, 3, 0, 250, 0, 2, {1, 2, 0, 3}},
        {0, 3, 0, 1000, 0, 2, {1, 2, 0, 3}},  // dragged over the empty fourth column
        {0, 3, 2, -200, 2, 0, {2, 0, 1, 3}}, {0, 3, 1, 0, 1, 1, {0, 1, 2, 3}},
        {4, 6, 0, 1000, 4, 5, {1, 0, 2, 3}},  // first 4: block k shows user 4 + k
    };
    for (const auto& c : cases) {
        Header fresh;
        UserHeaderModel& model = fresh.model;
        const int x = c.block * 100 + 50;
        ASSERT_EQ(UserHeaderModel::kDrag,
                  model.PressAt(fresh.Block(c.block), x, 1000 + x, c.first, c.users));
        model.MoveDrag(1000 + x + c.dx, c.block * 100, c.first);
        const UserHeaderModel::Drop drop = model.DropDrag(c.first, c.users);
        EXPECT_EQ(c.source, drop.source) << c.block << " " << c.dx;
        EXPECT_EQ(c.target, drop.target) << c.block << " " << c.dx;
        EXPECT_EQ(c.order, fresh.Order(4)) << c.block << " " << c.dx;
        EXPECT_EQ(0, model.IsDragging());
        std::set<const void*> distinct;
        for (int i = 0; i < UserHeaderModel::kBlockCount; ++i) distinct.insert(model.BlockAt(i));
        EXPECT_EQ(50u, distinct.size());
        EXPECT_EQ(0u, distinct.count(nullptr));
    }
}

TEST_F(UserHeaderModelTest, ALostCaptureMidDragPutsEveryBlockBack)
{
    ASSERT_EQ(UserHeaderModel::kDrag, model_.PressAt(Block(1), 150, 1150, 0, 4));
    model_.MoveDrag(1350, 100, 0);
    ASSERT_EQ(3, model_.GetTarget());
    model_.CancelDrag(0);
    EXPECT_EQ(std::vector<int>({0, 1, 2, 3, 4}), Order(5));
    EXPECT_EQ(0, model_.IsDragging());
    EXPECT_EQ(-1, model_.GetSource());
}

TEST(UserHeaderSelection, TheSelectedColumnFollowsTheMovedOne)
{
    const struct {
        int selected, source, target, expected;
    } cases[] = {
        {1, 1, 3, 3}, {2, 1, 3, 1}, {3, 1, 3, 2}, {4, 1, 3, 4}, {0, 1, 3, 0},
        {3, 3, 1, 1}, {1, 3, 1, 2}, {2, 3, 1, 3}, {0, 3, 1, 0}, {2, 2, 2, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, UserHeaderModel::FollowSelection(c.selected, c.source, c.target))
            << c.selected << " " << c.source << "->" << c.target;
    }
}

// A resize drag of dx pixels on a header of client pixels showing 4 columns, over users with
// first shown: the guide's width, then the shown count, width and first after the drop.
TEST(UserHeaderResize, TheCountIsRoundedAndKeptBetweenOneAndFiftyColumns)
{
    const struct {
        int client, dx, users, first;
        int guide, shown, width, firstAfter;
    } cases[] = {
        {500, -25, 10, 6, 100, 5, 100, 5},   // first pulled back to end at the last user
        {500, 75, 10, 6, 200, 3, 166, 6},    // 2.5 columns round up to 3
        {500, 83, 10, 6, 208, 2, 250, 6},    // 2.4 down to 2
        {500, -1000, 10, 6, 10, 50, 10, 0},  // never more than 50
        {500, 1000, 10, 6, 500, 1, 500, 6},  // never wider than the header
        {40, -1000, 10, 0, 1, 40, 1, 0},     // a header under 50 pixels: one pixel a column
    };
    for (const auto& c : cases) {
        UserHeaderModel model(4.0);
        char block = 0;
        model.AddBlock(&block);
        model.SetClientWidth(c.client);
        const int x = model.GetWidth();  // the first boundary
        ASSERT_EQ(UserHeaderModel::kResize, model.PressAt(&block, x, 1000 + x, c.first, c.users));
        EXPECT_EQ(1, model.MoveResize(1000 + x + c.dx)) << c.dx;
        EXPECT_EQ(c.guide, model.GetGuide()) << c.dx;
        EXPECT_EQ(0, model.MoveResize(1000 + x + c.dx)) << c.dx;  // the guide stands
        int first = c.first;
        EXPECT_EQ(c.shown, model.DropResize(1000 + x + c.dx, c.users, &first)) << c.dx;
        EXPECT_EQ(static_cast<double>(c.shown), model.GetShownCount()) << c.dx;
        EXPECT_EQ(c.width, model.GetWidth()) << c.dx;
        EXPECT_EQ(c.firstAfter, first) << c.dx;
        EXPECT_EQ(0, model.IsResizing());
        EXPECT_EQ(0, model.GetGuide());
    }
}

TEST(UserHeaderResize, AResizeWithoutADropKeepsTheListsCount)
{
    UserHeaderModel model(4.0);
    char block = 0;
    model.AddBlock(&block);
    model.SetClientWidth(400);
    ASSERT_EQ(UserHeaderModel::kResize, model.PressAt(&block, 100, 1100, 0, 10));
    model.MoveResize(1050);
    EXPECT_EQ(8.0, model.GetShownCount());
    model.EndResize();
    model.ResetShownCount(4);
    EXPECT_EQ(4.0, model.GetShownCount());
    EXPECT_EQ(100, model.GetWidth());
    EXPECT_EQ(0, model.IsResizing());
}

}  // namespace
