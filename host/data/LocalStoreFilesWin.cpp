/*
 * Puts Win32 calls behind the LocalStoreFiles interface, so callers hold plain intptr_t handles
 * and get 1 for success, with 0, kBusy or kFailed for the rest. Open, RemoveFile and Replace turn
 * the system's last error into one of these through OpenFailure. ReadAt, WriteAt and Truncate
 * first move the handle's one file pointer through Seek, so calls on the same handle must not
 * overlap. Lock and Unlock agree on one byte of the file, which LockRegion places.
 */
#include "host/data/LocalStoreFiles.h"

#include "foundation/WidePath.h"

#include <windows.h>

namespace {

HANDLE AsHandle(intptr_t handle)
{
    return reinterpret_cast<HANDLE>(handle);
}

// Gives 0 for a missing file or folder, kBusy for a file held by others or a name already taken,
// and kFailed otherwise. It must run right after the failed call, since another system call can
// replace the last error.
int OpenFailure()
{
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
        return 0;
    }
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
        error == ERROR_FILE_EXISTS) {
        return LocalStoreFiles::kBusy;
    }
    return LocalStoreFiles::kFailed;
}

OVERLAPPED LockRegion()
{
    OVERLAPPED region = {};
    // The 64-bit offset is passed as two 32-bit halves: 0x100000005 would give Offset 5 and
    // OffsetHigh 1.
    region.Offset = static_cast<DWORD>(LocalStoreFiles::kLockRegionOffset & 0xFFFFFFFF);
    region.OffsetHigh = static_cast<DWORD>(LocalStoreFiles::kLockRegionOffset >> 32);
    return region;
}

int Seek(HANDLE file, int64_t offset)
{
    LARGE_INTEGER distance;
    distance.QuadPart = offset;
    return SetFilePointerEx(file, distance, nullptr, FILE_BEGIN) ? 1 : LocalStoreFiles::kFailed;
}

class WinStoreFiles : public LocalStoreFiles {
public:
    char Separator() const override { return '\\'; }

    int Open(const std::string& path, OpenMode mode, intptr_t* handle) override
    {
        DWORD access = GENERIC_READ | GENERIC_WRITE;
        DWORD sharing = FILE_SHARE_READ;
        DWORD disposition = OPEN_EXISTING;
        switch (mode) {
        case kReadShared: access = GENERIC_READ; break;
        // OPEN_ALWAYS creates a missing file, so 0 from this mode means that the folder is
        // missing.
        case kWriteShared: disposition = OPEN_ALWAYS; break;
        case kExclusive: sharing = 0; break;
        case kCreateNew:
            access = GENERIC_WRITE;
            // CREATE_ALWAYS empties a file that is already there, while CREATE_NEW below refuses
            // it, which OpenFailure reports as kBusy.
            disposition = CREATE_ALWAYS;
            break;
        case kCreateUnique:
            access = GENERIC_WRITE;
            disposition = CREATE_NEW;
            break;
        }
        // The temporary wide string lives until the end of this full expression, so its pointer
        // holds for the whole call.
        HANDLE file = CreateFileW(WidePath::Of(path).c_str(), access, sharing, nullptr, disposition,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            return OpenFailure();
        }
        *handle = reinterpret_cast<intptr_t>(file);
        return 1;
    }

    int Close(intptr_t handle) override { return CloseHandle(AsHandle(handle)) ? 1 : 0; }

    int GetSize(intptr_t handle, int64_t* size) override
    {
        LARGE_INTEGER value;
        if (!GetFileSizeEx(AsHandle(handle), &value)) {
            return kFailed;
        }
        *size = value.QuadPart;
        return 1;
    }

    int ReadAt(intptr_t handle, int64_t offset, void* buffer, int32_t count) override
    {
        HANDLE file = AsHandle(handle);
        if (count < 0 || Seek(file, offset) != 1) {
            return kFailed;
        }
        char* bytes = static_cast<char*>(buffer);
        while (count > 0) {
            DWORD done = 0;
            // A successful read of zero bytes is the end of the file, and without this test the
            // loop would not end. Asking for 100 bytes where 60 remain therefore fails, after 60
            // have reached the buffer.
            if (!::ReadFile(file, bytes, static_cast<DWORD>(count), &done, nullptr) || done == 0) {
                return kFailed;
            }
            bytes += done;
            count -= static_cast<int32_t>(done);
        }
        return 1;
    }

    // Writes all count bytes or gives kFailed; a failure partway leaves the earlier bytes in the
    // file.
    int WriteAt(intptr_t handle, int64_t offset, const void* data, int32_t count) override
    {
        HANDLE file = AsHandle(handle);
        if (count < 0 || Seek(file, offset) != 1) {
            return kFailed;
        }
        const char* bytes = static_cast<const char*>(data);
        while (count > 0) {
            DWORD done = 0;
            if (!::WriteFile(file, bytes, static_cast<DWORD>(count), &done, nullptr) || done == 0) {
                return kFailed;
            }
            bytes += done;
            count -= static_cast<int32_t>(done);
        }
        return 1;
    }

    // Another file server's lock is never waited for by the system (a waiting take fails at
    // once as well), so the callers wait: a try here.
    int Lock(intptr_t handle, bool exclusive) override
    {
        const DWORD flags = LOCKFILE_FAIL_IMMEDIATELY | (exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
        OVERLAPPED region = LockRegion();
        if (LockFileEx(AsHandle(handle), flags, 0, 1, 0, &region)) {
            return 1;
        }
        const DWORD error = GetLastError();
        return error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING ? kBusy : kFailed;
    }

    int Unlock(intptr_t handle) override
    {
        // Windows releases a region only when offset and length match the locked one, so both
        // methods take it from LockRegion with a length of 1.
        OVERLAPPED region = LockRegion();
        return UnlockFileEx(AsHandle(handle), 0, 1, 0, &region) ? 1 : kFailed;
    }

    int Truncate(intptr_t handle, int64_t size) override
    {
        HANDLE file = AsHandle(handle);
        // SetEndOfFile cuts or extends the file at the file pointer, so the pointer has to be
        // moved first.
        if (Seek(file, size) != 1) {
            return kFailed;
        }
        return SetEndOfFile(file) ? 1 : kFailed;
    }

    // FlushFileBuffers needs write access, so a handle opened with kReadShared gives kFailed.
    int Flush(intptr_t handle) override { return FlushFileBuffers(AsHandle(handle)) ? 1 : kFailed; }

    int RemoveFile(const std::string& path) override
    {
        if (::DeleteFileW(WidePath::Of(path).c_str())) {
            return 1;
        }
        return OpenFailure();
    }

    // The flags do not allow a copy, so both paths must be on one volume. Write-through holds back
    // the return until the move has reached the disk.
    int Replace(const std::string& from, const std::string& to) override
    {
        if (MoveFileExW(WidePath::Of(from).c_str(), WidePath::Of(to).c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            return 1;
        }
        return OpenFailure();
    }

    int MakeFolder(const std::string& path) override
    {
        const std::wstring wide = WidePath::Of(path);
        if (CreateDirectoryW(wide.c_str(), nullptr)) {
            return 1;
        }
        // A folder that exists already, perhaps made by another process a moment ago, counts as
        // success; a file of that name or a missing parent does not.
        const DWORD attributes = GetFileAttributesW(wide.c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)
                   ? 1
                   : kFailed;
    }

    int RemoveFolderIfEmpty(const std::string& path) override
    {
        // RemoveDirectoryW itself refuses a folder that has entries, so no look inside is needed
        // first.
        return RemoveDirectoryW(WidePath::Of(path).c_str()) ? 1 : 0;
    }

    int ListFolder(const std::string& path, std::vector<std::string>* files,
                   std::vector<std::string>* folders) override
    {
        WIN32_FIND_DATAW found;
        HANDLE search = FindFirstFileW(WidePath::Of(path + "\\*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) {
            return kFailed;
        }
        // FindFirstFileW has already filled found, so the body runs before the first
        // FindNextFileW. Names are added to what the lists already hold.
        do {
            const std::string name = WidePath::Narrow(found.cFileName);
            if (found.dwFileAttributes != FILE_ATTRIBUTE_DIRECTORY) {
                if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
                    files->push_back(name);
                }
            } else if (name != "." && name != "..") {
                folders->push_back(name);
            }
        } while (FindNextFileW(search, &found));
        FindClose(search);
        return 1;
    }

    uint32_t NewGeneration() override
    {
        FILETIME now;
        GetSystemTimeAsFileTime(&now);
        static LONG counter = 0;
        // The multiplier is odd, so different counts give different 32-bit products, and two calls
        // in one process differ even when the clocks have not moved.
        const uint32_t mixed = now.dwLowDateTime ^ (now.dwHighDateTime << 7) ^
                               (GetCurrentProcessId() << 16) ^ GetTickCount() ^
                               static_cast<uint32_t>(InterlockedIncrement(&counter)) * 2654435761u;
        return mixed;
    }
};

}  // namespace

LocalStoreFiles& SystemStoreFiles()
{
    static WinStoreFiles files;
    return files;
}
