/*
 * Implements the help file's open, close, size and read calls on a Windows file handle. handle_
 * holds the handle as an integer, with -1 for closed, the value INVALID_HANDLE_VALUE has too.
 */
#include "plugins/assistant/pages/PageFile.h"

#include <windows.h>

namespace {

HANDLE Handle(intptr_t handle)
{
    return reinterpret_cast<HANDLE>(handle);
}

}  // namespace

int PageFile::Open(const char* path)
{
    Close();
    if (path == nullptr || *path == '\0') {
        return 0;
    }
    // Others may read the file meanwhile but not open it for writing, and a missing file is not
    // created.
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return 0;
    }
    handle_ = reinterpret_cast<intptr_t>(file);
    return 1;
}

int PageFile::Close()
{
    if (handle_ == -1) {
        return 1;
    }
    if (!CloseHandle(Handle(handle_))) {
        return 0;
    }
    handle_ = -1;
    return 1;
}

int PageFile::GetSize(uint64_t* size)
{
    LARGE_INTEGER value;
    if (handle_ == -1 || !GetFileSizeEx(Handle(handle_), &value)) {
        return 0;
    }
    *size = static_cast<uint64_t>(value.QuadPart);
    return 1;
}

int PageFile::Read(void* buffer, size_t count, size_t* got)
{
    *got = 0;
    if (handle_ == -1) {
        return 0;
    }
    // ReadFile takes a 32-bit count, so a request is cut to 1 GiB; *got tells the caller how much
    // came, and ReadAll loops for the rest.
    DWORD chunk = count > 0x40000000 ? 0x40000000 : static_cast<DWORD>(count);
    DWORD read = 0;
    if (!ReadFile(Handle(handle_), buffer, chunk, &read, nullptr)) {
        return 0;
    }
    *got = read;
    return 1;
}
