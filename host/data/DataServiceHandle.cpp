// The service's declarations come before <windows.h>, whose DeleteFile macro would rename
// its method in this file only.
#include "host/data/DataService.h"

#include "foundation/DataRequest.h"
#include "foundation/WaitCursor.h"
#include "host/data/DataMessages.h"
#include "host/data/DataServiceHandle.h"
#include "host/data/ServerClient.h"
#include "host/data/ServerWait.h"
#include "foundation/protocol/MainWindowMessages.h"

namespace Msg = MainWindowMessage;

namespace {

// Takes the PC's local wall-clock time, not UTC, and leaves the milliseconds out. The values go in
// by position, so their order has to match what LocalTime expects; wMonth counts from 1, so March
// arrives as 3.
DataService::LocalTime LocalNow()
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}

}  // namespace

// The port picks the mode. Ownership nests in server mode: the client moves into the store and the
// store into the service, so service_ alone keeps the chain alive. service_ is filled last, so an
// exception on the way frees what was built so far.
DataServiceHandle::DataServiceHandle(const Settings& settings)
{
    if (settings.port == 0) {
        service_.reset(
            new DataService(settings.userId, settings.slotId, settings.dataPath, LocalNow()));
        return;
    }
    // A bad address is not refused here: it surfaces as status 34 at the first request.
    std::unique_ptr<ServerClient> client(new ServerClient);
    client->SetWaiter(&ServerWait::Instance());
    client->SetServer(settings.serverAddress ? settings.serverAddress : "", settings.port,
                      settings.timeoutSeconds, 0);
    // Copied into a local so that the callback captures the window handle itself; a captured
    // reference to settings could outlive the caller's object.
    const HWND mainWindow = settings.mainWindow;
    std::unique_ptr<ServerStore> server(new ServerStore(
        settings.userId, settings.slotId, std::move(client), [mainWindow](int reason, int status) {
            if (mainWindow) {
                // Posted, not sent: the call only queues the message, so the request that failed
                // can return before the window handles it. The reason travels in wParam, the
                // status in lParam.
                PostMessageA(mainWindow, Msg::UM_FORCED_END, static_cast<WPARAM>(reason), status);
            }
        }));
    service_.reset(new DataService(settings.userId, std::move(server)));
}

// Defaulted here because the header only forward-declares DataService, and unique_ptr needs the
// complete type to delete it.
DataServiceHandle::~DataServiceHandle() = default;

// The return value tells whether the message was handled; the result itself goes to answer, which
// stays untouched when 0 is returned.
int DataServiceHandle::Serve(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* answer)
{
    // Handled here to run under the wait cursor. The sender gets 0 whether or not the fetch
    // succeeded.
    if (message == Msg::UM_FETCH_UPDATES) {
        FetchUpdates(static_cast<int32_t>(wParam));
        *answer = 0;
        return 1;
    }
    // LRESULT and intptr_t can be different types of the same size, so the value passes through a
    // local instead of a cast pointer.
    intptr_t value = 0;
    if (!ServeDataMessage(service_.get(), message, reinterpret_cast<DataRequest*>(wParam), lParam,
                          &value)) {
        return 0;
    }
    *answer = value;
    return 1;
}

int DataServiceHandle::LoadCache()
{
    return service_ ? service_->LoadCache() : 0;
}

int DataServiceHandle::SaveCache()
{
    return service_ ? service_->SaveCache() : 0;
}

int DataServiceHandle::FetchUpdates(int32_t kind)
{
    if (!service_) {
        return 0;
    }
    WaitCursor wait;
    // Every result other than 1 becomes 0, so a caller cannot tell failures apart.
    return service_->FetchUpdates(kind, 1) == 1 ? 1 : 0;
}

void DataServiceHandle::SetMinimized(int sizeType)
{
    if (service_) {
        service_->SetMinimized(sizeType == SIZE_MINIMIZED);
    }
}

void DataServiceHandle::SetUserId(int32_t userId)
{
    if (service_) {
        service_->SetUserId(userId);
    }
}

void DataServiceHandle::SetMessagesHeld(int held)
{
    if (service_) {
        service_->SetMessagesHeld(held != 0);
    }
}

void DataServiceHandle::Suspend(int32_t sessionId)
{
    if (!service_) {
        return;
    }
    // The service is suspended before the session id changes, so the new id is set only once
    // queries already answer 0.
    service_->Suspend();
    if (service_->Server()) {
        service_->Server()->SetSession(sessionId);
    }
}

void DataServiceHandle::Resume(int32_t sessionId)
{
    if (!service_) {
        return;
    }
    service_->Resume();
    if (service_->Server()) {
        service_->Server()->SetSession(sessionId);
    }
}

int DataServiceHandle::HasNewData()
{
    if (!service_) {
        return 0;
    }
    return service_->Server() ? service_->Server()->GetNewData() : 1;
}

// Only the data server keeps a new-data flag; the shared folder has none to clear.
void DataServiceHandle::SetNewData(int flag)
{
    if (service_ && service_->Server()) {
        service_->Server()->SetNewData(flag);
    }
}

int64_t DataServiceHandle::GetLastUpdateTime() const
{
    return service_ ? service_->GetLastUpdateTime() : -1;
}

int DataServiceHandle::CleanUpData()
{
    if (!service_) {
        return 0;
    }
    WaitCursor wait;
    return service_->CleanUpData();
}
