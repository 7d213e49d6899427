#include "ServiceDataSender.h"

#include "host/data/DataMessages.h"

namespace {

const DataService::LocalTime kStarted = {2026, 12, 12, 9, 30, 15};

}  // namespace

ServiceDataSender::ServiceDataSender(int32_t userId, int32_t slotId, const std::string& dataPath)
    : dataPath_(dataPath), service_(userId, slotId, dataPath_.c_str(), kStarted)
{
}

intptr_t ServiceDataSender::Send(unsigned int message, DataRequest* request, intptr_t lParam)
{
    intptr_t answer = 0;
    return ServeDataMessage(&service_, message, request, lParam, &answer) ? answer : 0;
}
