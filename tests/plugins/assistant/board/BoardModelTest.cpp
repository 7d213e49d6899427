// The board's three lists over the sample boards: what each pick fills and which page it
// finds, the topic by plug-in name, and the two levels' files tried in turn.
#include "BoardSamples.h"
#include "plugins/assistant/board/BoardModel.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Binary mode keeps CR LF pairs and double-byte text byte for byte. A file that does not open
// gives an empty string with no failure reported here, so a wrong sample folder shows up only in
// the checks that follow.
std::string ReadSample(const char* name)
{
    std::ifstream file(std::string(FW_SAMPLES) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Board files by level; a level without one cannot be read. Logs what the model asks.
class TextSource : public BoardFileSource {
public:
    // The text handed out points into the map's own string, so it holds only until that level's
    // entry is replaced or erased.
    int Read(int level, const char** text, size_t* length) override
    {
        // Logged before the lookup, so an attempt on a level without a file shows too: with only
        // level 2 present, asking for level 1 logs "read 1;read 2;".
        log += "read " + std::to_string(level) + ";";
        const auto found = files.find(level);
        if (found == files.end()) return 0;
        *text = found->second.data();
        *length = found->second.size();
        return 1;
    }
    void Refused(int level, int failure, int line) override
    {
        log += "refused " + std::to_string(level) + " step " + std::to_string(failure) + " line " +
               std::to_string(line) + ";";
    }

    std::map<int, std::string> files;
    std::string log;
};

// A list's items joined by '|', the selected one marked with '*'.
std::string Shown(const MemoryBoardList& list)
{
    // With item 1 of a and b selected this gives "a|*b". A list without a selection has no '*',
    // and an empty list gives an empty string.
    std::string shown;
    for (int i = 0; i < list.GetCount(); ++i) {
        if (i > 0) shown += "|";
        if (i == list.GetSelection()) shown += "*";
        shown += list.GetText(i);
    }
    return shown;
}

class BoardModelTest : public ::testing::Test {
protected:
    // The model fills these same three lists, so a test reads its results straight from them. They
    // are declared before the model and therefore outlive it.
    BoardModelTest() : model(topics, subjects, questions)
    {
        source.files[1] = ReadSample("beginner.txt");
        source.files[2] = ReadSample("expert.txt");
    }

    // Turns the null of "no page" into "(none)", because a std::string cannot be built from null
    // and the checks compare strings.
    std::string Page() const
    {
        const char* page = model.FindPage();
        return page != nullptr ? page : "(none)";
    }

    MemoryBoardList topics;
    MemoryBoardList subjects;
    MemoryBoardList questions;
    BoardModel model;
    TextSource source;
};

// A pick: an item of a list selected (-1: none) and the change reported as the board does.
struct Pick {
    const char* name;
    // Minus one makes no pick at all: the row then checks the lists as SwitchLevel left them.
    int list;
    int index;
    const char* topics;  // null: unchanged
    const char* subjects;
    const char* questions;
    const char* page;
};

// The rows form one session on one model: each starts from the selections the row before it left,
// so moving or removing a row changes what the later ones must expect.
TEST_F(BoardModelTest, EachPickFillsTheListsBelowIt)
{
    ASSERT_EQ(model.SwitchLevel(1, source), BoardModel::kRequestedLevel);
    // A pick refills the lists below it and selects their first item, while the lists above stay
    // as they were. Index -1 stands for a selection lost: the model then selects the last item
    // itself, as the '*' on the third topic shows, and fills the rest from there.
    const Pick picks[] = {
        {"filled", -1, 0, "*スケジュール|メッセージ|依頼・ToDo",
         "*予定を見る|予定を入れる|よくある質問", "*どうやって見るの？|ほかの人の予定は？",
         "beginner\\view"},
        {"the second question of a subject", BoardModel::kQuestionList, 1, nullptr, nullptr,
         "どうやって見るの？|*ほかの人の予定は？", "beginner\\others"},
        {"a subject", BoardModel::kSubjectList, 1, nullptr, "予定を見る|*予定を入れる|よくある質問",
         "*どうやって入れるの？|時間を変えるには？", "beginner\\enter"},
        {"topic 2: the subjects of keys 5-9, each once", BoardModel::kTopicList, 1,
         "スケジュール|*メッセージ|依頼・ToDo", "*メッセージを読む|メッセージを送る|よくある質問",
         "*どこで読むの？|返事をするには？", "beginner\\read"},
        {"a question that begins one listed is left out", BoardModel::kSubjectList, 1, nullptr,
         "メッセージを読む|*メッセージを送る|よくある質問", "*宛先を選ぶには？",
         "beginner\\address"},
        {"a subject two topics share", BoardModel::kSubjectList, 2, nullptr,
         "メッセージを読む|メッセージを送る|*よくある質問", "*困ったときは？",
         "beginner\\trouble_messages"},
        {"no topic selected: the last", BoardModel::kTopicList, -1,
         "スケジュール|メッセージ|*依頼・ToDo", "*依頼を受ける|依頼を出す", "*受けた依頼はどこ？",
         "beginner\\requests"},
        {"no subject selected: the last", BoardModel::kSubjectList, -1, nullptr,
         "依頼を受ける|*依頼を出す", "*どうやって出すの？|期限を変えるには？", "beginner\\ask"},
        {"no question selected: the last", BoardModel::kQuestionList, -1, nullptr, nullptr,
         "どうやって出すの？|*期限を変えるには？", "beginner\\deadline"},
    };
    MemoryBoardList* lists[] = {&topics, &subjects, &questions};
    // Holds the latest expected content of each list across rows, so a null in a row still checks
    // that the list kept its old content instead of skipping it.
    std::string expected[3];
    for (const Pick& pick : picks) {
        SCOPED_TRACE(pick.name);
        if (pick.list >= 0) {
            // Selecting an item does not reach the model by itself; SelectionChanged has to
            // follow, as the board would report it.
            lists[pick.list]->Select(pick.index);
            model.SelectionChanged(pick.list);
        }
        const char* shown[3] = {pick.topics, pick.subjects, pick.questions};
        for (int list = 0; list < 3; ++list) {
            if (shown[list] != nullptr) expected[list] = shown[list];
            EXPECT_EQ(Shown(*lists[list]), expected[list]) << "list " << list;
        }
        EXPECT_EQ(Page(), pick.page);
    }
}

// Every question a user can pick leads to its page; the one a longer question hides does not.
TEST_F(BoardModelTest, EveryQuestionLeadsToItsPage)
{
    ASSERT_EQ(model.SwitchLevel(1, source), BoardModel::kRequestedLevel);
    std::set<std::string> pages;
    // ASSERT_NE returns from the lambda only, so the visit goes on after a failure. The page is
    // then not inserted, and the count of distinct pages below fails as well.
    const int visited = model.VisitQuestions([&](int, int, int, const char* page) {
        ASSERT_NE(page, nullptr);
        pages.insert(page);
    });
    EXPECT_EQ(visited, 12);
    // Twelve visits and twelve different pages together prove that no two questions lead to the
    // same page.
    EXPECT_EQ(pages.size(), 12u);
    EXPECT_EQ(pages.count("beginner\\address_short"), 0u);
}

// The fourth section holds a first and last key position for each topic: "0", "0" gives the first
// topic the single key 101001, while "-1", "-1" gives the second none.
TEST_F(BoardModelTest, ATopicWithoutKeysListsNothingAndFindsNothing)
{
    source.files[1] = BoardText({{"Schedule", "Messages"},
                                 {"View"},
                                 {"How?"},
                                 {"0", "0", "-1", "-1"},
                                 {"101001"},
                                 {"view"}});
    ASSERT_EQ(model.SwitchLevel(1, source), BoardModel::kRequestedLevel);
    EXPECT_EQ(Page(), "view");
    // The first pass moves to the topic without keys. The other two report changes in lists that
    // are already empty, which must neither fill them nor find a page.
    for (int list : {BoardModel::kTopicList, BoardModel::kSubjectList, BoardModel::kQuestionList}) {
        if (list == BoardModel::kTopicList) topics.Select(1);
        model.SelectionChanged(list);
        EXPECT_EQ(Shown(subjects), "");
        EXPECT_EQ(Shown(questions), "");
        EXPECT_EQ(Page(), "(none)");
    }
}

// SetTopic gives 1 and moves to the topic when the loaded level's file holds exactly that name.
// Otherwise it gives 0 and the topic stays, so the rows with 0 expect the topic of the row before.
TEST_F(BoardModelTest, TheTopicFollowsThePluginNamesTheFileHolds)
{
    struct Case {
        const char* name;
        int level;
        int result;
        int topic;
    };
    // The order matters: the fourth row sets topic 2, and the empty, null, lower-case, unknown and
    // ".DLL" names after it must leave it at 2. "Mirrel" is known at level 1 but not at level 2,
    // so there it leaves 2 in place as well.
    const Case cases[] = {
        {"Quelm", 1, 1, 2},      {"Mirrel", 1, 1, 3}, {"Dravik", 1, 1, 1}, {"Quelm", 1, 1, 2},
        {"", 1, 0, 2},           {nullptr, 1, 0, 2},  {"quelm", 1, 0, 2},  {"Lunnet", 1, 0, 2},
        {"Dravik.DLL", 1, 0, 2}, {"Mirrel", 2, 0, 2}, {"Dravik", 2, 1, 1},
    };
    model.SwitchLevel(1, source);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name != nullptr ? c.name : "(null)");
        // The level changes in the middle of the table without a reset, so the "Mirrel" row at
        // level 2 also shows that the topic survives the switch.
        if (model.GetLoadedLevel() != c.level) model.SwitchLevel(c.level, source);
        EXPECT_EQ(model.SetTopic(c.name), c.result);
        EXPECT_EQ(model.GetTopic(), c.topic);
        model.Refill();
        // Topics count from 1 and list items from 0, so topic 2 is item 1.
        EXPECT_EQ(topics.GetSelection(), c.topic - 1);
    }
    // A level whose file holds fewer topics shows its first, and the topic is kept.
    model.SwitchLevel(1, source);
    // Topic 3 is set because the expert's sample lists only two topics: the list then falls back
    // to its first item while GetTopic still gives 3.
    ASSERT_EQ(model.SetTopic("Mirrel"), 1);
    model.SwitchLevel(2, source);
    EXPECT_EQ(Shown(topics), "*スケジュール|メッセージ");
    EXPECT_EQ(Page(), "expert\\month");
    EXPECT_EQ(model.GetTopic(), 3);
}

// The result is 1 when the requested level loaded, 2 when the other one did and 3 when neither
// did. With neither, the loaded level is still the one requested: the "none" row asks for 2 and
// gets 2, though level 1 was loaded before.
TEST_F(BoardModelTest, ALevelThatCannotBeReadOrIsRefusedGivesWayToTheOther)
{
    // Copies, because the source's map is cleared and refilled for each case while the table keeps
    // pointers to these strings.
    const std::string good1 = source.files[1];
    const std::string good2 = source.files[2];
    const std::string bad = "Topic\r\n/x\r\n";
    struct Case {
        const char* name;
        const std::string* level1;  // null: no file
        const std::string* level2;
        int requested;
        int result;
        int loaded;
        const char* log;
        const char* firstPage;
    };
    const Case cases[] = {
        {"both", &good1, &good2, 1, 1, 1, "read 1;", "beginner\\view"},
        {"both, expert", &good1, &good2, 2, 1, 2, "read 2;", "expert\\month"},
        {"level 0 is the beginner's", &good1, &good2, 0, 1, 1, "read 1;", "beginner\\view"},
        {"beginner's missing", nullptr, &good2, 1, 2, 2, "read 1;read 2;", "expert\\month"},
        {"beginner's refused", &bad, &good2, 1, 2, 2, "read 1;refused 1 step 1 line 2;read 2;",
         "expert\\month"},
        {"expert's refused", &good1, &bad, 2, 2, 1, "read 2;refused 2 step 1 line 2;read 1;",
         "beginner\\view"},
        {"none", nullptr, nullptr, 2, 3, 2, "read 2;read 1;", "(none)"},
        {"both refused", &bad, &bad, 1, 3, 1,
         "read 1;refused 1 step 1 line 2;read 2;refused 2 step 1 line 2;", "(none)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        source.files = {{1, good1}, {2, good2}};
        model.SwitchLevel(1, source);  // lists full before: none of them may stay
        source.files.clear();
        if (c.level1 != nullptr) source.files[1] = *c.level1;
        if (c.level2 != nullptr) source.files[2] = *c.level2;
        // Drops the read made by the setup switch, so the log holds only what the tested call
        // asked.
        source.log.clear();
        EXPECT_EQ(model.SwitchLevel(c.requested, source), c.result);
        EXPECT_EQ(model.GetLoadedLevel(), c.loaded);
        EXPECT_EQ(source.log, c.log);
        EXPECT_EQ(Page(), c.firstPage);
        if (c.result == BoardModel::kNoLevel) {
            EXPECT_EQ(topics.GetCount() + subjects.GetCount() + questions.GetCount(), 0);
        }
    }
}

// Texts are told apart without case only in single-byte letters: the second byte of a
// double-byte character that looks like a letter keeps its case.
TEST_F(BoardModelTest, TextsMatchWithoutCaseOnlyInSingleByteLetters)
{
    // The seven keys are positions 0 to 6. Subjects 1 to 3 have one question each and subject 4
    // has all four, so its question list compares every text with the others.
    source.files[1] =
        BoardText({{"Topic"},
                   {"ToDo", "TODO", "\x83\x41", "\x83\x61"},
                   {"Where is it?", "WHERE", "\x83\x41\x83\x41", "\x83\x61"},
                   {"0", "6"},
                   {"101001", "102001", "103001", "104001", "104002", "104003", "104004"},
                   {"a", "b", "c", "d", "e", "f", "g"}});
    ASSERT_EQ(model.SwitchLevel(1, source), BoardModel::kRequestedLevel);
    EXPECT_EQ(Shown(subjects), "*ToDo|\x83\x41|\x83\x61");
    subjects.Select(2);
    model.SelectionChanged(BoardModel::kSubjectList);
    // "WHERE" begins "Where is it?" when case is ignored, so it is left out. Folding second bytes
    // would make 83 61 the beginning of 83 41 83 41 and wrongly drop the last question too.
    EXPECT_EQ(Shown(questions), "*Where is it?|\x83\x41\x83\x41|\x83\x61");
}

}  // namespace
