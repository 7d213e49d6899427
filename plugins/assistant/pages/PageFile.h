#pragma once

#include <cstddef>
#include <cstdint>

// A help file opened for reading (shared for reading, existing files only), one
// implementation per platform. Paths use "\" as the separator on every platform.
class PageFile {
public:
    PageFile() = default;
    ~PageFile();

    PageFile(const PageFile&) = delete;
    PageFile& operator=(const PageFile&) = delete;

    int Open(const char* path);
    // 1 when the file is closed (or none was open); 0 when the system refused. A Windows
    // handle then stays held, so that the close can be tried again.
    int Close();

    int GetSize(uint64_t* size);
    // Reads up to count bytes; *got is what came (0 at the end of the file). 0 on an error.
    int Read(void* buffer, size_t count, size_t* got);
    // Reads exactly count bytes; anything less is a failure.
    int ReadAll(void* buffer, size_t count);

private:
    intptr_t handle_ = -1;
};

// Reads a page byte by byte from a file through a buffer, or from a block in memory, and
// can give back the one byte it read last.
class PageReader {
public:
    explicit PageReader(PageFile* file) : file_(file) {}
    PageReader(const unsigned char* data, size_t length) : data_(data), length_(length) {}

    PageReader(const PageReader&) = delete;
    PageReader& operator=(const PageReader&) = delete;

    // 1 and the byte, or 0 at the end of the input (or a read error).
    int ReadByte(unsigned char* byte);
    // Makes the byte read last the next one read again.
    void UnreadByte();

private:
    int Refill();

    PageFile* file_ = nullptr;
    unsigned char buffer_[4096];
    const unsigned char* data_ = nullptr;
    size_t length_ = 0;
    size_t position_ = 0;
};
