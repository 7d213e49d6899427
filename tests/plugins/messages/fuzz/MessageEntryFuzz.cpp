// The entry reader on any block: it never reads past it, and what it reads writes again.
#include "plugins/messages/model/MessageEntry.h"

#include "foundation/RecordKind.h"
#include "../model/SampleEntries.h"
#include "support/FuzzSeeds.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    WriteTruncations("message", SampleEntries::FromHex(SampleEntries::kMessageHex));
    WriteTruncations("answer", SampleEntries::FromHex(SampleEntries::kAnswerHex));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MessageEntry entry;
    // A refused block ends the run: for it the only demand is that Decode stays inside the data.
    if (MessageEntryFormat::Decode(data, static_cast<int32_t>(size), &entry) != 1) return 0;
    // Decode may accept an operation outside the add-to-delete range; the round trip is asked only
    // of entries within it.
    if (entry.operation < kRecordAdd || entry.operation > kRecordDelete) return 0;
    std::vector<uint8_t> bytes;
    MessageEntry again;
    // Encode is given the sample's item name, not one from the input, so text and values are
    // compared and not the bytes.
    if (MessageEntryFormat::Encode(entry, SampleEntries::kItemName, &bytes) != 1 ||
        MessageEntryFormat::Decode(bytes.data(), static_cast<int32_t>(bytes.size()), &again) != 1 ||
        again.text != entry.text || again.values != entry.values)
        std::abort();
    return 0;
}
