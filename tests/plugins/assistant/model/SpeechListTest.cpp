// The speech lists: entries and lists split by their separators, positions and statuses, and
// the staged set of a character change.
#include "plugins/assistant/model/Tobrin_List.h"

#include "plugins/assistant/model/AssistantTestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace AssistantTestFiles;

namespace {

// Reads by index through a const reference, so the result does not depend on the position that
// Advance moves. Set 0, the default, is where the tests find what they load as kLive.
std::vector<std::string> List(const Tobrin_List& lists, int list, int set = 0)
{
    std::vector<std::string> texts;
    for (int i = 0; i < lists.GetCount(list, set); ++i)
        texts.push_back(lists.GetEntry(list, i, set));
    return texts;
}

typedef std::vector<std::string> Texts;

TEST(SpeechList, SeparatorsSplitEntriesAndLists)
{
    struct Case {
        const char* name;
        std::string text;
        // Indexed by list number. In "questions keep only the entry '#' ends", the third block
        // holds x and q2 and only q2 stays in list 2. The fifth block wraps round to list 0, which
        // so becomes a, b.
        Texts lists[4];
    } cases[] = {
        {"six lines", "A\r\n,\r\nB\r\n#\r\nC\r\n#\r\n", {{"A", "B"}, {"C"}, {}, {}}},
        {"entries of two lines", "A1\r\nA2\r\n#\r\n", {{"A1\r\nA2"}, {}, {}, {}}},
        {"questions keep only the entry '#' ends",
         "a\r\n#\r\ni\r\n#\r\nx\r\n,\r\nq2\r\n#\r\nq3\r\n#\r\nb\r\n#\r\n",
         {{"a", "b"}, {"i"}, {"q2"}, {"q3"}}},
        {"a half-width comma in a line", "AB,CD\r\n#\r\n", {{"AB", "CD"}, {}, {}, {}}},
        {"full-width forms stay", "Ａ，Ｂ＃\r\n#\r\n", {{"Ａ，Ｂ＃"}, {}, {}, {}}},
        {"comments between entries",
         "// head\r\nA\r\n,\r\n//mid\r\nB\r\n#\r\n",
         {{"A", "B"}, {}, {}, {}}},
        {"adjacent separators", "A\r\n,\r\n,\r\n#\r\n", {{"A", "", ""}, {}, {}, {}}},
        {"a separator at the start", ",\r\nA\r\n#\r\n", {{"", "A"}, {}, {}, {}}},
        {"a comment without a line end", "A\r\n#\r\n//end", {{"A"}, {}, {}, {}}},
        {"a separator without a line end", "A\r\n#", {{"A"}, {}, {}, {}}},
        {"no '#'", "A\r\n,\r\nB\r\n,\r\n", {{"A", "B"}, {}, {}, {}}},
        {"text after the last separator", "A\r\n#\r\nB", {{"A"}, {}, {}, {}}},
        {"empty", "", {{}, {}, {}, {}}},
        {"lists wrap",
         "0\r\n#\r\n1\r\n#\r\n2\r\n#\r\n3\r\n#\r\n4\r\n#\r\n",
         {{"0", "4"}, {"1"}, {"2"}, {"3"}}},
    };
    for (const Case& c : cases) {
        Tobrin_List lists;
        // The length is passed along with the text, and a new object per case keeps entries of the
        // case before out of the comparison.
        ASSERT_EQ(1, lists.LoadText(c.text.data(), c.text.size(), Tobrin_List::kLive)) << c.name;
        // The lists expected to be empty are compared too, so an entry that lands in the wrong
        // list fails.
        for (int list = 0; list < 4; ++list) EXPECT_EQ(c.lists[list], List(lists, list)) << c.name;
    }
}

TEST(SpeechList, PositionsGiveStatusesAndNothingOutsideTheList)
{
    const std::string text = "A\r\n,\r\nB\r\n#\r\nI1\r\n,\r\nI2\r\n,\r\nI3\r\n#\r\n";
    Tobrin_List lists;
    int status = -1;
    EXPECT_EQ(nullptr, lists.GetText(&status));  // before a load: position -1
    EXPECT_EQ(Tobrin_List::kPastEnd, status);
    ASSERT_EQ(1, lists.LoadText(text.data(), text.size(), Tobrin_List::kLive));
    // Without a status pointer no text comes back, though an entry is there: the first call in the
    // loop below gets "A" from the same position.
    EXPECT_EQ(nullptr, lists.GetText(nullptr));

    std::vector<std::string> chatter;
    for (int i = 0; i < 5; ++i) {
        chatter.push_back(lists.GetText(&status));
        // Advance(0) wraps round: with two entries, five steps read A, B, A, B, A.
        lists.Advance(0);
    }
    EXPECT_EQ((Texts{"A", "B", "A", "B", "A"}), chatter);

    ASSERT_EQ(1, lists.SelectList(1));
    std::vector<int> statuses;
    for (int i = 0; i < 5; ++i) {
        lists.GetText(&status);
        statuses.push_back(status);
        // Advance(1) stops at the end: I1 and I2 give 0, the last entry I3 gives 1, and the two
        // steps past it give 2.
        lists.Advance(1);
    }
    EXPECT_EQ((std::vector<int>{0, 0, 1, 2, 2}), statuses);
    // Selecting the same list again rewinds it to its first entry.
    ASSERT_EQ(1, lists.SelectList(1));
    EXPECT_STREQ("I1", lists.GetText(&status));
    EXPECT_EQ(0, lists.SelectList(4));
    EXPECT_EQ(0, lists.SelectList(-1));
    // An empty list can be selected, but it is past its end from the start.
    ASSERT_EQ(1, lists.SelectList(2));
    EXPECT_EQ(nullptr, lists.GetText(&status));
    EXPECT_EQ(Tobrin_List::kPastEnd, status);
}

TEST(SpeechList, AStagedLoadThatFailsLeavesTheLiveLists)
{
    WriteInverted("help\\text\\manspeech.dat", "M\r\n#\r\n");
    // Removed so that a file left by an earlier run cannot make Load(2) succeed.
    Remove("help\\text\\womanspeech.dat");
    Tobrin_List lists;
    ASSERT_EQ(1, lists.Load(1, Tobrin_List::kLive));
    EXPECT_EQ(0, lists.Load(2, Tobrin_List::kStaged));
    EXPECT_EQ(0, lists.Load(3, Tobrin_List::kLive));
    EXPECT_EQ(0, lists.Load(1, 5));
    EXPECT_EQ((Texts{"M"}), List(lists, 0));
    const std::string next = "W1\r\n,\r\nW2\r\n#\r\n";
    ASSERT_EQ(1, lists.LoadText(next.data(), next.size(), Tobrin_List::kStaged));
    // The staged set stays apart from the live one until CommitStaged, which also leaves the
    // staged set empty.
    EXPECT_EQ((Texts{"M"}), List(lists, 0));
    EXPECT_GT(lists.GetHeldBytes(Tobrin_List::kStaged), 0u);
    lists.CommitStaged();
    EXPECT_EQ((Texts{"W1", "W2"}), List(lists, 0));
    EXPECT_EQ(0, lists.GetCount(0, Tobrin_List::kStaged));
}

}  // namespace
