#pragma once

#include "foundation/RecordKind.h"
#include "host/data/DataService.h"
#include "plugins/shared/datalink/DataMessageSender.h"
#include "tools/localdata/LocalDataSender.h"

#include <string>

// The real data service of the host on a data folder, answering a plug-in's data messages
// in-process as the host's main window does: native tests of a plug-in's model talk to it
// through the model's own DataServiceLink. Two senders on one folder are two PCs.
class ServiceDataSender : public DataMessageSender {
public:
    // The service of the user's PC in logon slot slotId, started at a fixed local time.
    ServiceDataSender(int32_t userId, int32_t slotId, const std::string& dataPath);

    intptr_t Send(unsigned int message, DataRequest* request, intptr_t lParam) override
    {
        return sender_.Send(message, request, lParam);
    }

    // A timer tick's fetch of what the other PCs stored.
    int FetchUpdates() { return service_.FetchUpdates(kEveryRecordKind, 1); }
    DataService& Service() { return service_; }

private:
    std::string dataPath_;
    DataService service_;
    LocalDataSender sender_{service_};
};
