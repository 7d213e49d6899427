#pragma once

#include "host/data/OrgData.h"
#include "host/data/OrgFileWin.h"
#include "host/data/OrgServer.h"
#include "host/shell/HostSeams.h"

#include <windows.h>

#include <memory>
#include <string>

// The host's organisation database, opened at start-up from the data folder (access mode 1)
// or through the data server (mode 2), answering the plug-ins' organisation commands and
// display-order comparisons.
class OrganisationService : public RequestSeam {
public:
    OrganisationService();

    OrganisationService(const OrganisationService&) = delete;
    OrganisationService& operator=(const OrganisationService&) = delete;

    // server serves access mode 2; without one that mode cannot open. 1 opened, 0 not.
    int Open(HWND mainWindow, const std::string& dataPath, int accessMode, OrgDataServer* server);
    // The data server of access mode 2, kept for the life of the service.
    OrgServer* CreateServer(const std::string& address, int port, int timeoutSeconds);

    // UM_ORG_COMMAND and UM_ORG_COMPARE_ORDER.
    int Serve(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* answer) override;

    // The user's flag; a user without record counts as flagged.
    int UserFlagSet(int userId) const;

    OrgData& Data() { return data_; }
    // The data server's organisation operations; null in folder mode.
    OrgServer* Server() { return server_.get(); }

private:
    OrgFileWin files_;                   // the organisation files of the data folder
    OrgData data_;                       // the sections, users and relations
    std::unique_ptr<OrgServer> server_;  // access mode 2's data server; null in folder mode
};
