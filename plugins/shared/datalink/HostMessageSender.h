#pragma once

#include <cstdint>

// Where a plug-in's model sends its other messages to the host's main window (the selection
// messages UM_GET_SELECTION_COUNT, UM_COPY_SELECTION and UM_SELECT_ENTRIES, the fetch and
// tick requests, the activity notice): the host's window in the program
// (HostWindowMessenger), a table of answers in the native tests.
class HostMessageSender {
public:
    virtual ~HostMessageSender() = default;
    virtual intptr_t Send(unsigned int message, uintptr_t wParam, intptr_t lParam) = 0;
};
