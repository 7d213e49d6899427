/*
 * These tests pin down what a request keeps of its tag, kind, keys and data blocks. Tags are read
 * back through TagOf; blocks are checked by index, content and address, since the request must own
 * its copies. Bad input has to be refused without leaving a trace in the request.
 */
#include "foundation/DataRequest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

std::string TagOf(const DataRequest& request)
{
    char tag[DataRequest::kTagSize + 8];
    // The filler shows that GetTag ends the text itself: without its NUL, the x's would follow the
    // tag.
    std::memset(tag, 'x', sizeof tag);
    request.GetTag(tag);
    return tag;
}

TEST(DataRequest, ConstructorsKeepTagsThatFitAndEmptyLongerOnes)
{
    // With its NUL, a tag of 31 characters takes 32 bytes. One character more and the tag becomes
    // empty rather than being cut, in both constructors.
    const std::string fits(31, 'a');
    const std::string tooLong(32, 'b');
    const std::string farTooLong(200, 'c');

    EXPECT_EQ(fits, TagOf(DataRequest(fits.c_str(), 1)));
    EXPECT_EQ("", TagOf(DataRequest(tooLong.c_str(), 1)));
    EXPECT_EQ(fits, TagOf(DataRequest(kRecordKindMessage, fits.c_str(), 10000)));
    EXPECT_EQ("", TagOf(DataRequest(kRecordKindMessage, tooLong.c_str(), 10000)));
    EXPECT_EQ("", TagOf(DataRequest(kRecordKindMessage, farTooLong.c_str(), 10000)));
    EXPECT_EQ("", TagOf(DataRequest(kRecordKindMessage, nullptr, 10000)));
    EXPECT_EQ("予定0100", TagOf(DataRequest("予定0100", 1)));
}

TEST(DataRequest, ConstructorsSetKindAndKeys)
{
    DataRequest byKind(kRecordKindActivity, "activity0100", 10001);
    // Compared with the number itself, so a changed constant fails here.
    EXPECT_EQ(3, byKind.GetKind());
    EXPECT_EQ(10001, byKind.GetKey0());
    EXPECT_EQ(0, byKind.GetRecordNo());
    // Started at -1, so a key that GetKeys leaves unwritten shows up.
    int keys[4] = {-1, -1, -1, -1};
    byKind.GetKeys(&keys[0], &keys[1], &keys[2], &keys[3]);
    EXPECT_EQ(10001, keys[0]);
    // The OR is 0 only when all three keys are 0.
    EXPECT_EQ(0, keys[1] | keys[2] | keys[3]);

    DataRequest byTag("Schedule0100", 1);
    EXPECT_EQ(1, byTag.GetKind());
    EXPECT_EQ(0, byTag.GetKey0());
    EXPECT_EQ(0, byTag.GetBlockCount());
}

TEST(DataRequest, KeysAndRecordNumber)
{
    DataRequest request("Schedule0100", 1);
    request.SetKeys(7, 1, 2, 3);
    int key0 = 0, key1 = 0, key2 = 0, key3 = 0;
    request.GetKeys(&key0, &key1, &key2, &key3);
    EXPECT_EQ(7, key0);
    EXPECT_EQ(1, key1);
    EXPECT_EQ(2, key2);
    EXPECT_EQ(3, key3);
    // Null outputs are skipped, so a caller can ask for a single key.
    request.GetKeys(nullptr, nullptr, nullptr, nullptr);
    int onlyKey2 = 0;
    request.GetKeys(nullptr, nullptr, &onlyKey2, nullptr);
    EXPECT_EQ(2, onlyKey2);

    request.SetKey0(10002);
    request.SetRecordNo(20260101);
    EXPECT_EQ(10002, request.GetKey0());
    EXPECT_EQ(20260101, request.GetRecordNo());
}

TEST(DataRequest, BlocksAreNulTerminatedCopies)
{
    DataRequest request("Schedule0100", 1);
    EXPECT_EQ(0, request.GetBlockCount());
    EXPECT_EQ(nullptr, request.GetBlock(0));
    EXPECT_EQ(0u, request.GetBlockLength(0));

    char source[] = "abcde";
    // AddBlock answers with the new block's index, which is why the first gives 0 and failure
    // needs a negative value.
    EXPECT_EQ(0, request.AddBlock(source, 5));
    EXPECT_EQ(1, request.AddBlock(source, 5));
    EXPECT_EQ(2, request.AddBlock(source, 0));
    // Changed after the copies were made; block 0 must still start with 'a'.
    source[0] = 'z';

    EXPECT_EQ(3, request.GetBlockCount());
    // Six bytes are compared for a length of five, which takes in the added NUL.
    EXPECT_EQ(0, std::memcmp("abcde", request.GetBlock(0), 6));
    EXPECT_EQ(5u, request.GetBlockLength(0));
    EXPECT_NE(request.GetBlock(0), request.GetBlock(1));
    // A block of length 0 still has memory, holding just the NUL.
    EXPECT_EQ(0, request.GetBlock(2)[0]);
    EXPECT_EQ(0u, request.GetBlockLength(2));

    EXPECT_EQ(nullptr, request.GetBlock(-1));
    EXPECT_EQ(nullptr, request.GetBlock(3));
    EXPECT_EQ(0u, request.GetBlockLength(3));
}

TEST(DataRequest, RefusesBlocksItCannotCopy)
{
    DataRequest request("Schedule0100", 1);
    EXPECT_EQ(-1, request.AddBlock(nullptr, 4));
    // This is the largest unsigned value, where one more byte for the NUL would wrap to 0.
    EXPECT_EQ(-1, request.AddBlock("x", static_cast<unsigned>(-1)));
    // Null with length 0 is an empty block, not an error; its index 0 shows that the two refused
    // calls added nothing.
    EXPECT_EQ(0, request.AddBlock(nullptr, 0));
    EXPECT_EQ(1, request.GetBlockCount());
}

TEST(DataRequest, ClearFreesEveryBlockOnce)
{
    DataRequest request("Schedule0100", 1);
    for (int i = 0; i < 3; ++i) request.AddBlock("record", 6);
    EXPECT_EQ(3, request.Clear());
    EXPECT_EQ(0, request.GetBlockCount());
    // The count is of blocks freed by this call, so a second Clear finds none.
    EXPECT_EQ(0, request.Clear());
    EXPECT_EQ(0, request.AddBlock("again", 5)) << "a cleared request takes new blocks";
}

}  // namespace
