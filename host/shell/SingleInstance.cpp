#include "host/shell/SingleInstance.h"

#include "foundation/ByteOrder.h"
#include "foundation/FileHandle.h"

#include <cstdint>

namespace SingleInstance {

const char kFileName[] = "ChkDupHwnd";

namespace {

const int kHandleSize = 4;

struct Search {
    const char* className;
    HWND own;
    HWND recorded;
    HWND found;
};

BOOL CALLBACK MatchRunningInstance(HWND window, LPARAM lParam)
{
    auto* search = reinterpret_cast<Search*>(lParam);
    if (window == search->own || window != search->recorded) return TRUE;
    char className[256] = "";
    if (!GetClassNameA(window, className, sizeof className)) return TRUE;
    if (lstrcmpA(className, search->className) != 0) return TRUE;
    search->found = window;
    return FALSE;
}

// Opened without sharing, so that two instances starting together take turns.
HANDLE OpenExclusive()
{
    SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, nullptr, TRUE};
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
        if (attempt > 0) Sleep(kRetryIntervalMs);
        const HANDLE file = CreateFileA(kFileName, GENERIC_READ | GENERIC_WRITE, 0, &inheritable,
                                        OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) return file;
    }
    return INVALID_HANDLE_VALUE;
}

// Window handles are 32-bit values on both targets; a shorter file names no window.
int ReadRecorded(HANDLE file, HWND* recorded)
{
    unsigned char bytes[kHandleSize] = {};
    DWORD read = 0;
    if (!ReadFile(file, bytes, sizeof bytes, &read, nullptr)) return 0;
    *recorded = nullptr;
    if (read < sizeof bytes) return 1;
    *recorded = reinterpret_cast<HWND>(static_cast<intptr_t>(ByteOrder::ReadI32(bytes)));
    return 1;
}

int WriteOwn(HANDLE file, HWND own)
{
    const uint32_t value = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(own));
    const unsigned char bytes[kHandleSize] = {
        static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
        static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
    DWORD written = 0;
    if (SetFilePointer(file, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) return 0;
    return WriteFile(file, bytes, sizeof bytes, &written, nullptr) && written == sizeof bytes;
}

}  // namespace

int CheckSingleInstance(HWND mainWindow)
{
    char className[256] = "";
    if (!GetClassNameA(mainWindow, className, sizeof className)) return 0;
    const FileHandle file(OpenExclusive());
    if (!file.IsOpen()) return 0;
    Search search = {className, mainWindow, nullptr, nullptr};
    if (!ReadRecorded(file.Get(), &search.recorded)) return 0;
    if (search.recorded) EnumWindows(MatchRunningInstance, reinterpret_cast<LPARAM>(&search));
    if (search.found) {
        SetForegroundWindow(search.found);
        return 0;
    }
    return WriteOwn(file.Get(), mainWindow);
}

void Release()
{
    DeleteFileA(kFileName);
}

}  // namespace SingleInstance
