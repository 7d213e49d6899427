/*
 * Works out which part of an over-long edit can stay, on plain strings without touching a window.
 * Fit turns the selection's character positions into byte offsets, takes the text on either side
 * of the selection as fixed, and reads what lies between them in the new text as the insertion.
 * Only that insertion is shortened, at a character boundary.
 */
#include "foundation/EditByteFit.h"

#include "foundation/ShiftJisCut.h"

#include <algorithm>

namespace EditByteFit {

namespace {

size_t CharacterBytes(const std::string& text, size_t at)
{
    // A lead byte that ends the text has no partner and counts as one character.
    const bool pair =
        ShiftJisCut::IsLeadByte(static_cast<unsigned char>(text[at])) && at + 1 < text.size();
    return pair ? 2 : 1;
}

bool StartsWith(const std::string& text, const std::string& head)
{
    return text.compare(0, head.size(), head) == 0;
}

bool EndsWith(const std::string& text, const std::string& tail)
{
    return text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

size_t CharacterCount(const std::string& text)
{
    size_t count = 0;
    for (size_t at = 0; at < text.size(); at += CharacterBytes(text, at)) ++count;
    return count;
}

size_t ByteOffset(const std::string& text, size_t characters)
{
    size_t at = 0;
    for (; at < text.size() && characters > 0; --characters) at += CharacterBytes(text, at);
    return std::min(at, text.size());
}

bool NeedsFit(const std::string& before, const std::string& after, size_t limit)
{
    return after.size() > limit && after.size() > before.size();
}

Kept Fit(const std::string& before, size_t selectionStart, size_t selectionEnd,
         const std::string& after, size_t limit)
{
    const size_t start = ByteOffset(before, std::min(selectionStart, selectionEnd));
    const size_t end = ByteOffset(before, std::max(selectionStart, selectionEnd));
    const std::string head = before.substr(0, start);
    const std::string tail = before.substr(end);
    // The size test comes first: it keeps head and tail from overlapping in after, and EndsWith's
    // subtraction from going below zero.
    const bool replaced = after.size() >= head.size() + tail.size() && StartsWith(after, head) &&
                          EndsWith(after, tail);
    if (!replaced) return {before, CharacterCount(head)};
    const std::string inserted =
        after.substr(head.size(), after.size() - head.size() - tail.size());
    // With "abcd", "bc" selected, limit 6 and after "aXYZWVd", head and tail take 2 bytes, so 4
    // remain, "XYZW" is kept and the caret is 5.
    const size_t room = limit > head.size() + tail.size() ? limit - head.size() - tail.size() : 0;
    const std::string kept =
        inserted.substr(0, ShiftJisCut::WholeLength(inserted.data(), inserted.size(), room));
    return {head + kept + tail, CharacterCount(head + kept)};
}

}  // namespace EditByteFit
