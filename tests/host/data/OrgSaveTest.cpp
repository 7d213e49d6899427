// The organisation's saves under a crash and beside readers on other PCs: the files a save
// leaves when it stops between any two of its writes, removals and renames (or inside a write)
// read as the organisation before it or after it, a later save from there keeps what it is
// told, and a reader that a save overtakes takes one whole state.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "OrgFixture.h"
#include "OrgSaveSteps.h"

namespace {

typedef std::map<std::string, std::string> Files;

void PutAll(OrgMemoryFiles& files, const Files& contents)
{
    for (const auto& file : contents) files.Put(file.first, file.second);
}

// The organisation a PC that starts now reads from the files.
std::string ReadAt(const Files& contents)
{
    OrgMemoryFiles files;
    PutAll(files, contents);
    OrgData data(files);
    if (data.Init("data", 1) != 1) return "not read";
    return OrgSaveSteps::StateText(data);
}

OrgMemoryFiles& Organisation(OrgMemoryFiles& files)
{
    PutOrganisation(files);
    files.Put(OrgPath("AUTHOR10"), std::string(OrgData::kAuthoritySize, '\3'));
    return files;
}

struct Stop {
    Files files;  // as a crash left them
    int step;     // of the save it stopped
    std::string where;
};

TEST(OrgSave, EveryPlaceASaveCanStopReadsAsBeforeOrAfterItAndALaterSaveHolds)
{
    OrgMemoryFiles files;
    OrgData admin(Organisation(files));
    ASSERT_EQ(admin.Init("data", 1), 1);
    std::vector<std::string> states{ReadAt(files.files)};
    std::vector<Stop> stops;
    int step = 0;
    files.beforeChange = [&](const std::string& path, const std::string* bytes) {
        const std::string where = std::to_string(stops.size()) + ": before a change of " + path;
        stops.push_back({files.files, step, where});
        if (bytes == nullptr) return;
        Files torn = files.files;
        torn[path] = bytes->substr(0, bytes->size() / 2);
        stops.push_back({torn, step, where + ", half written"});
    };
    for (step = 1; step <= OrgSaveSteps::kSteps; ++step) {
        ASSERT_EQ(OrgSaveSteps::Run(admin, step), 1) << step;
        states.push_back(ReadAt(files.files));
        ASSERT_NE(states[step], states[step - 1]) << step;
    }
    ASSERT_GT(stops.size(), 3u * OrgSaveSteps::kSteps);

    for (const Stop& stop : stops) {
        SCOPED_TRACE(stop.where);
        const std::string read = ReadAt(stop.files);
        EXPECT_TRUE(read == states[stop.step - 1] || read == states[stop.step]) << read;

        // The administrator's next change from there is stored whole: the section renamed and
        // the rest as read.
        OrgMemoryFiles later;
        PutAll(later, stop.files);
        OrgData next(later);
        ASSERT_EQ(next.Init("data", 1), 1);
        SectionInfo renamed{ORG_ROOT_SECTION, 100, "営業本部", 10};
        OrgCommandBlock change{ORG_ROOT_SECTION, 0, &renamed, nullptr};
        ASSERT_EQ(DispatchOrgCommand(next, ORG_CHANGE_SECTION, &change), 1);
        ASSERT_EQ(OrgSaveSteps::SaveWithRelations(next, ORG_SAVE_SECTION_FILE), 1);
        EXPECT_EQ(ReadAt(later.files), OrgSaveSteps::StateText(next));
        EXPECT_STREQ(next.FindSection(100)->name, "営業本部");
    }
}

// Another PC's save runs whole while this PC reads the files, just after its read of one of
// them: the start-up's load and the reload of changed files each take one whole state, and
// the next reload the new one.
TEST(OrgSave, AReaderThatASaveOvertakesTakesOneWholeState)
{
    const struct {
        const char* overtaken;
        bool reload;
    } cases[] = {
        {"SECTION10", false}, {"USER10", false},   {"RELATION10", false},
        {"AUTHOR10", false},  {"SECTION10", true}, {"RELATION10", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.overtaken) + (c.reload ? ", reload" : ", load"));
        OrgMemoryFiles files;
        OrgData admin(Organisation(files));
        ASSERT_EQ(admin.Init("data", 1), 1);
        OrgData reader(files);
        std::vector<std::string> states{ReadAt(files.files)};
        if (c.reload) {
            ASSERT_EQ(reader.Init("data", 1), 1);
            ASSERT_EQ(OrgSaveSteps::Run(admin, 1), 1);
            states.push_back(ReadAt(files.files));
        }
        bool saved = false;
        files.afterRead = [&](const std::string& path) {
            if (saved || path != OrgPath(c.overtaken)) return;
            saved = true;
            EXPECT_EQ(OrgSaveSteps::Run(admin, static_cast<int>(states.size())), 1);
        };
        ASSERT_EQ(c.reload ? reader.ReloadIfChanged() : reader.Init("data", 1), 1);
        files.afterRead = nullptr;
        EXPECT_TRUE(saved);
        const std::string read = OrgSaveSteps::StateText(reader);
        states.push_back(ReadAt(files.files));
        bool whole = false;
        for (const std::string& state : states) whole = whole || read == state;
        EXPECT_TRUE(whole) << read;
        ASSERT_EQ(reader.ReloadIfChanged(), 1);
        EXPECT_EQ(OrgSaveSteps::StateText(reader), states.back());
    }
}

// The files as a save of one file leaves them when it ends between the move to the backup and
// the new file (no save mark): the backup is the file.
TEST(OrgSave, AFileLeftInItsBackupIsReadFromIt)
{
    OrgMemoryFiles files;
    Organisation(files);
    const std::string before = ReadAt(files.files);
    ASSERT_EQ(files.Rename(OrgPath("USER10"), OrgPath("USER.BAK")), 1);
    ASSERT_EQ(files.Rename(OrgPath("AUTHOR10"), OrgPath("AUTHOR.BK")), 1);
    EXPECT_EQ(ReadAt(files.files), before);

    OrgData admin(files);
    ASSERT_EQ(admin.Init("data", 1), 1);
    ASSERT_EQ(OrgSaveSteps::Run(admin, 1), 1);
    EXPECT_TRUE(files.Exists(OrgPath("USER10")));
    EXPECT_FALSE(files.Exists(OrgPath("USER.BAK")));
    EXPECT_EQ(ReadAt(files.files), OrgSaveSteps::StateText(admin));
}

}  // namespace
