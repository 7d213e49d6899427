#pragma once

#include <cstddef>
#include <cstdint>

// The few file operations the log writer needs, one implementation per platform. The file
// is held without sharing while it is open, so two writers never interleave their lines.
// Every operation returns 1 for success and 0 for failure.
class LogFile {
public:
    LogFile() = default;
    ~LogFile();

    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // Opens an existing file for reading and writing; fails when it does not exist.
    int OpenExisting(const char* name);
    // Creates the file (emptying an existing one) for writing.
    int Create(const char* name);
    void Close();

    int GetSize(uint64_t* size);
    int Seek(uint64_t offset);
    int SeekEnd();
    // Reads or writes exactly count bytes; anything less is a failure.
    int Read(void* buffer, size_t count);
    int Write(const void* data, size_t count);
    // Cuts the file at the current position.
    int Truncate();

private:
    intptr_t handle_ = -1;
};
