#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The file operations of the shared data folder. Several PCs use the folder at once, so the
// sharing mode of every open is part of the contract. Sharing modes hold only among the
// programs of one file server: what a PC reads, changes and writes back is also guarded by a
// byte-range lock (Lock), which the file system passes on between PCs. Handles are opaque;
// each open is closed by the caller through Close. Results: 1 success, 0 missing file, kFailed,
// kBusy.
class LocalStoreFiles {
public:
    enum Result : int {
        kFailed = -2,
        kBusy = -5,  // another opener holds the file in a mode that excludes this one
    };

    enum OpenMode {
        kReadShared,    // read; others may read
        kWriteShared,   // read and write, created when missing; others may read
        kExclusive,     // read and write, existing file only; no other opener at all
        kCreateNew,     // write, replacing an existing file; others may read
        kCreateUnique,  // write, a file of a name not taken yet (kBusy when it is); others may read
    };

    // The locked region lies beyond every offset a file's data reaches, so that a lock never
    // keeps anyone from the data itself: it only orders those who take it.
    static constexpr int64_t kLockRegionOffset = INT64_C(0x7FFFFFFF00000000);

    // Files whose size another PC sets (record logs, the cache) are read in steps of at most
    // this many bytes, besides single records larger than that.
    static constexpr int32_t kReadStep = 1 << 20;

    virtual ~LocalStoreFiles() = default;

    virtual char Separator() const = 0;
    virtual int Open(const std::string& path, OpenMode mode, intptr_t* handle) = 0;
    // 1 closed, 0 failed (the handle stays the caller's to retry).
    virtual int Close(intptr_t handle) = 0;
    virtual int GetSize(intptr_t handle, int64_t* size) = 0;
    // Reads or writes exactly count bytes at the offset; anything less is kFailed.
    virtual int ReadAt(intptr_t handle, int64_t offset, void* buffer, int32_t count) = 0;
    virtual int WriteAt(intptr_t handle, int64_t offset, const void* data, int32_t count) = 0;
    // Takes the lock region of the file, exclusive or shared with other shared takers, without
    // waiting: 1 taken, kBusy another opener holds it, kFailed.
    virtual int Lock(intptr_t handle, bool exclusive) = 0;
    virtual int Unlock(intptr_t handle) = 0;
    // Cuts the file at the size.
    virtual int Truncate(intptr_t handle, int64_t size) = 0;
    // Makes what was written durable before the caller relies on it.
    virtual int Flush(intptr_t handle) = 0;
    virtual int RemoveFile(const std::string& path) = 0;
    // Puts the file at from in the place of the file at to, replacing it, in one step: an
    // opener of to finds either the old file or the new one, whole. kBusy while to is open.
    virtual int Replace(const std::string& from, const std::string& to) = 0;
    // 1 when the folder exists afterwards.
    virtual int MakeFolder(const std::string& path) = 0;
    // Removes the folder when it is empty; 1 removed, 0 kept.
    virtual int RemoveFolderIfEmpty(const std::string& path) = 0;
    // Names in the folder: sub-folders (entries that are only a folder, "." and ".." left
    // out) and everything else. 1, or kFailed when the folder cannot be listed.
    virtual int ListFolder(const std::string& path, std::vector<std::string>* files,
                           std::vector<std::string>* folders) = 0;
    // A number that differs between calls and between processes, for log generations.
    virtual uint32_t NewGeneration() = 0;
};

// The platform's implementation (Win32 on Windows, POSIX for the native build).
LocalStoreFiles& SystemStoreFiles();
