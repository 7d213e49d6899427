#pragma once

#include "host/data/DataServiceHandle.h"
#include "host/shell/UpdateFetcher.h"

#include <functional>
#include <utility>

// The host timers' automatic update fetch through the main window's data service, followed by
// the rest of the update (the organisation read again where it changed).
class HostTimersDataFetcher : public UpdateFetcher {
public:
    HostTimersDataFetcher(DataServiceHandle& handle, std::function<void()> afterFetch)
        : handle_(handle), afterFetch_(std::move(afterFetch))
    {
    }

    void FetchUpdates(int flag) override
    {
        handle_.FetchUpdates(flag);
        if (afterFetch_) afterFetch_();
    }
    int HasNewData() override { return handle_.HasNewData(); }
    void SetNewData(int value) override { handle_.SetNewData(value); }

private:
    DataServiceHandle& handle_;         // the data service's fetch
    std::function<void()> afterFetch_;  // reloads the organisation when a fetch found it changed
};
