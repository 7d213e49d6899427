#include "foundation/FatalEndLog.h"

#include <windows.h>

#include <csignal>
#include <cstdlib>
#include <exception>

#include "foundation/LogWriter.h"

namespace {

// The code the compiler's runtime raises a C++ exception with ("GCC"): one that nobody caught
// ends here, not in std::terminate.
const unsigned long kCxxExceptionCode = 0x20474343;

// The thread's id tells a worker's end from the window thread's.
LONG WINAPI LogUnhandledException(EXCEPTION_POINTERS* exception)
{
    const EXCEPTION_RECORD* record = exception != nullptr ? exception->ExceptionRecord : nullptr;
    const unsigned long code = record != nullptr ? record->ExceptionCode : 0;
    const void* address = record != nullptr ? record->ExceptionAddress : nullptr;
    char module[MAX_PATH] = "?";
    HMODULE owner = nullptr;
    if (GetModuleHandleExA(
            GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
            static_cast<LPCSTR>(address), &owner)) {
        GetModuleFileNameA(owner, module, sizeof module);
    }
    LogWriter(1).Write("ended: unhandled exception %08lX%s at %p (%s) on thread %lu", code,
                       code == kCxxExceptionCode ? " (a C++ exception)" : "", address, module,
                       GetCurrentThreadId());
    // Ends the process here: no debugger or crash dialog waits for an answer nobody gives.
    return EXCEPTION_EXECUTE_HANDLER;
}

void LogAbort(int)
{
    LogWriter(1).Write("ended: abort on thread %lu", GetCurrentThreadId());
    std::_Exit(3);
}

void LogTerminate()
{
    LogWriter(1).Write("ended: std::terminate (an uncaught exception) on thread %lu",
                       GetCurrentThreadId());
    std::signal(SIGABRT, SIG_DFL);
    std::abort();
}

}  // namespace

void FatalEndLog::Install()
{
    SetUnhandledExceptionFilter(LogUnhandledException);
    std::set_terminate(LogTerminate);
    std::signal(SIGABRT, LogAbort);
}
