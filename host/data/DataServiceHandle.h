#pragma once

#include "host/shell/HostSeams.h"

#include <windows.h>

#include <cstdint>
#include <memory>

class DataRequest;
class DataService;

// The main window's hold on the data service: it turns the data messages into service
// calls and answers 0 for each while no service stands behind it. Access mode 2 has no
// back end in this program yet, so a handle built for a server holds no service.
class DataServiceHandle : public RequestSeam {
public:
    struct Settings {
        int32_t userId;
        int32_t slotId;  // logon slot (folder mode) or server session id
        const char* dataPath;
        int port;  // of the data server; 0 = shared-folder mode
    };

    explicit DataServiceHandle(const Settings& settings);
    ~DataServiceHandle() override;

    DataServiceHandle(const DataServiceHandle&) = delete;
    DataServiceHandle& operator=(const DataServiceHandle&) = delete;

    bool HasService() const { return service_ != nullptr; }

    // The data messages 1074-1082 and 1124; the caller applies the forced-end gate.
    int Serve(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* answer) override;

    int Query(int mode, DataRequest* request);
    int Store(DataRequest* request);
    int ReadFile(DataRequest* request);
    int WriteFile(DataRequest* request);
    int DeleteFile(DataRequest* request);
    int FreeBlocks(DataRequest* request);
    int Release(DataRequest* request);
    int ReleaseAll();
    int LoadCache();
    int SaveCache();
    // Fetches with the hourglass cursor; 1 only when the fetch was done.
    int FetchUpdates(int32_t kind);
    void SetMinimized(int minimized);
    void SetUserId(int32_t userId);
    void SetMessagesHeld(int held);

private:
    std::unique_ptr<DataService> service_;
};
