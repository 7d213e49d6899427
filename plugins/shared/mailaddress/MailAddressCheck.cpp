/*
 * Validates single addresses and splits typed lists into addresses, reporting the first fault with
 * its byte position. ParseAddressList cuts the text at separators and passes each piece to
 * CheckMailAddress, so both apply the same rules. Addresses collect in a local vector and reach
 * the caller's list after the whole text has passed.
 */
#include "plugins/shared/mailaddress/MailAddressCheck.h"

namespace {

bool IsAddressByte(unsigned char byte)
{
    return byte > 0x20 && byte < 0x7F && byte != '<' && byte != '>' &&
           !IsAddressSeparator(static_cast<char>(byte));
}

MailAddressCheck Fault(int result, size_t position)
{
    return {result, position};
}

}  // namespace

bool IsAddressSeparator(char c)
{
    return c == ' ' || c == ',' || c == ':' || c == ';';
}

MailAddressCheck CheckMailAddress(const char* text, size_t length)
{
    if (text == nullptr) length = 0;
    bool atSign = false;
    for (size_t at = 0; at < length; ++at) {
        const unsigned char byte = static_cast<unsigned char>(text[at]);
        if (byte == '@') {
            // The edge tests come before the second '@' test, so "a@b@" reports the last character
            // rather than a second '@'.
            if (at == 0) return Fault(kAddressAtSignFirst, at);
            if (at + 1 == length) return Fault(kAddressAtSignLast, at);
            if (atSign) return Fault(kAddressSecondAtSign, at);
            atSign = true;
        } else if (!IsAddressByte(byte)) {
            return Fault(kAddressBadCharacter, at);
        }
    }
    if (!atSign) return Fault(kAddressNoAtSign, length);
    if (length > kMaxMailAddress) return Fault(kAddressTooLong, kMaxMailAddress);
    return {};
}

int IsValidMailAddress(const char* text, size_t length)
{
    return CheckMailAddress(text, length).Valid() ? 1 : 0;
}

MailAddressCheck ParseAddressList(const char* text, size_t length, int kind,
                                  std::vector<ListedAddress>* list)
{
    if (text == nullptr) length = 0;
    std::vector<ListedAddress> found;
    size_t start = 0;
    for (size_t at = 0; at <= length; ++at) {
        const bool end = at == length;
        if (!end && !IsAddressSeparator(text[at])) continue;
        // The text may end right after a separator; any other address must be whole.
        if (end && start == length) break;
        MailAddressCheck check = CheckMailAddress(text + start, at - start);
        if (!check.Valid()) {
            if (list != nullptr) list->clear();
            // The check counts from the start of its piece, so the offset is added back: in
            // "a@b;cd" the fault is at 2 within "cd", which becomes 2 + 4 = 6.
            check.position += start;
            return check;
        }
        found.push_back({std::string(text + start, at - start), kind});
        start = at + 1;
    }
    // Without a caller's list the local one stands in, so the emptiness test below works for both
    // cases.
    if (list == nullptr)
        list = &found;
    else
        list->insert(list->end(), found.begin(), found.end());
    return list->empty() ? Fault(kAddressNoAtSign, length) : MailAddressCheck();
}
