/*
 * Checks the comma-separated lines of the section, user and relation files: defaults for missing
 * fields, refused lines, the escaping of password and text5, and which texts can be stored.
 * Section and relation tests parse literal bytes directly. User tests go through ParseUsers,
 * either on literal lines or on lines AppendUser wrote, which tests writer and reader against each
 * other. Problems are bits gathered in an int that the caller starts at 0.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "host/data/OrgFileFormat.h"

namespace {

// Reads users in two passes: ScanUsers notes the id and start of each line, then FillUser decodes
// the record from that start. Both need the same escaped setting, because an escaped field may
// hold commas and line ends that are not separators.
std::vector<std::unique_ptr<UserRecord>> ParseUsers(const std::string& bytes, int& problems,
                                                    bool escaped = true)
{
    std::vector<OrgFileFormat::UserLine> lines;
    OrgFileFormat::ScanUsers(bytes, escaped, lines, problems);
    std::vector<std::unique_ptr<UserRecord>> users;
    for (const OrgFileFormat::UserLine& line : lines) {
        users.push_back(std::make_unique<UserRecord>());
        OrgFileFormat::FillUser(bytes, line.start, escaped, *users.back());
        EXPECT_EQ(users.back()->id, line.id);
    }
    return users;
}

// Zeroes the whole record, since the round trip compares with memcmp and the bytes behind a
// string's terminator count too. Level 1 is also what the reader gives for a missing level.
std::unique_ptr<UserRecord> BlankUser(int32_t id)
{
    auto user = std::make_unique<UserRecord>();
    std::memset(user.get(), 0, sizeof(UserRecord));
    user->id = id;
    user->level = 1;
    return user;
}

TEST(OrgFileFormat, SectionLinesTakeDefaultsAndSkipBadLines)
{
    struct Case {
        const char* bytes;
        int32_t id;
        const char* name;
        uint32_t order;
        int problems;
    };
    // An empty or missing order falls back to the id, while -1 wraps to the largest 32-bit value.
    // The last name has 19 double-byte characters and is cut to 15 whole ones without being
    // reported as a problem.
    const Case cases[] = {
        {"100,営業部,20\n", 100, "営業部", 20, 0},
        {"100,営業部,\n", 100, "営業部", 100, 0},
        {"100,営業部\r\n", 100, "営業部", 100, 0},
        {"101,予定表,-1\n", 101, "予定表", 4294967295u, 0},  // 表 has the trail byte 0x5C
        {"102,ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳ,3\n", 102, "ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯ", 3,
         0},
    };
    for (const Case& c : cases) {
        std::vector<std::unique_ptr<SectionRecord>> sections;
        int problems = 0;
        OrgFileFormat::ParseSections(c.bytes, sections, problems);
        ASSERT_EQ(sections.size(), 1u) << c.bytes;
        EXPECT_EQ(sections[0]->id, c.id);
        EXPECT_STREQ(sections[0]->name, c.name);
        EXPECT_EQ(sections[0]->displayOrder, c.order);
        EXPECT_EQ(problems, c.problems);
    }
    std::vector<std::unique_ptr<SectionRecord>> sections;
    int problems = 0;
    std::string overlong = "103," + std::string(300, 'x') + ",1\n";
    // Only 106 survives: 103 is over 300 characters long, 104 has one field and 105 has four. The
    // two kinds of problem are combined in one value.
    OrgFileFormat::ParseSections("\n\r\n" + overlong + "104\n105,a,1,2\n106,b,1\n", sections,
                                 problems);
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(sections[0]->id, 106);
    EXPECT_EQ(problems, OrgFileFormat::kLineTooLong | OrgFileFormat::kLineMalformed);
}

TEST(OrgFileFormat, UserLevelAndFlagDefaults)
{
    struct Case {
        const char* line;
        int32_t level;
        int32_t flag;
        uint32_t order;
    };
    // Level is the fourth field, flag the fifth and order the twelfth. Levels 7 and x fall back to
    // 1, flags 2 and -1 to 0. The third line stops after eleven fields, so its order is the id,
    // 10000.
    const Case cases[] = {
        {"10000,a,,,,0,,,,,,5\n", 1, 0, 5},
        {"10000,a,,7,1,0,,,,,,\n", 1, 1, 10000},
        {"10000,a,,5,2,0,,,,,\n", 5, 0, 10000},
        {"10000,a,,x,-1,0,,,,,,1\n", 1, 0, 1},
    };
    for (const Case& c : cases) {
        int problems = 0;
        auto users = ParseUsers(c.line, problems);
        ASSERT_EQ(users.size(), 1u) << c.line;
        EXPECT_EQ(users[0]->level, c.level) << c.line;
        EXPECT_EQ(users[0]->flag, c.flag) << c.line;
        EXPECT_EQ(users[0]->displayOrder, c.order) << c.line;
    }
}

TEST(OrgFileFormat, PasswordIsEscapedByteByByte)
{
    auto user = BlankUser(10000);
    std::strcpy(user->password, "ab");
    std::string line;
    OrgFileFormat::AppendUser(line, *user, true);
    // Five digits, two commas, two bytes for each password character and the closing comma make
    // 12. The literal is split because the compiler would read \x81a as one longer hex escape.
    EXPECT_EQ(line.substr(0, 12),
              "10000,,\x81"
              "a\x81"
              "b,");
    int problems = 0;
    auto users = ParseUsers(line, problems);
    ASSERT_EQ(users.size(), 1u);
    EXPECT_STREQ(users[0]->password, "ab");
}

// Commas, line ends and the escape byte itself inside the escaped fields must not move the
// fields behind them.
TEST(OrgFileFormat, EscapedFieldsKeepAnyByte)
{
    auto user = BlankUser(10001);
    std::strcpy(user->name, "佐藤");
    std::strcpy(user->password, "a,b\r\n\x81\x81,");
    std::strcpy(user->text5, "x,\ny\x81");
    std::strcpy(user->text1, "メモ");
    user->level = 4;
    user->displayOrder = 77;
    std::string bytes;
    OrgFileFormat::AppendUser(bytes, *user, true);
    // A second record shows that the scan still finds the next line after the line ends inside the
    // first one's fields.
    OrgFileFormat::AppendUser(bytes, *BlankUser(10002), true);
    int problems = 0;
    auto users = ParseUsers(bytes, problems);
    ASSERT_EQ(users.size(), 2u);
    EXPECT_EQ(problems, 0);
    EXPECT_STREQ(users[0]->password, user->password);
    EXPECT_STREQ(users[0]->text5, user->text5);
    EXPECT_STREQ(users[0]->text1, "メモ");
    EXPECT_EQ(users[0]->level, 4);
    EXPECT_EQ(users[0]->displayOrder, 77u);
    EXPECT_EQ(users[1]->id, 10002);
}

TEST(OrgFileFormat, UserRoundTripOverGeneratedRecords)
{
    std::mt19937 random(1234);
    auto text = [&](char* out, size_t capacity, bool plain) {
        size_t length = random() % capacity;
        if (!plain && length > OrgFileFormat::kEscapedTextLimit)
            length = OrgFileFormat::kEscapedTextLimit;
        for (size_t i = 0; i < length; ++i) {
            // The range 1 to 255 leaves out the terminator. In plain fields a comma or line end
            // would split the line, and a byte from 0x80 up can pair with the one behind it as a
            // double-byte character, so these become k.
            char c = static_cast<char>(1 + random() % 255);
            if (plain && (c == ',' || c == '\r' || c == '\n' || static_cast<uint8_t>(c) >= 0x80))
                c = 'k';
            out[i] = c;
        }
        out[length] = '\0';
    };
    std::string bytes;
    std::vector<std::unique_ptr<UserRecord>> written;
    for (int32_t id = 10000; id < 10200; ++id) {
        auto user = BlankUser(id);
        text(user->name, sizeof user->name, true);
        text(user->password, sizeof user->password, false);
        text(user->text1, sizeof user->text1, true);
        text(user->text2, sizeof user->text2, true);
        text(user->text5, sizeof user->text5, false);
        // Levels outside 1 to 5 and flags other than 0 and 1 would come back as defaults and fail
        // the comparison.
        user->level = 1 + static_cast<int32_t>(random() % 5);
        user->flag = static_cast<int32_t>(random() % 2);
        user->value = static_cast<int32_t>(random());
        user->displayOrder = static_cast<uint32_t>(random());
        OrgFileFormat::AppendUser(bytes, *user, true);
        written.push_back(std::move(user));
    }
    int problems = 0;
    auto read = ParseUsers(bytes, problems);
    ASSERT_EQ(read.size(), written.size());
    EXPECT_EQ(problems, 0);
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(std::memcmp(read[i].get(), written[i].get(), sizeof(UserRecord)), 0) << i;
    }
}

TEST(OrgFileFormat, RelationsNeedThreeFieldsAndAKnownKind)
{
    std::vector<RelationRecord> relations;
    int problems = 0;
    // The last three lines are refused: kind 2 is unknown, then come two fields instead of three,
    // then four.
    OrgFileFormat::ParseRelations("10,100,0\n100,10000,1\r\n10,101,2\n10,102\n10,103,0,1\n",
                                  relations, problems);
    ASSERT_EQ(relations.size(), 2u);
    EXPECT_EQ(relations[1].parent, 100);
    EXPECT_EQ(relations[1].child, 10000);
    EXPECT_EQ(relations[1].kind, 1);
    EXPECT_EQ(problems, OrgFileFormat::kLineMalformed);
}

TEST(OrgFileFormat, StorableTexts)
{
    char name[32] = "営業部";
    EXPECT_TRUE(OrgFileFormat::IsPlainText(name, sizeof name));
    std::strcpy(name, "a,b");
    EXPECT_FALSE(OrgFileFormat::IsPlainText(name, sizeof name));
    std::strcpy(name, "a\nb");
    EXPECT_FALSE(OrgFileFormat::IsPlainText(name, sizeof name));
    // Fills the 32 bytes without a terminator, which is refused too.
    std::memset(name, 'x', sizeof name);
    EXPECT_FALSE(OrgFileFormat::IsPlainText(name, sizeof name));
    char text5[1024] = {};
    // 127 characters pass and 128 do not, although the buffer holds 1024. Escaping doubles them,
    // so 127 take 254 bytes in the file.
    std::memset(text5, 'y', 127);
    EXPECT_TRUE(OrgFileFormat::IsEscapableText(text5, sizeof text5));
    text5[127] = 'y';
    EXPECT_FALSE(OrgFileFormat::IsEscapableText(text5, sizeof text5));
}

}  // namespace
