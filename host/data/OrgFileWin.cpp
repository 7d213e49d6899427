/*
 * Carries out the file operations with Win32 calls on paths widened by WidePath. ReadAll and
 * WriteAll work through a FileHandle and count the close as part of the result; the others act on
 * the path directly and turn the API's answer into 1 or 0.
 */
#include "host/data/OrgFileWin.h"

#include "foundation/WidePath.h"

#include <windows.h>

#include "foundation/FileHandle.h"

// A shared read lets a save move the file meanwhile; the reader sees the move afterwards.
int OrgFileWin::ReadAll(const std::string& path, bool exclusive, std::string& bytes)
{
    bytes.clear();
    // Writers are kept out in either mode. With a share mode of 0 the open also fails while
    // another handle is open, which comes back as kFailed and not as a missing file.
    FileHandle file(CreateFileW(WidePath::Of(path).c_str(), GENERIC_READ,
                                exclusive ? 0 : FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsOpen()) {
        DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? 0 : kFailed;
    }
    char chunk[65536];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file.Get(), chunk, sizeof chunk, &got, nullptr)) return kFailed;
        // A successful read of 0 bytes is the end of the file.
        if (got == 0) break;
        bytes.append(chunk, got);
    }
    return file.Close() ? 1 : kFailed;
}

int OrgFileWin::WriteAll(const std::string& path, const std::string& bytes)
{
    // No sharing: nobody else can open the file before it is complete and closed.
    FileHandle file(CreateFileW(WidePath::Of(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsOpen()) return 0;
    size_t done = 0;
    while (done < bytes.size()) {
        // Pieces of at most 1 MiB keep the length within a DWORD; 2.5 MiB goes out as 1, 1 and
        // 0.5.
        DWORD piece =
            static_cast<DWORD>(bytes.size() - done > 1u << 20 ? 1u << 20 : bytes.size() - done);
        DWORD wrote = 0;
        // A write that succeeds with 0 bytes would make this loop run forever, so it counts as a
        // failure.
        if (!WriteFile(file.Get(), bytes.data() + done, piece, &wrote, nullptr) || wrote == 0)
            return 0;
        done += wrote;
    }
    return file.Close() ? 1 : 0;
}

bool OrgFileWin::Exists(const std::string& path)
{
    return GetFileAttributesW(WidePath::Of(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

int OrgFileWin::Remove(const std::string& path)
{
    if (DeleteFileW(WidePath::Of(path).c_str())) return 1;
    return Exists(path) ? 0 : 1;
}

int OrgFileWin::Rename(const std::string& from, const std::string& to)
{
    // MoveFileW fails when the target exists, so callers must clear the target name first.
    return MoveFileW(WidePath::Of(from).c_str(), WidePath::Of(to).c_str()) ? 1 : 0;
}

int OrgFileWin::ModifiedTime(const std::string& path, uint64_t& stamp, uint64_t& size)
{
    WIN32_FILE_ATTRIBUTE_DATA info;
    if (!GetFileAttributesExW(WidePath::Of(path).c_str(), GetFileExInfoStandard, &info)) return 0;
    // The two 32-bit halves form one number: high 1 and low 5 give 4294967301.
    stamp = (static_cast<uint64_t>(info.ftLastWriteTime.dwHighDateTime) << 32) |
            info.ftLastWriteTime.dwLowDateTime;
    size = (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    return 1;
}

void OrgFileWin::Pause(int milliseconds)
{
    Sleep(static_cast<DWORD>(milliseconds));
}
