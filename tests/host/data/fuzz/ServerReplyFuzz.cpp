#include "host/data/LoggedOnUsers.h"
#include "host/data/OrgServerImage.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

// The replies of the data server that the organisation reads: the organisation image and the
// logged-on users list. Each is parsed from a copy of exactly the input's size, so that the
// sanitizers see any read past the reply.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<unsigned char> reply(data, data + size);
    const int length = static_cast<int>(reply.size());

    OrgImage image;
    const int parsed = OrgServerImage::Parse(reply.data(), length, image);
    if (parsed != 1 && parsed != OrgServerImage::kMalformed) std::abort();
    if (parsed == 1) {
        std::string sections, users, relations;
        OrgServerImage::BuildSnapshots(image, sections, users, relations);
    }

    LoggedOnUsers list;
    const int merged = list.Merge(reply.data(), length);
    if (merged != 1 && merged != 2 && merged != LoggedOnUsers::kMalformed) std::abort();
    if (merged != LoggedOnUsers::kMalformed && list.Count() > list.Capacity()) std::abort();
    for (int i = 0; i < list.Count(); ++i) {
        if (!list.Address(i)) std::abort();
    }
    return 0;
}
