// Any bytes as a stored activity record, given with their length: the reader answers a code
// or reads within the block, and keeps every text inside the image's sizes.
#include "plugins/activity/model/ActivityRecordCodec.h"

#include "support/FuzzSeeds.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ActivityFields fields;
    fields.requester = 10002;
    fields.worker = 10003;
    fields.title = "見積";
    fields.details = "3件の確認";
    fields.requesterSection = "外部";
    fields.requesterUser = "田中";
    const int32_t key[3] = {20260101, 1, 7};
    std::vector<uint8_t> record = ActivityRecordCodec::Encode("activity0100", 1, fields, key);
    record.resize(record.size() - 4);
    WriteTruncations("activity", record);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A copy of exactly the given size, so that any read past it is caught.
    std::vector<uint8_t> block(data, data + size);
    DecodedActivity read;
    const int code = ActivityRecordCodec::Decode(block.empty() ? nullptr : block.data(),
                                                 static_cast<int32_t>(block.size()), &read);
    if (code != 1) return 0;
    const char* texts[] = {read.title,         read.details,       read.requesterSection,
                           read.requesterUser, read.workerSection, read.workerUser};
    const size_t sizes[] = {
        sizeof read.title,         sizeof read.details,       sizeof read.requesterSection,
        sizeof read.requesterUser, sizeof read.workerSection, sizeof read.workerUser};
    for (int i = 0; i < 6; ++i) {
        if (strnlen(texts[i], sizes[i]) == sizes[i]) std::abort();
    }
    return 0;
}
