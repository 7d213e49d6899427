/*
 * Carries out the file operations with the C library, plus stat for times and sizes. Existence and
 * modification time both rest on StatPath, and Remove falls back on Exists to tell a missing file
 * from one that would not go.
 */
#include "host/data/OrgFileStdio.h"

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <thread>

namespace {

bool StatPath(const std::string& path, uint64_t& stamp, uint64_t& size)
{
#ifdef _WIN32
    struct _stat64 info;
    if (_stat64(path.c_str(), &info) != 0) return false;
    // Whole seconds here, nanoseconds in the other branch: 2 s and 5 ns become 2000000005. Two
    // writes within one second can therefore share a stamp on Windows.
    stamp = static_cast<uint64_t>(info.st_mtime);
#else
    struct stat info;
    if (stat(path.c_str(), &info) != 0) return false;
    stamp = static_cast<uint64_t>(info.st_mtim.tv_sec) * 1000000000u +
            static_cast<uint64_t>(info.st_mtim.tv_nsec);
#endif
    size = static_cast<uint64_t>(info.st_size);
    return true;
}

}  // namespace

// The sharing flag is ignored, as fopen has no standard way to ask for it.
int OrgFileStdio::ReadAll(const std::string& path, bool, std::string& bytes)
{
    bytes.clear();
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return errno == ENOENT ? 0 : kFailed;
    char chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, got);
    // fread returns 0 both at the end and on an error; only ferror tells them apart.
    bool failed = std::ferror(file) != 0;
    if (std::fclose(file) != 0) failed = true;
    return failed ? kFailed : 1;
}

int OrgFileStdio::WriteAll(const std::string& path, const std::string& bytes)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return 0;
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Buffered bytes may reach the disk only at the close, so a full disk can show up here first.
    if (std::fclose(file) != 0) written = false;
    return written ? 1 : 0;
}

bool OrgFileStdio::Exists(const std::string& path)
{
    uint64_t stamp;
    uint64_t size;
    return StatPath(path, stamp, size);
}

int OrgFileStdio::Remove(const std::string& path)
{
    if (std::remove(path.c_str()) == 0) return 1;
    return Exists(path) ? 0 : 1;
}

int OrgFileStdio::Rename(const std::string& from, const std::string& to)
{
    // POSIX replaces an existing target, whereas the Windows runtime refuses it.
    return std::rename(from.c_str(), to.c_str()) == 0 ? 1 : 0;
}

int OrgFileStdio::ModifiedTime(const std::string& path, uint64_t& stamp, uint64_t& size)
{
    return StatPath(path, stamp, size) ? 1 : 0;
}

void OrgFileStdio::Pause(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
