/*
 * Hands each message directly to the data service and returns its answer, or 0 when
 * ServeDataMessage returns false.
 */
#include "tools/localdata/LocalDataSender.h"

#include "host/data/DataMessages.h"
#include "host/data/DataService.h"

intptr_t LocalDataSender::Send(unsigned int message, DataRequest* request, intptr_t lParam)
{
    ++sent;
    intptr_t answer = 0;
    return ServeDataMessage(&service_, message, request, lParam, &answer) ? answer : 0;
}
