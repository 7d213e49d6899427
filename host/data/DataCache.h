#pragma once

#include "host/data/DataCacheImage.h"
#include "host/data/LocalStoreFiles.h"

#include <cstdint>
#include <vector>

// The two cache files of the data service in the program folder: "LocalFile" (the records)
// and "LocalLogFile" (where each item's records were read up to). Both stay open from Open
// until the cache is destroyed. The log is emptied before the records are rewritten, so a
// save cut short leaves a cache that is fetched again rather than a mismatched pair.
class DataCache {
public:
    explicit DataCache(LocalStoreFiles& files = SystemStoreFiles());
    ~DataCache();

    DataCache(const DataCache&) = delete;
    DataCache& operator=(const DataCache&) = delete;

    // The answer of Open when either file cannot be opened or created.
    static constexpr int kCannotOpen = -1;

    // 1, or kCannotOpen.
    int Open();
    bool IsOpen() const { return recordFile_ != kNoFile && logFile_ != kNoFile; }

    // 1 with the entries (none for an empty log), 0 for an unreadable or damaged log.
    int ReadLog(std::vector<CacheLogEntry>* entries);
    // 1 with the scrambled image (empty for an empty file), 0 when it cannot be read.
    int ReadImage(std::vector<uint8_t>* image);
    // Rewrites both files. 1, or 0 on a write failure (the log is then left empty).
    int Write(const std::vector<uint8_t>& image, const std::vector<CacheLogEntry>& entries);
    // Empties both files; 1, or 0 when one could not be emptied.
    int Clear();

private:
    int ReadWhole(intptr_t handle, std::vector<uint8_t>* bytes);
    int Rewrite(intptr_t handle, const std::vector<uint8_t>& bytes);

    // No file handle or descriptor of either platform has this value.
    static const intptr_t kNoFile = -1;

    LocalStoreFiles& files_;         // the file calls; a fake in tests
    intptr_t recordFile_ = kNoFile;  // "LocalFile", open from Open on
    intptr_t logFile_ = kNoFile;     // "LocalLogFile", likewise
};
