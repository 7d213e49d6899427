/*
 * Checks, without a server, the exact bytes that ServerFrame builds for a request and the
 * arguments it refuses. A frame starts with its own total length as a little-endian int32, then
 * one command byte, then in most commands the four bytes of the session, then the command's data.
 * The payload constants serve both sides: the accepting table frames them as they stand, and the
 * refusal table alters copies at fixed offsets. A change to a constant therefore moves the
 * expected frames and the patch offsets with it.
 */
#include "host/data/ServerFrame.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Four different bytes, so a wrong byte order or a shifted field shows up in the comparison.
const int32_t kSession = 0x11223344;  // 44 33 22 11
const int32_t kUser = 10001;          // 11 27 00 00

// Copies the bytes out of the frame, so the result stays the same when the frame is built again. A
// length of 0 gives an empty vector.
Bytes FrameOf(const ServerFrame& frame)
{
    return Bytes(frame.Data(), frame.Data() + frame.Length());
}

// One row of the accepting table: build fills the frame it is given and returns its status, and
// expected holds the whole frame, length field included. The name only labels a failure.
struct FrameCase {
    const char* name;
    std::function<int(ServerFrame&)> build;
    Bytes expected;
};

// A two-byte count of 1, then the id 0x2715, which is 10005, in four bytes from offset 2, then two
// closing bytes.
const Bytes kLinkPayload = {0x01, 0x00, 0x15, 0x27, 0x00, 0x00, 0x00, 0x00};
// The tag "Sc" with its NUL takes 3 bytes. Behind it come 13 more: one byte, the key pair of two
// int32 from offset 4, and the user id 10001 from offset 12.
const Bytes kGetDataPayload = {'S', 'c', 0x00, 0x00, 0,    0,    0,    0,
                               0,   0,   0,    0,    0x11, 0x27, 0x00, 0x00};
// Record count 1, tag "T" with its NUL, one byte, then at offset 5 an owner count of 1, at 7 the
// owner 10001 and at 11 the data length 2, followed by exactly two data bytes.
const Bytes kAddRecordsPayload = {0x01, 0x00, 'T',  0x00, 0x00, 0x01, 0x00, 0x11, 0x27,
                                  0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0xAA, 0xBB};
// Laid out like the added record up to the owner, but the stamp 7 stands at offset 11 and pushes
// the data length 1 to offset 15.
const Bytes kChangeRecordsPayload = {0x01, 0x00, 'T',  0x00, 0x00, 0x01, 0x00, 0x11, 0x27, 0x00,
                                     0x00, 0x07, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0xCC};
// Ends with the stamp at offset 11. A deletion carries neither a data length nor data, so the 15
// bytes are complete.
const Bytes kDeleteRecordsPayload = {0x01, 0x00, 'T',  0x00, 0x00, 0x01, 0x00, 0x11,
                                     0x27, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00};
// Two items follow each other with no count in front: 12 bytes from 'A' to 0xEE and 11 bytes from
// 'B' on. The last int32, 3, starts at offset 19.
const Bytes kCommand10Payload = {'A',  0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01,
                                 0x00, 0x00, 0x00, 0xEE, 'B',  0x00, 0x00, 0x02,
                                 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00};
// The name "Yu" with its NUL, the section 100 at offset 3 and the password "p" from offset 7. The
// int32 at offset 15 is the length of the closing block: 9, for the bytes from offset 19 to the
// end at 28.
const Bytes kAddUserPayload = {'Y',  'u',  0x00, 0x64, 0x00, 0x00, 0x00, 'p',  0x00, 0,
                               0,    0,    0,    0x03, 0x01, 0x09, 0x00, 0x00, 0x00, 0x07,
                               0x00, 0x00, 0x00, 0,    0,    0,    0,    0};
// The user id comes first here, which shifts the name to offset 4 and the section to 7. Offset 11
// holds the flag that must be set when a password follows, here "q". The length 13 at offset 20
// covers the block from offset 24 to the end at 37.
const Bytes kChangeUserPayload = {0x11, 0x27, 0x00, 0x00, 'Y',  'u',  0x00, 0x64, 0x00, 0x00,
                                  0x00, 0x01, 'q',  0x00, 0,    0,    0,    0,    0x02, 0x00,
                                  0x0D, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00, 0,    0,
                                  0,    0,    0,    0x02, 0x00, 0x00, 0x00};
// The length 25 as an int32, then the 25 bytes of the matrix. The values repeat from 1 to 5, so a
// row that is lost or shifted by one changes the frame.
const Bytes kAuthorityPayload = {0x19, 0x00, 0x00, 0x00, 1, 2, 3, 4, 5, 1, 2, 3, 4, 5, 1,
                                 2,    3,    4,    5,    1, 2, 3, 4, 5, 1, 2, 3, 4, 5};

// Calls one of the builders that share the signature session, bytes, length, chosen by a member
// pointer, so the tables need to name only the builder and its payload. An empty payload is passed
// on with length 0.
int Raw(ServerFrame& frame, int (ServerFrame::*build)(int32_t, const unsigned char*, int),
        const Bytes& payload)
{
    return (frame.*build)(kSession, payload.data(), static_cast<int>(payload.size()));
}

// The rows run in the order of their command bytes, 0x01 to 0x19. The length field counts itself:
// Logon with "abc" has 4 bytes of length, 1 of command, 4 of user id and 4 of text with its NUL,
// 13 or 0x0D in all. The two logon commands carry the user id where the later commands of a
// session carry the session, and GetOrgData has neither.
std::vector<FrameCase> AllCommands()
{
    // Captured by copy in the first row, because the lambda is called after this function has
    // returned. The other rows use constants of the namespace and need no capture.
    const unsigned char zeroBlock[20] = {};
    return {
        {"GetOrgData",
         [=](ServerFrame& f) { return f.GetOrgData(0, zeroBlock, 20); },
         {0x21, 0x00, 0x00, 0x00, 0x01, '1', '.', '1', '1',  // length 33, command 1, version
          0,    0,    0,    0,    0,    0,   0,   0,   0,   0,
          0,    0,    0,    0,    0,    0,   0,   0,   0,   0,  // the block: five int32 0
          0xFF, 0xFF, 0xFF, 0xFF}},
        {"Logon",
         [](ServerFrame& f) { return f.Logon(kUser, "abc"); },
         {0x0D, 0x00, 0x00, 0x00, 0x02, 0x11, 0x27, 0x00, 0x00, 'a', 'b', 'c', 0x00}},
        {"Logoff",
         [](ServerFrame& f) { return f.Logoff(kSession); },
         {0x09, 0x00, 0x00, 0x00, 0x03, 0x44, 0x33, 0x22, 0x11}},
        {"ChangePassword",
         [](ServerFrame& f) { return f.ChangePassword(kSession, "ab", "xyz"); },
         {0x10, 0x00, 0x00, 0x00, 0x04, 0x44, 0x33, 0x22, 0x11, 'a', 'b', 0x00, 'x', 'y', 'z',
          0x00}},
        {"Link",
         [](ServerFrame& f) { return Raw(f, &ServerFrame::Link, kLinkPayload); },
         {0x11, 0x00, 0x00, 0x00, 0x05, 0x44, 0x33, 0x22, 0x11, 0x01, 0x00, 0x15, 0x27, 0x00, 0x00,
          0x00, 0x00}},
        {"GetData",
         [](ServerFrame& f) { return f.GetData(kSession, kGetDataPayload.data(), 16, -1); },
         {0x1D, 0x00, 0x00, 0x00, 0x06, 0x44, 0x33, 0x22, 0x11, 'S',  'c',  0x00, 0x00, 0,   0,
          0,    0,    0,    0,    0,    0,    0x11, 0x27, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"AddRecords",
         [](ServerFrame& f) { return Raw(f, &ServerFrame::AddRecords, kAddRecordsPayload); },
         {0x1A, 0x00, 0x00, 0x00, 0x07, 0x44, 0x33, 0x22, 0x11, 0x01, 0x00, 'T',  0x00,
          0x00, 0x01, 0x00, 0x11, 0x27, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0xAA, 0xBB}},
        {"ChangeRecords",
         [](ServerFrame& f) { return Raw(f, &ServerFrame::ChangeRecords, kChangeRecordsPayload); },
         {0x1D, 0x00, 0x00, 0x00, 0x08, 0x44, 0x33, 0x22, 0x11, 0x01, 0x00, 'T',  0x00, 0x00, 0x01,
          0x00, 0x11, 0x27, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0xCC}},
        {"DeleteRecords",
         [](ServerFrame& f) { return Raw(f, &ServerFrame::DeleteRecords, kDeleteRecordsPayload); },
         {0x18, 0x00, 0x00, 0x00, 0x09, 0x44, 0x33, 0x22, 0x11, 0x01, 0x00, 'T',
          0x00, 0x00, 0x01, 0x00, 0x11, 0x27, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00}},
        {"Command10",
         [](ServerFrame& f) { return Raw(f, &ServerFrame::Command10, kCommand10Payload); },
         {0x20, 0x00, 0x00, 0x00, 0x0A, 0x44, 0x33, 0x22, 0x11, 'A',  0x00,
          0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0xEE, 'B',
          0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00}},
        {"Command11",
         [](ServerFrame& f) { return f.Command11(kSession, "T", 5); },
         {0x0F, 0x00, 0x00, 0x00, 0x0B, 0x44, 0x33, 0x22, 0x11, 'T', 0x00, 0x05, 0x00, 0x00, 0x00}},
        {"Cleanup",
         [](ServerFrame& f) { return f.Cleanup(kSession); },
         {0x09, 0x00, 0x00, 0x00, 0x0C, 0x44, 0x33, 0x22, 0x11}},
        {"AddUser",
         [](ServerFrame& f) { return Raw(f, &ServerFrame::AddUser, kAddUserPayload); },
         {0x25, 0x00, 0x00, 0x00, 0x0D, 0x44, 0x33, 0x22, 0x11, 'Y',  'u',  0x00, 0x64,
          0x00, 0x00, 0x00, 'p',  0x00, 0,    0,    0,    0,    0x03, 0x01, 0x09, 0x00,
          0x00, 0x00, 0x07, 0x00, 0x00, 0x00, 0,    0,    0,    0,    0}},
        {"ChangeUser",
         [](ServerFrame& f) { return Raw(f, &ServerFrame::ChangeUser, kChangeUserPayload); },
         {0x2E, 0x00, 0x00, 0x00, 0x0E, 0x44, 0x33, 0x22, 0x11, 0x11, 0x27, 0x00,
          0x00, 'Y',  'u',  0x00, 0x64, 0x00, 0x00, 0x00, 0x01, 'q',  0x00, 0,
          0,    0,    0,    0x02, 0x00, 0x0D, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00,
          0x00, 0,    0,    0,    0,    0,    0x02, 0x00, 0x00, 0x00}},
        {"DeleteUser",
         [](ServerFrame& f) { return f.DeleteUser(kSession, kUser); },
         {0x0D, 0x00, 0x00, 0x00, 0x0F, 0x44, 0x33, 0x22, 0x11, 0x11, 0x27, 0x00, 0x00}},
        {"AddSection",
         [](ServerFrame& f) { return f.AddSection(kSession, "Ka", 10); },
         {0x10, 0x00, 0x00, 0x00, 0x10, 0x44, 0x33, 0x22, 0x11, 'K', 'a', 0x00, 0x0A, 0x00, 0x00,
          0x00}},
        {"ChangeSection",
         [](ServerFrame& f) { return f.ChangeSection(kSession, 100, "Ka", 10, 3); },
         {0x18, 0x00, 0x00, 0x00, 0x11, 0x44, 0x33, 0x22, 0x11, 0x64, 0x00, 0x00,
          0x00, 'K',  'a',  0x00, 0x0A, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00}},
        {"DeleteSection",
         [](ServerFrame& f) { return f.DeleteSection(kSession, 100); },
         {0x0D, 0x00, 0x00, 0x00, 0x12, 0x44, 0x33, 0x22, 0x11, 0x64, 0x00, 0x00, 0x00}},
        {"SetAuthorities",
         [](ServerFrame& f) { return Raw(f, &ServerFrame::SetAuthorities, kAuthorityPayload); },
         {0x26, 0x00, 0x00, 0x00, 0x13, 0x44, 0x33, 0x22, 0x11, 0x19, 0x00, 0x00, 0x00,
          1,    2,    3,    4,    5,    1,    2,    3,    4,    5,    1,    2,    3,
          4,    5,    1,    2,    3,    4,    5,    1,    2,    3,    4,    5}},
        {"AdminLogon",
         [](ServerFrame& f) { return f.AdminLogon(kUser, "abc"); },
         {0x0D, 0x00, 0x00, 0x00, 0x14, 0x11, 0x27, 0x00, 0x00, 'a', 'b', 'c', 0x00}},
        {"AdminLogoff",
         [](ServerFrame& f) { return f.AdminLogoff(kSession); },
         {0x09, 0x00, 0x00, 0x00, 0x15, 0x44, 0x33, 0x22, 0x11}},
        {"DeleteData",
         [](ServerFrame& f) { return f.DeleteData(kSession, "T", 5); },
         {0x0F, 0x00, 0x00, 0x00, 0x16, 0x44, 0x33, 0x22, 0x11, 'T', 0x00, 0x05, 0x00, 0x00, 0x00}},
        {"GetUpdateTable",
         [](ServerFrame& f) { return f.GetUpdateTable(kSession); },
         {0x09, 0x00, 0x00, 0x00, 0x17, 0x44, 0x33, 0x22, 0x11}},
        {"LogoffAll",
         [](ServerFrame& f) { return f.LogoffAll(kSession); },
         {0x09, 0x00, 0x00, 0x00, 0x18, 0x44, 0x33, 0x22, 0x11}},
        {"GetLogonUsers",
         [](ServerFrame& f) { return f.GetLogonUsers(kSession); },
         {0x09, 0x00, 0x00, 0x00, 0x19, 0x44, 0x33, 0x22, 0x11}},
    };
}

TEST(ServerFrameTest, FramesEveryCommandByteForByte)
{
    std::vector<FrameCase> cases = AllCommands();
    // Guards the table itself: a row that drops out would otherwise just test less without
    // failing.
    ASSERT_EQ(25u, cases.size());
    for (const FrameCase& c : cases) {
        ServerFrame frame;
        EXPECT_EQ(SRV_STATUS_OK, c.build(frame)) << c.name;
        EXPECT_EQ(c.expected, FrameOf(frame)) << c.name;
    }
}

// Takes the bytes by value, so the shared constant stays as it is, and overwrites from offset at
// onward. The length never grows, and the offset is not checked: it must leave room for the whole
// replacement.
Bytes Patched(Bytes bytes, size_t at, std::initializer_list<unsigned char> replacement)
{
    for (unsigned char b : replacement) bytes[at++] = b;
    return bytes;
}

// Works on its own copy as well, and makes a payload longer than its contents account for.
Bytes Appended(Bytes bytes, std::initializer_list<unsigned char> extra)
{
    bytes.insert(bytes.end(), extra);
    return bytes;
}

TEST(ServerFrameTest, RefusesBadArgumentsAndFramesNothing)
{
    // One byte more than the longest tag, which is 32; the text limits test further down shows
    // that 32 is still accepted.
    const std::string tag33(33, 'T');
    // One byte more than the 20 a section name may have.
    const std::string name21(21, 'N');
    // Only the first byte is set, so the first int32 of the block is 1 and its partner 0, a pair
    // that is neither wholly set nor wholly zero.
    const unsigned char halfPairBlock[20] = {1};
    const Bytes empty;
    struct Refusal {
        const char* name;
        std::function<int(ServerFrame&)> build;
    };
    // The rows that capture by reference use the locals above, which is sound because the loop
    // over the table runs in this same function.
    const std::vector<Refusal> refusals = {
        {"org data block of 19 bytes",
         [=](ServerFrame& f) { return f.GetOrgData(0, halfPairBlock, 19); }},
        {"org data first pair half set",
         [=](ServerFrame& f) { return f.GetOrgData(0, halfPairBlock, 20); }},
        {"logon without user", [](ServerFrame& f) { return f.Logon(0, "abc"); }},
        {"logon password of 9", [](ServerFrame& f) { return f.Logon(kUser, "123456789"); }},
        {"logon null password", [](ServerFrame& f) { return f.Logon(kUser, nullptr); }},
        {"admin logon password of 9",
         [](ServerFrame& f) { return f.AdminLogon(kUser, "123456789"); }},
        {"logoff without session", [](ServerFrame& f) { return f.Logoff(0); }},
        {"new password of 9",
         [](ServerFrame& f) { return f.ChangePassword(kSession, "a", "123456789"); }},
        {"link id 0",
         [&](ServerFrame& f) {
             // Clears the two nonzero bytes 0x15 and 0x27 of the id, so 10005 becomes 0 while the
             // length of the payload stays right.
             return Raw(f, &ServerFrame::Link, Patched(kLinkPayload, 2, {0, 0}));
         }},
        {"link count past end",
         [&](ServerFrame& f) { return Raw(f, &ServerFrame::Link, Patched(kLinkPayload, 0, {2})); }},
        {"link trailing byte",
         [&](ServerFrame& f) { return Raw(f, &ServerFrame::Link, Appended(kLinkPayload, {0})); }},
        {"get data key pair half set",
         [&](ServerFrame& f) {
             // Sets the first half of the key pair to 1 and leaves the second at 0.
             Bytes payload = Patched(kGetDataPayload, 4, {1});
             return f.GetData(kSession, payload.data(), static_cast<int>(payload.size()), 0);
         }},
        {"get data tag of 33",
         [&](ServerFrame& f) {
             // The 14 zero bytes added next stand for the tag's NUL and the 13 bytes that follow a
             // tag, so the payload has the size that a tag of 33 calls for, 47 bytes.
             Bytes payload(tag33.begin(), tag33.end());
             payload.resize(payload.size() + 14, 0);
             return f.GetData(kSession, payload.data(), static_cast<int>(payload.size()), 0);
         }},
        {"get data one byte long",
         [&](ServerFrame& f) {
             // One byte behind the user id is enough for a refusal: the payload has to end exactly
             // where its last field ends.
             Bytes payload = Appended(kGetDataPayload, {0});
             return f.GetData(kSession, payload.data(), static_cast<int>(payload.size()), 0);
         }},
        {"add records count 0",
         [&](ServerFrame& f) {
             return Raw(f, &ServerFrame::AddRecords, Patched(kAddRecordsPayload, 0, {0}));
         }},
        {"add records owner count 0",
         [&](ServerFrame& f) {
             // Offset 5 is the low byte of the owner count, which drops from 1 to 0.
             return Raw(f, &ServerFrame::AddRecords, Patched(kAddRecordsPayload, 5, {0}));
         }},
        {"add records data length 0",
         [&](ServerFrame& f) {
             return Raw(f, &ServerFrame::AddRecords, Patched(kAddRecordsPayload, 11, {0}));
         }},
        {"add records data past end",
         [&](ServerFrame& f) {
             // The length at offset 11 now claims 3 data bytes while only 0xAA and 0xBB are there,
             // so reading on would run past the payload.
             return Raw(f, &ServerFrame::AddRecords, Patched(kAddRecordsPayload, 11, {3}));
         }},
        {"add records twice the same owner",
         [&](ServerFrame& f) {
             // Written out in full because a second owner makes the payload longer than a patch
             // can. The owner count is 2 and both entries are 10001; the single data byte matches
             // its length, so the repeated owner is what is left to refuse.
             Bytes payload = {0x01, 0x00, 'T',  0x00, 0x00, 0x02, 0x00, 0x11, 0x27, 0x00,
                              0x00, 0x11, 0x27, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0xAA};
             return Raw(f, &ServerFrame::AddRecords, payload);
         }},
        {"change records stamp 0",
         [&](ServerFrame& f) {
             // Turns the stamp from 7 to 0. A changed record needs a nonzero stamp, as does a
             // deleted one.
             return Raw(f, &ServerFrame::ChangeRecords, Patched(kChangeRecordsPayload, 11, {0}));
         }},
        {"delete records stamp 0",
         [&](ServerFrame& f) {
             return Raw(f, &ServerFrame::DeleteRecords, Patched(kDeleteRecordsPayload, 11, {0}));
         }},
        {"delete records trailing byte",
         [&](ServerFrame& f) {
             return Raw(f, &ServerFrame::DeleteRecords, Appended(kDeleteRecordsPayload, {0}));
         }},
        {"command 10 last value 0",
         [&](ServerFrame& f) {
             // Hits the second item only, so the check has to get past the first item and its data
             // byte to notice the 0.
             return Raw(f, &ServerFrame::Command10, Patched(kCommand10Payload, 19, {0}));
         }},
        {"command 11 tag of 33",
         [&](ServerFrame& f) { return f.Command11(kSession, tag33.c_str(), 1); }},
        {"add user section 0",
         [&](ServerFrame& f) {
             // The section 100 is a single nonzero byte, 0x64, so clearing that one makes the
             // section 0.
             return Raw(f, &ServerFrame::AddUser, Patched(kAddUserPayload, 3, {0}));
         }},
        {"add user block length off by one",
         [&](ServerFrame& f) {
             // With 8 in place of 9, one byte of the closing block is left over, and the length
             // has to match the rest exactly.
             return Raw(f, &ServerFrame::AddUser, Patched(kAddUserPayload, 15, {8}));
         }},
        {"change user password without flag",
         [&](ServerFrame& f) {
             // Clears the flag but leaves the password "q" in place, and the two contradict each
             // other.
             return Raw(f, &ServerFrame::ChangeUser, Patched(kChangeUserPayload, 11, {0}));
         }},
        {"change user id 0",
         [&](ServerFrame& f) {
             return Raw(f, &ServerFrame::ChangeUser, Patched(kChangeUserPayload, 0, {0, 0}));
         }},
        {"delete user 0", [](ServerFrame& f) { return f.DeleteUser(kSession, 0); }},
        {"add section name of 21",
         [&](ServerFrame& f) { return f.AddSection(kSession, name21.c_str(), 10); }},
        {"change section below itself",
         [](ServerFrame& f) { return f.ChangeSection(kSession, 100, "K", 100, 1); }},
        {"delete section 0", [](ServerFrame& f) { return f.DeleteSection(kSession, 0); }},
        {"authorities empty",
         [&](ServerFrame& f) { return Raw(f, &ServerFrame::SetAuthorities, empty); }},
        {"delete data tag of 33",
         [&](ServerFrame& f) { return f.DeleteData(kSession, tag33.c_str(), 1); }},
        {"logon users without session", [](ServerFrame& f) { return f.GetLogonUsers(0); }},
    };
    for (const Refusal& r : refusals) {
        ServerFrame frame;
        // Fills the frame with a valid request of 9 bytes first. The length 0 expected after the
        // refusal thus proves that the old request was dropped and cannot be sent in place of the
        // refused one.
        ASSERT_EQ(SRV_STATUS_OK, frame.Logoff(kSession));
        EXPECT_EQ(SRV_STATUS_BAD_ARGUMENT, r.build(frame)) << r.name;
        EXPECT_EQ(0, frame.Length()) << r.name;
    }
}

TEST(ServerFrameTest, TextLimitsCountBytesUpToTheNul)
{
    ServerFrame frame;
    EXPECT_EQ(SRV_STATUS_OK, frame.Logon(kUser, "12345678"));
    // 4 bytes of length, 1 of command, 4 of user id and 9 for the eight characters with their NUL.
    EXPECT_EQ(18, frame.Length());
    // Ten double-byte characters are twenty bytes: the longest section name.
    EXPECT_EQ(SRV_STATUS_OK, frame.AddSection(kSession, "営業部営業部営業部営", 10));
    // One character more makes 22 bytes, past the limit of 20. The limit counts bytes, since
    // eleven characters alone would be well inside it.
    EXPECT_EQ(SRV_STATUS_BAD_ARGUMENT, frame.AddSection(kSession, "営業部営業部営業部営業", 10));
    EXPECT_EQ(SRV_STATUS_OK, frame.DeleteData(kSession, std::string(32, 'T').c_str(), 0));
    // Empty passwords are accepted as old and as new one; the refusals above show that a null
    // pointer for a password is not.
    EXPECT_EQ(SRV_STATUS_OK, frame.ChangePassword(kSession, "", ""));
}

// The counterpart of the refused password without a flag: here the flag at offset 10 is 0 and the
// password after it is only its NUL, so the two agree. The closing block is also shorter than in
// the shared payload, with the length 4 at offset 18 for the last four of 26 bytes.
TEST(ServerFrameTest, EmptyChangeUserPasswordNeedsNoFlag)
{
    Bytes payload = {0x11, 0x27, 0x00, 0x00, 'Y',  0x00, 0x64, 0x00, 0x00, 0x00, 0x00, 0x00, 0,
                     0,    0,    0,    0x01, 0x00, 0x04, 0x00, 0x00, 0x00, 0,    0,    0,    0};
    ServerFrame frame;
    EXPECT_EQ(SRV_STATUS_OK, Raw(frame, &ServerFrame::ChangeUser, payload));
}

}  // namespace
