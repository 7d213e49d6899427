// The board file reader: the sample files, and files that break a rule refused whole with the
// rule and its line; the variants a board may take read as the rules say.
#include "BoardSamples.h"
#include "plugins/assistant/board/BoardFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Binary mode keeps the CR LF line ends and the other bytes as they are on disk. A sample that
// cannot be opened gives an empty string, which Parse refuses, so the test fails at its first
// ASSERT.
std::string ReadSample(const char* name)
{
    std::ifstream file(std::string(FW_SAMPLES) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Two topics, two subjects, two questions, three keys; each case changes one section.
std::vector<std::vector<std::string>> SmallBoard()
{
    // The sections in file order, index 0 to 5: topics, subjects, questions, ranges, keys, page
    // names. The ranges take two lines per topic, the first and last key index, so topic 1 has
    // keys 0 to 1 and topic 2 has key 2 alone. Key 101002 is topic 1, subject 01, question 002.
    return {
        {"Schedule", "Messages"},       {"View", "Send"}, {"How?", "Where?"}, {"0", "1", "2", "2"},
        {"101001", "101002", "202001"}, {"a", "b", "c"}};
}

// Builds the small board with one whole section replaced. The section is an index from 0 to 5 and
// is used unchecked. Replacing a section by one of another length moves the line numbers of all
// that follows it.
std::string SmallBoardWith(int section, std::vector<std::string> lines)
{
    std::vector<std::vector<std::string>> sections = SmallBoard();
    sections[section] = std::move(lines);
    return BoardText(sections);
}

TEST(BoardFileTest, ReadsTheSampleBoards)
{
    BoardFile file;
    // Each ReadSample call makes its own string, and both live only until this statement ends, so
    // the values read below cannot lean on the buffer given to Parse.
    ASSERT_EQ(file.Parse(ReadSample("beginner.txt").data(), ReadSample("beginner.txt").size()), 1);
    EXPECT_EQ(file.GetTopicCount(), 3);
    EXPECT_EQ(file.GetTopic(3), "依頼・ToDo");
    EXPECT_EQ(file.GetSubjectCount(), 7);
    EXPECT_EQ(file.GetQuestionCount(), 12);
    ASSERT_EQ(file.GetKeyCount(), 13);
    int first = -1;
    int last = -1;
    // Topics count from 1, key indexes from 0, and both ends belong to the range: 5 to 9 is five
    // keys. Topics 0 and 4 lie outside the three topics and give 0.
    ASSERT_EQ(file.GetRange(2, &first, &last), 1);
    EXPECT_EQ(first, 5);
    EXPECT_EQ(last, 9);
    EXPECT_EQ(file.GetRange(4, &first, &last), 0);
    EXPECT_EQ(file.GetRange(0, &first, &last), 0);
    // The result is a position in the key list, not a code. 204008 splits into topic 2, subject 04
    // and question 008, and its index 8 lies within topic 2's range.
    const int index = file.FindKey(204008);
    ASSERT_EQ(index, 8);
    EXPECT_EQ(file.GetKey(index).subject, 4);
    EXPECT_EQ(file.GetKey(index).question, 8);
    EXPECT_EQ(file.GetPage(index), "beginner\\address_short");
    EXPECT_EQ(file.FindKey(204009), -1);

    const std::string expert = ReadSample("expert.txt");
    // The same object parses a second board, and the counts must be those of the new one alone,
    // with nothing added to the first.
    ASSERT_EQ(file.Parse(expert.data(), expert.size()), 1);
    EXPECT_EQ(file.GetTopicCount(), 2);
    EXPECT_EQ(file.GetPage(file.FindKey(202002)), "expert\\attach");
}

struct RefusedCase {
    const char* name;
    std::string text;
    int failure;
    int line;  // 0: a rule of the whole file
};

TEST(BoardFileTest, RefusesAFileThatBreaksARule)
{
    const std::vector<RefusedCase> cases = {
        {"a '/' line that is no comment", "// fine\r\n/x\r\nTopic\r\n", BoardFile::kBadSlashLine,
         2},
        {"empty file", "", BoardFile::kNoTopics, 0},
        {"no '\\' line", "Schedule\r\nMessages\r\n", BoardFile::kRangeCount, 0},
        {"nine topics", SmallBoardWith(0, {"1", "2", "3", "4", "5", "6", "7", "8", "9"}),
         BoardFile::kTooManyTopics, 9},
        {"one range line per topic", SmallBoardWith(3, {"0", "2"}), BoardFile::kRangeCount, 0},
        {"a range past the keys", SmallBoardWith(3, {"0", "1", "2", "3"}), BoardFile::kBadRange,
         13},
        {"a range that is no number", SmallBoardWith(3, {"0", "1x", "2", "2"}),
         BoardFile::kBadRange, 11},
        {"a key line of five characters", SmallBoardWith(4, {"101001", "10100", "202001"}),
         BoardFile::kBadKey, 16},
        {"a key with a letter", SmallBoardWith(4, {"101001", "1O1002", "202001"}),
         BoardFile::kBadKey, 16},
        {"keys out of order", SmallBoardWith(4, {"101002", "101001", "202001"}),
         BoardFile::kKeyOrder, 16},
        {"a key repeated", SmallBoardWith(4, {"101001", "101001", "202001"}), BoardFile::kKeyOrder,
         16},
        {"subject code 00", SmallBoardWith(4, {"100001", "101002", "202001"}),
         BoardFile::kSubjectCode, 15},
        {"a subject code past section 1", SmallBoardWith(4, {"101001", "101002", "203001"}),
         BoardFile::kSubjectCode, 17},
        {"question code 000", SmallBoardWith(4, {"101000", "101002", "202001"}),
         BoardFile::kQuestionCode, 15},
        {"a question code past section 2", SmallBoardWith(4, {"101001", "101003", "202001"}),
         BoardFile::kQuestionCode, 16},
        {"a key of topic 2 in topic 1's range", SmallBoardWith(4, {"101001", "201002", "202001"}),
         BoardFile::kKeyTopic, 16},
        {"a page name missing", SmallBoardWith(5, {"a", "b"}), BoardFile::kPageCount, 0},
        {"a page name too many", SmallBoardWith(5, {"a", "b", "c", "d"}), BoardFile::kPageCount, 0},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh object for each case, so the zero counts below cannot be left from an earlier
        // one.
        BoardFile file;
        EXPECT_EQ(file.Parse(c.text.data(), c.text.size()), 0);
        EXPECT_EQ(file.GetFailure(), c.failure);
        EXPECT_EQ(file.GetFailureLine(), c.line);
        // A refusal leaves no part of the board behind, even when the topics and keys were well
        // formed and only the number of page names was wrong.
        EXPECT_EQ(file.GetTopicCount(), 0);
        EXPECT_EQ(file.GetKeyCount(), 0);
    }
}

struct AcceptedCase {
    const char* name;
    std::string text;
    int keysOfTopic1;  // -1: topic 1 has no keys
    int keysOfTopic2;
};

TEST(BoardFileTest, ReadsTheVariantsABoardMayTake)
{
    const std::string small = BoardText(SmallBoard());
    // A topic whose first index is negative or past its last has no keys, and the board is still
    // read. With "-5" and "99" the last index is not held against the three keys, whereas "2" and
    // "3" in the test above are refused.
    const std::vector<AcceptedCase> cases = {
        {"the small board", small, 2, 1},
        {"a first index below 0", SmallBoardWith(3, {"-1", "1", "2", "2"}), -1, 1},
        {"a first index past the last", SmallBoardWith(3, {"1", "0", "2", "2"}), -1, 1},
        {"a negative first index past the keys", SmallBoardWith(3, {"0", "1", "-5", "99"}), 2, -1},
        {"key lines with more after six digits",
         SmallBoardWith(4, {"101001 a", "101002", "202001x"}), 2, 1},
        {"sections after 5 ignored", small + "\\\r\nnot read\r\n\\\r\nmore\r\n", 2, 1},
        {"no line end after the last line", small.substr(0, small.size() - 2), 2, 1},
    };
    for (const AcceptedCase& c : cases) {
        SCOPED_TRACE(c.name);
        BoardFile file;
        ASSERT_EQ(file.Parse(c.text.data(), c.text.size()), 1);
        const int expected[2] = {c.keysOfTopic1, c.keysOfTopic2};
        for (int topic = 1; topic <= 2; ++topic) {
            int first = 0;
            int last = -1;
            const int found = file.GetRange(topic, &first, &last);
            // For the range 0 to 1 this gives 1 - 0 + 1 = 2 keys. A topic without a range gives
            // -1, whatever first and last hold.
            EXPECT_EQ(found ? last - first + 1 : -1, expected[topic - 1]) << "topic " << topic;
        }
    }
}

// A 2 MB board (1,000 keys with long page names) reads whole; a 2 MB line is refused at once.
TEST(BoardFileTest, ReadsTwoMegabytes)
{
    // 4 x 25 x 10 makes 1,000 keys, and page names of 2,000 characters bring 2,000,000 characters
    // before any other line is counted, which is why the size must come out above that.
    const std::string big = GeneratedBoard(4, 25, 10, 2000);
    ASSERT_GT(big.size(), 2u * 1000 * 1000);
    BoardFile file;
    ASSERT_EQ(file.Parse(big.data(), big.size()), 1);
    EXPECT_EQ(file.GetKeyCount(), 1000);
    EXPECT_EQ(file.GetPage(file.FindKey(425250)).size(), 2000u);

    // The '9' after the '/' keeps the line from being a comment, and it has no line end, so the
    // whole text is one bad line.
    const std::string line = "/" + std::string(2 * 1024 * 1024, '9');
    EXPECT_EQ(file.Parse(line.data(), line.size()), 0);
    EXPECT_EQ(file.GetFailure(), BoardFile::kBadSlashLine);
}

}  // namespace
