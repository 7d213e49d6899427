#include "plugins/assistant/pages/PageFile.h"

#include "foundation/ShiftJisPath.h"

#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

int PageFile::Open(const char* path)
{
    Close();
    if (path == nullptr || *path == '\0') {
        return 0;
    }
    // A trail byte 0x5C of a Japanese name is no separator to turn.
    const std::string local = ShiftJisPath::WithSeparators(path, '/');
    int fd = open(local.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return 0;
    }
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return 0;
    }
    handle_ = fd;
    return 1;
}

int PageFile::Close()
{
    if (handle_ == -1) {
        return 1;
    }
    // A descriptor is released even when close reports an error, so it is never closed twice.
    int closed = close(static_cast<int>(handle_));
    handle_ = -1;
    return closed == 0 ? 1 : 0;
}

int PageFile::GetSize(uint64_t* size)
{
    struct stat info;
    if (handle_ == -1 || fstat(static_cast<int>(handle_), &info) != 0) {
        return 0;
    }
    *size = static_cast<uint64_t>(info.st_size);
    return 1;
}

int PageFile::Read(void* buffer, size_t count, size_t* got)
{
    *got = 0;
    if (handle_ == -1) {
        return 0;
    }
    ssize_t n = read(static_cast<int>(handle_), buffer, count);
    if (n < 0) {
        return 0;
    }
    *got = static_cast<size_t>(n);
    return 1;
}
