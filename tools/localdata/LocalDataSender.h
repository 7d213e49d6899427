#pragma once

#include "plugins/shared/datalink/DataMessageSender.h"

class DataService;

// The host's data service answering a plug-in's data messages in-process, as the host's main
// window does: the tools, benchmarks and tests that fill or read a data folder without the
// program talk to it through a DataServiceLink. Counts the messages it carried.
class LocalDataSender : public DataMessageSender {
public:
    explicit LocalDataSender(DataService& service) : service_(service) {}

    intptr_t Send(unsigned int message, DataRequest* request, intptr_t lParam) override;

    long sent = 0;

private:
    DataService& service_;
};
