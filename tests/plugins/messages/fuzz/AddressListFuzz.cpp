// The To and CC check on any text: every address it takes is one valid address of printable
// ASCII, and a fault lies inside the text with nothing taken.
#include "plugins/shared/mailaddress/MailAddressCheck.h"

#include "support/FuzzSeeds.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const char seed[] = "kato@example.jp; abe@example.jp,x@y:a<b>@c\r\n\x82\xA0@\xB6";
    WriteTruncations("list", std::vector<uint8_t>(seed, seed + sizeof seed - 1));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* text = reinterpret_cast<const char*>(data);
    std::vector<ListedAddress> list;
    const MailAddressCheck check = ParseAddressList(text, size, ListedAddress::kTo, &list);
    if (check.position > size) std::abort();
    if (!check.Valid()) {
        if (!list.empty()) std::abort();
        return 0;
    }
    if (list.empty()) std::abort();
    size_t bytes = 0;
    for (const ListedAddress& listed : list) {
        const std::string& address = listed.address;
        if (IsValidMailAddress(address.data(), address.size()) != 1 ||
            address.size() > kMaxMailAddress)
            std::abort();
        for (const char c : address) {
            if (c <= ' ' || c >= 0x7F || c == '<' || c == '>') std::abort();
        }
        bytes += address.size() + 1;
    }
    if (bytes > size + 1) std::abort();
    return 0;
}
