/*
 * Runs the same tests on each file implementation of the platform, against real files in the
 * working folder: OrgFileStdio everywhere, and OrgFileWin as well on Windows. The first test
 * covers the single file operations. The second adds a user, saves, and loads the result into a
 * second OrgData, so that what it checks has come from disk.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "OrgFixture.h"
#include "host/data/OrgCommandDispatcher.h"
#include "host/data/OrgData.h"
#include "host/data/OrgFileStdio.h"
#ifdef _WIN32
#include "host/data/OrgFileWin.h"
#endif

namespace {

// The tests reach members through this-> because the base class depends on the template parameter.
template <typename Files>
class OrgFileTest : public ::testing::Test {
protected:
    Files files;

    void SetUp() override
    {
        // The organisation files stay behind after a test, so each test clears them before it
        // starts. BasicOperations also needs the file a to be missing at first.
        for (const char* name : {"SECTION10", "USER10", "RELATION10", "AUTHOR10", "SECTION.BAK",
                                 "USER.BAK", "RELATION.BAK", "AUTHOR.BK", "a", "b"}) {
            std::remove(Path(name).c_str());
        }
    }

    static std::string Path(const char* name)
    {
#ifdef _WIN32
        return std::string(".\\") + name;
#else
        return std::string("./") + name;
#endif
    }
};

#ifdef _WIN32
using Implementations = ::testing::Types<OrgFileStdio, OrgFileWin>;
#else
using Implementations = ::testing::Types<OrgFileStdio>;
#endif
TYPED_TEST_SUITE(OrgFileTest, Implementations);

TYPED_TEST(OrgFileTest, BasicOperations)
{
    std::string bytes;
    EXPECT_EQ(this->files.ReadAll(this->Path("a"), false, bytes), 0);
    // The explicit length 9 keeps the NUL and the bytes behind it; without it the string would end
    // after three bytes.
    std::string content("one\0two\r\n", 9);
    ASSERT_EQ(this->files.WriteAll(this->Path("a"), content), 1);
    ASSERT_EQ(this->files.ReadAll(this->Path("a"), true, bytes), 1);
    EXPECT_EQ(bytes, content);
    uint64_t stamp = 0;
    uint64_t size = 0;
    EXPECT_EQ(this->files.ModifiedTime(this->Path("a"), stamp, size), 1);
    EXPECT_NE(stamp, 0u);
    EXPECT_EQ(size, content.size());
    ASSERT_EQ(this->files.Rename(this->Path("a"), this->Path("b")), 1);
    EXPECT_FALSE(this->files.Exists(this->Path("a")));
    EXPECT_TRUE(this->files.Exists(this->Path("b")));
    EXPECT_EQ(this->files.Remove(this->Path("b")), 1);
    // Removing a file that is already gone still counts as success.
    EXPECT_EQ(this->files.Remove(this->Path("b")), 1);
    EXPECT_EQ(this->files.ModifiedTime(this->Path("b"), stamp, size), 0);
}

TYPED_TEST(OrgFileTest, OrganisationSurvivesSaveAndLoadOnDisk)
{
    ASSERT_EQ(this->files.WriteAll(this->Path("SECTION10"), kOrgSections), 1);
    ASSERT_EQ(this->files.WriteAll(this->Path("USER10"), kOrgUsers), 1);
    ASSERT_EQ(this->files.WriteAll(this->Path("RELATION10"), kOrgRelations), 1);
    OrgData data(this->files);
    ASSERT_EQ(data.Init(".", 1), 1);
    // The test writes no AUTHOR10 itself, so Init has made it.
    EXPECT_TRUE(this->files.Exists(this->Path("AUTHOR10")));
    UserInfo* info = new UserInfo();
    std::strcpy(info->name, "新人");
    std::strcpy(info->password, "秘密,");
    info->sectionId = 103;
    info->level = 3;
    OrgCommandBlock block{0, 0, info, nullptr};
    ASSERT_EQ(DispatchOrgCommand(data, ORG_ADD_USER, &block), 1);
    for (int code : {ORG_SAVE_SECTION_FILE, ORG_SAVE_USER_FILE, ORG_SAVE_RELATION_FILE}) {
        ASSERT_EQ(DispatchOrgCommand(data, code, &block), 1) << code;
    }
    EXPECT_FALSE(this->files.Exists(this->Path("USER.BAK")));
    OrgData reloaded(this->files);
    ASSERT_EQ(reloaded.Init(".", 1), 1);
    EXPECT_EQ(reloaded.GetLoadProblems(), 0);
    // The test does not set userId: the add command puts the new id into info, which therefore has
    // to live until these checks.
    EXPECT_STREQ(reloaded.GetUserPassword(info->userId), "秘密,");
    EXPECT_EQ(reloaded.PrimaryParent(info->userId), 103);
    delete info;
}

}  // namespace
