#pragma once

class Tobrin_List;

// What the balloon says and which of its two buttons it offers, without the window: the four
// kinds of talk (first-start talk, chatter, introduction, level question) and what "next"
// (button 1001) and "end" (button 1002) do in each. Every operation returns the change for
// the window to make.
class FukidashiTalk {
public:
    enum Mode { kFirstStart = 1, kChatter = 3, kIntroduction = 5, kLevelQuestion = 6 };
    enum { kNextButton = 1001, kEndButton = 1002 };
    // The strings of the buttons' captions.
    enum { kNextText = 8, kEndText = 9, kYesText = 12, kNoText = 13 };

    // A button's change: -1 none, 0 hide, 1 show.
    struct Effect {
        int nextButton = -1;
        int endButton = -1;
        int nextText = 0;  // string id of a new caption, or 0
        int endText = 0;
        int focus = 0;    // the button to focus, or 0
        int command = 0;  // AC_BALLOON_CLOSED or AC_HELP_LEVEL to the owner, or 0
        int argument = 0;
        int repaint = 0;
    };

    // The lists are the balloon's own; they outlive the talk.
    explicit FukidashiTalk(Tobrin_List& lists) : lists_(lists) {}

    int GetMode() const { return mode_; }
    int GetLevel() const { return level_; }

    // Help level 1 or 2 (any other value gives 1), and the chatter.
    void SetLevel(int level);
    // Back to the chatter with both buttons hidden.
    Effect ResetTalk();
    // The introduction ("次へ", "終わる"); in the first-start talk the introduction is that talk.
    // Without a text it ends at once with the answer of its "end".
    Effect StartIntroduction();
    // The question whether to switch level ("はい", "いいえ"); without a text it ends at once
    // with the answer of "いいえ".
    Effect AskLevel();
    // What the owner hears when the introduction or the level question cannot start: the
    // answer its "end" would give.
    Effect CannotIntroduce() const;
    Effect CannotAsk() const;
    Effect OnNext();
    Effect OnEnd();
    // The balloon is hidden: a chatter text moves on, so the next balloon says the next one.
    void OnHide();

private:
    // 1 when the selected list has a text to show.
    int SelectedHasText() const;
    Effect ToChatter(Effect effect);
    // Both buttons shown with their captions, "next" focused.
    static Effect BothButtons(int nextText, int endText);
    // The answer "end" gives in a mode.
    Effect EndAnswer(int mode, Effect effect) const;

    Tobrin_List& lists_;
    int mode_ = kFirstStart;
    int level_ = 0;
};
