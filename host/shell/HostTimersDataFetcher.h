#pragma once

#include "host/data/DataServiceHandle.h"
#include "host/shell/UpdateFetcher.h"

// The host timers' automatic update fetch through the main window's data service. The
// shared-folder service has no new-data flag of its own: every fetch counts as new data.
class HostTimersDataFetcher : public UpdateFetcher {
public:
    explicit HostTimersDataFetcher(DataServiceHandle& handle) : handle_(handle) {}

    void FetchUpdates(int flag) override { handle_.FetchUpdates(flag); }
    int HasNewData() override { return 1; }
    void SetNewData(int) override {}

private:
    DataServiceHandle& handle_;
};
