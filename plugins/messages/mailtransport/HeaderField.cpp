/*
 * Splits one header field into name and value once, in the constructor, as offsets into the
 * caller's buffer; nothing is copied, so the buffer must outlive the object.
 */
#include "plugins/messages/mailtransport/HeaderField.h"

#include <cstring>

#include "plugins/messages/mailtransport/MailText.h"

HeaderField::HeaderField(const unsigned char* text, int32_t start, int32_t headerEnd)
    : text_(text),
      fieldStart_(start),
      fieldEnd_(start),
      nameStart_(start),
      nameEnd_(start),
      valueStart_(start),
      valueEnd_(start)
{
    int32_t end = MailText::NextHeaderLineStart(text, start, headerEnd);
    while (end < headerEnd && (text[end] == ' ' || text[end] == '\t'))
        end = MailText::NextHeaderLineStart(text, end, headerEnd);
    fieldEnd_ = end;

    int32_t p = start;
    while (p < end && text[p] > 0x20 && text[p] < 0x7F && text[p] != ':') ++p;
    // A space or control byte also stops the scan, so "To : x" gets an empty name and an empty
    // value.
    if (p < end && text[p] == ':') {
        nameEnd_ = p;
        valueStart_ = p + 1;
        valueEnd_ = end;
    }
}

bool HeaderField::NameIs(const char* name) const
{
    int32_t length = static_cast<int32_t>(std::strlen(name));
    // A field without a name matches nothing, not even an empty name.
    if (nameEnd_ - nameStart_ != length || length == 0) return false;
    for (int32_t i = 0; i < length; ++i) {
        if (!MailText::EqualNoCase(text_[nameStart_ + i], static_cast<unsigned char>(name[i])))
            return false;
    }
    return true;
}

bool HeaderField::ValueContains(const char* pattern) const
{
    return MailText::FindNoCase(text_, valueStart_, valueEnd_, pattern) >= 0;
}
