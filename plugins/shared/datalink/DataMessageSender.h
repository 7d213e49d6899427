#pragma once

#include <cstdint>

class DataRequest;

// Where a plug-in's data messages go: the host's main window in the program
// (HostWindowSender), or the real data service in-process in the native tests of a plug-in's
// model. The message numbers are the main window's (foundation/protocol/MainWindowMessages.h);
// the request travels as wParam; the answer is what the host's window answers.
class DataMessageSender {
public:
    virtual ~DataMessageSender() = default;
    virtual intptr_t Send(unsigned int message, DataRequest* request, intptr_t lParam) = 0;
};
