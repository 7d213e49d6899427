/*
 * Checks the calculations behind the message list's tool tip, its popup and its scrolling by
 * handing numbers, strings and records straight to them. Tables of cases cover how long tip texts
 * are broken, where boxes land, how scroll codes move the list and what a cell's tip says. The
 * countdown test instead drives one object tick by tick, so its lines depend on their order: each
 * expected step follows from the state the earlier ticks left. The placement and scroll tests
 * reuse one object over their cases and set just the fields that vary.
 */
#include "plugins/messages/model/MessageRecord.h"
#include "plugins/messages/view/PopupPlacement.h"
#include "plugins/messages/view/ScrollRules.h"
#include "plugins/messages/view/ToolTipRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The runs between the line feeds DrawnText put in.
std::vector<size_t> RunLengths(const std::string& original, const std::string& drawn)
{
    // Each run is taken to end in a line feed, the last one too: 3072 characters expected as one
    // run come back as 3073 bytes. Text without a closing line feed must not be passed here.
    std::vector<size_t> runs;
    size_t at = 0;
    size_t taken = 0;
    while (at < drawn.size()) {
        const size_t end = drawn.find('\n', at);
        runs.push_back(end - at);
        EXPECT_EQ(original.substr(taken, end - at), drawn.substr(at, end - at));
        // Counts the original's bytes alone, while the position in the drawn text also steps over
        // the line feed.
        taken += end - at;
        at = end + 1;
    }
    // Catches a tail that was dropped, which comparing run by run would not notice.
    EXPECT_EQ(original.size(), taken);
    return runs;
}

TEST(ToolTipRules, LongTextsAreBrokenIntoRunsOfWholeCharacters)
{
    // The expected lengths count this character as two bytes, so the literal has to be compiled
    // into a double-byte code page; UTF-8 would make it three.
    const std::string kanji = "漢";
    // Texts below 3072 bytes stay whole, and a run holds at most 3073 bytes. After 3072 single
    // bytes the kanji would fill bytes 3073 and 3074, so the run closes at 3072 and the next holds
    // 2 + 1 = 3. After 3071 it just fits, leaving 1.
    const struct {
        std::string text;
        std::vector<size_t> runs;  // empty: drawn unchanged
    } cases[] = {
        {std::string(3071, 'a'), {}},
        {std::string(3072, 'a'), {3072}},
        {std::string(3073, 'a'), {3073}},
        {std::string(3074, 'a'), {3073, 1}},
        // A double-byte character across the run's end starts the next run.
        {std::string(3072, 'a') + kanji + "b", {3072, 3}},
        {std::string(3071, 'a') + kanji + "b", {3073, 1}},
        {std::string(3070, 'a') + kanji, {3072}},
        {std::string(3072, 'a') + "\x82", {3072, 1}},  // a lone lead byte at the end
    };
    for (const auto& test : cases) {
        const std::string drawn = ToolTipRules::DrawnText(test.text.data(), test.text.size());
        // Unchanged text has no line feed for RunLengths to walk by, so it is compared whole.
        if (test.runs.empty()) {
            EXPECT_EQ(test.text, drawn);
        } else {
            EXPECT_EQ(test.runs, RunLengths(test.text, drawn)) << test.text.size();
        }
    }
    // A null text gives an empty string even when the length is not zero.
    EXPECT_EQ("", ToolTipRules::DrawnText(nullptr, 5));
}

TEST(ToolTipRules, TheBoxShowsAfterFiveStillTicksAndGoesAtTheNextMove)
{
    using Countdown = ToolTipRules::Countdown;
    Countdown countdown;
    bool visible = false;
    // A tick with the pointer still (s) or moved (m), a new text (t), the list hidden (h).
    auto tick = [&](char what) {
        // Only 'm' reports a moved pointer, so the steps for 't' and 'h' come from the text and
        // the list, not from a move.
        const Countdown::Step step = countdown.Tick(what != 'm', what == 't', visible, what != 'h');
        if (step == Countdown::kTryShow) {
            visible = true;
            countdown.Showed();
        }
        if (step == Countdown::kHide || step == Countdown::kTakeText ||
            step == Countdown::kHideForGood) {
            visible = false;
            // After kHideForGood the countdown is left as it is, since a reset would let the box
            // show again.
            if (step != Countdown::kHideForGood) countdown.Reset();
        }
        return step;
    };
    EXPECT_EQ(Countdown::kTakeText, tick('t'));
    // The tick that brought the text does not count towards the five still ones.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Countdown::kStay, tick('s')) << i;
    EXPECT_EQ(Countdown::kTryShow, tick('s'));  // the fifth still tick: 500 ms
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Countdown::kStay, tick('s'));  // no display limit
    EXPECT_EQ(Countdown::kHide, tick('m'));
    EXPECT_FALSE(visible);
    for (int i = 0; i < 4; ++i) tick('s');
    EXPECT_EQ(Countdown::kTryShow, tick('s'));
    EXPECT_EQ(Countdown::kTakeText, tick('t'));  // a new text hides it and starts again
    for (int i = 0; i < 4; ++i) tick('s');
    EXPECT_EQ(Countdown::kTryShow, tick('s'));
    EXPECT_EQ(Countdown::kHide, tick('h'));  // the list went away

    // With a display time the box goes after it and stays away until the next reset.
    Countdown limited(5, 3);
    visible = false;
    // The lambda holds countdown by reference, so the limited one is copied into it for tick to
    // drive.
    countdown = limited;
    for (int i = 0; i < 4; ++i) tick('s');
    EXPECT_EQ(Countdown::kTryShow, tick('s'));
    // Of the three display ticks two pass quietly and the third hides the box.
    EXPECT_EQ(Countdown::kStay, tick('s'));
    EXPECT_EQ(Countdown::kStay, tick('s'));
    EXPECT_EQ(Countdown::kHideForGood, tick('s'));
    // Twenty still ticks would be plenty to show the box again had the countdown started over.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Countdown::kStay, tick('s'));
}

TEST(ToolTipRules, TheBoxStaysInsideTheWorkArea)
{
    ToolTipRules::Placement place;
    place.workArea = {0, 0, 1280, 1000};
    place.owner = {100, 50, 900, 650};
    place.borderWidth = 1;
    place.borderHeight = 1;
    place.desktopWidth = 1280;
    place.cursorHeight = 32;
    // From the owner's right edge go two borders of 1, its left edge and 10 more: 788.
    EXPECT_EQ(900 - (2 + 100 + 10), place.MeasureWidth());
    place.ownerMaximised = true;
    // A maximised owner counts with its left and right edges 4 further in, which leaves 780.
    EXPECT_EQ(896 - (2 + 104 + 10), place.MeasureWidth());
    place.ownerMaximised = false;
    // The borders add 2 each way, so 98 by 48 becomes 100 by 50, and the top lies a cursor height
    // below the pointer: 300 + 32 = 332. At x 1250 the right edge would be 1350, so the box moves
    // 70 left. The height is held to the owner's 600 less 10, which is 590.
    const struct {
        int pointerX, pointerY, width, height;
        RowGeometry::Box expected;
    } cases[] = {
        {200, 300, 98, 48, {200, 332, 300, 382}},
        {1250, 300, 98, 48, {1180, 332, 1280, 382}},     // shifted left at the right edge
        {200, 980, 98, 48, {200, 950, 300, 1000}},       // shifted up at the bottom
        {200, 300, 2000, 48, {0, 332, 1280, 382}},       // never wider than the desktop
        {200, 300, 98, -1, {200, 332, 300, 332 + 590}},  // no height: the owner's room
        {200, 600, 98, 900, {200, 1000 - 590, 300, 1000}},
    };
    for (const auto& test : cases) {
        place.pointerX = test.pointerX;
        place.pointerY = test.pointerY;
        const RowGeometry::Box box = place.Place(test.width, test.height);
        EXPECT_EQ((std::vector<int>{test.expected.left, test.expected.top, test.expected.right,
                                    test.expected.bottom}),
                  (std::vector<int>{box.left, box.top, box.right, box.bottom}))
            << test.pointerX << " " << test.pointerY;
    }
}

TEST(PopupPlacement, TheFirstWidthFollowsTheIconTitleFont)
{
    // The width is 13 times the font height without its sign, plus 164: 13 * 16 + 164 = 372.
    // Heights of -12 and 12 therefore both give 320.
    EXPECT_EQ(372, PopupPlacement::FirstWidth(-16));
    EXPECT_EQ(424, PopupPlacement::FirstWidth(-20));
    EXPECT_EQ(12 * 13 + 164, PopupPlacement::FirstWidth(-12));
    EXPECT_EQ(12 * 13 + 164, PopupPlacement::FirstWidth(12));
}

TEST(PopupPlacement, AtThePointerOverTheOwnerOrOnTheDesktopInsideTheWorkArea)
{
    const RowGeometry::Box owner = {100, 100, 700, 500};
    const RowGeometry::Box desktop = {0, 0, 1280, 1024};
    const RowGeometry::Box work = {0, 0, 1280, 1000};
    // With 0 the popup goes to the pointer if that lies in the owner, with 1 over the owner, with
    // 2 on the desktop. It is centred sideways, but its full height of 200 goes above the middle:
    // 300 - 200 = 100. At 150, 150 the sums give -36 and -60, both held at 0.
    const struct {
        int where, pointerX, pointerY;
        PopupPlacement::Result expected;
    } cases[] = {
        {0, 300, 400, {300 - 186, 400 - 200 - 10, true}},  // above the pointer
        {0, 900, 400, {400 - 186, 300 - 200, true}},       // pointer outside: over the owner
        {1, 300, 400, {400 - 186, 300 - 200, true}},
        {2, 300, 400, {640 - 186, 512 - 200, false}},    // the desktop, no owner
        {0, 150, 150, {0, 0, true}},                     // held at the near edges
        {0, 1250, 990, {1280 - 372, 1000 - 200, true}},  // and the far ones
    };
    for (const auto& test : cases) {
        // The pointer at 1250 lies outside the usual owner and would fall back to the place over
        // it, so that case gets an owner beneath the pointer.
        const RowGeometry::Box over =
            test.pointerX > 1000 ? RowGeometry::Box{1000, 900, 1280, 1000} : owner;
        const PopupPlacement::Result result = PopupPlacement::Place(
            test.where, test.pointerX, test.pointerY, over, desktop, work, 372, 200);
        EXPECT_EQ(test.expected.x, result.x) << test.where << " " << test.pointerX;
        EXPECT_EQ(test.expected.y, result.y) << test.where << " " << test.pointerX;
        EXPECT_EQ(test.expected.owned, result.owned);
    }
}

TEST(ScrollRules, CodesMoveByRowsAndPagesInsideTheRange)
{
    ScrollRules::Bar bar;
    bar.max = 19;  // 20 rows
    // The last position is 19 - 5 + 1 = 15, where rows 15 to 19 fill the page. A page down from 12
    // would reach 17 and is held there; a page up from 2 would reach -3 and stops at 0.
    bar.page = 5;
    const struct {
        int position, code, thumb, expected;
    } cases[] = {
        {0, ScrollRules::kLineUp, 0, 0},    {3, ScrollRules::kLineUp, 0, 2},
        {3, ScrollRules::kLineDown, 0, 4},  {15, ScrollRules::kLineDown, 0, 15},  // last page
        {7, ScrollRules::kPageUp, 0, 2},    {2, ScrollRules::kPageUp, 0, 0},
        {7, ScrollRules::kPageDown, 0, 12}, {12, ScrollRules::kPageDown, 0, 15},
        {9, ScrollRules::kTop, 0, 0},       {0, ScrollRules::kBottom, 0, 15},
        {0, ScrollRules::kThumb, 11, 11},   {0, ScrollRules::kThumb, 40, 15},
    };
    for (const auto& test : cases) {
        bar.position = test.position;
        EXPECT_EQ(test.expected, ScrollRules::NewPosition(bar, test.code, 5, test.thumb))
            << test.position << " " << test.code;
    }
    // All rows fit: nothing moves, the bar stays hidden.
    ScrollRules::Bar small;
    // Three rows on a page of five would put the last position at -2, so it is held at 0.
    small.max = 2;
    small.page = 5;
    EXPECT_EQ(0, ScrollRules::NewPosition(small, ScrollRules::kPageDown, 5, 0));
    EXPECT_EQ(0, ScrollRules::IsShown(small, 5));
    EXPECT_EQ(1, ScrollRules::IsShown(bar, 5));
    // A list that is already scrolled keeps its bar, although its rows would fit.
    small.position = 1;
    EXPECT_EQ(1, ScrollRules::IsShown(small, 5));
    // Six rows on a page of five do not yet repaint everything, so the limit is not simply the
    // page size; seven do, here with a negative distance.
    EXPECT_EQ(0, ScrollRules::RepaintsAll(6, 5));
    EXPECT_EQ(1, ScrollRules::RepaintsAll(-7, 5));
    // Only whole rows count: 7 * 51 = 357 fits into 360.
    EXPECT_EQ(7, ScrollRules::RowsPerPage(360, 51));
    // A row height of zero must give no rows instead of a division by zero, and a negative list
    // height gives none either.
    EXPECT_EQ(0, ScrollRules::RowsPerPage(360, 0));
    EXPECT_EQ(0, ScrollRules::RowsPerPage(-5, 51));
}

// What the tip of each cell says: a message's marks and text, a mail's subject and body, an
// answer only once given.
TEST(ToolTipCellText, MarksTextsAndMailParts)
{
    const ToolTipRules::CellTags tags = {"緊急", "秘密"};
    // Kind 1 adds the second tag, and an urgent value of 1 or 2 the first, which leads. Kinds 2
    // and 3 put the subject on a line of its own, without a line feed when the body is empty, and
    // the kind 2 case shows no tag although it is urgent.
    const struct {
        int16_t kind;
        int16_t urgent;
        int32_t replyUrgent;
        // Zero means not answered yet, and the answer's side then stays empty. Kind 2 has an empty
        // answer side even with a time set.
        int32_t replyTime;
        const char* body;
        int side;
        const char* tip;
    } cases[] = {
        {0, 0, 0, 0, "本文", 0, "本文"},
        {0, 1, 0, 0, "本文", 0, "[緊急]本文"},
        {1, 2, 0, 0, "本文", 0, "[緊急][秘密]本文"},
        {1, 0, 0, 0, "本文", 0, "[秘密]本文"},
        {0, 0, 0, 0, "本文", 1, ""},
        {0, 0, 1, 100, "本文", 1, "[緊急]返答"},
        {0, 0, 0, 100, "本文", 1, "返答"},
        {2, 1, 0, 0, "本文", 0, "件名\n本文"},
        {3, 0, 0, 0, "", 0, "件名"},
        {3, 0, 0, 100, "", 1, "Re: 件名\n返答"},
        {2, 0, 0, 100, "", 1, ""},
    };
    for (const auto& c : cases) {
        MessageRecord record;
        record.SetKind(c.kind);
        record.SetUrgent(c.urgent);
        record.SetReplyUrgent(c.replyUrgent);
        record.SetReplyTime(TimeValue(c.replyTime));
        record.SetText(c.body);
        // The subject and the reply texts are filled in every case, so an empty tip comes from the
        // rule and not from a record without text.
        record.SetSubject("件名");
        record.SetReplyText("返答");
        record.SetReplySubject("Re: 件名");
        EXPECT_EQ(c.tip, ToolTipRules::CellText(record, c.side, tags))
            << c.kind << " " << c.side << " " << c.tip;
    }
}

}  // namespace
