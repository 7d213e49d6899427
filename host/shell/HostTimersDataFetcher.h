#pragma once

#include "host/data/DataServiceHandle.h"
#include "host/shell/UpdateFetcher.h"

// The host timers' automatic update fetch through the main window's data service.
class HostTimersDataFetcher : public UpdateFetcher {
public:
    explicit HostTimersDataFetcher(DataServiceHandle& handle) : handle_(handle) {}

    void FetchUpdates(int flag) override { handle_.FetchUpdates(flag); }
    int HasNewData() override { return handle_.HasNewData(); }
    void SetNewData(int value) override { handle_.SetNewData(value); }

private:
    DataServiceHandle& handle_;
};
