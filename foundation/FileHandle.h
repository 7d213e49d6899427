#pragma once

#include <windows.h>

// A file opened with CreateFile, closed when the scope ends (INVALID_HANDLE_VALUE when it could
// not be opened). Close is there for a writer that must know whether the close succeeded.
class FileHandle {
public:
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    ~FileHandle() { Close(); }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return handle_; }
    // Closes the file now; false when the system refused (a write it had kept back failed).
    bool Close()
    {
        if (!IsOpen()) return true;
        const BOOL closed = CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
        return closed != FALSE;
    }

private:
    HANDLE handle_;
};
