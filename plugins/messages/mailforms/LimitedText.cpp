#include "plugins/messages/mailforms/LimitedText.h"

#include "foundation/ShiftJisCut.h"

size_t LimitedTextLength(const char* text, size_t length, size_t limit)
{
    if (text == nullptr) return 0;
    if (length <= limit) return length;
    // A character that the cut would split begins at limit - 1 or earlier; one that begins
    // at byte limit is left out whole. Short of that the cut keeps one byte less, as it
    // always did for single-byte text.
    if (ShiftJisCut::WholeLength(text, length, limit + 1) == limit) return limit;
    return limit == 0 ? 0 : ShiftJisCut::WholeLength(text, length, limit - 1);
}

bool LimitText(std::string* text, size_t limit)
{
    if (text == nullptr) return false;
    const size_t kept = LimitedTextLength(text->data(), text->size(), limit);
    if (kept == text->size()) return false;
    text->resize(kept);
    return true;
}

bool LimitTextWithNotice(std::string* text, size_t limit, const std::string& notice)
{
    if (text == nullptr || text->size() <= limit) return false;
    const size_t room = notice.size() < limit ? limit - notice.size() : 0;
    text->resize(LimitedTextLength(text->data(), text->size(), room));
    text->append(notice);
    return true;
}
