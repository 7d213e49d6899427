// The character animation: pattern files read or refused, the frames each state plays, the
// idle choice seeded from the clock, and the staged set of a character change.
#include "plugins/assistant/model/IdleChoice.h"
#include "plugins/assistant/model/PatternFile.h"
#include "plugins/assistant/model/Tobrin_AnmBitmap.h"

#include "plugins/assistant/model/AssistantTestFiles.h"
#include "plugins/assistant/pages/PageTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace AssistantTestFiles;

namespace {

// Strips of the size their name gives ("4x2.bmp" is four cells by two); "missing.bmp" and
// "text.bmp" do not load.
class SizedStrips : public StripLoader {
public:
    // sscanf gives 2 only when both numbers were read, which is how "missing.bmp" and "text.bmp"
    // fail. "4x2.bmp" becomes a real 384 by 192 picture with 8 bits a pixel, so the size checks
    // run on decoded data.
    int Load(const char* path, DibData* strip) override
    {
        ++loads;
        int columns = 0;
        int rows = 0;
        if (std::sscanf(path, "%dx%d.bmp", &columns, &rows) != 2) return 0;
        const std::vector<unsigned char> file = MakeBmp(columns * 96, rows * 96, 8);
        return strip->Decode(file.data(), file.size());
    }
    int loads = 0;
};

// Time moves only when a test sets it, which makes the seed of each idle choice known beforehand.
class FixedClock : public IdleClock {
public:
    int64_t Seconds() override { return seconds; }
    int64_t seconds = 1000;
};

// Records the cells drawn as "x,y".
class CellCanvas : public AnimationCanvas {
public:
    // A test sets this to 0 to play a palette that cannot be prepared.
    int PreparePalette() override { return palette; }
    void DrawCell(const DibData&, int sourceX, int sourceY) override
    {
        cells.push_back(std::to_string(sourceX) + "," + std::to_string(sourceY));
    }
    int palette = 1;
    std::vector<std::string> cells;
};

// Ends each line with CR LF. Cases that need a missing line end or a NUL inside write their text
// out instead.
std::string Lines(std::initializer_list<const char*> lines)
{
    std::string text;
    for (const char* line : lines) text += std::string(line) + "\r\n";
    return text;
}

// The '$' lines give the strips in pattern order, so the third one belongs to the third pattern,
// and each '\' closes a pattern. The two '&1' patterns are the idle ones, with four and two
// frames; the '&3' pattern is the board's, with the single cell 5.
const std::string kTwoIdle = Lines({"$4x1.bmp", "$4x1.bmp", "$4x2.bmp", "!4", "&1", "0,1,2,1", "\\",
                                    "!4", "&1", "3,2", "\\", "!4", "&3", "5", "\\"});

// A bad line is reported by its line number, while a pattern that is incomplete, loops back too
// far or breaks the idle order is reported by its pattern number, both from 1.
TEST(PatternFile, TakesTheFormatAndRefusesWhatDrawingCouldNotPlay)
{
    // Idle patterns must exist and come before the other kinds. A '%' may reach back over fewer
    // frames than the list has: 1 passes and 2 is refused for "0,0". The NUL case gives its
    // length, 10 + 5 = 15, because the string would otherwise end at the NUL.
    struct Case {
        const char* name;
        std::string text;
        int result;
        int where;  // the line, or the pattern, refused
    } cases[] = {
        {"two idle patterns and a board", kTwoIdle, PatternFile::kOk, 0},
        {"comments anywhere", Lines({"// first", "$1x1.bmp", "//", "!1", "&1", "0"}),
         PatternFile::kOk, 0},
        {"no final line end", "$1x1.bmp\r\n!1\r\n&1\r\n0", PatternFile::kOk, 0},
        {"a '$' after the pattern before it",
         Lines({"$1x1.bmp", "!1", "&1", "0", "$1x1.bmp", "\\", "!1", "&2", "0"}), PatternFile::kOk,
         0},
        {"empty file", "", PatternFile::kNoPatterns, 0},
        {"only comments", Lines({"// nothing"}), PatternFile::kNoPatterns, 0},
        {"'/x' line", Lines({"$1x1.bmp", "/x", "!1", "&1", "0"}), PatternFile::kBadLine, 2},
        {"a lone '/'", Lines({"$1x1.bmp", "/"}), PatternFile::kBadLine, 2},
        {"empty line", Lines({"$1x1.bmp", "", "!1", "&1", "0"}), PatternFile::kBadLine, 2},
        {"'!' before any '$'", Lines({"!1", "$1x1.bmp"}), PatternFile::kBadLine, 1},
        {"frames before any '$'", Lines({"0,1", "$1x1.bmp"}), PatternFile::kBadLine, 1},
        {"'\\' before any '$'", Lines({"\\", "$1x1.bmp"}), PatternFile::kBadLine, 1},
        {"'!' 0", Lines({"$1x1.bmp", "!0"}), PatternFile::kBadLine, 2},
        {"'!' -4", Lines({"$1x1.bmp", "!-4"}), PatternFile::kBadLine, 2},
        {"'!' without a number", Lines({"$1x1.bmp", "!"}), PatternFile::kBadLine, 2},
        {"'&' 0", Lines({"$1x1.bmp", "!1", "&0"}), PatternFile::kBadLine, 3},
        {"'%' 0", Lines({"$1x1.bmp", "!1", "&1", "%0"}), PatternFile::kBadLine, 4},
        {"a cell of four digits", Lines({"$1x1.bmp", "!1", "&1", "0,1000"}), PatternFile::kBadLine,
         4},
        {"an empty cell", Lines({"$1x1.bmp", "!1", "&1", "0,,1"}), PatternFile::kBadLine, 4},
        {"a trailing comma", Lines({"$1x1.bmp", "!1", "&1", "0,"}), PatternFile::kBadLine, 4},
        {"letters in the frames", Lines({"$1x1.bmp", "!1", "&1", "0,a"}), PatternFile::kBadLine, 4},
        {"two frame lists", Lines({"$1x1.bmp", "!1", "&1", "0", "0"}), PatternFile::kBadLine, 5},
        {"a '\\' beyond the patterns", Lines({"$1x1.bmp", "!1", "&1", "0", "\\", "\\"}),
         PatternFile::kBadLine, 6},
        {"an empty path", Lines({"$", "!1"}), PatternFile::kBadLine, 1},
        {"no frame list", Lines({"$1x1.bmp", "!1", "&1"}), PatternFile::kIncomplete, 1},
        {"no '!'", Lines({"$1x1.bmp", "&1", "0"}), PatternFile::kIncomplete, 1},
        {"no '&'", Lines({"$1x1.bmp", "!1", "0"}), PatternFile::kIncomplete, 1},
        {"'%' past the frames", Lines({"$1x1.bmp", "!1", "&1", "%2", "0,0"}),
         PatternFile::kBadLoopBack, 1},
        {"'%' on the last frame", Lines({"$1x1.bmp", "!1", "&1", "%1", "0,0"}), PatternFile::kOk,
         0},
        {"no idle pattern", Lines({"$1x1.bmp", "!1", "&2", "0"}), PatternFile::kBadIdleOrder, 1},
        {"an idle pattern after another kind",
         Lines({"$1x1.bmp", "$1x1.bmp", "$1x1.bmp", "!1", "&1", "0", "\\", "!1", "&2", "0", "\\",
                "!1", "&1", "0"}),
         PatternFile::kBadIdleOrder, 3},
        {"a NUL in a line", std::string("$1x1.bmp\r\n!1\0\r\n", 15), PatternFile::kBadLine, 2},
    };
    for (const Case& c : cases) {
        std::vector<PatternSpec> patterns;
        int idle = -1;
        // Starts at -1, a value no case expects, so a parse that forgets to set it fails even when
        // 0 is expected.
        int where = -1;
        EXPECT_EQ(c.result,
                  PatternFile::Parse(c.text.data(), c.text.size(), &patterns, &idle, &where))
            << c.name;
        EXPECT_EQ(c.where, where) << c.name;
        // Patterns come out only on success; a refusal late in the file must not leave the earlier
        // ones behind.
        EXPECT_EQ(c.result == PatternFile::kOk, !patterns.empty()) << c.name;
    }
}

TEST(PatternFile, GivesEachPatternItsStripFramesAndKind)
{
    std::vector<PatternSpec> patterns;
    int idle = 0;
    int where = 0;
    ASSERT_EQ(PatternFile::kOk,
              PatternFile::Parse(kTwoIdle.data(), kTwoIdle.size(), &patterns, &idle, &where));
    // Stops the test here on a wrong count, since the checks below index the patterns.
    ASSERT_EQ(3u, patterns.size());
    EXPECT_EQ(2, idle);
    EXPECT_EQ("4x2.bmp", patterns[2].stripPath);
    EXPECT_EQ((std::vector<int>{0, 1, 2, 1}), patterns[0].frames);
    EXPECT_EQ((std::vector<int>{3, 2}), patterns[1].frames);
    EXPECT_EQ(kPatternBoard, patterns[2].kind);
    EXPECT_EQ(4, patterns[2].framesPerRow);
    // No '%' line means 0, which restarts the pattern at its first frame.
    EXPECT_EQ(0, patterns[2].loopBack);
}

// One animation with its own clock, generator, strips and canvas. The clock and generator are
// declared before the choice, and the choice before the animation, because members are built in
// that order and each is handed the ones before it.
struct Animation {
    Animation() : choice(clock, generator), animation(choice) {}
    int Load(const std::string& text, int set = Tobrin_AnmBitmap::kLive)
    {
        return animation.LoadPatternText(text.data(), text.size(), set, strips);
    }
    // The frame indexes of n draws in a state.
    std::vector<int> Play(int state, int n)
    {
        // DrawNext gives the index of the frame to be drawn next, not of the one just drawn, so
        // the first draw of a longer pattern gives 1.
        std::vector<int> indexes;
        for (int i = 0; i < n; ++i) indexes.push_back(animation.DrawNext(&canvas, state));
        return indexes;
    }

    FixedClock clock;
    CongruentialGenerator generator;
    IdleChoice choice;
    Tobrin_AnmBitmap animation;
    SizedStrips strips;
    CellCanvas canvas;
};

// After the last frame the index goes back to the number of frames less the loop-back: with 4
// frames and '%2' it returns to 2, and cells 2 and 1 repeat. Without a loop-back it returns to 0.
TEST(Animation, FramesFollowTheListAndItsLoopBack)
{
    // A cell number turns into a place by the '!' value: cell 5 with four a row is column 1, row
    // 1, so 96,96. States that draw nothing still give index 0, and their empty cell lists prove
    // that the canvas was not asked.
    struct Case {
        const char* name;
        std::string file;
        int state;
        std::vector<std::string> cells;
        std::vector<int> indexes;
    } cases[] = {
        {"no loop-back",
         Lines({"$4x2.bmp", "!4", "&1", "0,1,2,1"}),
         3,
         {"0,0", "96,0", "192,0", "96,0", "0,0"},
         {1, 2, 3, 0, 1}},
        {"loop-back 2",
         Lines({"$4x2.bmp", "!4", "&1", "%2", "0,1,2,1"}),
         3,
         {"0,0", "96,0", "192,0", "96,0", "192,0", "96,0"},
         {1, 2, 3, 2, 3, 2}},
        {"cell 5 of four a row", Lines({"$4x2.bmp", "!4", "&1", "5"}), 3, {"96,96"}, {0}},
        {"the board's pattern", kTwoIdle, 12, {"96,96", "96,96"}, {0, 0}},
        {"a state with no pattern of its kind", kTwoIdle, 5, {}, {0}},
        {"hidden draws nothing", kTwoIdle, 14, {}, {0}},
        {"nor does state 0", kTwoIdle, 0, {}, {0}},
    };
    for (const Case& c : cases) {
        Animation a;
        ASSERT_EQ(1, a.Load(c.file)) << c.name;
        // The expected indexes also set how many draws are made, so a state that draws nothing
        // needs one entry to be tried at all.
        EXPECT_EQ(c.indexes, a.Play(c.state, static_cast<int>(c.indexes.size()))) << c.name;
        EXPECT_EQ(c.cells, a.canvas.cells) << c.name;
    }
}

// Three reasons to draw nothing, tried in turn: no patterns loaded, a palette that fails, and no
// canvas. Each gives index 0.
TEST(Animation, NothingIsDrawnWithoutAPaletteOrPatterns)
{
    Animation a;
    EXPECT_EQ(0, a.animation.DrawNext(&a.canvas, 3));
    ASSERT_EQ(1, a.Load(kTwoIdle));
    a.canvas.palette = 0;
    EXPECT_EQ(0, a.animation.DrawNext(&a.canvas, 3));
    EXPECT_EQ(0, a.animation.DrawNext(nullptr, 3));
    EXPECT_TRUE(a.canvas.cells.empty());
}

TEST(Animation, TheIdleChoiceIsSeededFromTheClockAndSharedUntilThePatternEnds)
{
    // With seeds 1000 and 1001 the generator's first values are 3304 and 3307: patterns 0
    // and 1 of two.
    Animation a;
    ASSERT_EQ(1, a.Load(kTwoIdle));
    // Built on the same IdleChoice as the first animation, so a choice made by either one holds
    // for both.
    Tobrin_AnmBitmap other(a.choice);
    ASSERT_EQ(1, other.LoadPatternText(kTwoIdle.data(), kTwoIdle.size(), Tobrin_AnmBitmap::kLive,
                                       a.strips));
    // Four draws play pattern 0 to its end and bring the index back to 0, where the next draw
    // makes a new choice.
    EXPECT_EQ((std::vector<int>{1, 2, 3, 0}), a.Play(3, 4));
    EXPECT_EQ(0, a.choice.Current());
    // Within the same second the next choice is the same.
    EXPECT_EQ((std::vector<int>{1}), a.Play(3, 1));
    EXPECT_EQ(0, a.choice.Current());
    a.clock.seconds = 1001;
    // Without the rewind the index would still be 1, and the draw would go on in the old pattern
    // without looking at the new second.
    a.animation.Rewind();
    // Pattern 1 has only two frames, so the second draw already returns the index to 0.
    EXPECT_EQ((std::vector<int>{1, 0}), a.Play(3, 2));
    EXPECT_EQ(1, a.choice.Current());
    // Another animation of the process, in the middle of its idle pattern, goes on with the
    // choice made since.
    CellCanvas canvas;
    EXPECT_EQ(1, other.DrawNext(&canvas, 3));  // chooses 1 at 1001: cell 3 of pattern 1
    a.clock.seconds = 1000;
    a.animation.Rewind();
    a.Play(3, 1);  // chooses 0
    // The other animation stands at index 1 when the shared choice moves to pattern 0, so it draws
    // frame 1 of that pattern, cell 1 at 96,0, and goes on to 2. Had it kept pattern 1, it would
    // have drawn cell 2 at 192,0 and returned to 0.
    EXPECT_EQ(2, other.DrawNext(&canvas, 3));
    EXPECT_EQ((std::vector<std::string>{"288,0", "96,0"}), canvas.cells);
}

// The frame index is kept when the state changes, so it may lie beyond the new pattern and must be
// checked before a frame is read.
TEST(Animation, AFrameIndexPastTheNewPatternStartsItAgain)
{
    Animation a;
    ASSERT_EQ(1, a.Load(kTwoIdle));
    a.Play(3, 3);  // index 3 of the first idle pattern
    // Without a rewind the board's one-frame pattern starts at its first frame.
    EXPECT_EQ((std::vector<int>{0}), a.Play(12, 1));
}

// Loading into the staged set touches nothing that is playing. Only CommitStaged moves it over,
// and it leaves the staged set empty, with no bytes held.
TEST(Animation, AStagedCharacterReplacesTheLiveOneOnlyWhenItLoaded)
{
    Animation a;
    ASSERT_EQ(1, a.Load(kTwoIdle));
    const size_t live = a.animation.GetHeldBytes(Tobrin_AnmBitmap::kLive);
    EXPECT_GT(live, 0u);
    EXPECT_EQ(0, a.Load(Lines({"$missing.bmp", "!1", "&1", "0"}), Tobrin_AnmBitmap::kStaged));
    EXPECT_EQ(0, a.animation.GetPatternCount(Tobrin_AnmBitmap::kStaged));
    EXPECT_EQ(3, a.animation.GetPatternCount(Tobrin_AnmBitmap::kLive));
    EXPECT_EQ(live, a.animation.GetHeldBytes(Tobrin_AnmBitmap::kLive));

    ASSERT_EQ(1, a.Load(Lines({"$1x1.bmp", "!1", "&1", "0"}), Tobrin_AnmBitmap::kStaged));
    // Leaves the index at 2 in the old four-frame pattern, so the 0 after the commit shows a reset
    // and not a value that was there anyway.
    a.Play(3, 2);
    a.animation.CommitStaged();
    EXPECT_EQ(0, a.animation.GetFrameIndex());
    EXPECT_EQ(1, a.animation.GetPatternCount(Tobrin_AnmBitmap::kLive));
    EXPECT_EQ(1, a.animation.GetIdleCount(Tobrin_AnmBitmap::kLive));
    EXPECT_EQ(0, a.animation.GetPatternCount(Tobrin_AnmBitmap::kStaged));
    EXPECT_EQ(0u, a.animation.GetHeldBytes(Tobrin_AnmBitmap::kStaged));
    // One strip of a single cell replaces three strips of at least four cells, so fewer bytes must
    // be held once the old strips are released.
    EXPECT_LT(a.animation.GetHeldBytes(Tobrin_AnmBitmap::kLive), live);
    EXPECT_EQ((std::vector<int>{0}), a.Play(3, 1));
}

// These files pass the format but not their strips. In a strip of one row with four cells, cell 4
// falls on a second row; with '!5' it starts at x = 384, where the strip ends.
TEST(Animation, StripsThatCannotPlayTheirFramesFailTheWholeFile)
{
    struct Case {
        const char* name;
        std::string file;
    } cases[] = {
        {"a missing strip", Lines({"$missing.bmp", "!1", "&1", "0"})},
        {"not a picture", Lines({"$text.bmp", "!1", "&1", "0"})},
        {"a cell beyond the strip", Lines({"$4x1.bmp", "!4", "&1", "0,4"})},
        {"a row wider than the strip", Lines({"$4x1.bmp", "!5", "&1", "4"})},
    };
    for (const Case& c : cases) {
        Animation a;
        // Good patterns come first so that the loss shows: a failed load straight into the live
        // set leaves it empty, unlike a failed staged load.
        ASSERT_EQ(1, a.Load(kTwoIdle)) << c.name;
        EXPECT_EQ(0, a.Load(c.file)) << c.name;
        EXPECT_EQ(0, a.animation.GetPatternCount(Tobrin_AnmBitmap::kLive)) << c.name;
        EXPECT_EQ(0, a.animation.DrawNext(&a.canvas, 3)) << c.name;
    }
}

// Goes through real files: the character number picks the folder, and the pattern file there names
// its strip by a path of its own.
TEST(Animation, LoadsACharacterFromItsPatternFileUnderHelp)
{
    const std::vector<unsigned char> strip = MakeBmp(384, 96, 8);
    WriteBytes("help\\bitmap\\man\\strip.bmp", strip);
    WriteInverted("help\\bitmap\\man\\m_patarndata.dat",
                  Lines({"$help\\bitmap\\man\\strip.bmp", "!4", "&1", "0,1,2,3"}));
    // Clears what an earlier run may have left, so that loading character 2 fails for want of its
    // files.
    Remove("help\\bitmap\\woman");
    Tobrin_AnmBitmap animation;
    EXPECT_EQ(1, animation.LoadPatterns(1, Tobrin_AnmBitmap::kLive));
    EXPECT_EQ(1, animation.GetPatternCount(Tobrin_AnmBitmap::kLive));
    EXPECT_EQ(0, animation.LoadPatterns(2, Tobrin_AnmBitmap::kStaged));
    // An unknown character or set is refused before anything is cleared: character 3 is asked for
    // in the live set, and the pattern loaded above is still there afterwards.
    EXPECT_EQ(0, animation.LoadPatterns(3, Tobrin_AnmBitmap::kLive));
    EXPECT_EQ(0, animation.LoadPatterns(1, 2));
    EXPECT_EQ(1, animation.GetPatternCount(Tobrin_AnmBitmap::kLive));
    // Stops here on null, because the next line reads through the pointer.
    ASSERT_NE(nullptr, animation.GetPaletteStrip());
    EXPECT_EQ(256, animation.GetPaletteStrip()->GetColourCount());
}

}  // namespace
