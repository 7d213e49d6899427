/*
 * Routes organisation requests to one shared data object: Open prepares it, Serve turns window
 * messages into calls on it, and the server made by CreateServer works on the same data and files.
 */
#include "host/shell/OrganisationService.h"

#include "foundation/protocol/MainWindowMessages.h"
#include "foundation/protocol/OrgCommandBlock.h"
#include "host/data/OrgCommandDispatcher.h"

// files_ is declared before data_, so it is already constructed when data_ receives it.
OrganisationService::OrganisationService() : data_(files_) {}

int OrganisationService::Open(HWND mainWindow, const std::string& dataPath, int accessMode,
                              OrgDataServer* server)
{
    data_.SetMainWindow(mainWindow);
    data_.SetServer(server);
    return data_.Init(dataPath, accessMode);
}

OrgServer* OrganisationService::CreateServer(const std::string& address, int port,
                                             int timeoutSeconds)
{
    // A second call destroys the earlier server, so pointers returned before become invalid.
    server_.reset(new OrgServer(data_, files_));
    server_->SetServer(address.c_str(), port, timeoutSeconds);
    return server_.get();
}

int OrganisationService::Serve(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* answer)
{
    // The range test precedes the narrowing to int, which in a 64-bit build would turn 0x100000005
    // into command 5.
    if (message == MainWindowMessage::UM_ORG_COMMAND) {
        // Codes lie far below 16 bits; anything larger is no command at all.
        *answer = wParam > 0xFFFF ? 0
                                  : DispatchOrgCommand(data_, static_cast<int>(wParam),
                                                       reinterpret_cast<OrgCommandBlock*>(lParam));
        return 1;
    }
    if (message == MainWindowMessage::UM_ORG_COMPARE_ORDER) {
        *answer = data_.CompareUsers(static_cast<int32_t>(wParam), static_cast<int32_t>(lParam));
        return 1;
    }
    // Returning 0 leaves the answer unwritten, so callers must test the result before reading it.
    return 0;
}

int OrganisationService::UserFlagSet(int userId) const
{
    return data_.FindUser(userId) ? data_.GetUserFlag(userId) : 1;
}
