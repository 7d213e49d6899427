/*
 * Drives ServerReply and ServerAddress with hand-made bytes and text. A reply on the wire is a
 * four-byte length, low byte first and counting itself, then a two-byte status, then the data. The
 * tests take a ServerReply through Restart, then NextChunk and Commit in turn until IsComplete,
 * and only then Parse. Feed plays the receiving loop and Head builds the length. The address test
 * needs no such order, since it works on text alone.
 */
#include "host/data/ServerReply.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "host/data/ServerAddress.h"
#include "host/data/ServerFrame.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Feeds bytes in pieces of at most `piece`, the way recv may hand them over.
int Feed(ServerReply& reply, const Bytes& bytes, int piece)
{
    size_t offset = 0;
    while (offset < bytes.size() && !reply.IsComplete()) {
        // NextChunk sets room to what the reply will take in this chunk. The smallest of room,
        // piece and the bytes left is copied, so even a piece of 10 brings just 4 bytes while the
        // length is awaited.
        int room = 0;
        unsigned char* chunk = reply.NextChunk(&room);
        int count = std::min({room, piece, static_cast<int>(bytes.size() - offset)});
        std::copy(bytes.begin() + offset, bytes.begin() + offset + count, chunk);
        offset += count;
        int result = reply.Commit(count);
        if (result != SRV_RECEIVE_OK) return result;
    }
    return SRV_RECEIVE_OK;
}

// Low byte first: 40000 is 0x9C40 and becomes 40 9C 00 00.
Bytes Head(uint32_t length)
{
    return {static_cast<unsigned char>(length), static_cast<unsigned char>(length >> 8),
            static_cast<unsigned char>(length >> 16), static_cast<unsigned char>(length >> 24)};
}

TEST(ServerReplyTest, AssemblesAndParsesWhateverTheChunking)
{
    const Bytes wire = {0x0A, 0x00, 0x00, 0x00, 0x00, 0x00, 0xD1, 0xD2, 0xD3, 0xD4};
    // Pieces of 1 and 3 cut through the length itself, 4 ends on it.
    for (int piece : {1, 3, 4, 10}) {
        ServerReply reply;
        reply.Restart();
        ASSERT_EQ(SRV_RECEIVE_OK, Feed(reply, wire, piece)) << piece;
        ASSERT_TRUE(reply.IsComplete()) << piece;
        EXPECT_EQ(Bytes(reply.Raw(), reply.Raw() + reply.RawLength()), wire);
        EXPECT_EQ(0, reply.Parse());
        EXPECT_EQ(Bytes({0xD1, 0xD2, 0xD3, 0xD4}),
                  Bytes(reply.Data(), reply.Data() + reply.DataLength()));
    }
}

TEST(ServerReplyTest, HeadOnlyReplyCarriesTheServersStatusAndNoData)
{
    struct Case {
        Bytes wire;
        // Read as a signed 16-bit number: 0B 00 gives 11, FF FF gives -1.
        int status;
    } cases[] = {{{0x06, 0, 0, 0, 0x00, 0x00}, 0},
                 {{0x06, 0, 0, 0, 0x0B, 0x00}, 11},
                 {{0x06, 0, 0, 0, 0xFF, 0xFF}, -1}};
    for (const Case& c : cases) {
        ServerReply reply;
        reply.Restart();
        ASSERT_EQ(SRV_RECEIVE_OK, Feed(reply, c.wire, 6));
        EXPECT_EQ(c.status, reply.Parse());
        EXPECT_EQ(0, reply.DataLength());
        EXPECT_EQ(nullptr, reply.Data());
    }
}

TEST(ServerReplyTest, RefusesAnnouncedLengthsOutsideTheSaneRange)
{
    // A length and a status alone make 6, so 5 falls just short; from 0x80000000 on, a signed
    // 32-bit length would be negative.
    const uint32_t lengths[] = {
        0, 1, 5, static_cast<uint32_t>(ServerReply::kMaxLength) + 1, 0x80000000u, 0xFFFFFFFFu};
    for (uint32_t length : lengths) {
        ServerReply reply;
        reply.Restart();
        Bytes wire = Head(length);
        wire.resize(16, 0);
        EXPECT_EQ(SRV_RECEIVE_MALFORMED, Feed(reply, wire, 16)) << length;
        EXPECT_FALSE(reply.IsComplete());
        // The four bytes of a refused length do not count as received.
        EXPECT_EQ(0, reply.RawLength());
    }
}

TEST(ServerReplyTest, ChunksNeverReachPastTheAnnouncedEnd)
{
    const int length = 40000;
    ServerReply reply;
    reply.Restart();
    Bytes head = Head(length);
    int room = 0;
    std::copy(head.begin(), head.end(), reply.NextChunk(&room));
    EXPECT_EQ(4, room);
    ASSERT_EQ(SRV_RECEIVE_OK, reply.Commit(4));
    std::vector<int> rooms;
    while (!reply.IsComplete()) {
        reply.NextChunk(&room);
        rooms.push_back(room);
        ASSERT_EQ(SRV_RECEIVE_OK, reply.Commit(room));
    }
    // 40000 less the 4 bytes of the length leaves 39996: one full chunk, then the remainder.
    EXPECT_EQ(std::vector<int>({ServerReply::kChunkLength, length - 4 - ServerReply::kChunkLength}),
              rooms);
    reply.NextChunk(&room);
    EXPECT_EQ(0, room);
    EXPECT_EQ(SRV_RECEIVE_MALFORMED, reply.Commit(1));
}

TEST(ServerReplyTest, RestartReusesTheBufferForASmallerReply)
{
    ServerReply reply;
    reply.Restart();
    // The status bytes are 0x5A too, which does no harm because this reply is never parsed.
    // Anything left of it would show up in the small reply's data.
    Bytes big = Head(64);
    big.resize(64, 0x5A);
    ASSERT_EQ(SRV_RECEIVE_OK, Feed(reply, big, 64));
    reply.Restart();
    const Bytes small = {0x07, 0, 0, 0, 0x00, 0x00, 0x42};
    ASSERT_EQ(SRV_RECEIVE_OK, Feed(reply, small, 7));
    EXPECT_EQ(7, reply.RawLength());
    EXPECT_EQ(0, reply.Parse());
    EXPECT_EQ(Bytes({0x42}), Bytes(reply.Data(), reply.Data() + reply.DataLength()));
}

TEST(ServerAddressTest, NormalisesDottedTextAsDecimal)
{
    // Leading zeros do not mean octal: 010 gives 10, not 8. There must be four groups, none empty
    // and none above 255.
    struct Case {
        const char* text;
        const char* normalised;  // nullptr: refused
    } cases[] = {
        {"010.001.002.003", "10.1.2.3"},
        {"127.0.0.1", "127.0.0.1"},
        {"255.255.255.255", "255.255.255.255"},
        {"1.2.3.300", nullptr},
        {"1.2.3", nullptr},
        {"1.2.3.4.5", nullptr},
        {"1..2.3", nullptr},
        {"1.2.3.", nullptr},
        {"99999999999.1.1.1", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        char out[ServerAddress::kTextSize] = {};
        bool ok = ServerAddress::Normalise(c.text, out);
        EXPECT_EQ(c.normalised != nullptr, ok) << c.text;
        if (ok && c.normalised) {
            EXPECT_STREQ(c.normalised, out) << c.text;
        }
    }
    EXPECT_FALSE(ServerAddress::LooksDotted("localhost"));
    EXPECT_FALSE(ServerAddress::LooksDotted("10.0.0.1a"));
}

}  // namespace
