/*
 * Checks the typed texts and makes an entry from them, cutting each text to its stored field.
 */
#include "plugins/messages/mailforms/AddressForm.h"

#include "plugins/messages/mailforms/KanaReading.h"
#include "foundation/ShiftJisCut.h"
#include "plugins/shared/mailaddress/MailAddressCheck.h"

namespace {

// The text as the form's field gives it: the whole characters that fit its field.
std::string Taken(const std::string& text, size_t fieldSize)
{
    return text.substr(0, ShiftJisCut::WholeLength(text.data(), text.size(), fieldSize - 1));
}

}  // namespace

AddressForm::Fault AddressForm::Check() const
{
    // Tests the name as it would be stored, after the cut.
    if (Taken(name, AddressBookEntry::kNameSize).empty()) return kName;
    // The address is checked in full as typed, not in the form ToEntry cuts.
    return IsValidMailAddress(address.data(), address.size()) ? kNone : kAddress;
}

AddressBookEntry AddressForm::ToEntry() const
{
    AddressBookEntry entry;
    entry.reading = Taken(reading, AddressBookEntry::kReadingSize);
    // Row and sort reading both come from the cut reading, so they agree with the text that is
    // stored.
    entry.row = KanaRow(entry.reading.data(), entry.reading.size());
    entry.sortReading = NormaliseReading(entry.reading.data(), entry.reading.size());
    entry.name = Taken(name, AddressBookEntry::kNameSize);
    entry.address = Taken(address, AddressBookEntry::kAddressSize);
    return entry;
}
