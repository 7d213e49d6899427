#pragma once

#include "plugins/messages/mailforms/AddressBookEntry.h"

#include <string>

// The address form (dialog 4001, as the message window opens it and as the address book
// control opens it to register or change an entry): its check and the entry it makes.
struct AddressForm {
    std::string reading;  // as typed, at most 40 bytes are taken
    std::string name;     // at most 20 bytes are taken
    std::string address;  // at most 256 bytes are taken

    // The field the focus goes to when OK cannot close the form.
    enum Fault { kNone, kName, kAddress };

    // An empty name, then an address that is not one valid address (IsValidMailAddress).
    Fault Check() const;
    // The entry the form files: the reading's kana row, the sort reading (NormaliseReading)
    // and the texts cut to whole characters of their fields; the id is the book's to set.
    AddressBookEntry ToEntry() const;
};
