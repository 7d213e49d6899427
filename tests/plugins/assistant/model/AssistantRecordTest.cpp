// The "Tobrin" settings record: its twelve characters read within their length, written
// back, and kept by the host's real data service for the next start on this PC or another.
#include "plugins/assistant/model/AssistantRecord.h"

#include "foundation/DataRequest.h"
#include "foundation/protocol/MainWindowMessages.h"
#include "plugins/shared/datalink/DataServiceLink.h"
#include "support/ServiceDataSender.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

const int kUser = 10002;
const char kFolder[] = "assistant_data";

TEST(AssistantRecord, ReadsEachFieldWithinTheBlockOrAsOutOfRange)
{
    // Each field has four characters: "0002", "0001", "0000" give 2, 1 and 0. A field that is cut
    // short, holds anything but digits or is out of range falls back by itself to level 1,
    // character 0 or speak mode 2, and the others still count. In the NUL case \000 is one
    // character, so the second field is a NUL and "001" and reads as 0, while the third is read as
    // usual.
    struct Case {
        const char* name;
        std::string block;
        int read;
        int level, character, speak;
    } cases[] = {
        {"2, 1 and 0", "000200010000", 1, 2, 1, 0},
        {"the first-start record", "000000000001", 1, 1, 0, 1},
        {"1, 2 and 1", "000100020001", 1, 1, 2, 1},
        {"out of range", "000900090009", 1, 1, 0, 2},
        {"speak mode 2", "000100000002", 1, 1, 0, 2},
        {"thirteen characters", "0002000100001", 1, 2, 1, 0},
        {"eleven characters", "00020001000", 1, 2, 1, 2},
        {"one character", "2", 1, 1, 0, 2},
        {"letters", "000A0001000B", 1, 1, 1, 2},
        {"signs", "-002+001-000", 1, 1, 0, 2},
        {"blanks", "   2   1   0", 1, 1, 0, 2},
        {"a NUL inside", std::string("0002\0000010000", 12), 1, 2, 0, 0},
        {"nothing", "", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // No case expects -1, so a field that Parse leaves unwritten shows up.
        AssistantSettings settings = {-1, -1, -1};
        const int read = AssistantRecord::Parse(
            reinterpret_cast<const unsigned char*>(c.block.data()), c.block.size(), &settings);
        EXPECT_EQ(c.read, read) << c.name;
        if (!read) continue;
        EXPECT_EQ(c.level, settings.helpLevel) << c.name;
        EXPECT_EQ(c.character, settings.character) << c.name;
        EXPECT_EQ(c.speak, settings.speakMode) << c.name;
    }
    AssistantSettings settings = {};
    EXPECT_EQ(0, AssistantRecord::Parse(nullptr, 12, &settings));
}

TEST(AssistantRecord, WritesTwelveDecimalCharacters)
{
    // Room for the closing NUL, which EXPECT_STREQ needs after the twelve characters.
    char text[AssistantRecord::kLength + 1];
    AssistantRecord::Format(AssistantSettings{2, 1, 0}, text);
    EXPECT_STREQ("000200010000", text);
    AssistantRecord::Format(AssistantRecord::FirstStart(), text);
    EXPECT_STREQ("000000000001", text);
    // 12 and -1 are out of range and become 0000; printing them as they are would give 0012 and
    // -001.
    AssistantRecord::Format(AssistantSettings{12, -1, 2}, text);
    EXPECT_STREQ("000000000002", text);
}

// Reads the record straight from the disk, past the service. A missing file gives an empty string,
// just as an empty file does.
std::string StoredBlock(int user)
{
    std::ifstream in(std::string(kFolder) + "/" + std::to_string(user) + "/Tobrin",
                     std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A host whose read answer carries no block.
class EmptyAnswer : public DataMessageSender {
public:
    explicit EmptyAnswer(DataMessageSender& real) : real_(real) {}
    intptr_t Send(unsigned int message, DataRequest* request, intptr_t lParam) override
    {
        const intptr_t answer = real_.Send(message, request, lParam);
        if (message == MainWindowMessage::UM_DATA_READ_FILE) {
            // The real service has already answered the read, so the request is released here
            // before the caller sees it. The 1 still reports success, which leaves a good answer
            // without data.
            real_.Send(MainWindowMessage::UM_DATA_FREE, request, 0);
            return 1;
        }
        return answer;
    }

private:
    DataMessageSender& real_;
};

TEST(AssistantRecord, AFirstStartWritesItsRecordWhichTheOtherPcReads)
{
    fs::remove_all(kFolder);
    fs::create_directories(kFolder);
    ServiceDataSender pcA(kUser, 1, kFolder);
    DataServiceLink linkA(pcA);
    AssistantSettings settings = {-1, -1, -1};
    // A first start returns 0 but still fills the settings and stores the record. Its helpLevel is
    // 0, whereas Parse reads "0000" in a stored record as level 1.
    EXPECT_EQ(0, AssistantRecord::Load(linkA, kUser, &settings));
    EXPECT_EQ(0, settings.helpLevel);
    EXPECT_EQ(1, settings.speakMode);
    EXPECT_EQ("000000000001", StoredBlock(kUser));

    EXPECT_EQ(1, AssistantRecord::Save(linkA, kUser, AssistantSettings{2, 1, 0}));
    EXPECT_EQ("000200010000", StoredBlock(kUser));

    // A second sender and link over the same folder. settings still holds level 0 and speak mode 1
    // from the first start, so the 2 and 0 expected below must come from the stored record.
    ServiceDataSender pcB(kUser, 2, kFolder);
    DataServiceLink linkB(pcB);
    ASSERT_EQ(1, AssistantRecord::Load(linkB, kUser, &settings));
    EXPECT_EQ(2, settings.helpLevel);
    EXPECT_EQ(1, settings.character);
    EXPECT_EQ(0, settings.speakMode);
    // Loading a record that exists does not write it anew.
    EXPECT_EQ("000200010000", StoredBlock(kUser));
}

TEST(AssistantRecord, AnEmptyRecordOrAnAnswerWithoutABlockIsAFirstStart)
{
    fs::remove_all(kFolder);
    fs::create_directories(std::string(kFolder) + "/" + std::to_string(kUser));
    std::ofstream(std::string(kFolder) + "/" + std::to_string(kUser) + "/Tobrin").close();
    ServiceDataSender pc(kUser, 1, kFolder);
    DataServiceLink link(pc);
    AssistantSettings settings = {};
    EXPECT_EQ(0, AssistantRecord::Load(link, kUser, &settings));
    EXPECT_EQ("000000000001", StoredBlock(kUser));

    // A good record is stored first, so the 0 from the next Load can only come from the answer
    // without a block, and helpLevel must be 0 and not the stored 2.
    EXPECT_EQ(1, AssistantRecord::Save(link, kUser, AssistantSettings{2, 2, 1}));
    EmptyAnswer empty(pc);
    DataServiceLink emptyLink(empty);
    EXPECT_EQ(0, AssistantRecord::Load(emptyLink, kUser, &settings));
    EXPECT_EQ(0, settings.helpLevel);
}

}  // namespace
