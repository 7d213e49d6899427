// The pair list reader on any field: counts and lengths never lead it past the field.
#include "plugins/messages/model/AddressLists.h"

#include "../model/SampleEntries.h"
#include "support/FuzzSeeds.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const std::vector<uint8_t> message = SampleEntries::FromHex(SampleEntries::kMessageHex);
    // The sample's pair list is its last 26 bytes.
    WriteTruncations("pairs", std::vector<uint8_t>(message.end() - 26, message.end()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    AddressLists lists;
    if (PairList::Read(data, static_cast<int32_t>(size), &lists) != 1) return 0;
    std::vector<uint8_t> written;
    PairList::Write(lists, &written);
    if (static_cast<int64_t>(written.size()) != PairList::Size(lists) ||
        static_cast<int64_t>(written.size()) > static_cast<int64_t>(size))
        std::abort();
    return 0;
}
