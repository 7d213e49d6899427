/*
 * Writes one line for each call through a writer of its own.
 */
#include "plugins/assistant/model/AssistantLog.h"

#include "foundation/LogWriter.h"

void LogTobrin(const char* module, int step)
{
    LogWriter log(1);
    log.Write("Tobrin %s(%d)", module != nullptr ? module : "ファイル不明", step);
}
