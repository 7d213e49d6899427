/*
 * Carries out the shared folder's file operations with POSIX calls, a handle being the file
 * descriptor itself. Open takes a flock on the whole file that lasts until Close, while Lock and
 * Unlock work on one far byte of a file already open. No call waits for a lock: a conflict comes
 * back as kBusy, and trying again is left to the caller. Apart from the counter in NewGeneration,
 * nothing is remembered between calls.
 */
#include "host/data/LocalStoreFiles.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// The native build's stand-in for the Win32 layer: flock gives the same exclusions as the
// Win32 sharing modes (readers together; a writer alone), and the lock region is locked per
// open file description, so that two opens exclude each other within one process too, as two
// PCs' do.
namespace {

// Reads errno, so it must run straight after the failed call, before another call can change it.
int OpenFailure()
{
    // Arises from O_EXCL when the name of a kCreateUnique file is already taken.
    if (errno == EEXIST) {
        return LocalStoreFiles::kBusy;
    }
    // ENOTDIR means that a part of the path is not a folder, so the file cannot exist either.
    return errno == ENOENT || errno == ENOTDIR ? 0 : LocalStoreFiles::kFailed;
}

class PosixStoreFiles : public LocalStoreFiles {
public:
    char Separator() const override { return '/'; }

    int Open(const std::string& path, OpenMode mode, intptr_t* handle) override
    {
        // These defaults are what kExclusive uses; without O_CREAT a missing file gives 0.
        int flags = O_RDWR;
        int lock = LOCK_EX;
        switch (mode) {
        case kReadShared:
            flags = O_RDONLY;
            lock = LOCK_SH;
            break;
        case kWriteShared: flags = O_RDWR | O_CREAT; break;
        case kExclusive: break;
        // O_TRUNC is left out on purpose: it would empty the file before the flock shows whether
        // someone else holds it.
        case kCreateNew: flags = O_WRONLY | O_CREAT; break;
        case kCreateUnique: flags = O_WRONLY | O_CREAT | O_EXCL; break;
        }
        // Without O_CLOEXEC a program started from this one would inherit the descriptor and keep
        // its locks alive after Close.
        const int fd = open(path.c_str(), flags | O_CLOEXEC, 0644);
        if (fd < 0) {
            return OpenFailure();
        }
        if (flock(fd, lock | LOCK_NB) != 0) {
            close(fd);
            return kBusy;
        }
        if (mode == kCreateNew && ftruncate(fd, 0) != 0) {
            close(fd);
            return kFailed;
        }
        *handle = fd;
        return 1;
    }

    int Close(intptr_t handle) override { return close(static_cast<int>(handle)) == 0 ? 1 : 0; }

    int GetSize(intptr_t handle, int64_t* size) override
    {
        struct stat info;
        if (fstat(static_cast<int>(handle), &info) != 0) {
            return kFailed;
        }
        *size = info.st_size;
        return 1;
    }

    int ReadAt(intptr_t handle, int64_t offset, void* buffer, int32_t count) override
    {
        char* bytes = static_cast<char*>(buffer);
        // pread may deliver less than asked, so the rest is requested again. Reading 10 bytes at
        // offset 95 of a 100-byte file gets 5, then 0 at the end of the file, which is kFailed
        // with the buffer partly filled.
        while (count > 0) {
            const ssize_t done = pread(static_cast<int>(handle), bytes, count, offset);
            if (done <= 0) {
                return kFailed;
            }
            bytes += done;
            offset += done;
            count -= static_cast<int32_t>(done);
        }
        return count == 0 ? 1 : kFailed;
    }

    int WriteAt(intptr_t handle, int64_t offset, const void* data, int32_t count) override
    {
        const char* bytes = static_cast<const char*>(data);
        // A failure midway leaves the bytes already written in the file.
        while (count > 0) {
            const ssize_t done = pwrite(static_cast<int>(handle), bytes, count, offset);
            if (done <= 0) {
                return kFailed;
            }
            bytes += done;
            offset += done;
            count -= static_cast<int32_t>(done);
        }
        return count == 0 ? 1 : kFailed;
    }

    int Lock(intptr_t handle, bool exclusive) override
    {
        // Zeroing matters: F_OFD_SETLK demands that l_pid be 0.
        struct flock region = {};
        // The descriptor must allow writing for F_WRLCK and reading for F_RDLCK; otherwise fcntl
        // fails and the result is kFailed, not kBusy.
        region.l_type = exclusive ? F_WRLCK : F_RDLCK;
        region.l_whence = SEEK_SET;
        region.l_start = kLockRegionOffset;
        region.l_len = 1;
        if (fcntl(static_cast<int>(handle), F_OFD_SETLK, &region) == 0) {
            return 1;
        }
        return errno == EAGAIN || errno == EACCES ? kBusy : kFailed;
    }

    int Unlock(intptr_t handle) override
    {
        struct flock region = {};
        region.l_type = F_UNLCK;
        region.l_whence = SEEK_SET;
        region.l_start = kLockRegionOffset;
        region.l_len = 1;
        return fcntl(static_cast<int>(handle), F_OFD_SETLK, &region) == 0 ? 1 : kFailed;
    }

    int Truncate(intptr_t handle, int64_t size) override
    {
        return ftruncate(static_cast<int>(handle), size) == 0 ? 1 : kFailed;
    }

    int Flush(intptr_t handle) override
    {
        return fsync(static_cast<int>(handle)) == 0 ? 1 : kFailed;
    }

    int RemoveFile(const std::string& path) override
    {
        if (unlink(path.c_str()) == 0) {
            return 1;
        }
        return OpenFailure();
    }

    // As on Windows, a file that someone holds open is not replaced, nor is one moved that is
    // still being written.
    int Replace(const std::string& from, const std::string& to) override
    {
        const int source = open(from.c_str(), O_RDONLY | O_CLOEXEC);
        if (source < 0) {
            return OpenFailure();
        }
        // The mover's own open handle counts too, so a freshly written file must be closed before
        // it is moved.
        int result = flock(source, LOCK_EX | LOCK_NB) == 0 ? 1 : kBusy;
        // A target that does not exist yet gives -1 and the rename goes ahead.
        const int target = result == 1 ? open(to.c_str(), O_RDONLY | O_CLOEXEC) : -1;
        if (target >= 0 && flock(target, LOCK_EX | LOCK_NB) != 0) {
            result = kBusy;
        }
        // Both flocks are held across the rename and released only by the closes below.
        if (result == 1 && rename(from.c_str(), to.c_str()) != 0) {
            result = kFailed;
        }
        if (target >= 0) {
            close(target);
        }
        close(source);
        return result;
    }

    int MakeFolder(const std::string& path) override
    {
        if (mkdir(path.c_str(), 0755) == 0) {
            return 1;
        }
        struct stat info;
        // EEXIST also comes up when a plain file has the name, hence the look at the type.
        return errno == EEXIST && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) ? 1
                                                                                          : kFailed;
    }

    int RemoveFolderIfEmpty(const std::string& path) override
    {
        return rmdir(path.c_str()) == 0 ? 1 : 0;
    }

    int ListFolder(const std::string& path, std::vector<std::string>* files,
                   std::vector<std::string>* folders) override
    {
        DIR* folder = opendir(path.c_str());
        if (folder == nullptr) {
            return kFailed;
        }
        while (const dirent* entry = readdir(folder)) {
            const std::string name = entry->d_name;
            struct stat info;
            // An entry deleted since readdir returned it fails in stat and is left out.
            if (name == "." || name == ".." || stat((path + "/" + name).c_str(), &info) != 0) {
                continue;
            }
            (S_ISDIR(info.st_mode) ? folders : files)->push_back(name);
        }
        closedir(folder);
        return 1;
    }

    uint32_t NewGeneration() override
    {
        static std::atomic<uint32_t> counter{0};
        const uint64_t now =
            static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
        // Folds the clock's upper half into the lower and mixes in the low 16 bits of the process
        // id. The multiplier is odd, so the counter's term does not repeat within 2^32 calls, even
        // when the clock has not moved.
        return static_cast<uint32_t>(now ^ (now >> 32)) ^ (static_cast<uint32_t>(getpid()) << 16) ^
               (++counter * 2654435761u);
    }
};

}  // namespace

LocalStoreFiles& SystemStoreFiles()
{
    static PosixStoreFiles files;
    return files;
}
