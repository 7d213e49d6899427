/*
 * Checks how the client reads and writes the server's binary data, without a network. Byte strings
 * are put together field by field with Builder and given to OrgServerImage, which parses an
 * organisation image and turns it into the comma-separated snapshot texts that OrgData loads, and
 * to LoggedOnUsers, which merges session reports. Well-formed input is compared field by field;
 * damaged or cut input has to come back as kMalformed. The last tests go the other way: from a
 * status to its message box, and from a user record to the bytes that are sent.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "OrgMemoryFiles.h"
#include "host/data/LoggedOnUsers.h"
#include "host/data/OrgData.h"
#include "host/data/OrgDataServer.h"
#include "host/data/OrgServerError.h"
#include "host/data/OrgServerImage.h"
#include "host/data/OrgServerPayload.h"

namespace {

using Bytes = std::vector<unsigned char>;
// Lies outside the 32-bit range, so it can't collide with a length that a test passes on purpose,
// such as 0, -4 or 0x7FFFFFFF.
constexpr int64_t kBodyLength = INT64_MIN;  // the record length field counts the body

// Appends little-endian fields without padding. Each call returns the builder itself, so a chain
// of calls reads in the order of the bytes.
struct Builder {
    Bytes bytes;
    Builder& I8(int v)
    {
        bytes.push_back(static_cast<unsigned char>(v));
        return *this;
    }
    Builder& I16(int v)
    {
        I8(v & 0xFF);
        return I8((v >> 8) & 0xFF);
    }
    // Takes 64 bits so that signed and unsigned 32-bit values both fit, and keeps the low four
    // bytes. The shift is done on the unsigned value, so -1 gives FF FF FF FF and 10001 (0x2711)
    // gives 11 27 00 00.
    Builder& I32(int64_t v)
    {
        for (int i = 0; i < 4; ++i)
            I8(static_cast<int>((static_cast<uint64_t>(v) >> (8 * i)) & 0xFF));
        return *this;
    }
    // Adds no NUL: used for the four-byte stamps and for texts that have to lack their end.
    Builder& Raw(const std::string& s)
    {
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    Builder& Text(const std::string& s)
    {
        Raw(s);
        return I8(0);
    }
    // The length field counts the body alone, not its own four bytes. A length given by the caller
    // is written as it is while the body stays whole, which is how a record comes to lie about its
    // size.
    Builder& Record(const Bytes& body, int64_t length = kBodyLength)
    {
        I32(length == kBodyLength ? static_cast<int64_t>(body.size()) : length);
        bytes.insert(bytes.end(), body.begin(), body.end());
        return *this;
    }
};

// The fields before the name take 22 bytes (4+1+4+1+4+4+4), so the name starts at offset 22; tests
// that damage a record count from there. An order of -1 leaves the field out, and without the
// extension block neither the texts nor the order are written.
Bytes UserBody(int32_t id, int32_t section, const std::string& name, std::vector<int32_t> links,
               bool deleted, bool extension, int64_t order = -1, const std::string& text1 = "")
{
    Builder b;
    b.I32(0).I8(0).I32(0).I8(deleted ? 1 : 0).I32(id).I32(section).I32(0).Text(name).I8(3).I8(1);
    b.I16(static_cast<int>(links.size()));
    for (int32_t link : links) b.I32(link);
    b.I32(extension ? 1 : 0);
    if (extension) {
        b.I32(0x1234).Text(text1).Text("t2").Text("t3").Text("t4").Text("t5");
        if (order >= 0) b.I32(order);
    }
    return b.bytes;
}

// Here the deleted mark comes before the id, unlike in a user record. An order of -1 leaves the
// last field out, while 0 is written and read back as "use the id".
Bytes SectionBody(int32_t id, int32_t parent, const std::string& name, int deleted = 0,
                  int64_t order = -1)
{
    Builder b;
    b.I32(0).I8(deleted).I32(0).I32(id).I32(parent).Text(name);
    if (order >= 0) b.I32(order);
    return b.bytes;
}

// The image's order isn't that of the parsed stamps: the number 2 after ST03 ends up in stamps[1],
// and ST03 itself in stamps[2]. The count is only announced here; the caller has to append the
// matching records.
Builder Head(int32_t users)
{
    Builder b;
    b.Raw("ST01").Raw("ST03").I32(2).I8(0).I32(users);
    return b;
}

// Has to follow the last user record directly, as nothing but the announced user count tells the
// parser where the sections begin.
Builder& SectionHead(Builder& b, int32_t sections)
{
    return b.Raw("ST05").I32(4).I8(0).I32(sections);
}

// Always writes 25 authority bytes, whatever length it announces, so 26 or -1 gives an image that
// contradicts itself. The values run 0, 1, 2, 3, 0 and so on, which makes entry 2 equal 2 and
// entry 3 equal 3.
Builder& Tail(Builder& b, int32_t authorityLength = 25)
{
    b.Raw("ST06").I32(authorityLength);
    for (int i = 0; i < 25; ++i) b.I8(i % 4);
    return b;
}

// Two sections (one marked deleted), three users: one with links, one deleted, one without
// the extension block.
Bytes GoodImage()
{
    Builder b = Head(3);
    // One record for several rules: the comma in the name and the line break in the first text
    // have to be cleaned, and the links lead to a user as well as to a section.
    b.Record(UserBody(10001, 100, "山田,太郎", {10002, 101}, false, true, 7, "a\r\nb"));
    b.Record(UserBody(10002, 100, "佐藤", {10001}, true, true));
    b.Record(UserBody(10003, 101, "表示", {}, false, false));
    SectionHead(b, 3);
    b.Record(SectionBody(100, 10, "総務部", 0, 5));
    b.Record(SectionBody(101, 100, "開発", 0, 0));
    b.Record(SectionBody(102, 100, "消えた", 1));
    return Tail(b).bytes;
}

// An empty image is passed as a null pointer with length 0, so the parser has to check the length
// before it reads.
int ParseBytes(const Bytes& bytes, OrgImage& image)
{
    return OrgServerImage::Parse(bytes.empty() ? nullptr : bytes.data(),
                                 static_cast<int>(bytes.size()), image);
}

TEST(OrgServerImageTest, ParsesUsersSectionsStampsAndAuthorities)
{
    OrgImage image;
    ASSERT_EQ(1, ParseBytes(GoodImage(), image));
    EXPECT_EQ(0, std::memcmp(&image.stamps[0], "ST01", 4));
    EXPECT_EQ(0, std::memcmp(&image.stamps[2], "ST03", 4));
    EXPECT_EQ(2u, image.stamps[1]);
    EXPECT_EQ(4u, image.stamps[3]);
    EXPECT_EQ(0, std::memcmp(&image.stamps[5], "ST06", 4));
    ASSERT_EQ(3u, image.users.size());
    EXPECT_EQ(7u, image.users[0].displayOrder);
    EXPECT_EQ(0x34, image.users[0].value);  // low 8 bits
    EXPECT_EQ((std::vector<int32_t>{10002, 101}), image.users[0].links);
    EXPECT_TRUE(image.users[1].deleted);
    EXPECT_EQ(10002u, image.users[1].displayOrder);  // absent order: the id
    EXPECT_EQ(10003u, image.users[2].displayOrder);  // no extension: the id, empty texts
    EXPECT_EQ("", image.users[2].texts[0]);
    ASSERT_EQ(2u, image.sections.size());  // the deleted record is skipped
    EXPECT_EQ(5u, image.sections[0].record.displayOrder);
    EXPECT_EQ(101u, image.sections[1].record.displayOrder);  // 0: the id
    EXPECT_EQ(3, image.authorities[3]);
}

TEST(OrgServerImageTest, SnapshotLinesWithCleanedTexts)
{
    OrgImage image;
    ASSERT_EQ(1, ParseBytes(GoodImage(), image));
    std::string sections, users, relations;
    OrgServerImage::BuildSnapshots(image, sections, users, relations);
    // A user's links (kind 1) come before the line that places the user in a section (kind 0). The
    // deleted user 10002 is placed under 90 instead of its section 100, and its own link to 10001
    // is dropped. Section lines follow the users.
    EXPECT_EQ(
        "10001,10002,1\r\n10001,101,1\r\n100,10001,0\r\n90,10002,0\r\n101,10003,0\r\n10,100,"
        "0\r\n100,101,0\r\n",
        relations);
    EXPECT_EQ("100,総務部,5\r\n101,開発,101\r\n", sections);
    // Position 0 means that this is the first line. The comma in the name became one space, CR and
    // LF one space each (hence two between a and b), and 52 is 0x34, the low byte of 0x1234.
    EXPECT_EQ(0u, users.find("10001,山田 太郎,,3,1,52,a  b,t2,t3,t4,t5,7\r\n"));
    EXPECT_NE(std::string::npos, users.find("10003,表示,,3,1,0,,,,,,10003\r\n"));
}

TEST(OrgServerImageTest, CleaningStepsOverDoubleByteCharacters)
{
    // Cleaning works in place and swaps each separator for one space, so the length stays the
    // same. The byte 0x5C is a backslash on its own, but here it is the second half of a character
    // and must survive.
    char text[] = "\x95\x5C,\x83\x41\r";  // a trail byte 0x5C, then a comma
    OrgServerImage::CleanText(text);
    EXPECT_STREQ("\x95\x5C \x83\x41 ", text);
}

TEST(OrgServerImageTest, RefusesImagesThatDoNotHoldWhatTheyAnnounce)
{
    Bytes user = UserBody(10001, 100, "名前", {}, false, true, 9);
    Bytes section = SectionBody(100, 10, "部");
    // Writes at most one user and one section record whatever the counts say. A count of 5 or 3
    // therefore announces more than the image holds, and every case differs from a consistent
    // image in one respect.
    auto image = [&](int32_t users, const Bytes& userRecord, int64_t userLength, int32_t sections,
                     int32_t authority) {
        Builder b = Head(users);
        if (users > 0) b.Record(userRecord, userLength);
        SectionHead(b, sections);
        if (sections > 0) b.Record(section);
        return Tail(b, authority).bytes;
    };
    Bytes noNul = user;
    noNul.erase(noNul.begin() + 22 + 6);  // the NUL after the name
    Bytes hugeLinks = UserBody(10001, 100, "名", {}, false, false);
    // With a two-byte name and its NUL, the link count is at 22+3+2, after the two single bytes.
    // FF 7F makes it 32767 links, or 131068 bytes, in a record that has none.
    hugeLinks[22 + 3 + 2] = 0xFF;  // K = 0x7FFF... beyond the record
    hugeLinks[22 + 3 + 3] = 0x7F;
    struct Case {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"head only", Head(1).bytes},
        {"user count beyond the data", image(5, user, kBodyLength, 1, 25)},
        {"negative user count", image(-1, user, kBodyLength, 1, 25)},
        {"record length 0", image(1, user, 0, 1, 25)},
        {"record length 5", image(1, user, 5, 1, 25)},
        {"record length huge", image(1, user, 0x7FFFFFFF, 1, 25)},
        {"record length negative", image(1, user, -4, 1, 25)},
        {"name without NUL", image(1, noNul, kBodyLength, 1, 25)},
        {"link count beyond the record", image(1, hugeLinks, kBodyLength, 1, 25)},
        {"section count beyond the data", image(1, user, kBodyLength, 3, 25)},
        {"authority length 26", image(1, user, kBodyLength, 1, 26)},
        {"authority length negative", image(1, user, kBodyLength, 1, -1)},
    };
    for (const Case& c : cases) {
        OrgImage parsed;
        EXPECT_EQ(OrgServerImage::kMalformed, ParseBytes(c.bytes, parsed)) << c.what;
    }
    Bytes cut = image(1, user, kBodyLength, 1, 25);
    // Every shorter prefix is tried, from nothing up to the image without its last authority byte,
    // so a cut inside any field has to be noticed.
    for (size_t length = 0; length < cut.size(); ++length) {
        OrgImage parsed;
        EXPECT_EQ(OrgServerImage::kMalformed,
                  OrgServerImage::Parse(cut.data(), static_cast<int>(length), parsed))
            << length;
    }
}

// Damaged images (bytes changed at random) either parse or are refused, and never read outside
// the reply; the sanitizers watch the reads.
TEST(OrgServerImageTest, DamagedImagesAreParsedOrRefused)
{
    const Bytes good = GoodImage();
    // A fixed seed gives the same 3000 images on each run, so a failing round can be repeated.
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        // The low bits of such a generator repeat after a few steps, so they are dropped before
        // the remainder is taken.
        return seed >> 8;
    };
    for (int round = 0; round < 3000; ++round) {
        Bytes damaged = good;
        for (int i = 0; i < 1 + round % 4; ++i)
            damaged[next() % damaged.size()] = static_cast<unsigned char>(next());
        damaged.resize(damaged.size() - next() % 8);
        // Shrinking a vector keeps its old allocation, where a read just past the end would go
        // unnoticed; the copy puts the end of the data at the end of its block.
        std::vector<unsigned char> exact(damaged);  // a copy of exactly this size
        OrgImage image;
        int result = OrgServerImage::Parse(exact.data(), static_cast<int>(exact.size()), image);
        ASSERT_TRUE(result == 1 || result == OrgServerImage::kMalformed);
        std::string sections, users, relations;
        // Damage can leave an image that still parses but holds odd ids, links or texts, so
        // building the snapshots has to cope with those too.
        if (result == 1) OrgServerImage::BuildSnapshots(image, sections, users, relations);
        LoggedOnUsers list;
        // The same bytes are also tried as a session report, which they were never meant to be:
        // both parsers have to withstand arbitrary input.
        int merged = list.Merge(exact.data(), static_cast<int>(exact.size()));
        ASSERT_TRUE(merged == 1 || merged == 2 || merged == LoggedOnUsers::kMalformed);
    }
}

TEST(OrgServerImageTest, LongTextsAreCutToTheirFieldsWithoutSplittingACharacter)
{
    std::string name = "a";
    for (int i = 0; i < 20; ++i) name += "名";  // 41 bytes: a, then double-byte characters
    Builder b = Head(1);
    b.Record(UserBody(10001, 100, name, {}, false, true, 1, std::string(3000, 'x')));
    SectionHead(b, 1);
    b.Record(SectionBody(100, 10, name));
    Tail(b);
    OrgImage image;
    ASSERT_EQ(1, ParseBytes(b.bytes, image));
    // 1 + 15 * 2 = 31 bytes, which leaves room for the NUL in a field of 32. A sixteenth character
    // would need bytes 32 and 33, so it is dropped whole.
    EXPECT_EQ(31u, image.users[0].name.size());  // "a" and 15 characters
    EXPECT_EQ(31u, std::strlen(image.sections[0].record.name));
    EXPECT_EQ(1023u, image.users[0].texts[0].size());
}

// Answers each download with the same image, written as snapshot files into the file system it was
// given. That has to be the one the OrgData reads from, and it must outlive the server, which
// keeps only a reference.
class ImageServer : public OrgDataServer {
public:
    ImageServer(OrgFileSystem& files, Bytes image) : files_(files), image_(std::move(image)) {}
    int DownloadOrgData(OrgData& data) override
    {
        return OrgServerImage::WriteSnapshots(data, files_, image_.data(),
                                              static_cast<int>(image_.size()));
    }
    // Reports failure for every change, as these tests only load.
    int RunChange(OrgData&, int, OrgCommandBlock*) override { return 0; }

private:
    OrgFileSystem& files_;
    Bytes image_;
};

TEST(OrgServerImageTest, ServerModeLoadsTheImage)
{
    OrgMemoryFiles files;
    ImageServer server(files, GoodImage());
    OrgData data(files);
    // The server has to be set before Init: the file system is empty, so the organisation can only
    // come from the download.
    data.SetServer(&server);
    ASSERT_EQ(1, data.Init("data", 2));
    // The snapshots are only a passage from the image to the loader; none may remain once the load
    // is done.
    EXPECT_TRUE(files.files.empty());
    EXPECT_STREQ("山田 太郎", data.FindUser(10001)->name);
    EXPECT_EQ(90, data.PrimaryParent(10002));
    EXPECT_NE(nullptr, data.FindRelation(10001, 10002, 5));
    EXPECT_EQ(nullptr, data.FindSection(102));
    uint8_t matrix[25];
    data.GetAuthorities(matrix);
    EXPECT_EQ(2, matrix[2]);
}

TEST(OrgServerImageTest, FailedWriteOrEmptyImageFailsTheDownload)
{
    OrgMemoryFiles files;
    ImageServer server(files, GoodImage());
    OrgData data(files);
    data.SetServer(&server);
    ASSERT_EQ(1, data.Init("data", 2));
    // Makes the write of the relation file fall short. The reload has to fail as a whole and also
    // clear away the snapshots it had written by then.
    files.shortWritePath = data.FilePath(OrgData::kRelationFile);
    EXPECT_EQ(0, data.ReloadOrganisation());
    EXPECT_TRUE(files.files.empty());

    // The counts match the records here, but an organisation without a single user is still
    // refused.
    Builder b = Head(0);
    SectionHead(b, 1).Record(SectionBody(100, 10, "部"));
    OrgMemoryFiles other;
    ImageServer noUsers(other, Tail(b).bytes);
    OrgData empty(other);
    empty.SetServer(&noUsers);
    EXPECT_EQ(0, empty.Init("data", 2));
}

TEST(LoggedOnUsersTest, MergeKeepsOrderAndSelectionAndReportsChanges)
{
    // A report is the capacity, the number of sessions, then for each one its number, user id,
    // another 32-bit value and the address with its NUL. Session 2 belongs to user 10002.
    auto report = [](std::vector<std::pair<int, std::string>> sessions) {
        Builder b;
        b.I32(50).I32(static_cast<int32_t>(sessions.size()));
        for (auto& s : sessions) b.I32(s.first).I32(10000 + s.first).I32(1234).Text(s.second);
        return b.bytes;
    };
    LoggedOnUsers list;
    Bytes first = report({{1, "10.1.22.133"}, {2, "192.168.0.5"}});
    // Merge returns 2 when the list changed and 1 when the report says what the list already
    // holds, as the repeated call below shows.
    ASSERT_EQ(2, list.Merge(first.data(), static_cast<int>(first.size())));
    EXPECT_EQ(50, list.Capacity());
    EXPECT_STREQ(" 10.  1. 22.133", list.Address(0));
    EXPECT_STREQ("192.168.  0.  5", list.Address(1));
    EXPECT_EQ(1, list.SetSelected(1, 1));
    EXPECT_EQ(0, list.SetSelected(2, 1));
    EXPECT_EQ(1, list.Merge(first.data(), static_cast<int>(first.size())));
    EXPECT_EQ(1, list.IsSelected(1));

    Bytes changed = report({{2, "192.168.0.5"}, {3, "host-name"}});
    EXPECT_EQ(2, list.Merge(changed.data(), static_cast<int>(changed.size())));
    ASSERT_EQ(2, list.Count());
    EXPECT_EQ(2, list.Session(0));
    // Session 2 was selected at index 1 and now stands at index 0: the selection belongs to the
    // session, not to its place in the list.
    EXPECT_EQ(1, list.IsSelected(0));
    EXPECT_STREQ("host-name", list.Address(1));
    // An index outside the list, past the end or negative, gives null or 0 instead of an entry.
    EXPECT_EQ(nullptr, list.Address(2));
    EXPECT_EQ(0, list.User(-1));

    Bytes none = report({});
    EXPECT_EQ(2, list.Merge(none.data(), static_cast<int>(none.size())));
    EXPECT_EQ(0, list.Count());
    EXPECT_EQ(1, list.Merge(none.data(), static_cast<int>(none.size())));
}

TEST(LoggedOnUsersTest, MalformedReportsLeaveTheListAsItWas)
{
    LoggedOnUsers list;
    Builder good;
    good.I32(50).I32(1).I32(7).I32(10001).I32(0).Text("1.2.3.4");
    ASSERT_EQ(2, list.Merge(good.bytes.data(), static_cast<int>(good.bytes.size())));
    Builder countBeyond;
    countBeyond.I32(50).I32(1000000).I32(8).I32(10002).I32(0).Text("5.6.7.8");
    Builder negative;
    negative.I32(50).I32(-1);
    Builder noNul;
    noNul.I32(50).I32(1).I32(8).I32(10002).I32(0).Raw("5.6.7.8");
    Builder shortHead;
    shortHead.I32(50).I8(1);
    Builder overCapacity;
    // Both sessions are complete here; the report is refused because two are more than its own
    // capacity of 1.
    overCapacity.I32(1).I32(2).I32(8).I32(10002).I32(0).Text("5.6.7.8");
    overCapacity.I32(9).I32(10003).I32(0).Text("5.6.7.9");
    Builder negativeCapacity;
    negativeCapacity.I32(-1).I32(0);
    Builder overSize;
    // Four bytes remain after the announced session: a report has to be used up exactly.
    overSize.I32(50).I32(1).I32(8).I32(10002).I32(0).Text("5.6.7.8").I32(9);
    for (const Bytes* bad : {&countBeyond.bytes, &negative.bytes, &noNul.bytes, &shortHead.bytes,
                             &overCapacity.bytes, &negativeCapacity.bytes, &overSize.bytes}) {
        EXPECT_EQ(LoggedOnUsers::kMalformed,
                  list.Merge(bad->data(), static_cast<int>(bad->size())));
        // The damaged reports that hold a session begin with number 8, so a merge that stored
        // entries before it found the damage would show here.
        ASSERT_EQ(1, list.Count());
        EXPECT_EQ(7, list.Session(0));
    }
    EXPECT_EQ(LoggedOnUsers::kMalformed, list.Merge(nullptr, 0));
}

TEST(LoggedOnUsersTest, AddressFormatting)
{
    // Only four numbers of at most 255 with nothing after them are padded to three places each.
    // Other text, such as a host name, 999 or a trailing x, comes back unchanged.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"10.1.22.133", " 10.  1. 22.133"},
        {"1.2.3.4", "  1.  2.  3.  4"},
        {"255.255.255.255", "255.255.255.255"},
        {"1.2.3", "1.2.3"},
        {"1.2.3.999", "1.2.3.999"},
        {"1.2.3.4x", "1.2.3.4x"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.out, LoggedOnUsers::FormatAddress(c.in)) << c.in;
}

TEST(OrgServerErrorTest, TextIconAndForcedEndByStatus)
{
    // Shared by the rows about a failed connection, each of which adds its own status number at
    // the end.
    const std::string connect =
        "接続時にエラーが生じました。\n以下の原因が考えられますので御確認下さい。\n・サーバーが起動"
        "されていない。\n"
        "・IPアドレス,"
        "ポート番号の設定に誤りがある。\n・サーバーが高負荷の状態にある。\n・ネットワークが不正。";
    // The status alone doesn't settle the box: flag picks between the two texts of status 3, and
    // password (the error came up while changing one) gives status 12 another text and no forced
    // end.
    struct Case {
        int status, flag;
        bool password;
        OrgServerErrorBox::Icon icon;
        std::string text;
        int forcedEndReason;  // one per cause: 1 administrator, 2 connection, 3 session
    } cases[] = {
        {2, 1, false, OrgServerErrorBox::kNone, "", 0},
        {3, 1, false, OrgServerErrorBox::kInformation,
         "他のユーザーが管理機能で作業中です。しばらく待って使用してください。", 1},
        {3, 0, false, OrgServerErrorBox::kInformation,
         "管理者から強制終了の通知が来ました。\nFERROWYNを終了します。しばらく待って使用してくださ"
         "い。",
         1},
        {4, 0, false, OrgServerErrorBox::kInformation, "データ整理中のためログオンできません。", 0},
        {9, 1, false, OrgServerErrorBox::kStop,
         "バージョンが違うため、現サーバーに対応していません。\n正しいバージョンを再インストールし"
         "てください。\nErrCode:Msysd/9",
         0},
        {11, 0, false, OrgServerErrorBox::kInformation, "パスワードが正しくありません。", 0},
        {33, 0, false, OrgServerErrorBox::kStop, connect + "\nErrCode:Msysd/33", 2},
        {34, 0, true, OrgServerErrorBox::kStop, connect + "\nErrCode:Msysd/34", 0},
        {12, 0, false, OrgServerErrorBox::kStop,
         "他の管理者ログオンにより管理者機能から強制ログオフします。", 3},
        {12, 0, true, OrgServerErrorBox::kStop,
         "パスワードを変更できません。\nFERROWYNを再起動してください。", 0},
        // The client's own connect, send and receive failures (a time-out, a malformed
        // reply) name the connection and the status, not another administrator.
        {52, 1, false, OrgServerErrorBox::kStop, connect + "\nErrCode:Msysd/52", 0},
        {54, 0, false, OrgServerErrorBox::kStop, connect + "\nErrCode:Msysd/54", 0},
        {41, 1, false, OrgServerErrorBox::kStop, connect + "\nErrCode:Msysd/41", 0},
        {31, 1, false, OrgServerErrorBox::kStop, connect + "\nErrCode:Msysd/31", 0},
        {15, 1, false, OrgServerErrorBox::kStop,
         "他の管理者ログオンにより管理者機能から強制ログオフします。", 0},
    };
    for (const Case& c : cases) {
        OrgServerErrorBox box = OrgServerError::Choose(c.status, c.flag, c.password);
        EXPECT_EQ(c.icon, box.icon) << c.status;
        EXPECT_EQ(c.text, box.text) << c.status;
        EXPECT_EQ(c.forcedEndReason, box.forcedEndReason) << c.status;
    }
}

TEST(OrgServerPayloadTest, UserAndLinkPayloads)
{
    UserInfo info{};
    info.sectionId = 100;
    info.userId = 10005;
    std::strcpy(info.name, "名");
    // A password that is just a line feed isn't sent: the expected bytes have two zeros in its
    // place.
    info.password[0] = '\n';
    info.level = 2;
    info.flag = 1;
    info.value = 9;
    std::strcpy(info.text1, "x");
    info.displayOrder = 3;
    // The id sent is the argument 10004, not the 10005 in the record.
    Bytes change = OrgServerPayload::ChangeUser(10004, info);
    // The last number is the size of the block that follows: 4 for the value, 2 for "x" and its
    // NUL, 4 for the empty texts and 4 for the display order.
    Builder expected;
    expected.I32(10004).Text("名").I32(100).I8(0).I8(0).I32(0).I8(2).I8(1).I32(4 + 2 + 4 + 4);
    expected.I32(9).Text("x").I8(0).I8(0).I8(0).I8(0).I32(3);
    EXPECT_EQ(expected.bytes, change);

    std::strcpy(info.password, "pw");
    Bytes add = OrgServerPayload::AddUser(info);
    // A new user goes out without an id and without the display order, so the block is 10 bytes
    // instead of 14, and the password is sent as text.
    Builder expectedAdd;
    expectedAdd.Text("名").I32(100).Text("pw").I32(0).I8(2).I8(1).I32(4 + 2 + 4);
    expectedAdd.I32(9).Text("x").I8(0).I8(0).I8(0).I8(0);
    EXPECT_EQ(expectedAdd.bytes, add);

    std::memset(info.name, 'n', sizeof info.name);  // no NUL: ends at the field
    // The name grows from the 2 bytes of one character to the full 32 of its field, hence 30 more;
    // the NUL is still added.
    EXPECT_EQ(expectedAdd.bytes.size() + 30, OrgServerPayload::AddUser(info).size());

    // 10001 is 0x2711, sent as 11 27 00 00. With true a 16-bit 1 and the id come first and a
    // 16-bit 0 last; with false the 0 comes first, then the 1 and the id.
    EXPECT_EQ((Bytes{1, 0, 0x11, 0x27, 0, 0, 0, 0}), OrgServerPayload::Link(true, 10001));
    EXPECT_EQ((Bytes{0, 0, 1, 0, 0x11, 0x27, 0, 0}), OrgServerPayload::Link(false, 10001));
}

}  // namespace
