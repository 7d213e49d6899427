/*
 * Carries out the log's file operations on a POSIX descriptor kept in handle_, where -1 means
 * closed. Opening also takes a lock that lasts until the descriptor is closed. Reads and writes
 * loop until the whole count has moved, and system errors come back as 0.
 */
#include "foundation/LogFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int Descriptor(intptr_t handle)
{
    return static_cast<int>(handle);
}

// An exclusive lock stands in for opening without sharing: a second writer fails at once.
int OpenLocked(const char* name, int flags)
{
    int fd = open(name, flags | O_CLOEXEC, 0644);
    if (fd < 0) {
        return -1;
    }
    // The lock is advisory and holds off only openers that call flock too. It belongs to this one
    // open, so a second open in the same process is refused as well.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

LogFile::~LogFile()
{
    Close();
}

int LogFile::OpenExisting(const char* name)
{
    // Lets go of the object's own lock first; reopening the same file would otherwise fail against
    // it.
    Close();
    int fd = OpenLocked(name, O_RDWR);
    if (fd < 0) {
        return 0;
    }
    handle_ = fd;
    return 1;
}

int LogFile::Create(const char* name)
{
    Close();
    // Truncate only once the lock is held, so a writer that loses the race destroys nothing.
    int fd = OpenLocked(name, O_WRONLY | O_CREAT);
    if (fd < 0) {
        return 0;
    }
    handle_ = fd;
    if (ftruncate(fd, 0) != 0) {
        // A failed Create leaves the object closed and the lock free.
        Close();
        return 0;
    }
    return 1;
}

void LogFile::Close()
{
    if (handle_ != -1) {
        close(Descriptor(handle_));
        handle_ = -1;
    }
}

int LogFile::GetSize(uint64_t* size)
{
    struct stat info;
    if (fstat(Descriptor(handle_), &info) != 0) {
        return 0;
    }
    *size = static_cast<uint64_t>(info.st_size);
    return 1;
}

int LogFile::Seek(uint64_t offset)
{
    off_t landed = lseek(Descriptor(handle_), static_cast<off_t>(offset), SEEK_SET);
    return landed >= 0 && static_cast<uint64_t>(landed) == offset ? 1 : 0;
}

int LogFile::SeekEnd()
{
    return lseek(Descriptor(handle_), 0, SEEK_END) >= 0 ? 1 : 0;
}

int LogFile::Read(void* buffer, size_t count)
{
    char* out = static_cast<char*>(buffer);
    while (count > 0) {
        ssize_t got = read(Descriptor(handle_), out, count);
        // A signal that arrived before any byte moved is no failure; the same request is repeated.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // Zero means the end of the file, so a file shorter than count fails, with the bytes read
        // so far already in buffer.
        if (got <= 0) {
            return 0;
        }
        out += got;
        count -= static_cast<size_t>(got);
    }
    return 1;
}

int LogFile::Write(const void* data, size_t count)
{
    const char* in = static_cast<const char*>(data);
    while (count > 0) {
        ssize_t written = write(Descriptor(handle_), in, count);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return 0;
        }
        in += written;
        count -= static_cast<size_t>(written);
    }
    return 1;
}

int LogFile::Truncate()
{
    // ftruncate needs an explicit length, so the current position is asked for first.
    off_t position = lseek(Descriptor(handle_), 0, SEEK_CUR);
    if (position < 0) {
        return 0;
    }
    return ftruncate(Descriptor(handle_), position) == 0 ? 1 : 0;
}
