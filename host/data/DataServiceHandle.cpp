// The service's declarations come before <windows.h>, whose DeleteFile macro would rename
// its method in this file only.
#include "host/data/DataService.h"

#include "foundation/DataRequest.h"
#include "host/data/DataServiceHandle.h"
#include "foundation/protocol/MainWindowMessages.h"

namespace Msg = MainWindowMessage;

namespace {

DataService::LocalTime LocalNow()
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}

}  // namespace

DataServiceHandle::DataServiceHandle(const Settings& settings)
{
    if (settings.port == 0) {
        service_.reset(
            new DataService(settings.userId, settings.slotId, settings.dataPath, LocalNow()));
    }
}

DataServiceHandle::~DataServiceHandle() = default;

int DataServiceHandle::Serve(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* answer)
{
    DataRequest* request = reinterpret_cast<DataRequest*>(wParam);
    switch (message) {
    case Msg::UM_DATA_QUERY: *answer = Query(static_cast<int>(lParam), request); return 1;
    case Msg::UM_DATA_STORE: *answer = Store(request); return 1;
    case Msg::UM_DATA_READ_FILE: *answer = ReadFile(request); return 1;
    case Msg::UM_DATA_WRITE_FILE: *answer = WriteFile(request); return 1;
    case Msg::UM_DATA_FREE: *answer = FreeBlocks(request); return 1;
    case Msg::UM_DATA_RELEASE: *answer = Release(request); return 1;
    case Msg::UM_DATA_DELETE_FILE: *answer = DeleteFile(request); return 1;
    case Msg::UM_DATA_RELEASE_ALL: *answer = ReleaseAll(); return 1;
    case Msg::UM_FETCH_UPDATES:
        FetchUpdates(static_cast<int32_t>(wParam));
        *answer = 0;
        return 1;
    default: return 0;
    }
}

int DataServiceHandle::Query(int mode, DataRequest* request)
{
    return service_ ? service_->QueryItem(mode, request) : 0;
}

int DataServiceHandle::Store(DataRequest* request)
{
    return service_ ? service_->StoreRecords(request) : 0;
}

int DataServiceHandle::ReadFile(DataRequest* request)
{
    return service_ ? service_->ReadFile(request) : 0;
}

int DataServiceHandle::WriteFile(DataRequest* request)
{
    return service_ ? service_->WriteFile(request) : 0;
}

int DataServiceHandle::DeleteFile(DataRequest* request)
{
#pragma push_macro("DeleteFile")
#undef DeleteFile
    return service_ ? service_->DeleteFile(request) : 0;
#pragma pop_macro("DeleteFile")
}

// The plug-in learns only that its request was taken back: 1, 0 for none.
int DataServiceHandle::FreeBlocks(DataRequest* request)
{
    return service_ && service_->FreeBlocks(request) >= 0 ? 1 : 0;
}

int DataServiceHandle::Release(DataRequest* request)
{
    return service_ ? service_->ReleaseItem(request) : 0;
}

int DataServiceHandle::ReleaseAll()
{
    return service_ ? service_->ReleaseAll() : 0;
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

void DataServiceHandle::Suspend(int32_t)
{
    if (service_) {
        service_->Suspend();
    }
}

void DataServiceHandle::Resume(int32_t)
{
    if (service_) {
        service_->Resume();
    }
}

int DataServiceHandle::HasNewData()
{
    return service_ ? 1 : 0;
}

// Only the data server keeps a new-data flag; the shared folder has none to clear.
void DataServiceHandle::SetNewData(int) {}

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
