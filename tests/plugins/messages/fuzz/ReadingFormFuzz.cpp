// The reading of the address form on any text, with the form's address check: the sort
// reading holds only half-width katakana and ASCII and is never longer than the reading,
// the row is 1-11, and the entry the form files reads back as it was written.
#include "plugins/messages/mailforms/AddressForm.h"
#include "plugins/messages/mailforms/KanaReading.h"

#include "support/FuzzSeeds.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // カガミ, ｶｶﾞﾐ, コーヒー, a lead byte alone; then an address.
    const char seed[] =
        "\x83\x4A\x83\x4B\x83\x7E\xB6\xB6\xDE\xD0\x83\x52\x81\x5B\x83\x71\x81\x5B\x82"
        "|k@example.jp";
    WriteTruncations("form", std::vector<uint8_t>(seed, seed + sizeof seed - 1));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* text = reinterpret_cast<const char*>(data);
    const std::string normalised = NormaliseReading(text, size);
    if (normalised.size() > size) std::abort();
    for (const char c : normalised) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte >= 0x80 && (byte < 0xA1 || byte > 0xDF)) std::abort();
    }
    const int row = KanaRow(text, size);
    if (row < 1 || row > 11) std::abort();

    // The input up to a NUL (no edit gives one), parted at its first '|': reading, then
    // address; the name is the reading.
    const std::string input(text, strnlen(text, size));
    const size_t bar = input.find('|');
    AddressForm form;
    form.reading = input.substr(0, bar);
    form.name = form.reading;
    form.address = bar == std::string::npos ? std::string() : input.substr(bar + 1);
    const AddressForm::Fault fault = form.Check();
    const AddressBookEntry entry = form.ToEntry();
    if (fault == AddressForm::kNone && entry.address != form.address) std::abort();
    uint8_t bytes[AddressBookEntry::kSize];
    entry.Write(bytes);
    const AddressBookEntry read = AddressBookEntry::Read(bytes);
    if (read.row != entry.row || read.reading != entry.reading ||
        read.sortReading != entry.sortReading || read.name != entry.name ||
        read.address != entry.address)
        std::abort();
    return 0;
}
