/*
 * Decides what the balloon does next: methods move the mode and the text lists and return an
 * Effect with the buttons, focus, repaint and command for the caller to carry out.
 * StartIntroduction and AskLevel open a talk, and OnNext and OnEnd answer its two buttons. A talk
 * that ends goes back to chatter on list 0, and its effect carries the command that reports the
 * result.
 */
#include "plugins/assistant/model/FukidashiTalk.h"

#include "plugins/assistant/model/AssistantCommands.h"
#include "plugins/assistant/model/Tobrin_List.h"

using namespace AssistantCommand;

void FukidashiTalk::SetLevel(int level)
{
    level_ = level == 1 || level == 2 ? level : 1;
    mode_ = kChatter;
}

FukidashiTalk::Effect FukidashiTalk::ToChatter(Effect effect)
{
    mode_ = kChatter;
    lists_.SelectList(0);
    effect.nextButton = 0;
    effect.endButton = 0;
    return effect;
}

FukidashiTalk::Effect FukidashiTalk::BothButtons(int nextText, int endText)
{
    Effect effect;
    effect.nextButton = 1;
    effect.endButton = 1;
    effect.nextText = nextText;
    effect.endText = endText;
    effect.focus = kNextButton;
    effect.repaint = 1;
    return effect;
}

FukidashiTalk::Effect FukidashiTalk::ResetTalk()
{
    return ToChatter(Effect());
}

int FukidashiTalk::SelectedHasText() const
{
    int status = 0;
    lists_.GetText(&status);
    return status != Tobrin_List::kPastEnd;
}

// A talk with nothing to say opens no balloon: it ends at once as its "end" would.
FukidashiTalk::Effect FukidashiTalk::StartIntroduction()
{
    // Kept in a local because ToChatter overwrites mode_, and EndAnswer needs the talk that ended
    // to choose its argument.
    const int mode = mode_ == kFirstStart ? kFirstStart : kIntroduction;
    lists_.SelectList(1);
    if (!SelectedHasText()) {
        return EndAnswer(mode, ToChatter(Effect()));
    }
    mode_ = mode;
    return BothButtons(kNextText, kEndText);
}

FukidashiTalk::Effect FukidashiTalk::AskLevel()
{
    // The question depends on the current level: list 2 at level 1, list 3 at level 2.
    lists_.SelectList(level_ == 1 ? 2 : 3);
    if (!SelectedHasText()) {
        return EndAnswer(kLevelQuestion, ToChatter(Effect()));
    }
    mode_ = kLevelQuestion;
    return BothButtons(kYesText, kNoText);
}

FukidashiTalk::Effect FukidashiTalk::EndAnswer(int mode, Effect effect) const
{
    if (mode == kLevelQuestion) {
        effect.command = AC_HELP_LEVEL;
        effect.argument = level_;
    } else {
        effect.command = AC_BALLOON_CLOSED;
        effect.argument = mode == kFirstStart ? 1 : 2;
    }
    return effect;
}

FukidashiTalk::Effect FukidashiTalk::CannotIntroduce() const
{
    // Only the command is built; the mode and the selected list stay as they are.
    return EndAnswer(mode_ == kFirstStart ? kFirstStart : kIntroduction, Effect());
}

FukidashiTalk::Effect FukidashiTalk::CannotAsk() const
{
    return EndAnswer(kLevelQuestion, Effect());
}

FukidashiTalk::Effect FukidashiTalk::OnNext()
{
    Effect effect;
    int status = 0;
    switch (mode_) {
    case kFirstStart:
        lists_.Advance(1);
        lists_.GetText(&status);
        // The first start runs past its last text: there the end button goes, and one more press
        // on next closes the talk with argument 1.
        if (status == Tobrin_List::kPastEnd) {
            mode_ = kChatter;
            lists_.SelectList(0);
            effect.nextButton = 0;
            effect.command = AC_BALLOON_CLOSED;
            effect.argument = 1;
            return effect;
        }
        if (status == Tobrin_List::kLast) {
            effect.endButton = 0;
            effect.focus = kNextButton;
        }
        break;
    case kIntroduction:
        lists_.Advance(1);
        lists_.GetText(&status);
        if (status == Tobrin_List::kLast) {
            // The introduction stops at its last text instead, leaving only the end button to
            // close it.
            effect.nextButton = 0;
            effect.focus = kEndButton;
        }
        break;
    case kLevelQuestion:
        // "Yes" flips the level before it is reported: from level 1 the command carries 2, while
        // OnEnd would send the unchanged 1.
        level_ = level_ == 1 ? 2 : 1;
        return EndAnswer(kLevelQuestion, ToChatter(effect));
    default: return effect;
    }
    effect.repaint = 1;
    return effect;
}

FukidashiTalk::Effect FukidashiTalk::OnEnd()
{
    const int mode = mode_;
    // A press that arrives during chatter gives an empty effect, so no command goes out.
    if (mode != kFirstStart && mode != kIntroduction && mode != kLevelQuestion) {
        return Effect();
    }
    return EndAnswer(mode, ToChatter(Effect()));
}

void FukidashiTalk::OnHide()
{
    // Hiding moves only chatter on; an introduction or question keeps its text.
    if (mode_ == kChatter) {
        lists_.Advance(0);
    }
}
