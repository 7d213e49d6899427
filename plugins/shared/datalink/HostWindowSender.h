#pragma once

#include "plugins/shared/datalink/DataMessageSender.h"

#include <windows.h>

// Sends a plug-in's data messages to the host's main window, synchronously: the host answers
// within the call, so a query's blocks are complete when it returns.
class HostWindowSender : public DataMessageSender {
public:
    explicit HostWindowSender(HWND host) : host_(host) {}
    intptr_t Send(unsigned int message, DataRequest* request, intptr_t lParam) override;

private:
    HWND host_;
};
