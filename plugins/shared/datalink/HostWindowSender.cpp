/*
 * Passes the request as a bare pointer, so the window must belong to this process.
 */
#include "plugins/shared/datalink/HostWindowSender.h"

intptr_t HostWindowSender::Send(unsigned int message, DataRequest* request, intptr_t lParam)
{
    return SendMessageA(host_, message, reinterpret_cast<WPARAM>(request), lParam);
}
