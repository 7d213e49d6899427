#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The checks of mail addresses typed into the mail dialogs and the address forms, and into the
// organisation chart's user dialog. An address
// is made of printable ASCII only: a double-byte character, half-width katakana, any other
// byte from 0x80, a control byte (below 0x20, 0x7F) and '<' or '>' are refused at their place,
// as none of them may reach the mail's envelope or header.

// The answers of the check, with the place of the fault.
enum MailAddressResult {
    kAddressValid = 1,
    kAddressNoAtSign = 2,      // no '@' (also an empty address)
    kAddressAtSignFirst = 3,   // '@' is the first character
    kAddressAtSignLast = 4,    // '@' is the last character
    kAddressSecondAtSign = 5,  // a second '@'
    kAddressBadCharacter = 6,  // a byte no address holds, a separator among them
    kAddressTooLong = 7,       // longer than kMaxMailAddress bytes
};

struct MailAddressCheck {
    int result = kAddressValid;
    size_t position = 0;  // where the caret goes: the byte at fault, or the address's end

    bool Valid() const { return result == kAddressValid; }
};

const size_t kMaxMailAddress = 255;

// Separators of the addresses in a list: blank, ',', ':' and ';'.
bool IsAddressSeparator(char c);

// One address, scanned from the left: the first fault found is the answer. '@' as the first
// character gives kAddressAtSignFirst, as the last kAddressAtSignLast (also when it is the
// second '@'), another second '@' kAddressSecondAtSign; a separator is a bad character; after
// the scan no '@' gives kAddressNoAtSign, more than 255 bytes kAddressTooLong at byte 255.
MailAddressCheck CheckMailAddress(const char* text, size_t length);

// 1 when the text is one valid address, else 0 (the forms' check: what passes it is also
// taken by ParseAddressList).
int IsValidMailAddress(const char* text, size_t length);

// One address of a list with the field it was typed in.
struct ListedAddress {
    enum Field { kTo = 0, kCc = 1 };

    std::string address;
    int kind;
};

// Checks a To or CC field: addresses parted by one separator each (a separator may end the
// text), each one valid by CheckMailAddress; an empty address (two separators in a row, a
// separator first) has no '@' and is refused at its separator. The addresses are appended to
// list with kind. Valid when the list, with what it held before, is not empty (an empty text
// adds nothing: kAddressNoAtSign at 0 for an empty list). On a fault the whole list is
// emptied and the answer gives the fault and its place in the text.
MailAddressCheck ParseAddressList(const char* text, size_t length, int kind,
                                  std::vector<ListedAddress>* list);
