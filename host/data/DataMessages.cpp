/*
 * Routes a data message from a window to the matching DataService method and passes its result
 * back as the answer. ServeDataMessage first decides whether the number belongs here, then calls
 * Answer if there is a service. The return value says whether the message was taken, and *answer
 * what came of it.
 */
#include "host/data/DataMessages.h"

#include "foundation/protocol/MainWindowMessages.h"
#include "host/data/DataService.h"

namespace Msg = MainWindowMessage;

namespace {

int Answer(DataService& service, unsigned int message, DataRequest* request, intptr_t lParam)
{
    switch (message) {
    // Only a query uses lParam, as its mode.
    case Msg::UM_DATA_QUERY: return service.QueryItem(static_cast<int>(lParam), request);
    case Msg::UM_DATA_STORE: return service.StoreRecords(request);
    case Msg::UM_DATA_READ_FILE: return service.ReadFile(request);
    case Msg::UM_DATA_WRITE_FILE: return service.WriteFile(request);
    // The plug-in learns only that its request was taken back: 1, 0 for none.
    case Msg::UM_DATA_FREE: return service.FreeBlocks(request) >= 0 ? 1 : 0;
    case Msg::UM_DATA_RELEASE: return service.ReleaseItem(request);
    case Msg::UM_DATA_DELETE_FILE: return service.DeleteFile(request);
    case Msg::UM_DATA_RELEASE_ALL: return service.ReleaseAll();
    default: return 0;
    }
}

// Must list the same messages as Answer: one missing here never reaches the service. 1079 lies in
// the range but is not taken.
bool IsDataMessage(unsigned int message)
{
    switch (message) {
    case Msg::UM_DATA_QUERY:
    case Msg::UM_DATA_STORE:
    case Msg::UM_DATA_READ_FILE:
    case Msg::UM_DATA_WRITE_FILE:
    case Msg::UM_DATA_FREE:
    case Msg::UM_DATA_RELEASE:
    case Msg::UM_DATA_DELETE_FILE:
    case Msg::UM_DATA_RELEASE_ALL: return true;
    default: return false;
    }
}

}  // namespace

int ServeDataMessage(DataService* service, unsigned int message, DataRequest* request,
                     intptr_t lParam, intptr_t* answer)
{
    if (!IsDataMessage(message)) return 0;
    *answer = service ? Answer(*service, message, request, lParam) : 0;
    return 1;
}
