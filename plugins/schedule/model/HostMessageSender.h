#pragma once

#include <cstdint>

// Where the schedule's model sends the host's selection messages (the main window's
// UM_GET_SELECTION_COUNT, UM_COPY_SELECTION, UM_SELECT_ENTRIES): the host's window in the
// program, a table of answers in the native tests.
class HostMessageSender {
public:
    virtual ~HostMessageSender() = default;
    virtual intptr_t Send(unsigned int message, uintptr_t wParam, intptr_t lParam) = 0;
};
