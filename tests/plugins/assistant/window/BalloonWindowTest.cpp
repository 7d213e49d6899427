// The speech balloon's window under Wine: its region on either side (a fresh one each time,
// none leaked), its pixels following the region, the buttons and keys of each talk answering
// the owner, the boxes of a talk that cannot start, and every text of the help fitting it.
#include "foundation/GdiOwners.h"
#include "foundation/GdiSelection.h"
#include "plugins/assistant/model/AssistantCommands.h"
#include "plugins/assistant/window/Tobrin_Fukidashi.h"

#include "foundation/MessageBoxSeam.h"
#include "plugins/assistant/model/FukidashiTalk.h"
#include "plugins/assistant/window/AssistantHarness.h"
#include "support/BoxRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace AssistantHarness;
using namespace AssistantCommand;

namespace {

// The owner: a small window standing for the assistant, which records the balloon's commands.
struct Owner {
    Owner() : recorder(host.Window(), 700, 600, 98, 98), window(recorder.Window()) {}
    std::vector<std::string> Commands() const { return recorder.Of(UM_ASSISTANT_COMMAND); }

    // The order of these members matters: the recorder is built on the host's window and the
    // handle is taken from the recorder, so the host must be declared first. Destruction runs the
    // other way.
    StandInHost host;
    RecordingWindow recorder;
    HWND window;
};

class BalloonWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        CopyHelp();
        SetMessageBoxHandler(RecordBox);
        // The list of boxes is shared between tests, so a box left by an earlier one would upset
        // the count and the indexes used below.
        RecordedBoxes().clear();
    }
};

// Gives 1 when the window's present region equals a newly made one for that side. The temporary
// owner lives to the end of the full expression, so the region is still valid while it is
// compared.
int RegionIs(const Tobrin_Fukidashi& balloon, int side)
{
    return WindowRegionIs(balloon.GetWindow(), GdiRegion(balloon.MakeRegion(side)));
}

TEST_F(BalloonWindow, EachSideGetsAFreshRegionAndTheBalloonStandsBesideItsOwner)
{
    Owner owner;
    // Counted once the owner exists and before the inner block, so only what the two balloons
    // leave behind can raise the later count.
    const DWORD objects = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    {
        Tobrin_Fukidashi balloon(GetModuleHandleA(nullptr));
        ASSERT_EQ(1, balloon.Init());
        ASSERT_EQ(1, balloon.Create(owner.window, 1));
        balloon.Place();
        EXPECT_EQ(1, RegionIs(balloon, 1));
        RECT own;
        RECT box;
        GetWindowRect(owner.window, &own);
        GetWindowRect(balloon.GetWindow(), &box);
        // The balloon overlaps its owner by 8 pixels: an owner whose left edge is at 700 gives a
        // right edge of 708.
        EXPECT_EQ(own.left + 8, box.right);
        EXPECT_EQ(own.top + 35, box.top);
        EXPECT_EQ(balloon.GetGeometry().Height(), box.bottom - box.top);
        // The balloon starts on side 1, so odd flips give side 0 and even ones side 1. Nine is
        // odd: the loop ends on side 0, which the placing below relies on to stand at the owner's
        // right.
        for (int flip = 1; flip <= 9; ++flip) {
            balloon.FlipSide();
            EXPECT_EQ(1, RegionIs(balloon, flip % 2 == 1 ? 0 : 1)) << flip;
        }
        balloon.Place();
        GetWindowRect(balloon.GetWindow(), &box);
        EXPECT_EQ(own.right - 8, box.left);
        Tobrin_Fukidashi other(GetModuleHandleA(nullptr));
        ASSERT_EQ(1, other.Init());
        // Neither a side other than 0 or 1 nor a null owner is accepted, even after a successful
        // Init.
        EXPECT_EQ(0, other.Create(owner.window, 2));
        EXPECT_EQ(0, other.Create(nullptr, 1));
    }
    // The margin of 2 still catches a leak in flipping: one region lost at each flip would add
    // nine.
    EXPECT_LE(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), objects + 2);
}

TEST_F(BalloonWindow, ItsPixelsFollowItsShape)
{
    Owner owner;
    Tobrin_Fukidashi balloon(GetModuleHandleA(nullptr));
    ASSERT_EQ(1, balloon.Init());
    ASSERT_EQ(1, balloon.Create(owner.window, 1));
    balloon.Place();
    balloon.Show(1);
    UpdateWindow(balloon.GetWindow());
    // The colours are read from the screen, so the balloon must be shown, painted and its messages
    // handled first.
    Pump(100);
    RECT box;
    GetWindowRect(balloon.GetWindow(), &box);
    const FukidashiGeometry& g = balloon.GetGeometry();
    const uint32_t kBalloon = 0xFFFFAA;
    // Inside the rounded body, below the text; on the tail; outside both.
    EXPECT_EQ(kBalloon, ScreenPixel(box.left + 30, box.top + g.Height() - 14));
    EXPECT_EQ(kBalloon, ScreenPixel(box.left + g.Body().right + 3, box.top + 37));
    EXPECT_EQ(0x000000u, ScreenPixel(box.left + g.Body().left, box.top + 37)) << "its outline";
    EXPECT_NE(kBalloon, ScreenPixel(box.left + 2, box.top + 2));
    // The same column as the tail's pixel above, but at height 12 instead of 37: there the tail
    // does not reach, so the region must leave it out.
    EXPECT_NE(kBalloon, ScreenPixel(box.left + g.Body().right + 3, box.top + 12));
    EXPECT_NE(kBalloon, ScreenPixel(box.left + 30, box.top + g.Height() - 3));
}

TEST_F(BalloonWindow, TheButtonsAndKeysOfEachTalkAnswerTheOwner)
{
    Owner owner;
    Tobrin_Fukidashi balloon(GetModuleHandleA(nullptr));
    ASSERT_EQ(1, balloon.Init());
    ASSERT_EQ(1, balloon.LoadCharacter(0, Tobrin_List::kLive));
    ASSERT_EQ(1, balloon.Create(owner.window, 1));
    balloon.SetLevel(1);
    balloon.Show(1);
    HWND next = GetDlgItem(balloon.GetWindow(), 1001);
    HWND end = GetDlgItem(balloon.GetWindow(), 1002);
    char caption[32];

    balloon.StartIntroduction();
    EXPECT_TRUE(IsWindowVisible(next));
    EXPECT_TRUE(IsWindowVisible(end));
    GetWindowTextA(next, caption, sizeof caption);
    EXPECT_STREQ("次へ", caption);
    GetWindowTextA(end, caption, sizeof caption);
    EXPECT_STREQ("終わる", caption);
    EXPECT_EQ(next, GetFocus());
    // A release whose press went to another window (the logon's Enter) turns no page.
    SendMessageA(next, WM_KEYUP, VK_RETURN, 0);
    Pump(50);
    SendMessageA(balloon.GetWindow(), WM_COMMAND, FukidashiTalk::kNextButton, 0);
    // This is the second text. Had the stray release turned a page, the click would have reached
    // the third and hidden the button.
    EXPECT_TRUE(IsWindowVisible(next));
    // Enter on "次へ" goes on too: at the third text only "終わる" remains, focused.
    KeyUpOn(next, VK_RETURN);
    EXPECT_FALSE(IsWindowVisible(next));
    EXPECT_EQ(end, GetFocus());
    SendMessageA(balloon.GetWindow(), WM_COMMAND, FukidashiTalk::kEndButton, 0);
    // The whole list is compared, which also shows that turning pages sends the owner nothing.
    EXPECT_EQ((std::vector<std::string>{"1(2)"}), owner.Commands());
    EXPECT_FALSE(IsWindowVisible(end));

    balloon.AskLevel();
    GetWindowTextA(next, caption, sizeof caption);
    EXPECT_STREQ("はい", caption);
    GetWindowTextA(end, caption, sizeof caption);
    EXPECT_STREQ("いいえ", caption);
    // Tab to "いいえ" and back; Esc on a button answers "いいえ".
    KeyUpOn(next, VK_TAB);
    EXPECT_EQ(end, GetFocus());
    KeyUpOn(end, VK_ESCAPE);
    Pump(50);
    // "いいえ" answers with the level in force, still 1 as set above.
    EXPECT_EQ("2(1)", owner.Commands().back());

    balloon.AskLevel();
    SendMessageA(balloon.GetWindow(), WM_COMMAND, FukidashiTalk::kNextButton, 0);
    EXPECT_EQ("2(2)", owner.Commands().back()) << "はい: the other level";
    balloon.AskLevel();
    // Alt+F4 on a button: swallowed, then answered as "end".
    EXPECT_EQ(0, SendMessageA(next, WM_SYSKEYDOWN, VK_F4, 1 << 29));
    // Bit 29 of lParam says that Alt is held down, as it is in a real Alt+F4.
    SendMessageA(next, WM_SYSKEYUP, VK_F4, 1 << 29);
    Pump(50);
    // The "はい" before this moved the level to 2, so ending the question now answers 2 where it
    // answered 1 earlier.
    EXPECT_EQ("2(2)", owner.Commands().back());
    // The last answer equals the one before it, so only the count proves that a new one came:
    // 1(2), 2(1), 2(2), 2(2).
    EXPECT_EQ(4u, owner.Commands().size());
    // Its close is ignored.
    SendMessageA(balloon.GetWindow(), WM_SYSCOMMAND, SC_CLOSE, 0);
    // Default handling would turn SC_CLOSE into WM_CLOSE and destroy the window.
    EXPECT_TRUE(IsWindow(balloon.GetWindow()));
}

TEST_F(BalloonWindow, ATalkThatCannotStartShowsItsBoxAndAnswersAsItsEnd)
{
    Owner owner;
    Tobrin_Fukidashi balloon(GetModuleHandleA(nullptr));
    ASSERT_EQ(1, balloon.Init());
    ASSERT_EQ(1, balloon.Create(owner.window, 1));
    // Without its first button the balloon cannot start either talk, which brings about both
    // failures below.
    DestroyWindow(GetDlgItem(balloon.GetWindow(), 1001));
    balloon.StartIntroduction();
    // Set to 2 so that the failed question, answered as "いいえ", must give back 2 and not the other
    // level.
    balloon.SetLevel(2);
    balloon.AskLevel();
    ASSERT_EQ(2u, RecordedBoxes().size());
    EXPECT_EQ("自己紹介ができませんでした。\nパソコンが不安定なため、再起動して下さい。",
              RecordedBoxes()[0].text);
    EXPECT_EQ("ヘルプレベルが変更できませんでした。\nパソコンが不安定なため、再起動して下さい。",
              RecordedBoxes()[1].text);
    EXPECT_EQ("FERROWYN 通知", RecordedBoxes()[1].caption);
    EXPECT_EQ(static_cast<unsigned>(MB_ICONERROR), RecordedBoxes()[1].flags);
    // The first-start talk's end, then the level question's "いいえ".
    EXPECT_EQ((std::vector<std::string>{"1(1)", "2(2)"}), owner.Commands());
}

TEST_F(BalloonWindow, EveryTextOfTheHelpFitsTheBalloon)
{
    Owner owner;
    Tobrin_Fukidashi balloon(GetModuleHandleA(nullptr));
    ASSERT_EQ(1, balloon.Init());
    ASSERT_EQ(1, balloon.Create(owner.window, 1));
    const FukidashiGeometry::Box box = balloon.GetGeometry().TextBox();
    const WindowDC dc(balloon.GetWindow());
    // The measurements speak for the balloon only while this font matches the one it draws with.
    // Declared after the DC, the selection is undone before the DC is released.
    const GdiSelection font(dc, CreateFontA(15, 7, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                            SHIFTJIS_CHARSET, 0, 0, 0, 0, "ＭＳ ゴシック"));
    for (int character = 0; character < 3; ++character) {
        Tobrin_List lists;
        ASSERT_EQ(1, lists.Load(character, Tobrin_List::kLive));
        for (int list = 0; list < 4; ++list) {
            for (int i = 0; i < lists.GetCount(list, Tobrin_List::kLive); ++i) {
                std::string text = lists.GetEntry(list, i, Tobrin_List::kLive);
                // The height starts at zero: DT_CALCRECT keeps the width, wraps the text within it
                // and moves the bottom down to the last line.
                RECT rect = {box.left, box.top, box.right, box.top};
                DrawTextExA(dc, &text[0], -1, &rect, DT_CALCRECT | DT_EDITCONTROL | DT_WORDBREAK,
                            nullptr);
                EXPECT_LE(rect.bottom, box.bottom) << character << " " << list << " " << i;
                // The right edge moves out only when a piece of text that cannot be broken is
                // wider than the box, which the height alone would not show.
                EXPECT_LE(rect.right, box.right) << character << " " << list << " " << i;
            }
        }
    }
}

}  // namespace
