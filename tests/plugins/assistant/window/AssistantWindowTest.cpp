// The assistant in-process under Wine: started on a stand-in host window that answers the data
// messages from memory, with the build's help folder, a still clock and the timer's ticks sent
// directly. The record read and written, the starts that fail, the protocol with the host, the
// chatter, the character's pixels, pages opened through the assistant and the end.
#include "foundation/GdiOwners.h"
#include "plugins/assistant/model/AssistantCommands.h"
#include "plugins/assistant/window/CDib.h"
#include "plugins/assistant/window/ContentsWindow.h"
#include "plugins/assistant/window/PageNameHandover.h"
#include "plugins/assistant/model/Tobrin_AnmBitmap.h"
#include "plugins/assistant/window/Tobrin_Assistant.h"
#include "plugins/assistant/window/Tobrin_Fukidashi.h"

#include "foundation/MessageBoxSeam.h"
#include "foundation/protocol/AssistantMessages.h"
#include "foundation/protocol/MainWindowMessages.h"
#include "plugins/assistant/window/AssistantHarness.h"
#include "plugins/assistant/window/AssistantSession.h"
#include "plugins/assistant/model/AssistantTestFiles.h"
#include "support/BoxRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <string>
#include <vector>

using namespace AssistantHarness;
namespace Host = AssistantMessage;

namespace {

const int kUser = Session::kUser;
const char kCannotStart[] = "ヘルプを起動出来ません。\nパソコンが不安定なため、再起動して下さい。";
const char kCaption[] = "FERROWYN 通知";

// Joins the host's reports into one string in the order they arrived, so a test checks message,
// parameters, order and count in a single comparison. A start hidden and then shown gives
// "{1070,0,0}{1070,0,1}": the lParam is 0 for hidden and 1 for shown.
std::string Reports(const StandInHost& host)
{
    std::string text;
    for (const StandInHost::Message& m : host.Reports()) {
        text += "{" + std::to_string(m.message) + "," + std::to_string(m.wParam) + "," +
                std::to_string(m.lParam) + "}";
    }
    return text;
}

// Reads the brush from the window class, not from the window itself. The zeroed LOGBRUSH gives
// colour 0 when no brush can be read, which matches none of the expected values.
COLORREF BrushColour(HWND window)
{
    LOGBRUSH brush = {};
    GetObjectA(reinterpret_cast<HBRUSH>(GetClassLongPtrA(window, GCLP_HBRBACKGROUND)), sizeof brush,
               &brush);
    return brush.lbColor;
}

// Adds up this thread's windows over a fixed list of names. A new kind of window has to be added
// to the list, or the tests that expect 0 after a failed start or a close won't notice it being
// left behind.
int LibraryWindows()
{
    int count = 0;
    for (const char* name :
         {"assistant", "fukidashi", "ContentsWindow", "HTML VIEWER", "Blackboard", "kanban",
          "DetailOmakeKanban", "CharaSelect", "FirstAssistant", "FirstHelpLevel", "StaffRoll"}) {
        count += static_cast<int>(ThreadWindows(name).size());
    }
    return count;
}

class AssistantWindow : public ::testing::Test {
protected:
    // Each test starts from a new copy of the help folder, because several tests delete or rewrite
    // files in it. Tests that damage files case by case must call CopyHelp again inside their
    // loop.
    void SetUp() override { CopyHelp(); }
};

TEST_F(AssistantWindow, StartsFromTheRecordAndReportsToTheHost)
{
    // The first three rows show how a record splits into groups of four digits: "000200010000" is
    // help level 2, character 1, speak mode 0. In the last row all three groups are 9, and each
    // falls back to its own value: level 1, character 0, speak mode 2.
    struct Case {
        const char* name;
        const char* record;  // null: none stored
        // Mode 0 starts in state 14 without a timer and reports 0. Modes 1 and 7 both start in
        // state 3 with the timer running and report 1.
        int mode;
        int started;
        int state, level, character, speak;
        const char* reports;
        int timer;
        // A COLORREF is laid out as 0x00BBGGRR, so 0x00ADD6FF is red 255, green 214, blue 173, and
        // 0x00FFFF00 is cyan. The colour goes with the character: 0 has cyan, 1 and 2 have the
        // other.
        COLORREF brush;
    } cases[] = {
        {"2, 1, 0 animating", "000200010000", 1, 1, 3, 2, 1, 0, "{1070,0,1}", 1, 0x00ADD6FF},
        {"hidden", "000100000001", 0, 1, 14, 1, 0, 1, "{1070,0,0}", 0, 0x00FFFF00},
        {"start mode 7 animates", "000100020002", 7, 1, 3, 1, 2, 2, "{1070,0,1}", 1, 0x00ADD6FF},
        {"out of range", "000900090009", 1, 1, 3, 1, 0, 2, "{1070,0,1}", 1, 0x00FFFF00},
    };
    for (const Case& c : cases) {
        Session run;
        run.host.SetRecord(kUser, c.record);
        // This must be an ASSERT: the lines below use the assistant through run.Object(), which
        // needs a start that succeeded.
        ASSERT_EQ(c.started, run.Start("Dravik", 1, c.mode) != nullptr) << c.name;
        Tobrin_Assistant* assistant = run.Object();
        EXPECT_EQ(c.state, assistant->GetState()) << c.name;
        EXPECT_EQ(c.level, assistant->GetHelpLevel()) << c.name;
        EXPECT_EQ(c.character, assistant->GetCharacter()) << c.name;
        EXPECT_EQ(c.speak, assistant->GetSpeakMode()) << c.name;
        EXPECT_EQ(c.reports, Reports(run.host)) << c.name;
        EXPECT_EQ(c.timer, run.TimerRunning()) << c.name;
        EXPECT_EQ(c.brush, BrushColour(run.window)) << c.name;
        EXPECT_FALSE(IsWindowVisible(run.window)) << c.name << ": the host shows it";
        RECT rect;
        GetWindowRect(run.window, &rect);
        // The width covers the 96 pixels of the character's picture plus 2 pixels of window frame.
        EXPECT_EQ(98, rect.right - rect.left) << c.name;
        EXPECT_TRUE(RecordedBoxes().empty()) << c.name;
    }
}

TEST_F(AssistantWindow, AUserWithoutARecordGetsItBeforeAnyWindowAndNoAssistantYet)
{
    // Three ways of having no usable record: nothing stored, an empty string stored, and a host
    // that answers the read without handing over a block. All of them must end with the same new
    // record.
    struct Case {
        const char* name;
        bool empty;
        bool noBlock;
    } cases[] = {{"no record", false, false},
                 {"an empty record", true, false},
                 {"a read answer without a block", false, true}};
    for (const Case& c : cases) {
        Session run;
        if (c.empty) run.host.SetRecord(kUser, "");
        run.host.AnswerWithoutBlock(c.noBlock);
        // A first start needs the owner of its window: without one it fails, after the
        // record was written.
        EXPECT_EQ(nullptr, run.Start()) << c.name;
        EXPECT_EQ(1, run.host.WroteBeforeWindow()) << c.name;
        // Normal answers are switched back on before the stored record is looked at.
        run.host.AnswerWithoutBlock(0);
        // Help level 0, character 0 and speak mode 1. The record stays stored although the start
        // itself failed.
        EXPECT_EQ("000000000001", run.host.Record(kUser)) << c.name;
        ASSERT_EQ(1u, RecordedBoxes().size()) << c.name;
        EXPECT_EQ(kCannotStart, RecordedBoxes()[0].text) << c.name;
        EXPECT_EQ(0, LibraryWindows()) << c.name;
        const std::vector<std::string> log = TobrinLog();
        ASSERT_FALSE(log.empty()) << c.name;
        // Compares the last log entry, so entries written earlier in the start don't matter.
        EXPECT_EQ("Tobrin Tobrin_Assistant(32)", log.back()) << c.name;
    }
}

TEST_F(AssistantWindow, StartsThatCannotBeMadeShowTheBoxOfString1AndLeaveNoWindow)
{
    // The default of stored equals the record set before each start, and no row overrides it: a
    // failed start must never change the user's settings. The log column tells the failures apart,
    // since the user sees the same box for all of them.
    struct Case {
        const char* name;
        int side;
        const char* remove;  // files removed from help first
        const char* log;
        bool box;
        const char* stored = "000100000001";
    } cases[] = {
        {"side 2", 2, nullptr, "Tobrin Tobrin_Assistant(30)", true},
        {"side -1", -1, nullptr, "Tobrin Tobrin_Assistant(30)", true},
        {"no help folder", 1, "help", "Tobrin Tobrin_Assistant(10)", true},
        // The menu would show its silent picture with chatter off, but the start fails (the
        // help frame lacks the picture too): the stored settings stay as they were.
        {"no DetailSpeak.bmp", 1, "help\\bitmap\\DetailSpeak.bmp",
         "Tobrin Tobrin_ContentsWindow(190)", true},
        {"no usable character", 1, "patterns", "Tobrin Tobrin_Assistant(20)", true},
        {"no kanban.bmp", 1, "help\\bitmap\\kanban.bmp", "Tobrin Tobrin_Kanban(1)", true},
        {"no blackboard.bmp", 1, "help\\bitmap\\blackboard.bmp", "Tobrin Tobrin_Blackboard(1)",
         true},
        {"no CharaSelect.bmp", 1, "help\\bitmap\\CharaSelect.bmp", "Tobrin Tobrin_CharaSelect(1)",
         true},
        {"no menu picture", 1, "menu", "Tobrin Tobrin_DetailOmakeKanban(1)", true},
    };
    for (const Case& c : cases) {
        // Brings back what the previous case removed. Without it the case without a help folder
        // would make all later ones fail for its reason instead of their own.
        CopyHelp();
        Session run;
        run.host.SetRecord(kUser, "000100000001");
        // "menu" and "patterns" are not paths but keys for groups of files. For "menu" both
        // pictures have to go, because with DetailSilent.bmp still there the menu has a picture to
        // fall back on and the start fails elsewhere, as the DetailSpeak.bmp case shows.
        if (c.remove != nullptr && std::string(c.remove) == "menu") {
            RemoveFile("help\\bitmap\\DetailSpeak.bmp");
            RemoveFile("help\\bitmap\\DetailSilent.bmp");
        } else if (c.remove != nullptr && std::string(c.remove) == "patterns") {
            // The pattern files of all three characters must go: a single usable one would take
            // over from the stored character and the start would succeed.
            for (int character = 0; character < 3; ++character) {
                RemoveFile(Tobrin_AnmBitmap::PatternPath(character));
            }
        } else if (c.remove != nullptr) {
            // remove_all handles a single file as well as the whole folder, and the error_code
            // overload reports a failure there instead of throwing.
            std::error_code ignored;
            std::filesystem::remove_all(c.remove, ignored);
        }
        EXPECT_EQ(nullptr, run.Start("Dravik", c.side)) << c.name;
        ASSERT_EQ(c.box ? 1u : 0u, RecordedBoxes().size()) << c.name;
        EXPECT_EQ(kCannotStart, RecordedBoxes()[0].text) << c.name;
        EXPECT_EQ(kCaption, RecordedBoxes()[0].caption) << c.name;
        EXPECT_EQ(static_cast<unsigned>(MB_ICONERROR), RecordedBoxes()[0].flags) << c.name;
        const std::vector<std::string> log = TobrinLog();
        // Searches the whole log, because a failing start may write further entries before or
        // after the expected one.
        EXPECT_NE(std::find(log.begin(), log.end(), c.log), log.end()) << c.name;
        EXPECT_EQ(0, LibraryWindows()) << c.name;
        EXPECT_EQ(c.stored, run.host.Record(kUser)) << c.name;
    }
    // StartTobrin is called directly with null as its second argument. It returns null here too,
    // but without a box, unlike the failures above. The check for no boxes relies on the new
    // Session starting with an empty list.
    Session run;
    EXPECT_EQ(nullptr, StartTobrin(GetModuleHandleA(nullptr), nullptr, "Dravik", 1, 1, kUser,
                                   nullptr, run.choice));
    EXPECT_TRUE(RecordedBoxes().empty());
}

TEST_F(AssistantWindow, ANullNameStartsAsTheSchedulesAssistant)
{
    Session run;
    run.host.SetRecord(kUser, "000100000001");
    // The null name must not stop the start: the assistant reaches state 3 with its board
    // available and topic 1 chosen.
    ASSERT_NE(nullptr, run.Start(nullptr));
    EXPECT_EQ(3, run.Object()->GetState());
    EXPECT_EQ(0, run.Object()->IsBoardUnavailable());
    EXPECT_EQ(1, run.Object()->GetParts().board->GetModel().GetTopic());
}

TEST_F(AssistantWindow, AStoredCharacterWithoutItsFilesGivesWayToTheNextOneStoredAtExit)
{
    // One missing file of any kind, patterns, speech or a strip, is enough to rule a character
    // out. The next one is tried in the order 0, 1, 2 and round again, so 2 gives way to 0, 1 to 2
    // and 0 to 1. Only the middle group of the record changes; level and speak mode are kept.
    struct Case {
        const char* name;
        const char* record;
        const char* remove;
        int character;
        const char* stored;
    } cases[] = {
        {"the woman's patterns", "000100020001", "help\\bitmap\\woman\\w_patarndata.dat", 0,
         "000100000001"},
        {"the man's speech", "000200010000", "help\\text\\manspeech.dat", 2, "000200020000"},
        {"a strip of Nokri", "000100000001", "help\\bitmap\\Nokri\\N_talk.bmp", 1, "000100010001"},
    };
    for (const Case& c : cases) {
        CopyHelp();
        RemoveFile(c.remove);
        Session run;
        run.host.SetRecord(kUser, c.record);
        ASSERT_NE(nullptr, run.Start()) << c.name;
        EXPECT_EQ(c.character, run.Object()->GetCharacter()) << c.name;
        // The start succeeds, so the user gets one box with the information icon, not the error
        // box of a failed start.
        ASSERT_EQ(1u, RecordedBoxes().size()) << c.name;
        EXPECT_EQ("前回のキャラクタで立ち上げられません。\n再インストールすれば元に戻ります。",
                  RecordedBoxes()[0].text)
            << c.name;
        EXPECT_EQ(static_cast<unsigned>(MB_ICONINFORMATION), RecordedBoxes()[0].flags) << c.name;
        EXPECT_FALSE(TobrinLog().empty()) << c.name;
        // The replacement character is checked in the record after closing, as that is when the
        // settings are written back.
        run.Close();
        EXPECT_EQ(c.stored, run.host.Record(kUser)) << c.name;
    }
}

TEST_F(AssistantWindow, TheHostShowsAndHidesThePaneAndTheTimerFollows)
{
    Session run;
    run.host.SetRecord(kUser, "000100000001");
    ASSERT_NE(nullptr, run.Start("Dravik", 1, 0));
    EXPECT_EQ(0, run.TimerRunning());
    SendMessageA(run.window, Host::UM_ASSISTANT_SHOW, 0, 0);
    EXPECT_EQ(3, run.Object()->GetState());
    EXPECT_EQ(1, run.TimerRunning());
    EXPECT_EQ("{1070,0,0}{1070,0,1}", Reports(run.host));
    // Shown again while shown: nothing.
    SendMessageA(run.window, Host::UM_ASSISTANT_SHOW, 0, 0);
    EXPECT_EQ("{1070,0,0}{1070,0,1}", Reports(run.host));
    run.ShowPane();
    // Moves the animation on from its first frame, so that the frame index 0 at the end shows a
    // real restart and not an animation that never ran.
    for (int i = 0; i < 3; ++i) run.Tick();
    SendMessageA(run.window, Host::UM_ASSISTANT_HIDE, 0, 0);
    EXPECT_EQ(14, run.Object()->GetState());
    EXPECT_EQ(0, run.TimerRunning());
    SendMessageA(run.window, Host::UM_ASSISTANT_SHOW, 0, 0);
    EXPECT_EQ(3, run.Object()->GetState());
    EXPECT_EQ(0, run.Object()->GetAnimation()->GetFrameIndex()) << "shown from the first frame";
}

// Ticks until the state is reached, at most limit ticks; the ticks taken or -1.
int TicksUntil(Session& run, int state, int limit = 200)
{
    // Ticks first and compares afterwards, so the result is never 0: callers test for "> 0" when
    // the state must be reached and for -1 when it must not. A state that already holds still
    // costs one tick.
    for (int i = 1; i <= limit; ++i) {
        run.Tick();
        if (run.Object()->GetState() == state) return i;
    }
    return -1;
}

TEST_F(AssistantWindow, LeftIdleTheCharacterChatsEachTimeItsPatternEnds)
{
    Session run;
    ASSERT_NE(nullptr, run.StartShown("000100000001"));
    Tobrin_Fukidashi* balloon = run.Object()->GetBalloon();
    const Tobrin_List& lists = balloon->GetLists();
    const int chatter = lists.GetCount(0, Tobrin_List::kLive);
    // With fewer than two texts the check that the first follows the last could not tell a cycle
    // from one text repeated.
    ASSERT_GE(chatter, 2);
    std::vector<std::string> said;
    // Runs one talk more than there are texts. With 5 texts there are 6 talks, and said[5] must
    // equal said[0]. State 4 is the character talking with its balloon open, state 3 is idle with
    // it closed.
    for (int talk = 0; talk <= chatter; ++talk) {
        ASSERT_GT(TicksUntil(run, 4), 0) << talk;
        EXPECT_TRUE(balloon->IsVisible()) << talk;
        said.push_back(run.Shown());
        ASSERT_GT(TicksUntil(run, 3), 0) << talk;
        EXPECT_FALSE(balloon->IsVisible()) << talk;
    }
    for (int i = 0; i < chatter; ++i) EXPECT_EQ(lists.GetEntry(0, i, Tobrin_List::kLive), said[i]);
    EXPECT_EQ(said[0], said[chatter]) << "the first follows the last";

    // It opens towards the plug-in area: left of the character on side 1.
    RECT own;
    RECT box;
    GetWindowRect(run.window, &own);
    GetWindowRect(balloon->GetWindow(), &box);
    // The balloon's right edge reaches 8 pixels into the character's window, and its top lies 35
    // pixels below the window's top.
    EXPECT_EQ(own.left + 8, box.right);
    EXPECT_EQ(own.top + 35, box.top);
}

// A speech file without a single text: the character animates and its balloon never pops up
// empty.
TEST_F(AssistantWindow, ASpeechFileWithoutTextsChatsNothing)
{
    // Must be written before the start, which loads the speech file. The path is that of character
    // 0, the one the record below selects. The single line is a comment, so the list ends up with
    // no entries.
    AssistantTestFiles::WriteInverted(Tobrin_List::SpeechPath(0), "// nothing to say\r\n");
    Session run;
    ASSERT_NE(nullptr, run.StartShown("000100000001"));
    Tobrin_Fukidashi* balloon = run.Object()->GetBalloon();
    EXPECT_EQ(0, balloon->GetLists().GetCount(0, Tobrin_List::kLive));
    // The full 200 ticks pass without state 4, although with texts present the character would
    // talk whenever its pattern ends.
    EXPECT_EQ(-1, TicksUntil(run, 4));
    EXPECT_FALSE(balloon->IsVisible());
}

TEST_F(AssistantWindow, TheMouseInTheBalloonOrInputAtTheDesktopEndsTheChatter)
{
    Session run;
    ASSERT_NE(nullptr, run.StartShown("000100000001"));
    Tobrin_Fukidashi* balloon = run.Object()->GetBalloon();
    ASSERT_GT(TicksUntil(run, 4), 0);
    RECT box;
    GetWindowRect(balloon->GetWindow(), &box);
    // Puts the pointer inside the balloon. Nothing is sent to the balloon: the next tick is what
    // ends the talk.
    ASSERT_TRUE(PointerAt(box.left + 40, box.top + 20));
    run.Tick();
    EXPECT_EQ(3, run.Object()->GetState());
    EXPECT_FALSE(balloon->IsVisible());
    // The pointer has to leave the balloon's area, or the next talk would be cut short on its
    // first tick.
    ASSERT_TRUE(PointerAt(5, 5));

    ASSERT_GT(TicksUntil(run, 4), 0);
    // An lParam of 1 reports the user active: the open balloon closes at once, without waiting for
    // a tick, and speak mode goes from 1 to 2. An lParam of 0 sets it back to 1, and the chatter
    // resumes.
    SendMessageA(run.window, Host::UM_USER_ACTIVE, 0, 1);
    EXPECT_EQ(3, run.Object()->GetState());
    EXPECT_EQ(2, run.Object()->GetSpeakMode());
    EXPECT_FALSE(balloon->IsVisible());
    EXPECT_EQ(-1, TicksUntil(run, 4, 80)) << "held while the user works";
    SendMessageA(run.window, Host::UM_USER_ACTIVE, 0, 0);
    EXPECT_EQ(1, run.Object()->GetSpeakMode());
    EXPECT_GT(TicksUntil(run, 4), 0);

    // The host reports the user active once, here while the signboard shows (the pointer came
    // to rest on the character): back to idle, the chatter stays held all the same.
    RECT own;
    GetWindowRect(run.window, &own);
    // The centre of the character's window. With the pointer resting there the ticks lead to state
    // 11, the signboard.
    ASSERT_TRUE(PointerAt((own.left + own.right) / 2, (own.top + own.bottom) / 2));
    ASSERT_GT(TicksUntil(run, 11), 0);
    SendMessageA(run.window, Host::UM_USER_ACTIVE, 0, 1);
    // The report changes the speak mode but leaves the signboard up. Returning to idle later must
    // not undo the hold, because the host won't repeat its report.
    EXPECT_EQ(11, run.Object()->GetState());
    EXPECT_EQ(2, run.Object()->GetSpeakMode());
    ASSERT_TRUE(PointerAt(5, 5));
    ASSERT_GT(TicksUntil(run, 3), 0);
    EXPECT_EQ(-1, TicksUntil(run, 4, 80)) << "held while the user works";
    SendMessageA(run.window, Host::UM_USER_ACTIVE, 0, 0);
    EXPECT_GT(TicksUntil(run, 4), 0);
}

TEST_F(AssistantWindow, TheWindowShowsOneCellOfTheStripPixelForPixel)
{
    struct Case {
        const char* record;
        const char* strip;
    } cases[] = {{"000100000001", "help\\bitmap\\Nokri\\N_idle1.bmp"},
                 {"000100010001", "help\\bitmap\\man\\m_idle1.bmp"}};
    for (const Case& c : cases) {
        Session run;
        run.host.SetRecord(kUser, c.record);
        ASSERT_NE(nullptr, run.Start());
        run.ShowPane();  // paints the first frame: cell 0 of the first idle pattern
        const std::vector<uint32_t> shown = ClientPixels(run.window);
        ASSERT_EQ(96u * 96u, shown.size());
        DibData strip;
        ASSERT_EQ(1, strip.Load(c.strip));
        int width = 0;
        int height = 0;
        strip.GetSize(&width, &height);
        // Rows of a DIB are padded to a multiple of 4 bytes: a width of 98 gives (98 + 3) & ~3 =
        // 100. With one byte per pixel, the width in pixels is also the width in bytes.
        const size_t stride = (static_cast<size_t>(width) + 3) & ~static_cast<size_t>(3);
        int different = 0;
        for (int y = 0; y < 96; ++y) {
            for (int x = 0; x < 96; ++x) {
                // The strip is stored bottom row first, so window row y is found at height - 1 -
                // y. Using x without an offset picks the leftmost cell, cell 0.
                const unsigned char index = strip.GetBits()[(height - 1 - y) * stride + x];
                const unsigned char* entry = strip.GetColourTable() + 4 * index;
                // A colour table entry holds blue, green, red and a spare byte. This puts them
                // together as 0x00RRGGBB, the form ClientPixels is compared in.
                const uint32_t colour = (entry[2] << 16) | (entry[1] << 8) | entry[0];
                // Counts the differing pixels, so a wrong picture gives one failure with a number
                // and not up to 9216 of them.
                different += shown[static_cast<size_t>(y) * 96 + x] != colour;
            }
        }
        EXPECT_EQ(0, different) << c.strip;
        // Some ticks later the pattern shows another cell.
        int ticks = 0;
        // Stops at the first tick that changes the picture. The limit of 16 keeps a frozen
        // animation from looping forever and turns it into a failure below.
        while (ticks < 16 && ClientPixels(run.window) == shown) {
            run.Tick();
            ++ticks;
        }
        EXPECT_LT(ticks, 16) << c.strip;
    }
}

TEST_F(AssistantWindow, TheAnimationTimerTicksAbout110MillisecondsApart)
{
    Session run;
    run.host.SetRecord(kUser, "000100000001");
    ASSERT_NE(nullptr, run.Start());
    int ticks = 0;
    const DWORD start = GetTickCount();
    MSG message;
    // The subtraction is unsigned, so it stays right when GetTickCount wraps round. 1100 ms at
    // about 110 ms per tick should give about 10 ticks.
    while (GetTickCount() - start < 1100) {
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            // Counts the timer messages of the assistant's own window, as other windows on this
            // thread may have timers too. Each message is still dispatched, so the animation
            // really runs.
            if (message.message == WM_TIMER && message.hwnd == run.window) ++ticks;
            DispatchMessageA(&message);
        }
        Sleep(5);
    }
    // The wide range around 10 allows for a busy machine: Windows doesn't queue up WM_TIMER
    // messages that were missed, so a delayed loop sees fewer of them.
    EXPECT_GE(ticks, 5);
    EXPECT_LE(ticks, 15);
}

// Borrows the help frame from the running assistant. It has to be made after a successful start
// and must not be used once the session is closed.
struct PageFrame {
    explicit PageFrame(const Session& run) : contents(run.Object()->GetContents()) {}
    HWND Frame() const { return contents->GetWindow(); }
    int Enabled(int id) const { return IsWindowEnabled(GetDlgItem(Frame(), id)); }
    const ContentsWindow* contents;
};

TEST_F(AssistantWindow, PagesOpenedThroughTheAssistantAppearInTheHelpFrame)
{
    Session run;
    run.host.SetRecord(kUser, "000100000001");
    ASSERT_NE(nullptr, run.Start());
    // Only the pages move the state here.
    KillTimer(run.window, Tobrin_Assistant::kTimerId);
    PageFrame frame(run);
    // The page opens when the message loop runs, so each Post is followed by Pump before anything
    // is checked.
    ASSERT_EQ(1, PageNameHandover::Post(run.window, "beginner\\b_view"));
    Pump(200);
    ASSERT_TRUE(IsWindowVisible(frame.Frame()));
    char title[64] = "";
    GetWindowTextA(frame.Frame(), title, sizeof title);
    EXPECT_STREQ("FERROWYN 相談", title);
    RECT rect;
    GetWindowRect(frame.Frame(), &rect);
    EXPECT_EQ(520, rect.right - rect.left);
    EXPECT_EQ(600, rect.bottom - rect.top);
    // The frame is centred on the screen: half of its 520 by 600 pixels is 260 and 300.
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN) / 2 - 260, rect.left);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN) / 2 - 300, rect.top);
    // The first page leaves nothing to go back to. With two pages the buttons follow the position
    // in the history: back enabled on the second page, forward enabled on the first.
    EXPECT_EQ(0, frame.Enabled(ContentsWindow::kBackButton));
    EXPECT_EQ(3, run.Object()->GetState());

    ASSERT_EQ(1, PageNameHandover::Post(run.window, "beginner\\b_read"));
    Pump(200);
    EXPECT_EQ(1, frame.Enabled(ContentsWindow::kBackButton));
    EXPECT_EQ(0, frame.Enabled(ContentsWindow::kForwardButton));
    SendMessageA(frame.Frame(), WM_COMMAND, ContentsWindow::kBackButton, 0);
    EXPECT_EQ(1, frame.Enabled(ContentsWindow::kForwardButton));
    EXPECT_EQ(0, frame.Enabled(ContentsWindow::kBackButton));
    SendMessageA(frame.Frame(), WM_COMMAND, ContentsWindow::kForwardButton, 0);
    EXPECT_EQ(std::string(frame.contents->GetHistory().Current()).find("b_read.html") !=
                  std::string::npos,
              true);

    // The close box hides the frame; the next page starts a new history.
    SendMessageA(frame.Frame(), WM_SYSCOMMAND, SC_CLOSE, 0);
    Pump(100);
    // The frame is hidden but not destroyed, and its history is emptied. That is why the next page
    // shows the same window again with a history of 1 and the back button disabled.
    EXPECT_FALSE(IsWindowVisible(frame.Frame()));
    EXPECT_TRUE(IsWindow(frame.Frame()));
    EXPECT_EQ(0, frame.contents->GetHistory().GetSize());
    ASSERT_EQ(1, PageNameHandover::Post(run.window, "expert\\e_scale"));
    Pump(200);
    EXPECT_TRUE(IsWindowVisible(frame.Frame()));
    EXPECT_EQ(1, frame.contents->GetHistory().GetSize());
    EXPECT_EQ(0, frame.Enabled(ContentsWindow::kBackButton));
}

TEST_F(AssistantWindow, APageInEachStateAndAPathTooLong)
{
    Session run;
    ASSERT_NE(nullptr, run.StartShown("000100000001"));
    PageFrame frame(run);
    // Chattering: the balloon closes as the page opens.
    ASSERT_GT(TicksUntil(run, 4), 0);
    PageNameHandover::Post(run.window, "beginner\\b_view");
    Pump(200);
    EXPECT_EQ(3, run.Object()->GetState());
    EXPECT_FALSE(run.Object()->GetBalloon()->IsVisible());
    EXPECT_EQ(1, frame.contents->GetHistory().GetSize());
    // Hidden: the page opens and the assistant stays hidden, without a timer.
    SendMessageA(run.window, Host::UM_ASSISTANT_HIDE, 0, 0);
    PageNameHandover::Post(run.window, "beginner\\b_read");
    Pump(200);
    EXPECT_EQ(14, run.Object()->GetState());
    EXPECT_EQ(0, run.TimerRunning());
    EXPECT_EQ(2, frame.contents->GetHistory().GetSize());
    // A name that makes the path longer than 260 characters opens nothing.
    ClearLog();
    // The name alone is 260 characters, so the folder and extension added to it push the path over
    // the limit. The log was cleared just before, so this refusal must be its single entry.
    PageNameHandover::Post(run.window, std::string(260, 'x').c_str());
    Pump(200);
    EXPECT_EQ(2, frame.contents->GetHistory().GetSize());
    const std::vector<std::string> log = TobrinLog();
    ASSERT_EQ(1u, log.size());
    EXPECT_EQ("Tobrin Tobrin_Assistant(50)", log[0]);
    // "終わる" without a page.
    PageNameHandover::Post(run.window, nullptr);
    Pump(100);
    EXPECT_EQ(2, frame.contents->GetHistory().GetSize());
}

TEST_F(AssistantWindow, ThePaneSideMovesTheBalloonAcross)
{
    Session run;
    run.host.SetRecord(kUser, "000100000001");
    ASSERT_NE(nullptr, run.Start("Dravik", 1));
    run.ShowPane();
    Tobrin_Fukidashi* balloon = run.Object()->GetBalloon();
    // The new side takes effect in the assistant and its balloon straight away; the balloon's
    // position is checked after the WM_MOVE that follows.
    SendMessageA(run.window, Host::UM_PANE_SIDE, 0, 0);
    EXPECT_EQ(0, run.Object()->GetSide());
    EXPECT_EQ(0, balloon->GetSide());
    // The host moves its pane; the balloon follows to the other side.
    SendMessageA(run.window, WM_MOVE, 0, 0);
    RECT own;
    RECT box;
    GetWindowRect(run.window, &own);
    GetWindowRect(balloon->GetWindow(), &box);
    // The mirror image of side 1, where the balloon's right edge lay 8 pixels inside the
    // character's left edge.
    EXPECT_EQ(own.right - 8, box.left);
    // The window's outline has to change sides as well as its position, so it is compared with a
    // region built for side 0. GdiRegion holds that region for the comparison.
    EXPECT_TRUE(WindowRegionIs(balloon->GetWindow(), GdiRegion(balloon->MakeRegion(0))));
}

TEST_F(AssistantWindow, ClosingWritesTheRecordAndLeavesNoWindowOfTheLibrary)
{
    // Taken before the session exists. The inner block ends the session before the second count,
    // so objects it still holds are not mistaken for a leak. Up to four more objects than before
    // are accepted.
    const DWORD objectsBefore = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    {
        Session run;
        run.host.SetRecord(kUser, "000200010000");
        ASSERT_NE(nullptr, run.Start());
        run.ShowPane();
        PageNameHandover::Post(run.window, "beginner\\b_view");
        Pump(200);
        for (int i = 0; i < 4; ++i) SendMessageA(run.window, Host::UM_PANE_SIDE, 0, 0);
        // Shows that the count finds windows while the assistant runs, so that the 0 after closing
        // means something.
        EXPECT_GT(LibraryWindows(), 0);
        run.Close();
        EXPECT_EQ("000200010000", run.host.Record(kUser));
        EXPECT_EQ(0, LibraryWindows());
    }
    EXPECT_LE(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), objectsBefore + 4);
}

TEST_F(AssistantWindow, EveryFileCloseIsRetriedHalfASecondApart)
{
    CountingAccess access;
    // The replacement is a local object, so the previous access must be put back before this test
    // returns. The blocks below end each session first, and they use EXPECT because a failing
    // ASSERT would return early and skip the restoring line.
    HelpFileAccess* previous = HelpFileAccess::Replace(&access);
    {
        access.refusalsPerFile = 3;
        Session run;
        run.host.SetRecord(kUser, "000100000001");
        EXPECT_NE(nullptr, run.Start());
        // Three refusals per file mean three waits for each. The files named make 1 + 8 + 1 + 1 =
        // 11, so at least 33 waits; more files read during the start may add to that.
        EXPECT_GE(access.sleeps, 3 * 11) << "a pattern file, 8 strips, a speech file, a picture";
    }
    {
        // With 100 refusals the retries run out before the file closes: the start gives up with
        // one box instead of waiting without end.
        access.refusalsPerFile = 100;
        Session run;
        run.host.SetRecord(kUser, "000100000001");
        EXPECT_EQ(nullptr, run.Start());
        EXPECT_EQ(1u, RecordedBoxes().size());
    }
    HelpFileAccess::Replace(previous);
}

}  // namespace
