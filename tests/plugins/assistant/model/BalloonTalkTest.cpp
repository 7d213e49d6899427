// The balloon without its window: what "次へ" and "終わる" do in each kind of talk, the chatter
// moving on as the balloon hides, and the balloon's shape on either side of the character.
#include "plugins/assistant/model/AssistantCommands.h"
#include "plugins/assistant/model/FukidashiGeometry.h"
#include "plugins/assistant/model/FukidashiTalk.h"
#include "plugins/assistant/model/Tobrin_List.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace AssistantCommand;

namespace {

// Chatter A, B; introduction I1 to I3; one question each for the two levels.
const std::string kSpeech =
    "A\r\n,\r\nB\r\n#\r\nI1\r\n,\r\nI2\r\n,\r\nI3\r\n#\r\nQ2\r\n#\r\nQ3\r\n#\r\n";

// The text the list currently gives, or "-" when GetText returns null, so a script can expect "no
// text" as a plain string; the status it fills in is not looked at.
std::string Shown(const Tobrin_List& lists)
{
    int status = 0;
    const char* text = lists.GetText(&status);
    return text != nullptr ? text : "-";
}

// An effect as text: buttons ("n" next, "e" end, "+" shown, "-" hidden), captions, focus,
// command to the owner and repaint.
std::string Describe(const FukidashiTalk::Effect& e)
{
    std::string text;
    // A negative button field adds nothing to the text, so "n-" means the effect hides the button,
    // while a missing "n" means the effect leaves it out.
    if (e.nextButton >= 0) text += e.nextButton ? "n+" : "n-";
    if (e.endButton >= 0) text += e.endButton ? "e+" : "e-";
    // The end caption is printed only together with a nonzero next caption, as in " t8/9".
    if (e.nextText) text += " t" + std::to_string(e.nextText) + "/" + std::to_string(e.endText);
    if (e.focus) text += " f" + std::to_string(e.focus);
    if (e.command)
        text += " c" + std::to_string(e.command) + "(" + std::to_string(e.argument) + ")";
    if (e.repaint) text += " paint";
    if (text.empty()) return "-";
    // Parts after the buttons start with a space as separator; an effect without buttons would
    // begin with it, so " c1(1)" is returned as "c1(1)".
    return text[0] == ' ' ? text.substr(1) : text;
}

// A list and the talk that works on it. lists is declared before talk because members are built in
// that order and talk takes it in its constructor; the speech is loaded only afterwards, in the
// body.
struct Balloon {
    Balloon() : talk(lists) { lists.LoadText(kSpeech.data(), kSpeech.size(), Tobrin_List::kLive); }
    Tobrin_List lists;
    FukidashiTalk talk;
};

// A script of operations and, after each, the effect, the mode and the text shown.
struct Step {
    const char* operation;
    const char* effect;
    // In the scripts below, 3 goes with the chatter, 1 with the introduction before a level is
    // set, 5 with the introduction after that, and 6 with the question.
    int mode;
    const char* shown;
};

// Plays the steps in order on one balloon, so each step starts from the state the last one left. A
// new operation name needs its own branch here, as an unmatched name calls nothing.
void RunScript(Balloon& b, const std::vector<Step>& steps, const char* name)
{
    int n = 0;
    for (const Step& step : steps) {
        ++n;
        const std::string op = step.operation;
        // "hide" and the level operations return no effect, so this untouched one is compared and
        // has to read "-".
        FukidashiTalk::Effect effect;
        if (op == "intro")
            effect = b.talk.StartIntroduction();
        else if (op == "ask")
            effect = b.talk.AskLevel();
        else if (op == "next")
            effect = b.talk.OnNext();
        else if (op == "end")
            effect = b.talk.OnEnd();
        else if (op == "reset")
            effect = b.talk.ResetTalk();
        else if (op == "hide")
            b.talk.OnHide();
        else if (op == "level1")
            b.talk.SetLevel(1);
        else if (op == "level7")
            b.talk.SetLevel(7);
        else if (op == "level2")
            b.talk.SetLevel(2);
        EXPECT_EQ(step.effect, Describe(effect)) << name << " step " << n << " " << op;
        EXPECT_EQ(step.mode, b.talk.GetMode()) << name << " step " << n << " " << op;
        EXPECT_EQ(step.shown, Shown(b.lists)) << name << " step " << n << " " << op;
    }
}

// The two introductions differ at I3: with a level set, "next" is hidden, focus goes to 1002 and
// "end" answers c1(2); at first start "end" is hidden and "next" answers c1(1). A beginner's yes
// also raises the level, so the second "ask" shows Q3 instead of Q2.
TEST(BalloonTalk, EachTalkEndsWithItsAnswerToTheOwner)
{
    struct Script {
        const char* name;
        std::vector<Step> steps;
    } scripts[] = {
        {"introduction of three texts",
         {{"level1", "-", 3, "A"},
          {"intro", "n+e+ t8/9 f1001 paint", 5, "I1"},
          {"next", "paint", 5, "I2"},
          {"next", "n- f1002 paint", 5, "I3"},
          {"end", "n-e- c1(2)", 3, "A"}}},
        {"first-start talk: next past the last text",
         {{"intro", "n+e+ t8/9 f1001 paint", 1, "I1"},
          {"next", "paint", 1, "I2"},
          {"next", "e- f1001 paint", 1, "I3"},
          {"next", "n- c1(1)", 3, "A"}}},
        {"first-start talk ended at once",
         {{"intro", "n+e+ t8/9 f1001 paint", 1, "I1"}, {"end", "n-e- c1(1)", 3, "A"}}},
        {"a beginner says yes",
         {{"level1", "-", 3, "A"},
          {"ask", "n+e+ t12/13 f1001 paint", 6, "Q2"},
          {"next", "n-e- c2(2)", 3, "A"},
          {"ask", "n+e+ t12/13 f1001 paint", 6, "Q3"},
          {"end", "n-e- c2(2)", 3, "A"}}},
        {"an expert says no",
         {{"level2", "-", 3, "A"},
          {"ask", "n+e+ t12/13 f1001 paint", 6, "Q3"},
          {"end", "n-e- c2(2)", 3, "A"}}},
        {"a level out of range is a beginner's",
         {{"level7", "-", 3, "A"}, {"ask", "n+e+ t12/13 f1001 paint", 6, "Q2"}}},
        {"chatter moves on as the balloon hides",
         {{"level1", "-", 3, "A"},
          {"hide", "-", 3, "B"},
          {"next", "-", 3, "B"},
          {"end", "-", 3, "B"},
          {"hide", "-", 3, "A"}}},
        {"a reset ends any talk without an answer",
         {{"level1", "-", 3, "A"},
          {"intro", "n+e+ t8/9 f1001 paint", 5, "I1"},
          {"hide", "-", 5, "I1"},
          {"reset", "n-e-", 3, "A"}}},
    };
    for (const Script& script : scripts) {
        // A new balloon for each script, so that level, mode and chatter position start afresh.
        Balloon b;
        RunScript(b, script.steps, script.name);
    }
}

// The argument of c1 follows the level: 1 while none is set, 2 after SetLevel(2). No button part
// is expected, since no talk was opened.
TEST(BalloonTalk, ATalkThatCannotStartAnswersAsItsEndWould)
{
    Balloon b;
    EXPECT_EQ("c1(1)", Describe(b.talk.CannotIntroduce()));
    b.talk.SetLevel(2);
    EXPECT_EQ("c1(2)", Describe(b.talk.CannotIntroduce()));
    EXPECT_EQ("c2(2)", Describe(b.talk.CannotAsk()));
}

// A speech file without an introduction or a question has nothing to say: the talk opens no
// buttons and ends at once with the answer its "end" gives, and the chatter goes on.
TEST(BalloonTalk, ATalkWithoutTextsEndsAtOnce)
{
    struct Case {
        const char* name;
        std::string speech;
        // Nonzero leaves the level unset, which is what makes the talk a first start; the level
        // field is then not used.
        int firstStart;
        int level;
        const char* operation;
        const char* effect;
    } cases[] = {
        {"chatter only: introduction", "A\r\n,\r\n", 0, 1, "intro", "n-e- c1(2)"},
        {"chatter only: first start", "A\r\n,\r\n", 1, 0, "intro", "n-e- c1(1)"},
        {"chatter only: a beginner asked", "A\r\n,\r\n", 0, 1, "ask", "n-e- c2(1)"},
        {"chatter only: an expert asked", "A\r\n,\r\n", 0, 2, "ask", "n-e- c2(2)"},
        {"no entry at all", "// nothing\r\n", 0, 1, "intro", "n-e- c1(2)"},
        {"no question for an expert", "A\r\n#\r\nI1\r\n#\r\nQ2\r\n#\r\n", 0, 2, "ask",
         "n-e- c2(2)"},
    };
    for (const Case& c : cases) {
        Tobrin_List lists;
        lists.LoadText(c.speech.data(), c.speech.size(), Tobrin_List::kLive);
        FukidashiTalk talk(lists);
        if (!c.firstStart) talk.SetLevel(c.level);
        const std::string op = c.operation;
        EXPECT_EQ(c.effect, Describe(op == "intro" ? talk.StartIntroduction() : talk.AskLevel()))
            << c.name;
        EXPECT_EQ(FukidashiTalk::kChatter, talk.GetMode()) << c.name;
        // The answer went out with the start, so a later "end" must not send it a second time.
        EXPECT_EQ("-", Describe(talk.OnEnd())) << c.name;
    }
}

// With the default width of 240 the two sides mirror each other: x becomes 240 - x, so 229 turns
// into 11 and 239 into 1.
TEST(BalloonGeometry, TheTailPointsAtTheCharacterOnEitherSide)
{
    FukidashiGeometry geometry;
    FukidashiGeometry::Point tail[3];
    geometry.Tail(1, tail);
    EXPECT_EQ(229, tail[0].x);
    EXPECT_EQ(239, tail[1].x);
    EXPECT_EQ(37, tail[1].y);
    geometry.Tail(0, tail);
    EXPECT_EQ(11, tail[0].x);
    EXPECT_EQ(1, tail[1].x);
    const FukidashiGeometry::Box owner = {1000, 800, 1098, 898};
    // The balloon overlaps the owner by 8 on either side: here it spans 768 to 1008 against the
    // owner's left edge at 1000, and on the other side it starts at 1090, before the right edge at
    // 1098.
    EXPECT_EQ(1000 - 240 + 8, geometry.Place(owner, 1).x);
    EXPECT_EQ(1098 - 8, geometry.Place(owner, 0).x);
    EXPECT_EQ(835, geometry.Place(owner, 0).y);
    EXPECT_EQ(125, geometry.NextButton().x);
    EXPECT_EQ(174, geometry.EndButton().x);
    EXPECT_EQ(227, geometry.TextBox().right);
    EXPECT_EQ(54, geometry.TextBox().bottom);
    EXPECT_EQ(230, geometry.Body().right);
    EXPECT_EQ(64, geometry.Body().bottom);
}

// The widened rows fit 16 * width + 10: 15 gives 250 and 20 gives 330. For 14 that would be 234,
// below the default, so 240 stays; the negative and the huge width leave 240 too.
TEST(BalloonGeometry, AWideFontWidensTheBalloon)
{
    struct Case {
        int maxCharWidth;
        int width;
    } cases[] = {{14, 240}, {15, 250}, {20, 330}, {100000, 240}, {-5, 240}};
    for (const Case& c : cases) {
        // A new geometry per case, so that the 330 of one row cannot carry over into the next,
        // which expects the default.
        FukidashiGeometry geometry;
        geometry.FitCharacters(c.maxCharWidth);
        EXPECT_EQ(c.width, geometry.Width()) << c.maxCharWidth;
        // The 10 columns beyond the body belong to the tail, so the body's edge and the tail's
        // outermost point must both move with the width.
        EXPECT_EQ(c.width - 10, geometry.Body().right) << c.maxCharWidth;
        FukidashiGeometry::Point tail[3];
        geometry.Tail(1, tail);
        EXPECT_EQ(c.width - 1, tail[1].x) << c.maxCharWidth;
    }
}

}  // namespace
