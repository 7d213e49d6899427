// What an edit keeps of a change that made its text too long for its field, in bytes of code
// page 932 (the sources' literals are in it).
#include "foundation/EditByteFit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(EditByteFit, CountsADoubleByteCharacterOnce)
{
    EXPECT_EQ(0u, EditByteFit::CharacterCount(""));
    EXPECT_EQ(3u, EditByteFit::CharacterCount("a営b"));
    EXPECT_EQ(0u, EditByteFit::ByteOffset("営業", 0));
    EXPECT_EQ(2u, EditByteFit::ByteOffset("営業", 1));
    EXPECT_EQ(4u, EditByteFit::ByteOffset("営業", 9));
    // A lead byte at the end stands alone.
    EXPECT_EQ(2u, EditByteFit::CharacterCount(std::string("a\x89", 2)));
}

TEST(EditByteFit, KeepsWhatFitsWholeOfTheInsertedText)
{
    struct Case {
        const char* what;
        std::string before;
        size_t start, end;  // the selection, in characters
        std::string after;
        size_t limit;
        std::string kept;
        size_t caret;
    } cases[] = {
        {"typed past the end", "abcd", 4, 4, "abcd営", 5, "abcd", 4},
        {"one byte left for a double-byte one", "x営", 2, 2, "x営営", 4, "x営", 2},
        {"paste cut on a whole character", "x", 1, 1, "x営業部", 6, "x営業", 3},
        {"paste into the middle", "ab", 1, 1, "a営業b", 5, "a営b", 2},
        {"over a selection", "a営業b", 1, 3, "a部課係b", 6, "a部課b", 3},
        {"selection backwards", "a営業b", 3, 1, "a部課係b", 6, "a部課b", 3},
        {"no replacement of the selection: as before", "abc", 3, 3, "xyzw", 3, "abc", 3},
        {"a stored text already too long takes nothing", "営業部", 3, 3, "営業部a", 4, "営業部", 3},
    };
    for (const Case& c : cases) {
        const EditByteFit::Kept kept = EditByteFit::Fit(c.before, c.start, c.end, c.after, c.limit);
        EXPECT_EQ(c.kept, kept.text) << c.what;
        EXPECT_EQ(c.caret, kept.caret) << c.what;
    }
}

TEST(EditByteFit, OnlyAChangeThatGrowsPastTheLimitIsFitted)
{
    EXPECT_FALSE(EditByteFit::NeedsFit("ab", "abc", 3));
    EXPECT_TRUE(EditByteFit::NeedsFit("abc", "abcd", 3));
    // Deleting from a stored text longer than the field is let through.
    EXPECT_FALSE(EditByteFit::NeedsFit("営業部", "営業", 3));
}

}  // namespace
