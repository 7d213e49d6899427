#pragma once

#include <cstdint>

class DataRequest;
class DataService;

// The answers of the data messages that the main window takes from the plug-ins (1074-1082,
// see foundation/protocol/MainWindowMessages.h), for the host's window and for tests that
// run a plug-in's model against the real service without a window. Returns 1 when the
// message is one of them, with *answer set; 0 for any other message. Without a service
// every data message answers 0.
int ServeDataMessage(DataService* service, unsigned int message, DataRequest* request,
                     intptr_t lParam, intptr_t* answer);
