/*
 * Keeps a session to one running instance by recording its main window's handle in a file shared
 * by the folder's sessions. CheckSingleInstance looks for the recorded window and either brings it
 * forward or records its own; Release takes the entry out again. Both keep the file open without
 * sharing from the read to the write, so no other instance can change the entries in between. The
 * file name is relative, so both calls need the same current folder.
 */
#include "host/shell/SingleInstance.h"

#include "foundation/FileHandle.h"
#include "host/shell/PcEntries.h"
#include "host/shell/ThisPc.h"

#include <cstdint>
#include <string>

namespace SingleInstance {

const char kFileName[] = "ChkDupHwnd";

namespace {

// Carries the inputs and the result of the window search through the single LPARAM of EnumWindows.
// className points to the caller's buffer, which must last until the search ends.
struct Search {
    const char* className;
    HWND own;
    HWND recorded;
    HWND found;
};

BOOL CALLBACK MatchRunningInstance(HWND window, LPARAM lParam)
{
    auto* search = reinterpret_cast<Search*>(lParam);
    // TRUE continues the enumeration. Windows reuses handles, so a stale entry may hold this very
    // window's value; it must not count as another instance.
    if (window == search->own || window != search->recorded) return TRUE;
    char className[256] = "";
    if (!GetClassNameA(window, className, sizeof className)) return TRUE;
    if (lstrcmpA(className, search->className) != 0) return TRUE;
    search->found = window;
    return FALSE;
}

// Opened without sharing, so that two instances starting together take turns; with the right
// to delete it, which the last instance to leave uses.
HANDLE OpenExclusive()
{
    SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, nullptr, TRUE};
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
        // Waits only between tries: three tries sleep at most twice, one second in all.
        if (attempt > 0) Sleep(kRetryIntervalMs);
        // OPEN_ALWAYS creates a missing file, which then reads as empty and holds no entries.
        const HANDLE file = CreateFileA(kFileName, GENERIC_READ | GENERIC_WRITE | DELETE, 0,
                                        &inheritable, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) return file;
    }
    return INVALID_HANDLE_VALUE;
}

int ReadEntries(HANDLE file, std::vector<PcEntries::Entry>* entries)
{
    const DWORD size = GetFileSize(file, nullptr);
    if (size == INVALID_FILE_SIZE) return 0;
    // An oversized file is treated as empty instead of failing, so the next write replaces it.
    std::string bytes(size <= PcEntries::kMostBytes ? size : 0, '\0');
    DWORD read = 0;
    if (!bytes.empty() && (!ReadFile(file, &bytes[0], size, &read, nullptr) || read != size))
        return 0;
    *entries = PcEntries::Decode(bytes);
    return 1;
}

int WriteEntries(HANDLE file, const std::vector<PcEntries::Entry>& entries)
{
    const std::string bytes = PcEntries::Encode(entries);
    DWORD written = 0;
    // Reading moved the file pointer, so it goes back to the start. SetEndOfFile then cuts behind
    // the new bytes: going from 148 to 84, it removes the leftover entry.
    if (SetFilePointer(file, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) return 0;
    return WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size() && SetEndOfFile(file);
}

// Window handles are 32-bit values on both targets.
int32_t HandleValue(HWND window)
{
    return static_cast<int32_t>(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(window)));
}

}  // namespace

int CheckSingleInstance(HWND mainWindow)
{
    char className[256] = "";
    if (!GetClassNameA(mainWindow, className, sizeof className)) return 0;
    const FileHandle file(OpenExclusive());
    if (!file.IsOpen()) return 0;
    std::vector<PcEntries::Entry> entries;
    if (!ReadEntries(file.Get(), &entries)) return 0;
    const PcEntries::Session session = ThisPc::Session();
    int32_t recorded = 0;
    Search search = {className, mainWindow, nullptr, nullptr};
    if (PcEntries::FindOwn(entries, session, &recorded) && recorded != 0) {
        // Going through intptr_t extends the sign, as Windows does when it widens a 32-bit handle.
        search.recorded = reinterpret_cast<HWND>(static_cast<intptr_t>(recorded));
        EnumWindows(MatchRunningInstance, reinterpret_cast<LPARAM>(&search));
    }
    if (search.found) {
        SetForegroundWindow(search.found);
        return 0;
    }
    // An instance that cannot record itself gets 0 as well, since a later one could not find it.
    return WriteEntries(file.Get(), PcEntries::WithOwn(entries, session, HandleValue(mainWindow)));
}

void Release()
{
    const FileHandle file(OpenExclusive());
    if (!file.IsOpen()) return;
    std::vector<PcEntries::Entry> entries;
    if (!ReadEntries(file.Get(), &entries)) return;
    const std::vector<PcEntries::Entry> others = PcEntries::WithoutOwn(entries, ThisPc::Session());
    if (!others.empty()) {
        WriteEntries(file.Get(), others);
        return;
    }
    // Deleted as it is closed, while no other instance can open it.
    FILE_DISPOSITION_INFO gone = {TRUE};
    // Needs the DELETE right that OpenExclusive asks for.
    SetFileInformationByHandle(file.Get(), FileDispositionInfo, &gone, sizeof gone);
}

}  // namespace SingleInstance
