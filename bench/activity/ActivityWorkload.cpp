/*
 * Turns an index into the fields of one made-up activity by arithmetic alone, so the same index,
 * users and time give the same record in every run.
 */
#include "bench/activity/ActivityWorkload.h"

ActivityWorkload::ActivityWorkload(int32_t firstUser, int users, int32_t now)
    : firstUser_(firstUser), users_(users), now_(now)
{
}

const ActivityFields& ActivityWorkload::Make(int index)
{
    // The unsigned product wraps and scatters neighbouring indexes; index 0 gives 0 and so the
    // first user.
    const uint32_t mixed = static_cast<uint32_t>(index) * 2654435761u;
    fields_ = ActivityFields();
    fields_.requester = firstUser_ + static_cast<int32_t>(mixed % static_cast<uint32_t>(users_));
    fields_.worker = index % 5 == 0 ? fields_.requester
                                    : firstUser_ + static_cast<int32_t>((mixed >> 8) % users_);
    fields_.updatedBy = fields_.requester;
    fields_.field5 = fields_.requester;
    fields_.lastUpdate = now_ - static_cast<int32_t>(mixed % (30 * 86400));
    fields_.start = now_ - static_cast<int32_t>((mixed >> 4) % (365 * 86400));
    fields_.end = index % 7 == 0 ? -1 : fields_.start + 7 * 86400;
    fields_.completed = index % 10 == 0 ? 1 : 0;
    fields_.important = index % 13 == 0 ? 1 : 0;
    title_ = "見積書の確認と発送 " + std::to_string(index);
    details_ = "東京営業課の見積書を確認し、先方へ発送してください。期日は厳守でお願いします。" +
               std::to_string(index);
    // The fields point into the two member strings, so a result holds only until the next Make or
    // the workload's end.
    fields_.title = title_.c_str();
    fields_.details = details_.c_str();
    return fields_;
}
