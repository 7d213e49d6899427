/*
 * Builds the message list's right-button menu as plain data and turns a chosen command id back
 * into an action, so neither step touches a window. MessageMenuLines lets the spot under the
 * pointer choose the opening block, then appends what the menus share: the deadline, the mail
 * entries when mail is on, and printing. The lines pass through one Lines object and come out in
 * display order. MayEditMessage stands apart: the builder takes the right to edit as a ready fact
 * and does not call it.
 */
#include "plugins/messages/dialogs/MessageMenu.h"

#include <algorithm>

#include "plugins/messages/model/MessageRecord.h"
#include "plugins/messages/view/MessageWindowCommands.h"

using namespace MessageWindowCommand;

namespace {

class Lines {
public:
    void Add(unsigned command, bool greyed = false) { lines_.push_back({command, greyed}); }
    void Separator() { lines_.push_back({}); }
    std::vector<MessageMenuLine> Take() { return std::move(lines_); }

private:
    std::vector<MessageMenuLine> lines_;
};

// The message side of a row; true when the sender's address may be registered.
bool AddMessageSide(Lines& lines, const MessageMenuFacts& facts)
{
    lines.Add(kNewMessage);
    if (MessageRecord::IsMailKind(facts.kind)) {
        // With mail off, a mail row offers no command of its own and its address cannot be
        // registered.
        if (!facts.mailOn) return false;
        lines.Add(kNewMail);
        lines.Add(kViewMail);
        lines.Add(kDeleteMail);
        lines.Add(kForwardMail);
        return facts.kind == MessageRecord::kKindReceivedMail;
    }
    if (facts.mailOn) lines.Add(kNewMail);
    lines.Add(kChangeMessage, !facts.mayEdit);
    lines.Add(kDeleteMessage, !facts.mayEdit);
    return false;
}

void AddAnswerSide(Lines& lines, const MessageMenuFacts& facts)
{
    if (facts.kind == MessageRecord::kKindReceivedMail) {
        if (!facts.mailOn) return;
        if (facts.hasAnswer) {
            lines.Add(kViewMail2);
            lines.Add(kDeleteMail2);
            lines.Add(kForwardMail2);
        } else {
            lines.Add(kReplyMail);
        }
        lines.Separator();
        return;
    }
    // Mail still to be sent gets no answer commands and no separator either: each branch here that
    // adds commands closes its own block.
    if (facts.kind == MessageRecord::kKindMailToSend) return;
    if (facts.hasAnswer) {
        lines.Add(kChangeReply);
        lines.Add(kDeleteReply);
    } else {
        lines.Add(kReply);
    }
    lines.Separator();
}

}  // namespace

std::vector<MessageMenuLine> MessageMenuLines(const MessageMenuFacts& facts)
{
    Lines lines;
    bool mayRegister = false;
    if (facts.overRow && facts.side == 0) {
        mayRegister = AddMessageSide(lines, facts);
        lines.Separator();
    } else if (facts.overRow) {
        AddAnswerSide(lines, facts);
    } else {
        lines.Add(kNewMessage);
        if (facts.mailOn) lines.Add(kNewMail);
        lines.Separator();
    }
    lines.Add(kReplyDeadline);
    if (facts.mailOn) {
        lines.Separator();
        lines.Add(kAddressBook);
        // mayRegister is set only through AddMessageSide, so on the answer side and below the rows
        // this line is greyed.
        lines.Add(kAddToAddressBook, !mayRegister);
        lines.Add(kMailSettings);
    }
    lines.Separator();
    lines.Add(kPrintSetup);
    lines.Add(kPrint);
    return lines.Take();
}

bool MayEditMessage(int32_t sender, bool senderHasStore, int32_t user,
                    const std::vector<int32_t>& secretaryOf)
{
    // Comes first, so without a store even the sender himself may not edit.
    if (!senderHasStore) return false;
    return sender == user ||
           std::find(secretaryOf.begin(), secretaryOf.end(), sender) != secretaryOf.end();
}

MessageAction MessageActionOf(unsigned command)
{
    switch (command) {
    case kNewMessage: return MessageAction::kNewMessage;
    case kChangeMessage: return MessageAction::kChangeMessage;
    // Only the deletions of mails join the message actions; viewing, writing and forwarding them
    // end in kMail.
    case kDeleteMessage:
    case kDeleteMail: return MessageAction::kDeleteMessage;
    case kReply:
    case kChangeReply: return MessageAction::kAnswer;
    case kDeleteReply:
    case kDeleteMail2: return MessageAction::kDeleteAnswer;
    case kReplyDeadline: return MessageAction::kDisplayPeriod;
    case kNewMail:
    case kViewMail:
    case kForwardMail:
    case kReplyMail:
    case kViewMail2:
    case kForwardMail2:
    case kMailSettings:
    case kAddressBook:
    case kAddToAddressBook:
    case kPrint:
    case kPrintSetup: return MessageAction::kMail;
    default: return MessageAction::kNone;
    }
}
