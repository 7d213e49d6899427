/*
 * Starts the host's data service for tests at a fixed local time.
 */
#include "ServiceDataSender.h"

namespace {

const DataService::LocalTime kStarted = {2026, 12, 12, 9, 30, 15};

}  // namespace

// dataPath_ is declared before service_, so its c_str() is ready here.
ServiceDataSender::ServiceDataSender(int32_t userId, int32_t slotId, const std::string& dataPath)
    : dataPath_(dataPath), service_(userId, slotId, dataPath_.c_str(), kStarted)
{
}
