/*
 * Builds notice texts by joining names, fixed parts and a shortened quotation of the message.
 * Excerpt and MakeExcerpt do the shortening; ReplyNow and ReplyArrived insert the excerpt they are
 * given as it is.
 */
#include "plugins/messages/view/NoticeTexts.h"

#include "foundation/ShiftJisCut.h"

#include <cstring>

namespace NoticeTexts {

void MakeExcerpt(const char* text, char* out)
{
    if (text == nullptr || out == nullptr) return;
    size_t length = ShiftJisCut::WholeLength(text, kExcerptBytes);
    // Line feeds are found character by character: the byte after a lead byte belongs to it,
    // whatever its value.
    int lineFeeds = 0;
    size_t previous = 0;  // where the character before stands
    for (size_t at = 0; at < length;) {
        // The second line feed ends the excerpt: in "a\r\nb\r\nc" it stands at byte 5 with its
        // carriage return at 4, so the first 4 bytes remain.
        if (text[at] == '\n' && ++lineFeeds == 2) {
            const bool carriageReturn = at == previous + 1 && text[previous] == '\r';
            length = carriageReturn ? previous : at;
            break;
        }
        previous = at;
        at += ShiftJisCut::IsLeadByte(static_cast<unsigned char>(text[at])) ? 2 : 1;
    }
    std::memcpy(out, text, length);
    out[length] = '\0';
}

std::string Excerpt(const char* text)
{
    // MakeExcerpt writes nothing for a null text, so the zeroed buffer is what makes the result an
    // empty string then.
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
