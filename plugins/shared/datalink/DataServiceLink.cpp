/*
 * Each wrapper picks the message number for one data operation and passes the request on through
 * the sender, holding no state of its own. Where an operation takes no extra argument, lParam is
 * 0.
 */
#include "plugins/shared/datalink/DataServiceLink.h"

#include "foundation/protocol/MainWindowMessages.h"

namespace Msg = MainWindowMessage;

intptr_t DataServiceLink::Query(DataRequest* request, int mode)
{
    return sender_.Send(Msg::UM_DATA_QUERY, request, mode);
}

intptr_t DataServiceLink::Store(DataRequest* request)
{
    return sender_.Send(Msg::UM_DATA_STORE, request, 0);
}

intptr_t DataServiceLink::ReadFile(DataRequest* request, intptr_t lParam)
{
    return sender_.Send(Msg::UM_DATA_READ_FILE, request, lParam);
}

intptr_t DataServiceLink::WriteFile(DataRequest* request)
{
    return sender_.Send(Msg::UM_DATA_WRITE_FILE, request, 0);
}

intptr_t DataServiceLink::FreeBlocks(DataRequest* request)
{
    return sender_.Send(Msg::UM_DATA_FREE, request, 0);
}

intptr_t DataServiceLink::Release(DataRequest* request)
{
    return sender_.Send(Msg::UM_DATA_RELEASE, request, 0);
}

// DeleteFile must not be a macro here: expanded to DeleteFileA, this would define a second time
// what the header already defines inline.
intptr_t DataServiceLink::DeleteFile(DataRequest* request)
{
    return sender_.Send(Msg::UM_DATA_DELETE_FILE, request, 0);
}
