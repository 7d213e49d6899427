#pragma once

#include "host/data/RequestSeam.h"

#include <windows.h>

#include <cstdint>
#include <memory>

class DataRequest;
class DataService;

// The main window's hold on the data service: it turns the data messages into service
// calls and answers 0 for each while no service stands behind it. With a server port the
// service works on the data server through a Winsock client of its own, whose session
// failures reach the main window as UM_FORCED_END.
class DataServiceHandle : public RequestSeam {
public:
    struct Settings {
        int32_t userId;
        int32_t slotId;  // logon slot (folder mode) or server session id
        const char* dataPath;
        int port;  // of the data server; 0 = shared-folder mode
        HWND mainWindow;
        const char* serverAddress;
        long timeoutSeconds;
    };

    explicit DataServiceHandle(const Settings& settings);
    ~DataServiceHandle() override;

    DataServiceHandle(const DataServiceHandle&) = delete;
    DataServiceHandle& operator=(const DataServiceHandle&) = delete;

    bool HasService() const { return service_ != nullptr; }

    // The data messages 1074-1082 and 1124; the caller applies the forced-end gate.
    int Serve(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* answer) override;

    int LoadCache();
    int SaveCache();
    // Fetches with the hourglass cursor; 1 only when the fetch was done.
    int FetchUpdates(int32_t kind);
    // Takes the WM_SIZE type: only SIZE_MINIMIZED limits the fetches; a maximised window
    // fetches as a restored one.
    void SetMinimized(int sizeType);
    void SetUserId(int32_t userId);
    // While held (from start-up until the window is first shown) message queries answer 0.
    void SetMessagesHeld(int held);
    // Around administrator work: queries, stores and fetches answer 0 meanwhile. The session
    // id is the data server's (the one later requests carry); a shared-folder service has no
    // use for it.
    void Suspend(int32_t sessionId);
    void Resume(int32_t sessionId);
    // Whether an owner may have new data since the flag was last cleared: the data server's
    // back end keeps the flag; on the shared folder every fetch counts as new data (1). 0
    // without a service.
    int HasNewData();
    void SetNewData(int flag);
    // Seconds of the last fetch that brought data; -1 before any, and without a service.
    int64_t GetLastUpdateTime() const;
    // Compacts the shared folder's record logs with the hourglass cursor: the number of logs
    // compacted, -2 when the folder cannot be listed, 0 without a service.
    int CleanUpData();

private:
    std::unique_ptr<DataService> service_;  // null until made, and after it was destroyed
};
