#pragma once

#include "plugins/activity/model/ActivityRecordCodec.h"

#include <cstdint>
#include <string>

// The activities of the benchmarks: activity index between two of the users firstUser to
// firstUser + users - 1 (the requester and the worker drawn from the index, the same user
// now and then), with titles and details of a usual length and a start over the year before
// now; every tenth completed and every seventh without end. The texts live in the workload.
class ActivityWorkload {
public:
    ActivityWorkload(int32_t firstUser, int users, int32_t now);
    const ActivityFields& Make(int index);

private:
    int32_t firstUser_;
    int users_;
    int32_t now_;
    std::string title_;
    std::string details_;
    ActivityFields fields_;
};
