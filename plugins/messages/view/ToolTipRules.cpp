/*
 * Decides what the list's tooltip says, when it shows and where it stands, leaving the window work
 * to the caller. CellText makes the text and DrawnText breaks a long one into runs.
 * Countdown::Tick answers each timer tick with a step, and the caller reports back through
 * Showed() and Reset(), on which the counts depend. For the place, the text is measured within
 * MeasureWidth() first, and the measured size then goes to Place().
 */
#include "plugins/messages/view/ToolTipRules.h"

#include "plugins/messages/model/MessageRecord.h"
#include "foundation/ShiftJisCut.h"

#include <algorithm>

namespace ToolTipRules {

std::string DrawnText(const char* text, size_t length)
{
    if (text == nullptr) return std::string();
    if (length < kLongText) return std::string(text, length);
    std::string drawn;
    // Room for the text and its line feeds: 7000 single-byte characters make runs of 3073, 3073
    // and 854, each followed by a feed, 7003 bytes in all.
    drawn.reserve(length + length / kRunBytes + 1);
    for (size_t at = 0; at < length;) {
        size_t run = ShiftJisCut::WholeLength(text + at, length - at, kRunBytes);
        // A lead byte alone at the end of the text is a run of its own rather than nothing.
        if (run == 0) run = 1;
        drawn.append(text + at, run);
        drawn += '\n';
        at += run;
    }
    return drawn;
}

Countdown::Countdown(int showDelay, int displayTime)
    : showDelay_(showDelay), displayTime_(displayTime), showCountdown_(showDelay)
{
}

Countdown::Step Countdown::Tick(bool pointerStill, bool textChanged, bool boxVisible,
                                bool listVisible)
{
    // The order of the tests matters: a moved pointer hides the box even when the text changed as
    // well, and a new text is taken before either countdown goes on.
    if (!pointerStill) return kHide;
    if (textChanged) return kTakeText;
    // The value before the decrement is compared, so a delay of 5 tries to show at the fifth still
    // tick.
    if (!boxVisible) return showCountdown_-- == 1 ? kTryShow : kStay;
    if (!listVisible) return kHide;
    // With a display time of 0 the count starts at 0 and runs down from there, missing 1: the box
    // stays until another test hides it.
    if (hideCountdown_-- != 1) return kStay;
    // From 0 the show count moves away from 1, so the box stays hidden until Reset() restores the
    // delay.
    showCountdown_ = 0;
    return kHideForGood;
}

void Countdown::Reset()
{
    hideCountdown_ = 0;
    showCountdown_ = showDelay_;
}

RowGeometry::Box Placement::Owner() const
{
    RowGeometry::Box box = owner;
    if (ownerMaximised) box = {box.left + 4, box.top + 4, box.right - 4, box.bottom - 4};
    return box;
}

int Placement::MeasureWidth() const
{
    const RowGeometry::Box box = Owner();
    return box.right - (2 * borderWidth + box.left + 10);
}

RowGeometry::Box Placement::Place(int measuredWidth, int measuredHeight) const
{
    const RowGeometry::Box box = Owner();
    // The height left in the owner after both borders and 10 pixels: an owner from 0 to 600 with
    // borders of 1 leaves 588.
    const int room = box.bottom - (2 * borderHeight + box.top + 10);
    if (measuredHeight < 0 || measuredHeight >= room) measuredHeight = room;
    const int width = std::min(measuredWidth + 2 * borderWidth, desktopWidth);
    const int height = measuredHeight + 2 * borderHeight;
    int x = pointerX;
    // The right edge is tested first and the left last, so a box wider than the work area starts
    // at its left edge. The top wins over the bottom below in the same way.
    if (x + width > workArea.right) x = workArea.right - width;
    if (x < workArea.left) x = workArea.left;
    int y = pointerY + cursorHeight;
    if (y + height > workArea.bottom) y = workArea.bottom - height;
    if (y < workArea.top) y = workArea.top;
    return {x, y, x + width, y + height};
}

}  // namespace ToolTipRules

namespace ToolTipRules {

namespace {

std::string Text(const char* text)
{
    // A std::string must not be made from a null pointer, so null becomes the empty text.
    return text != nullptr ? text : "";
}

std::string UrgentPrefix(int32_t urgent, const CellTags& tags)
{
    return urgent == 1 || urgent == 2 ? "[" + tags.urgent + "]" : "";
}

// A subject, and the body on the next line when there is one.
std::string SubjectAndBody(const char* subject, const char* body)
{
    const std::string text = Text(body);
    return text.empty() ? Text(subject) : Text(subject) + "\n" + text;
}

}  // namespace

std::string CellText(const MessageRecord& record, int side, const CellTags& tags)
{
    const int16_t kind = record.GetKind();
    const bool mail = record.IsMail();
    if (side == 0) {
        if (mail) return SubjectAndBody(record.GetSubject(), record.GetText());
        std::string text = UrgentPrefix(record.GetUrgent(), tags);
        if (kind == MessageRecord::kKindSecret) text += "[" + tags.secret + "]";
        return text + Text(record.GetText());
    }
    // A reply time of 0 means not answered yet.
    if (record.GetReplyTime().GetValue() == 0 || kind == MessageRecord::kKindMailToSend) return "";
    // Unlike SubjectAndBody, this keeps the line feed when the body is empty.
    if (kind == MessageRecord::kKindReceivedMail)
        return Text(record.GetReplySubject()) + "\n" + Text(record.GetReplyText());
    return UrgentPrefix(record.GetReplyUrgent(), tags) + Text(record.GetReplyText());
}

}  // namespace ToolTipRules
