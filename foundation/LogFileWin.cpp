/*
 * Carries out the log's file operations on a Windows file handle kept as an integer in handle_,
 * where -1 means closed. The handle is opened with no sharing, so it keeps others out until Close.
 * Reads and writes go in bounded chunks, and a chunk that moves only partly counts as a failure.
 */
#include "foundation/LogFile.h"

#include <windows.h>

namespace {

HANDLE AsHandle(intptr_t handle)
{
    return reinterpret_cast<HANDLE>(handle);
}

// Both directions move at most this much per call, so a count never overflows a DWORD.
const size_t kMaxChunk = 1u << 30;

}  // namespace

LogFile::~LogFile()
{
    Close();
}

int LogFile::OpenExisting(const char* name)
{
    Close();
    // Share mode 0 refuses another open while this handle lives, even from the same process, hence
    // the Close before it.
    HANDLE file = CreateFileA(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return 0;
    }
    handle_ = reinterpret_cast<intptr_t>(file);
    return 1;
}

int LogFile::Create(const char* name)
{
    Close();
    // While another handle holds the file without sharing, this open fails and CREATE_ALWAYS
    // empties nothing.
    HANDLE file =
        CreateFileA(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return 0;
    }
    handle_ = reinterpret_cast<intptr_t>(file);
    return 1;
}

void LogFile::Close()
{
    // INVALID_HANDLE_VALUE is -1 too, so the closed mark can never be mistaken for an open file.
    if (handle_ != -1) {
        CloseHandle(AsHandle(handle_));
        handle_ = -1;
    }
}

int LogFile::GetSize(uint64_t* size)
{
    LARGE_INTEGER fileSize;
    if (!GetFileSizeEx(AsHandle(handle_), &fileSize)) {
        return 0;
    }
    *size = static_cast<uint64_t>(fileSize.QuadPart);
    return 1;
}

int LogFile::Seek(uint64_t offset)
{
    LARGE_INTEGER distance;
    LARGE_INTEGER landed;
    // An offset above the signed 64-bit range turns negative here, and the system refuses to move
    // before the start of the file.
    distance.QuadPart = static_cast<LONGLONG>(offset);
    if (!SetFilePointerEx(AsHandle(handle_), distance, &landed, FILE_BEGIN)) {
        return 0;
    }
    return static_cast<uint64_t>(landed.QuadPart) == offset ? 1 : 0;
}

int LogFile::SeekEnd()
{
    LARGE_INTEGER distance;
    distance.QuadPart = 0;
    return SetFilePointerEx(AsHandle(handle_), distance, nullptr, FILE_END) ? 1 : 0;
}

int LogFile::Read(void* buffer, size_t count)
{
    char* out = static_cast<char*>(buffer);
    while (count > 0) {
        // A count of 2.5 GiB goes as chunks of 1, 1 and 0.5 GiB.
        DWORD chunk = static_cast<DWORD>(count < kMaxChunk ? count : kMaxChunk);
        DWORD got = 0;
        // ReadFile also succeeds with fewer bytes at the end of the file, so the count has to be
        // compared as well.
        if (!ReadFile(AsHandle(handle_), out, chunk, &got, nullptr) || got != chunk) {
            return 0;
        }
        out += got;
        count -= got;
    }
    return 1;
}

int LogFile::Write(const void* data, size_t count)
{
    const char* in = static_cast<const char*>(data);
    while (count > 0) {
        DWORD chunk = static_cast<DWORD>(count < kMaxChunk ? count : kMaxChunk);
        DWORD written = 0;
        if (!WriteFile(AsHandle(handle_), in, chunk, &written, nullptr) || written != chunk) {
            return 0;
        }
        in += written;
        count -= written;
    }
    return 1;
}

int LogFile::Truncate()
{
    // The cut falls at the file pointer, so the Seek or Write before this call decides the new
    // length.
    return SetEndOfFile(AsHandle(handle_)) ? 1 : 0;
}
