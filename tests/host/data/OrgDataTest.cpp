/*
 * Exercises loading, looking up, changing, saving and reloading an organisation of sections,
 * users, relations and a 25-byte authority matrix, all against in-memory files instead of a disk.
 * The usual path is to put file texts, call Init, compare the load's problem bits and records,
 * then save and load the result into a second OrgData to see whether the files carry the same
 * state. Both objects then share one file store, which is also how a second PC is imitated.
 * Commands go through DispatchOrgCommand with a block that carries ids and buffers in and a result
 * out. In server mode a fake server supplies the files and receives the changes, so the last test
 * can tell local work from routed work.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "OrgFixture.h"
#include "host/data/OrgCommandDispatcher.h"
#include "host/data/OrgDataServer.h"

namespace {

class OrgDataTest : public ::testing::Test {
protected:
    // Members are built in declaration order and data is given files at construction, so files has
    // to stay declared first.
    OrgMemoryFiles files;
    OrgData data{files};

    // Mode 1 loads from the files alone; mode 2 needs a server set first, and mode 3 is refused.
    // The result is returned rather than asserted so that tests can also expect a failure.
    int Open() { return data.Init("data", 1); }
};

TEST_F(OrgDataTest, LoadsTheOrganisationAndLooksItUp)
{
    PutOrganisation(files);
    ASSERT_EQ(Open(), 1);
    // A load can return 1 and still report problems. Here the only bit is the one for the
    // authority matrix, because no authority file was put before opening.
    EXPECT_EQ(data.GetLoadProblems(), OrgData::kProblemAuthorityCreated);
    EXPECT_EQ(data.SectionCount(), 5);
    EXPECT_EQ(data.UserCount(), 5);
    ASSERT_NE(data.FindSection(101), nullptr);
    EXPECT_STREQ(data.FindSection(101)->name, "開発部");
    // Section and user ids are looked up separately: a user id finds no section, and a section id
    // such as 101 finds no user.
    EXPECT_EQ(data.FindSection(10000), nullptr);
    EXPECT_EQ(data.FindUser(101), nullptr);
    EXPECT_EQ(data.GetUserFlag(10000), 1);
    EXPECT_EQ(data.GetUserFlag(12345), 0);
    EXPECT_EQ(data.IsActiveUser(10003), 1);

    struct Case {
        int32_t parent, child;
        int mode;
        bool found;
        int32_t foundParent, foundChild;
    };
    // The mode decides which relations count, and a 0 marks the side the search has to fill in.
    // User 10001 shows the difference: it hangs under section 100 and also under user 10000, so
    // {0, 10001} gives parent 100 in mode 4 but 10000 in mode 8. Likewise the pair 10000, 10001 is
    // not found in mode 1 but is in mode 5.
    const Case cases[] = {
        {100, 10001, 1, true, 100, 10001},     {10000, 10001, 1, false, 0, 0},
        {10000, 10001, 5, true, 10000, 10001}, {101, 0, 2, true, 101, 102},
        {10000, 0, 6, true, 10000, 10001},     {100, 10002, 3, true, 100, 10002},
        {0, 10001, 4, true, 100, 10001},       {0, 10001, 8, true, 10000, 10001},
        {10000, 0, 10, true, 10000, 10001},    {10, 100, 9, false, 0, 0},
    };
    for (const Case& c : cases) {
        const RelationRecord* relation = data.FindRelation(c.parent, c.child, c.mode);
        // Asserted, not expected, so a wrong hit or miss ends the test at that row. The zeros in
        // rows that find nothing are placeholders and are not compared.
        ASSERT_EQ(relation != nullptr, c.found) << c.mode;
        if (relation) {
            EXPECT_EQ(relation->parent, c.foundParent) << c.mode;
            EXPECT_EQ(relation->child, c.foundChild) << c.mode;
        }
    }
}

TEST_F(OrgDataTest, MissingAuthorityFileIsCreatedWithTheDefaults)
{
    PutOrganisation(files);
    ASSERT_EQ(Open(), 1);
    const std::string& created = files.files[OrgPath("AUTHOR10")];
    // The subscript above adds an empty entry when the file was not created, so this size check is
    // what detects that case. It must also come before the memcmp, which reads 25 bytes.
    ASSERT_EQ(created.size(), 25u);
    uint8_t matrix[25];
    data.GetAuthorities(matrix);
    EXPECT_EQ(std::memcmp(created.data(), matrix, 25), 0);
    // A few cells with different values are sampled, so a matrix filled with one value would not
    // pass as the defaults.
    EXPECT_EQ(matrix[0], 3);
    EXPECT_EQ(matrix[5], 1);
    EXPECT_EQ(matrix[10], 0);
    EXPECT_EQ(matrix[24], 3);
}

// Each broken file gets its status and either loads what is sound or fails the open.
TEST_F(OrgDataTest, BadFilesGetTheirStatus)
{
    // problems is compared for equality, so an unexpected extra bit fails a case just as a lacking
    // one does. Rows with authorityPresent false therefore include kProblemAuthorityCreated, since
    // the load then makes that file itself.
    struct Case {
        const char* what;
        std::string sections, users, relations, authorities;
        bool authorityPresent;
        int opened;
        int problems;
        int sectionCount, userCount;
    };
    // The 5000-byte name pushes this line past the length limit while its fields are otherwise
    // well formed, so only the length can be the cause of the refusal.
    std::string overlongUser = "10005," + std::string(5000, 'z') + ",,1,0,0,,,,,,1\r\n";
    // Rows that add bad lines keep the counts at 5 and 5: the bad line is skipped and the sound
    // ones still load. For the authority file, empty and short differ: 0 bytes still opens with 1,
    // while 10 of the 25 bytes fails the open, though sections and users were already counted by
    // then.
    const Case cases[] = {
        {"empty files", "", "", "", "", true, 1, OrgData::kProblemEmptyFile, 0, 0},
        {"truncated user line", kOrgSections, std::string(kOrgUsers) + "10005,途中", kOrgRelations,
         "", false, 1, OrgData::kProblemLineMalformed | OrgData::kProblemAuthorityCreated, 5, 5},
        {"overlong line", kOrgSections, std::string(kOrgUsers) + overlongUser, kOrgRelations, "",
         false, 1, OrgData::kProblemLineTooLong | OrgData::kProblemAuthorityCreated, 5, 5},
        {"duplicate ids", std::string(kOrgSections) + "101,二重,3\r\n",
         std::string(kOrgUsers) + "10004,二重,,1,0,0,,,,,,1\r\n",
         std::string(kOrgRelations) + "100,10003,0\r\n", std::string(25, '\3'), true, 1,
         OrgData::kProblemDuplicateId, 5, 5},
        {"ids out of range", std::string(kOrgSections) + "99,範囲外,1\r\n10000,範囲外,1\r\n",
         std::string(kOrgUsers) + "100000,範囲外,,1,0,0,,,,,,1\r\n",
         std::string(kOrgRelations) + "10,5,0\r\n10000,90,0\r\n", std::string(25, '\3'), true, 1,
         OrgData::kProblemIdOutOfRange, 5, 5},
        {"cycle", kOrgSections, kOrgUsers, "10,100,0\r\n102,101,0\r\n101,102,0\r\n",
         std::string(25, '\3'), true, 1, OrgData::kProblemCycle, 5, 5},
        {"short authority file", kOrgSections, kOrgUsers, kOrgRelations, std::string(10, '\3'),
         true, 0, OrgData::kProblemAuthorityShort, 5, 5},
    };
    for (const Case& c : cases) {
        // Each case gets its own file store and OrgData, so neither a created authority file nor
        // problem bits carry over to the next row.
        OrgMemoryFiles caseFiles;
        PutOrganisation(caseFiles, c.sections.c_str(), c.users.c_str(), c.relations.c_str());
        if (c.authorityPresent) caseFiles.Put(OrgPath("AUTHOR10"), c.authorities);
        OrgData caseData(caseFiles);
        EXPECT_EQ(caseData.Init("data", 1), c.opened) << c.what;
        EXPECT_EQ(caseData.GetLoadProblems(), c.problems) << c.what;
        EXPECT_EQ(caseData.SectionCount(), c.sectionCount) << c.what;
        EXPECT_EQ(caseData.UserCount(), c.userCount) << c.what;
    }
}

TEST_F(OrgDataTest, MissingFileOrBadModeFailsTheOpen)
{
    PutOrganisation(files);
    files.files.erase(OrgPath("USER10"));
    EXPECT_EQ(Open(), 0);
    // Tested as a single bit because the other bits a failed open may set are not the point here.
    EXPECT_NE(data.GetLoadProblems() & OrgData::kProblemMissingFile, 0);
    EXPECT_EQ(data.Init("data", 3), 0);
    EXPECT_EQ(data.Init("data", 2), 0);  // no server seam given
}

// Two lines carry id 100, and the name of the earlier one must be kept. The default relations
// still name sections that this short file lacks, which does not stop the open, so only its return
// value is checked and not the problem bits.
TEST_F(OrgDataTest, FirstRecordOfADuplicateIdWins)
{
    PutOrganisation(files, "10,本社,10\r\n100,前,1\r\n100,後,2\r\n");
    ASSERT_EQ(Open(), 1);
    EXPECT_STREQ(data.FindSection(100)->name, "前");
}

// 第二課 (103) is gone from the section file: its user 10004 and its section 104 are placed
// under the root, and a save keeps them there rather than dropping their relations.
TEST_F(OrgDataTest, AUserWhoseSectionIsMissingStaysUnderTheRoot)
{
    PutOrganisation(files,
                    "10,本社,10\r\n100,営業部,10\r\n101,開発部,11\r\n102,第一課,10\r\n"
                    "104,第三課,12\r\n",
                    kOrgUsers, (std::string(kOrgRelations) + "103,104,0\r\n").c_str());
    // With a full authority file present the load does not create one, so the parent problem can
    // be compared as the only bit set.
    files.Put(OrgPath("AUTHOR10"), std::string(25, '\3'));
    ASSERT_EQ(Open(), 1);
    EXPECT_EQ(data.GetLoadProblems(), OrgData::kProblemParentMissing);
    EXPECT_EQ(data.PrimaryParent(10004), 10);
    EXPECT_EQ(data.PrimaryParent(104), 10);
    // The save writes the relations as they stand in memory, with 10004 and 104 under 10. That is
    // why the reload reports no problem at all: the parent that could not be found is no longer
    // named for them.
    ASSERT_EQ(data.SaveFile(OrgData::kRelationFile), 1);
    OrgData reloaded(files);
    ASSERT_EQ(reloaded.Init("data", 1), 1);
    EXPECT_EQ(reloaded.GetLoadProblems(), 0);
    EXPECT_EQ(reloaded.PrimaryParent(10004), 10);
    EXPECT_EQ(reloaded.PrimaryParent(104), 10);
    EXPECT_EQ(reloaded.RelationCount(), data.RelationCount());
}

TEST_F(OrgDataTest, SaveWritesWhatLoads)
{
    PutOrganisation(files);
    ASSERT_EQ(Open(), 1);
    // A comma and a line feed are what separate fields and lines in the file, so this password
    // comes back intact only if the save escapes them and the load undoes it. It is written
    // straight into the record, which the later SaveFile picks up.
    std::strcpy(data.FindUser(10001)->password, "p,w\n");
    ASSERT_EQ(data.SaveFile(OrgData::kSectionFile), 1);
    ASSERT_EQ(data.SaveFile(OrgData::kUserFile), 1);
    ASSERT_EQ(data.SaveFile(OrgData::kRelationFile), 1);
    // Nothing in the sections was changed, so the saved file must equal the loaded text byte for
    // byte, and no backup may stay behind after a save that worked.
    EXPECT_EQ(files.files[OrgPath("SECTION10")], kOrgSections);
    EXPECT_FALSE(files.Exists(OrgPath("SECTION.BAK")));
    OrgData reloaded(files);
    ASSERT_EQ(reloaded.Init("data", 1), 1);
    // Zero here, unlike after the first open, because that open already created the authority
    // file.
    EXPECT_EQ(reloaded.GetLoadProblems(), 0);
    EXPECT_STREQ(reloaded.FindUser(10001)->password, "p,w\n");
    EXPECT_EQ(reloaded.RelationCount(), data.RelationCount());
    // Mode 5 finds the relation between the two users, so this checks that its kind was saved too
    // and not just the pair of ids.
    EXPECT_EQ(reloaded.FindRelation(10000, 10001, 5) != nullptr, true);
}

// A line that loads no record is written back as it was, after the records, by the next save
// of its file, and loads (or not) the same way again.
TEST_F(OrgDataTest, LinesThatDidNotLoadSurviveASave)
{
    struct Case {
        const char* what;
        int kind;
        const char* file;
        std::string line;
        int problem;
    };
    // The malformed rows are off by one field or one value. The user line has 13 fields where a
    // full one has 12, because the comma in the text splits it; the section line has 4 instead of
    // 3; the relation has kind 2 where the loaded ones use 0 and 1.
    const Case cases[] = {
        {"user with a comma in a text", OrgData::kUserFile, "USER10",
         "10005,伊藤,,1,0,0,東京,大阪,,,,,13", OrgData::kProblemLineMalformed},
        {"user line too long", OrgData::kUserFile, "USER10",
         "10006," + std::string(5000, 'z') + ",,1,0,0,,,,,,1", OrgData::kProblemLineTooLong},
        {"second record of a user id", OrgData::kUserFile, "USER10", "10004,二重,,1,0,0,,,,,,1",
         OrgData::kProblemDuplicateId},
        {"section with a comma in its name", OrgData::kSectionFile, "SECTION10", "104,総務,人事,12",
         OrgData::kProblemLineMalformed},
        {"relation of an unknown kind", OrgData::kRelationFile, "RELATION10", "100,10002,2",
         OrgData::kProblemLineMalformed},
        {"relation to an id out of range", OrgData::kRelationFile, "RELATION10", "10,5,0",
         OrgData::kProblemIdOutOfRange},
    };
    for (const Case& c : cases) {
        OrgMemoryFiles caseFiles;
        PutOrganisation(caseFiles);
        // The bad line goes after the sound ones, so for a file whose records are saved in the
        // same order the unread line also ends up last.
        caseFiles.Put(OrgPath(c.file), caseFiles.files[OrgPath(c.file)] + c.line + "\r\n");
        caseFiles.Put(OrgPath("AUTHOR10"), std::string(25, '\3'));
        OrgData caseData(caseFiles);
        ASSERT_EQ(caseData.Init("data", 1), 1) << c.what;
        const int problems = caseData.GetLoadProblems();
        EXPECT_EQ(problems, c.problem) << c.what;
        ASSERT_EQ(caseData.SaveFile(c.kind), 1) << c.what;
        const std::string& saved = caseFiles.files[OrgPath(c.file)];
        // The 2 stands for the line end. Without this check a file shorter than the line would
        // make the unsigned subtraction below wrap round, and substr would throw instead of
        // failing the case.
        ASSERT_GE(saved.size(), c.line.size() + 2) << c.what;
        EXPECT_EQ(saved.substr(saved.size() - c.line.size() - 2), c.line + "\r\n") << c.what;

        OrgData reloaded(caseFiles);
        ASSERT_EQ(reloaded.Init("data", 1), 1) << c.what;
        // The same bits and the same counts show that the kept line was refused again for the same
        // reason, and that it neither turned into a record nor pushed one out.
        EXPECT_EQ(reloaded.GetLoadProblems(), problems) << c.what;
        EXPECT_EQ(reloaded.UserCount(), caseData.UserCount()) << c.what;
        EXPECT_EQ(reloaded.SectionCount(), caseData.SectionCount()) << c.what;
        EXPECT_EQ(reloaded.RelationCount(), caseData.RelationCount()) << c.what;
    }
}

// Users with the odd cases of the user file: lines that load no record (malformed, too long, an
// id out of range, a second record of an id), the longest fields, cut ones, and Shift_JIS lead
// bytes at a field's end (one that no longer fits, one without its trail byte, one escaped).
std::string OddUsers()
{
    // Gives 130 two-byte pairs, 260 bytes in all, enough to overrun the password and text5 fields
    // of user 10011. The lead byte and the letter are joined at run time because a letter from a
    // to f written right after \x81 would be read as part of the hex escape.
    const std::string escapedLong = [] {
        std::string text;
        for (int i = 0; i < 130; ++i) text += std::string("\x81") + static_cast<char>('a' + i % 26);
        return text;
    }();
    // Of the eight lines, four give records: 10010, 10011, 10012 and 10015. The refused ones are
    // 10013 with 13 fields, 10014 with its 5000-byte name, id 5, and the second 10010. 10011 has
    // only 11 fields and loads all the same, 10012 ends in a bare line feed, and the last line has
    // no line end. In 10012 a lead byte stands right before a comma, which must still count as a
    // separator.
    return "10010," + std::string(31, 'n') + ",\x81p\x81w,5,1,7," + std::string(1023, 'a') + "," +
           std::string(511, 'b') + "," + std::string(511, 'c') + "," + std::string(511, 'd') +
           ",\x81t,4294967295\r\n"
           "10011," +
           std::string(40, 'N') + "," + escapedLong + ",9,2,-3," + std::string(1100, 'A') + "," +
           std::string(600, 'B') + ",,," + escapedLong +
           "\r\n"
           "10012," +
           std::string(30, 'x') +
           "日,\x81\x81,1,0,0,表\x81,ソ,,,\x81\x81,-1\n"
           "10013,伊藤,,1,0,0,東京,大阪,,,,,13\r\n"
           "10014," +
           std::string(5000, 'z') +
           ",,1,0,0,,,,,,1\r\n"
           "5,範囲外,,1,0,0,,,,,,1\r\n"
           "10010,二重,,1,0,0,,,,,,1\r\n"
           "10015,最後,,3,0,0,,,,,,20";
}

// Records filled on first use, in any order, hold what a load that filled every record at once
// holds, field for field; and a save after only some of them were used writes the same file as
// one after all were.
TEST_F(OrgDataTest, RecordsFilledOnFirstUseEqualThoseFilledAtOnce)
{
    const std::string users = OddUsers();
    PutOrganisation(files, kOrgSections, users.c_str());
    ASSERT_EQ(Open(), 1);
    // The user-missing bit comes from the default relations: they name users such as 10001 that
    // this user file does not contain.
    EXPECT_EQ(data.GetLoadProblems(),
              OrgData::kProblemAuthorityCreated | OrgData::kProblemLineMalformed |
                  OrgData::kProblemLineTooLong | OrgData::kProblemIdOutOfRange |
                  OrgData::kProblemDuplicateId | OrgData::kProblemUserMissing);

    // The expected records are built outside OrgData: scan the text once for line starts, then
    // fill each record from its start. The starts refer to users, so that string must stay
    // unchanged while they are used.
    std::vector<OrgFileFormat::UserLine> lines;
    int problems = 0;
    OrgFileFormat::ScanUsers(users, true, lines, problems);
    std::map<int32_t, UserRecord> eager;
    for (const OrgFileFormat::UserLine& line : lines) {
        // Zeroed first because the records are later compared with memcmp over their whole size,
        // which includes the bytes behind the end of each text.
        UserRecord record{};
        OrgFileFormat::FillUser(users, line.start, true, record);
        if (IsUserId(record.id)) eager.emplace(record.id, record);  // the first of an id wins
    }
    ASSERT_EQ(eager.size(), 4u);
    ASSERT_EQ(data.UserCount(), 4);
    // The name field holds 31 bytes and a terminator. Thirty x and a two-byte character need 32,
    // so the whole character is dropped rather than half of it kept.
    EXPECT_STREQ(eager.at(10012).name, std::string(30, 'x').c_str());
    EXPECT_STREQ(eager.at(10012).text1, "表\x81");
    EXPECT_EQ(std::strlen(eager.at(10011).password), sizeof(UserRecord::password) - 1);
    EXPECT_EQ(std::strlen(eager.at(10011).text5), OrgFileFormat::kEscapedTextLimit);

    // The order differs from both file and id order, so a record's content must not depend on
    // which records were filled before it.
    for (int32_t id : {10015, 10011, 10010, 10012}) {
        const UserRecord* lazy = data.FindUser(id);
        ASSERT_NE(lazy, nullptr) << id;
        EXPECT_EQ(std::memcmp(lazy, &eager.at(id), sizeof(UserRecord)), 0) << id;
    }
    // The map is ordered by id, so this also pins down that UserAt counts through users in
    // ascending id order.
    for (int i = 0; i < data.UserCount(); ++i) {
        EXPECT_EQ(data.UserAt(i)->id, std::next(eager.begin(), i)->first);
    }

    OrgMemoryFiles partFiles;
    PutOrganisation(partFiles, kOrgSections, users.c_str());
    OrgData part(partFiles);
    ASSERT_EQ(part.Init("data", 1), 1);
    // In part this is the only record used before the save, while in data every record has been
    // filled. The same change is made to both so that the two saved files can be compared byte for
    // byte, changed record included.
    part.FindUser(10011)->level = 2;
    data.FindUser(10011)->level = 2;
    ASSERT_EQ(part.SaveFile(OrgData::kUserFile), 1);
    ASSERT_EQ(data.SaveFile(OrgData::kUserFile), 1);
    EXPECT_EQ(partFiles.files[OrgPath("USER10")], files.files[OrgPath("USER10")]);
}

// A search by name right after a load reads the names kept at the load, not the records: it
// answers as a search after every record was filled, for names present, absent, in Shift_JIS,
// cut to the field, and those of lines the load skipped; a name changed after the load is found
// by its new text only.
TEST_F(OrgDataTest, SearchByNameAfterLoadAnswersAsAfterEveryRecordIsFilled)
{
    const std::string users = OddUsers();
    PutOrganisation(files, kOrgSections, users.c_str());
    ASSERT_EQ(Open(), 1);
    OrgMemoryFiles filledFiles;
    PutOrganisation(filledFiles, kOrgSections, users.c_str());
    OrgData filled(filledFiles);
    ASSERT_EQ(filled.Init("data", 1), 1);
    // UserAt is called for its effect: it fills every record, which makes filled the reference for
    // a search that no longer depends on the names kept at the load.
    for (int i = 0; i < filled.UserCount(); ++i) ASSERT_NE(filled.UserAt(i), nullptr);

    // The name is taken by value because the block needs a writable pointer. A 0 covers both a
    // command that failed and a name that nobody has, so the cases use 0 for no match.
    auto find = [](OrgData& in, std::string name) {
        OrgCommandBlock block{0, 0, &name[0], nullptr};
        return DispatchOrgCommand(in, ORG_FIND_USER, &block) == 1 ? block.result : 0;
    };
    // The name searched for is not cut to the field: 31 N finds user 10011, whose name was cut to
    // that length, but the full 40 N from the file does not.
    const struct {
        std::string name;
        int32_t id;
    } cases[] = {
        {"最後", 10015},
        {"伊藤", 0},  // a line of too many fields
        {std::string(31, 'n'), 10010},
        {std::string(31, 'N'), 10011},  // cut from 40 bytes
        {std::string(40, 'N'), 0},
        {std::string(30, 'x'), 10012},  // a double-byte character that did not fit left out
        {std::string(30, 'x') + "日", 0},
        {"二重", 0},    // a second line of an id
        {"範囲外", 0},  // an id out of range
        {"nobody", 0},
        {"", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(find(data, c.name), c.id) << c.name;
        EXPECT_EQ(find(filled, c.name), c.id) << c.name;
    }
    // The searches above have already been answered by the old name, so this shows that a record
    // changed through its pointer overrides the name kept at the load.
    std::strcpy(data.FindUser(10015)->name, "加藤");
    EXPECT_EQ(find(data, "最後"), 0);
    EXPECT_EQ(find(data, "加藤"), 10015);
}

// A write that stops half-way must not leave a truncated file behind as if it had worked. A
// save writes each file under a new name first.
TEST_F(OrgDataTest, ShortWriteRestoresThePreviousFile)
{
    PutOrganisation(files);
    ASSERT_EQ(Open(), 1);
    // Makes memory differ from the file. If the failed save had reached SECTION10 after all, its
    // text would no longer equal kOrgSections.
    data.FindSection(100)->name[0] = 'X';
    files.shortWritePath = OrgPath("SECTION.NEW");
    EXPECT_EQ(data.SaveFile(OrgData::kSectionFile), 0);
    EXPECT_EQ(files.files[OrgPath("SECTION10")], kOrgSections);
    EXPECT_FALSE(files.Exists(OrgPath("SECTION.BAK")));
    EXPECT_FALSE(files.Exists(OrgPath("SECTION.NEW")));

    files.shortWritePath = OrgPath("AUTHOR.NEW");
    // The file exists because the open created it with the defaults. These are not all zero, so
    // the zero matrix below would show up if it replaced them.
    std::string before = files.files[OrgPath("AUTHOR10")];
    uint8_t matrix[25] = {};
    EXPECT_EQ(data.SetAuthorities(matrix), 0);
    EXPECT_EQ(files.files[OrgPath("AUTHOR10")], before);
}

TEST_F(OrgDataTest, SavingRelationsDropsADetachedSubtree)
{
    PutOrganisation(files);
    ASSERT_EQ(Open(), 1);
    // Cutting 10 to 101 also cuts off 102, 103 and the users below them. The save writes only what
    // can be reached from the root, so those inner relations go too although none was removed by
    // itself. The secondary relation 10000 to 10001 stays, since both users are under 100.
    ASSERT_EQ(data.RemoveRelation(10, 101, kRelationPrimary), 1);
    ASSERT_EQ(data.SaveFile(OrgData::kRelationFile), 1);
    EXPECT_EQ(files.files[OrgPath("RELATION10")],
              "10,100,0\r\n100,10000,0\r\n100,10001,0\r\n100,10002,0\r\n10000,10001,1\r\n");
}

TEST_F(OrgDataTest, ReloadIfChangedPicksUpAFileChangedElsewhere)
{
    PutOrganisation(files);
    ASSERT_EQ(Open(), 1);
    // The return value 1 means the reload went well, not that something changed; this call finds
    // nothing new and still gives 1. A file that has disappeared gives 0, as at the end of the
    // test.
    EXPECT_EQ(data.ReloadIfChanged(), 1);
    EXPECT_EQ(data.FindRelation(0, 10004, 4)->parent, 103);
    std::string relations = kOrgRelations;
    // The 9 is the length of \"103,10004\", so only the parent in that line changes and the file
    // keeps its size.
    relations.replace(relations.find("103,10004"), 9, "102,10004");
    files.Put(OrgPath("RELATION10"), relations);
    EXPECT_EQ(data.ReloadIfChanged(), 1);
    EXPECT_EQ(data.FindRelation(0, 10004, 4)->parent, 102);
    files.files.erase(OrgPath("SECTION10"));
    EXPECT_EQ(data.ReloadIfChanged(), 0);
}

// Another PC writes a file in pieces after moving the old one aside: a reload takes nothing it
// could have caught half-way, and takes the file once it is whole.
TEST_F(OrgDataTest, ReloadIfChangedLeavesAFileBeingWrittenForTheNextReload)
{
    PutOrganisation(files);
    ASSERT_EQ(Open(), 1);
    std::string moved = kOrgRelations;
    moved.replace(moved.find("103,10004"), 9, "102,10004");
    struct Case {
        const char* name;
        std::string bytes;
        bool growsWhileRead;
    };
    // The first row loses 5 bytes, more than the two of the line end, so its last line is
    // unfinished. The third starts with about half the text and is completed by the hook below.
    const Case cases[] = {
        {"cut inside a line", moved.substr(0, moved.size() - 5), false},
        {"empty", "", false},
        {"growing while read", moved.substr(0, moved.size() / 2 + 1), true},
    };
    for (const Case& c : cases) {
        files.Put(OrgPath("RELATION10"), c.bytes);
        // Swaps in the whole text and a new stamp right after the half was read, as a writer
        // finishing at that moment would. The bytes already read are then out of date, and the
        // reload must not take them.
        files.afterRead = [&](const std::string& path) {
            if (c.growsWhileRead && path == OrgPath("RELATION10")) {
                files.files[path] = moved;
                files.stamps[path] = ++files.clock;
            }
        };
        // Starts as true so that the check proves the reload set it to false; the successful
        // reload further down starts from false for the same reason.
        bool changed = true;
        EXPECT_EQ(data.ReloadIfChanged(&changed), 1) << c.name;
        EXPECT_FALSE(changed) << c.name;
        EXPECT_EQ(data.FindRelation(0, 10004, 4)->parent, 103) << c.name;
        // The hook refers to this row's c, so it is removed before the loop moves on and before
        // the file is put for good.
        files.afterRead = nullptr;
    }
    files.Put(OrgPath("RELATION10"), moved);
    bool changed = false;
    EXPECT_EQ(data.ReloadIfChanged(&changed), 1);
    EXPECT_TRUE(changed);
    EXPECT_EQ(data.FindRelation(0, 10004, 4)->parent, 102);
    // What this program saves itself is not read again.
    ASSERT_EQ(data.SaveFile(OrgData::kRelationFile), 1);
    EXPECT_EQ(data.ReloadIfChanged(&changed), 1);
    EXPECT_FALSE(changed);
}

// A relation whose user has no record lists nobody: it is not loaded, the next save keeps its
// line, and users read again bring their relations with them.
TEST_F(OrgDataTest, ARelationToAUserWithoutRecordIsNotLoaded)
{
    PutOrganisation(files, kOrgSections, kOrgUsers,
                    "10,100,0\r\n10,101,0\r\n101,102,0\r\n101,103,0\r\n100,10000,0\r\n"
                    "100,10001,0\r\n100,10002,0\r\n102,10003,0\r\n103,10004,0\r\n"
                    "100,10009,0\r\n");
    // The open succeeds although user 10009 has no record. The bit is tested alone because the
    // created authority file sets another one.
    ASSERT_EQ(Open(), 1);
    EXPECT_NE(data.GetLoadProblems() & OrgData::kProblemUserMissing, 0);
    EXPECT_EQ(data.FindRelation(100, 10009, 1), nullptr);
    ASSERT_EQ(data.SaveFile(OrgData::kRelationFile), 1);
    EXPECT_NE(files.files[OrgPath("RELATION10")].find("100,10009,0"), std::string::npos);

    std::string users = kOrgUsers;
    // erase with a position alone cuts everything from there to the end, so user 10004 and
    // whatever follows leave the file.
    users.erase(users.find("10004,"));
    files.Put(OrgPath("USER10"), users);
    // Only the user file changed, yet the relation 103 to 10004 must go as well: relations are
    // checked again against the users just read.
    EXPECT_EQ(data.ReloadIfChanged(), 1);
    EXPECT_EQ(data.FindUser(10004), nullptr);
    EXPECT_EQ(data.FindRelation(103, 10004, 1), nullptr);
}

// The administrator deletes a section on one PC; the other PC's next reload agrees with the
// files: the section is detached there too, and only its relation left the files.
TEST_F(OrgDataTest, ASectionDeletedOnOnePcIsDetachedOnTheOtherAfterItsReload)
{
    PutOrganisation(files);
    ASSERT_EQ(Open(), 1);
    // Shares the file store but has its own memory, so it stands for the second PC and learns of
    // changes only through the files.
    OrgData other(files);
    ASSERT_EQ(other.Init("data", 1), 1);
    // Its one user is deleted first, as the chart asks.
    int32_t user[2] = {103, 10004};
    OrgCommandBlock block = {0, 0, user, nullptr};
    ASSERT_EQ(DispatchOrgCommand(data, ORG_DELETE_USER, &block), 1);
    int32_t section[2] = {101, 103};
    block = {0, 0, section, nullptr};
    ASSERT_EQ(DispatchOrgCommand(data, ORG_DELETE_SECTION, &block), 1);
    // other sees only what is in the files, so both have to be saved: the section file and the
    // relation file. The user file is not saved here.
    for (int code : {ORG_SAVE_SECTION_FILE, ORG_SAVE_RELATION_FILE}) {
        block = {0, 0, nullptr, nullptr};
        ASSERT_EQ(DispatchOrgCommand(data, code, &block), 1);
    }
    bool changed = false;
    ASSERT_EQ(other.ReloadIfChanged(&changed), 1);
    EXPECT_TRUE(changed);
    // The same questions go to both objects. The block is rebuilt for each command because the
    // previous one left its result in it, and the count is asked for before the list, whose buffer
    // has room for four ids.
    for (OrgData* pc : {&data, &other}) {
        int32_t children[4] = {};
        block = {101, 0, nullptr, nullptr};
        ASSERT_EQ(DispatchOrgCommand(*pc, ORG_COUNT_CHILD_SECTIONS, &block), 1);
        EXPECT_EQ(block.result, 1);
        block = {101, 0, nullptr, children};
        ASSERT_EQ(DispatchOrgCommand(*pc, ORG_GET_CHILD_SECTIONS, &block), 1);
        EXPECT_EQ(children[0], 102);
        SectionInfo info{};
        block = {103, 0, &info, nullptr};
        ASSERT_EQ(DispatchOrgCommand(*pc, ORG_GET_SECTION_INFO, &block), 1);
        EXPECT_EQ(block.result, 1);  // detached
    }
    // Deleting a section detaches it and keeps its record: the line of 103 is still in the section
    // file, while the relation from 101 is gone.
    EXPECT_NE(files.files[OrgPath("SECTION10")].find("103,第二課,11"), std::string::npos);
    EXPECT_EQ(files.files[OrgPath("RELATION10")].find("101,103,0"), std::string::npos);
    for (const char* backup : {"SECTION.BAK", "RELATION.BAK"}) {
        // count is used because a subscript would add the very entry whose absence is checked.
        EXPECT_EQ(files.files.count(OrgPath(backup)), 0u) << backup;
    }
}

TEST_F(OrgDataTest, ChangeLocalPasswordKeepsEightCharacters)
{
    PutOrganisation(files);
    ASSERT_EQ(Open(), 1);
    // Eleven characters go in and the first eight are kept; the call still reports success. An id
    // without a user gives 0.
    ASSERT_EQ(data.ChangeLocalPassword(10002, "abcdefghijk"), 1);
    EXPECT_STREQ(data.GetUserPassword(10002), "abcdefgh");
    EXPECT_EQ(data.ChangeLocalPassword(19999, "x"), 0);
}

TEST(OrgAuthority, LevelsOutsideOneToFiveHaveNoRights)
{
    uint8_t matrix[25];
    // With every cell at 3, a result of 0 can only come from the check on the levels. Each bad
    // level is tried on both sides, and the largest int would also expose an index computed before
    // the check.
    std::memset(matrix, 3, sizeof matrix);
    EXPECT_EQ(OrgData::AuthorityFor(matrix, 1, 5), 3);
    for (int level : {0, -1, 6, 2147483647}) {
        EXPECT_EQ(OrgData::AuthorityFor(matrix, level, 3), 0);
        EXPECT_EQ(OrgData::AuthorityFor(matrix, 3, level), 0);
    }
}

TEST_F(OrgDataTest, CompareUsersAnswersSignOnly)
{
    // Users 10000 and 10001 share a section, so the last field decides: 4294967295 against 1 puts
    // 10000 behind, hence 1, and -1 when swapped. The difference squeezed into a signed 32-bit int
    // would be -2 and turn the order round.
    PutOrganisation(
        files, kOrgSections,
        "10000,a,,1,0,0,,,,,,4294967295\r\n10001,b,,1,0,0,,,,,,1\r\n10002,c,,1,0,0,,,,,,1\r\n"
        "10003,d,,1,0,0,,,,,,1\r\n10004,e,,1,0,0,,,,,,1\r\n");
    ASSERT_EQ(Open(), 1);
    EXPECT_EQ(data.CompareUsers(10000, 10001), 1);
    EXPECT_EQ(data.CompareUsers(10001, 10000), -1);
    EXPECT_EQ(data.CompareUsers(10001, 10002), 0);
    EXPECT_EQ(data.CompareUsers(10003, 10004), -1);  // 第一課 ranks before 第二課
    // The section outweighs the last field: 10000 has by far the larger number and still comes
    // first.
    EXPECT_EQ(data.CompareUsers(10000, 10003), -1);  // 営業部 before 開発部's sections
    // An unknown id also gives 0, so 0 does not prove that two users rank alike. The next line
    // shows that section ids are accepted as well.
    EXPECT_EQ(data.CompareUsers(10000, 12345), 0);
    EXPECT_EQ(data.CompareUsers(101, 102), -1);
}

TEST_F(OrgDataTest, RanksSurviveACycle)
{
    // 101 and 102 are each other's parent and neither is under 10. The ranking must end without
    // looping, leaving 101 at kUnranked, and the save drops both lines because the root does not
    // reach them.
    PutOrganisation(files, kOrgSections, kOrgUsers, "10,100,0\r\n102,101,0\r\n101,102,0\r\n");
    ASSERT_EQ(Open(), 1);
    EXPECT_EQ(data.FindSection(10)->rank, 0);
    EXPECT_EQ(data.FindSection(100)->rank, 1);
    EXPECT_EQ(data.FindSection(101)->rank, kUnranked);
    EXPECT_EQ(data.LiesBelowItself(101), 1);
    EXPECT_EQ(data.SaveFile(OrgData::kRelationFile), 1);
    EXPECT_EQ(files.files[OrgPath("RELATION10")], "10,100,0\r\n");
}

}  // namespace

namespace {

// Secondary links between sections can make a subtree walk grow exponentially: a ladder of
// 40 sections, each linked twice to the next, must be refused, not walked 2^40 times.
TEST(OrgDataWalk, ExplodingLinksAreRefused)
{
    OrgMemoryFiles files;
    std::string sections = "10,本社,10\r\n";
    std::string relations = "10,100,0\r\n";
    // Each step adds a primary and a secondary relation from the section before; for 100 that is
    // the root 10, whose primary relation is already in the text above.
    for (int32_t id = 100; id < 140; ++id) {
        sections += std::to_string(id) + ",s,1\r\n";
        if (id > 100) relations += std::to_string(id - 1) + "," + std::to_string(id) + ",0\r\n";
        relations +=
            std::to_string(id - 1 == 99 ? 10 : id - 1) + "," + std::to_string(id) + ",1\r\n";
    }
    // Adds links that skip one section, 100 to 102 up to 137 to 139. Even if a doubled pair
    // counted once, the number of ways down would keep growing: two to 102, three to 103, and so
    // on like the Fibonacci numbers.
    for (int32_t id = 100; id + 2 < 140; ++id) {
        relations += std::to_string(id) + "," + std::to_string(id + 2) + ",1\r\n";
    }
    PutOrganisation(files, sections.c_str(), "", relations.c_str());
    OrgData data(files);
    ASSERT_EQ(data.Init("data", 1), 1);
    std::vector<int32_t> ids;
    // The refusal is a return value of 0, and ids is cleared afterwards so that nothing from that
    // walk is carried on. From 130, with the flag off, only the ten sections 130 to 139 lie ahead
    // and the walk succeeds.
    EXPECT_EQ(data.CollectSubtree(10, true, ids), 0);
    ids.clear();
    EXPECT_EQ(data.CollectSubtree(130, false, ids), 1);
}

}  // namespace

namespace {

// Stands in for the server by writing the four files into the store that OrgData loads from, which
// must therefore be the same object and outlive this one. A change is only noted in lastCode and
// answered with 1, without touching the data, so a test can see that nothing was done locally.
class FakeServer : public OrgDataServer {
public:
    explicit FakeServer(OrgMemoryFiles& files) : files_(files) {}
    bool downloadWorks = true;
    int lastCode = 0;

    int DownloadOrgData(OrgData& data) override
    {
        // Fails before anything is written, so a failed download leaves no partial set of files.
        if (!downloadWorks) return 0;
        // The paths are asked from data, so the fake does not depend on how the files are named in
        // server mode.
        files_.Put(data.FilePath(OrgData::kSectionFile), kOrgSections);
        files_.Put(data.FilePath(OrgData::kUserFile), "10000,山田太郎,plain,5,1,0,,,,,,10\r\n");
        files_.Put(data.FilePath(OrgData::kRelationFile), "10,100,0\r\n100,10000,0\r\n");
        files_.Put(data.FilePath(OrgData::kAuthorityFile), std::string(25, '\1'));
        return 1;
    }
    int RunChange(OrgData&, int code, OrgCommandBlock*) override
    {
        lastCode = code;
        return 1;
    }

private:
    OrgMemoryFiles& files_;
};

TEST(OrgDataServerMode, LoadsSnapshotsAndRoutesChangesToTheServer)
{
    OrgMemoryFiles files;
    FakeServer server(files);
    OrgData data(files);
    // Must come before Init, since mode 2 fails when no server has been set.
    data.SetServer(&server);
    ASSERT_EQ(data.Init("data", 2), 1);
    EXPECT_TRUE(files.files.empty());  // snapshots deleted after the load
    EXPECT_STREQ(data.GetUserPassword(10000), "plain");
    uint8_t matrix[25];
    data.GetAuthorities(matrix);
    // The server's matrix is all 1, while the built-in default has 3 in this cell, so the value
    // shows which one was loaded.
    EXPECT_EQ(matrix[0], 1);

    // Taken after the load, whose download may itself count as writes. In server mode the save
    // command answers 1 but must not write a file.
    int writes = files.writeCount;
    OrgCommandBlock block{100, 10000, nullptr, nullptr};
    EXPECT_EQ(DispatchOrgCommand(data, ORG_SAVE_USER_FILE, &block), 1);
    EXPECT_EQ(files.writeCount, writes);
    EXPECT_EQ(DispatchOrgCommand(data, ORG_ADD_LINK, &block), 1);
    EXPECT_EQ(server.lastCode, ORG_ADD_LINK);
    EXPECT_EQ(data.FindRelation(100, 10000, 5), nullptr);  // the server variant decides

    server.downloadWorks = false;
    // A reload in this mode depends on a new download, so its failure is passed on as 0.
    EXPECT_EQ(data.ReloadOrganisation(), 0);
}

}  // namespace
