/*
 * Puts two of the questions to the host as window messages; SendMessage waits for the host's
 * window procedure, whose result is returned unchanged.
 */
#include "plugins/messages/window/HostWindowQuerySender.h"

#include "foundation/protocol/MainWindowMessages.h"

intptr_t HostWindowQuerySender::CompareOrder(int32_t first, int32_t second)
{
    return SendMessageA(host_, MainWindowMessage::UM_ORG_COMPARE_ORDER, static_cast<WPARAM>(first),
                        static_cast<LPARAM>(second));
}

intptr_t HostWindowQuerySender::SelectEntries(const SelectEntriesBlock* block)
{
    return SendMessageA(host_, MainWindowMessage::UM_SELECT_ENTRIES, 0,
                        reinterpret_cast<LPARAM>(block));
}
