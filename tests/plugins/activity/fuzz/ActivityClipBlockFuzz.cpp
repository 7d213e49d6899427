// Any bytes as a clipboard block: the reader refuses it or reads texts that end inside their
// fields on a character boundary, and a paste of what it read asks the organisation in memory
// and gives names of at most 20 bytes.
#include "plugins/activity/model/ActivityClipBlock.h"

#include "plugins/shared/orgselect/OrgQueryProxy.h"
#include "plugins/activity/model/ActivityTestSupport.h"
#include "foundation/ShiftJisCut.h"
#include "support/FuzzSeeds.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool Whole(const std::string& text, size_t limit)
{
    return text.size() <= limit &&
           ShiftJisCut::WholeLength(text.data(), text.size(), limit) == text.size();
}

bool Bounded(const ActivityParty& party)
{
    return strnlen(party.sectionName, ActivityParty::kNameSize) < ActivityParty::kNameSize &&
           strnlen(party.userName, ActivityParty::kNameSize) < ActivityParty::kNameSize;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ActivityItem::Values values;
    values.requester.user = 10002;
    values.requester.SetNames("外部", "田中");
    values.requesterFreeText = 1;
    values.worker.user = 10003;
    values.title = "見積";
    values.details = "3件の確認";
    values.end = -1;
    std::vector<uint8_t> block(ActivityClipBlock::kSize);
    ActivityClipBlock::Write(values, block.data());
    WriteTruncations("clip", block);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static TestOrganisation org;
    OrgQueryProxy proxy(org);
    const std::vector<uint8_t> block(data, data + size);
    ActivityClipBlock read;
    if (ActivityClipBlock::Read(block.empty() ? nullptr : block.data(), block.size(), &read) != 1)
        return 0;
    if (size < ActivityClipBlock::kSize || !Whole(read.title, 80) || !Whole(read.details, 602) ||
        !Bounded(read.requester) || !Bounded(read.worker))
        std::abort();
    ActivityItem::Values values;
    if (read.ToValues(proxy, 10002, &values) == 1 &&
        (!Bounded(values.requester) || !Bounded(values.worker) || values.requester.section == 90))
        std::abort();
    return 0;
}
