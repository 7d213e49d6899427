#include "plugins/messages/view/NoticeTexts.h"

#include "plugins/shared/shiftjis/ShiftJisCut.h"

#include <cstring>

namespace NoticeTexts {

void MakeExcerpt(const char* text, char* out)
{
    if (text == nullptr || out == nullptr) return;
    size_t length = ShiftJisCut::WholeLength(text, kExcerptBytes);
    // Trail bytes are never 0x0A: a line feed is found byte by byte.
    const char* first = static_cast<const char*>(std::memchr(text, '\n', length));
    const char* second =
        first ? static_cast<const char*>(std::memchr(first + 1, '\n', length - (first + 1 - text)))
              : nullptr;
    if (second != nullptr) {
        length = static_cast<size_t>(second - text);
        if (length > 0 && text[length - 1] == '\r') --length;
    }
    std::memcpy(out, text, length);
    out[length] = '\0';
}

std::string Excerpt(const char* text)
{
    char out[kExcerptSize] = {};
    MakeExcerpt(text, out);
    return out;
}

std::string ReplyNow(const Person& sender, const std::string& excerpt, const ReplyNowParts& parts)
{
    return sender.section + sender.name + parts.arrived + "\n" + parts.open + excerpt +
           parts.close + "\n" + parts.ask;
}

std::string ReplyArrived(const Person& receiver, const Person* proxy, const std::string& excerpt,
                         const ReplyArrivedParts& parts)
{
    const std::string quote = "\n" + parts.open + excerpt + parts.close;
    if (proxy == nullptr) return receiver.section + receiver.name + parts.arrived + quote;
    return proxy->section + proxy->name + parts.from + receiver.section + receiver.name +
           parts.proxyArrived + quote;
}

}  // namespace NoticeTexts
