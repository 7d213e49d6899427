#include "plugins/messages/model/MailboxText.h"

#include "foundation/ShiftJisCut.h"

#include <cstring>

namespace MailboxText {

namespace {

// Where the name ends and the address begins in "name <address>": the last " <" on a whole
// character after a name, the text ending in '>' with an address before it. False for any
// other text.
bool Split(const char* text, size_t* nameEnd, size_t* addressStart, size_t* addressEnd)
{
    if (text == nullptr) return false;
    const size_t length = std::strlen(text);
    size_t opening = 0;  // 0: none, as a name is never empty
    size_t last = 0;     // where the last character begins
    bool blank = false;  // the character before is a blank, not a second byte that equals one
    for (size_t at = 0; at < length;) {
        last = at;
        if (text[at] == '<' && at > 1 && blank) opening = at;
        blank = text[at] == ' ';
        const bool pair =
            ShiftJisCut::IsLeadByte(static_cast<unsigned char>(text[at])) && at + 1 < length;
        at += pair ? 2 : 1;
    }
    if (opening == 0 || last != length - 1 || text[last] != '>' || last <= opening + 1)
        return false;
    *nameEnd = opening - 1;
    *addressStart = opening + 1;
    *addressEnd = last;
    return true;
}

}  // namespace

std::string Join(const std::string& name, const std::string& address)
{
    if (name.empty() || name == address) return address;
    return name + " <" + address + ">";
}

std::string ShownName(const char* text)
{
    size_t nameEnd = 0, addressStart = 0, addressEnd = 0;
    if (!Split(text, &nameEnd, &addressStart, &addressEnd)) return text != nullptr ? text : "";
    return std::string(text, nameEnd);
}

std::string Address(const char* text)
{
    size_t nameEnd = 0, addressStart = 0, addressEnd = 0;
    if (!Split(text, &nameEnd, &addressStart, &addressEnd)) return text != nullptr ? text : "";
    return std::string(text + addressStart, addressEnd - addressStart);
}

}  // namespace MailboxText
