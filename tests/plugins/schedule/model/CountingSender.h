#pragma once
// Counts the data messages that a plug-in's model sends, by message, on their way to the
// real data service.

#include "plugins/shared/datalink/DataMessageSender.h"

#include <map>

class CountingSender : public DataMessageSender {
public:
    explicit CountingSender(DataMessageSender& next) : next_(next) {}
    intptr_t Send(unsigned int message, DataRequest* request, intptr_t lParam) override
    {
        ++sent[message];
        return next_.Send(message, request, lParam);
    }
    std::map<unsigned int, int> sent;

private:
    DataMessageSender& next_;
};
