/*
 * Picks the text colours of list rows from a stored colour code or from a record's kind, receiver
 * and reply time.
 */
#include "plugins/messages/view/RowColours.h"

#include "plugins/messages/model/MessageRecord.h"

namespace RowColours {

namespace {

const Colour kCodes[] = {
    kBlack, Rgb(0, 128, 255), Rgb(0, 0, 255),   kWhite,         kRed,
    kGreen, kSilver,          Rgb(191, 143, 0), Rgb(0, 0, 255),
};

}  // namespace

Colour OfCode(uint8_t code, Colour rowColour)
{
    // Codes count from 1, so 1 is the first table entry; 0 and codes past the table's end keep the
    // row's colour.
    if (code < 1 || code > sizeof kCodes / sizeof kCodes[0]) return rowColour;
    return kCodes[code - 1];
}

int IsOwnRow(const MessageRecord& record, int32_t ownUser)
{
    return record.GetSenderId() == ownUser || record.GetReceiverId() == ownUser ? 1 : 0;
}

Colour TextColour(const MessageRecord& record, int32_t ownUser)
{
    const int16_t kind = record.GetKind();
    const bool toOwnUser =
        (kind == MessageRecord::kKindMessage || kind == MessageRecord::kKindSecret) &&
        record.GetReceiverId() == ownUser;
    if (!toOwnUser && kind != MessageRecord::kKindReceivedMail) return kBlack;
    // Red lasts until a reply time is set.
    return record.GetReplyTime().GetValue() != 0 ? kGreen : kRed;
}

}  // namespace RowColours
