/*
 * Checks a reusable byte buffer: Reset hands back the same block while the request fits its
 * capacity, moves on to a larger one when it does not, and zeroes just the bytes asked for.
 */
#include "foundation/ScratchBuffer.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(ScratchBuffer, ReuseZeroesOnlyWhatIsAskedFor)
{
    ScratchBuffer buffer;
    EXPECT_EQ(nullptr, buffer.GetData());
    unsigned char* block = buffer.Reset(16);
    ASSERT_NE(nullptr, block);
    std::memset(block, 0xAB, 16);

    EXPECT_EQ(block, buffer.Reset(8));
    for (int i = 0; i < 8; ++i) EXPECT_EQ(0, block[i]);
    // Bytes 8 to 15 keep the 0xAB fill: a caller must not expect zeroes past the size it asked
    // for.
    for (int i = 8; i < 16; ++i) EXPECT_EQ(0xAB, block[i]);
    EXPECT_EQ(16, buffer.GetCapacity());

    unsigned char* larger = buffer.Reset(32);
    ASSERT_NE(nullptr, larger);
    EXPECT_EQ(32, buffer.GetCapacity());
    for (int i = 0; i < 32; ++i) EXPECT_EQ(0, larger[i]);
}

TEST(ScratchBuffer, NegativeSizeIsRefused)
{
    ScratchBuffer buffer;
    ASSERT_NE(nullptr, buffer.Reset(4));
    EXPECT_EQ(nullptr, buffer.Reset(-1));
    EXPECT_EQ(4, buffer.GetCapacity());
}

}  // namespace
