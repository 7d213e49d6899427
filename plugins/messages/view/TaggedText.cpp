/*
 * Builds the texts of a row's two halves together with a colour code for each byte.
 * RowTexts::MessageSide and ReplySide clear the caller's TaggedText, add the tags that apply and
 * then the body, so one object can serve row after row. Each append grows text_ and codes_ by the
 * same number of bytes, which keeps a code at the index of its byte. SectionAndName and
 * VisibleBytes stand apart: a plain joined name, and the byte limit a box calls for.
 */
#include "plugins/messages/view/TaggedText.h"

#include "plugins/messages/model/MailboxText.h"
#include "plugins/messages/model/MessageRecord.h"
#include "plugins/messages/view/RowColours.h"
#include "foundation/ShiftJisCut.h"

#include <algorithm>

namespace {

bool IsUrgent(int32_t mark)
{
    return mark == 1 || mark == 2;
}

}  // namespace

void TaggedText::Clear()
{
    text_.clear();
    codes_.clear();
}

void TaggedText::AddTag(const std::string& word, uint8_t wordCode)
{
    text_ += '[';
    codes_ += static_cast<char>(RowColours::kCodeFiller);
    text_ += word;
    // The code is repeated for each byte of the word, so a double-byte character takes two.
    codes_.append(word.size(), static_cast<char>(wordCode));
    text_ += ']';
    codes_ += static_cast<char>(RowColours::kCodeFiller);
}

void TaggedText::AddBody(const char* text, size_t limit)
{
    if (text == nullptr) return;
    // The cut falls between characters, so no lone lead byte ends the text.
    const size_t length = ShiftJisCut::WholeLength(text, limit);
    text_.append(text, length);
    codes_.append(length, static_cast<char>(RowColours::kCodeFiller));
}

int TaggedText::IsColoured() const
{
    // The filler is cast as it was when stored: where char is signed it is -1 there, and a
    // comparison with 255 would not match.
    const char filler = static_cast<char>(RowColours::kCodeFiller);
    return std::any_of(codes_.begin(), codes_.end(), [filler](char code) { return code != filler; })
               ? 1
               : 0;
}

namespace RowTexts {

namespace {

uint8_t UrgentCode(int ownRow)
{
    // In other rows the tag is still written, but in the row's colour, so alone it does not make
    // the text coloured.
    return ownRow ? RowColours::kCodeUrgent : RowColours::kCodeFiller;
}

}  // namespace

void MessageSide(const MessageRecord& record, int ownRow, const TagWords& words, size_t limit,
                 TaggedText* out)
{
    out->Clear();
    if (IsUrgent(record.GetUrgent())) out->AddTag(words.urgent, UrgentCode(ownRow));
    if (record.GetKind() == MessageRecord::kKindSecret)
        out->AddTag(words.secret, RowColours::kCodeSecret);
    out->AddBody(record.GetText(), limit);
}

void ReplySide(const MessageRecord& record, int ownRow, const TagWords& words,
               const std::string& proxyName, size_t limit, TaggedText* out)
{
    out->Clear();
    if (IsUrgent(record.GetReplyUrgent())) out->AddTag(words.urgent, UrgentCode(ownRow));
    if (HasProxy(record) && !proxyName.empty()) out->AddTag(proxyName, RowColours::kCodeProxy);
    out->AddBody(record.GetReplyText(), limit);
}

int HasProxy(const MessageRecord& record)
{
    // An answerer of 0 means that there is none, so it does not count as a proxy.
    return record.GetAnsweredBy() != 0 && record.GetAnsweredBy() != record.GetReceiverId() ? 1 : 0;
}

std::string SectionAndName(const char* section, const char* name, int nameOnly, size_t limit)
{
    std::string joined;
    if (!nameOnly && section != nullptr) {
        joined.append(section, ShiftJisCut::WholeLength(section, limit));
        // The blanks are cut to the room left, which keeps the subtraction below from going under
        // zero. With limit 10 a section of 9 bytes leaves one blank and no room for the name.
        joined.append("  ", std::min<size_t>(2, limit - joined.size()));
    }
    // A mail's sender text shows the name it gives its sender, when it gives one.
    const std::string shown = nameOnly ? MailboxText::ShownName(name) : (name ? name : "");
    joined.append(shown, 0, ShiftJisCut::WholeLength(shown.c_str(), limit - joined.size()));
    return joined;
}

size_t VisibleBytes(int width, int height, int lineHeight, int narrowest)
{
    if (width <= 0 || height <= 0) return 0;
    // Two lines are added to those that fit, as are two characters per line below. A box of 100 x
    // 40 with lines of 12 and a narrowest character of 6 gives 5 lines of 38 bytes, 190 in all.
    const size_t lines = static_cast<size_t>(height / std::max(lineHeight, 1)) + 2;
    // A line holds at most width / narrowest characters of two bytes, and its line break.
    const size_t perLine = 2 * (static_cast<size_t>(width / std::max(narrowest, 1)) + 2) + 2;
    return lines * perLine;
}

}  // namespace RowTexts
