/*
 * Moves the record image and the log between memory and their two files, each read and rewritten
 * whole, and leaves the byte formats to DataCacheImage. Open comes first: without both handles
 * Write and Clear answer 0 and change nothing. ReadLog hands back decoded entries, while ReadImage
 * leaves the records scrambled for Unpack.
 */
#include "host/data/DataCache.h"

#include <algorithm>
#include <climits>
#include <new>
#include <utility>

namespace {

const char kRecordFileName[] = "LocalFile";
const char kLogFileName[] = "LocalLogFile";
// A cache file larger than this cannot be held beside the records it would fill in the 32-bit
// program: it is taken as unreadable, and everything is fetched again.
const int64_t kMaxCacheFile = int64_t{512} << 20;

}  // namespace

DataCache::DataCache(LocalStoreFiles& files) : files_(files) {}

DataCache::~DataCache()
{
    if (recordFile_ != kNoFile) {
        files_.Close(recordFile_);
    }
    if (logFile_ != kNoFile) {
        files_.Close(logFile_);
    }
}

int DataCache::Open()
{
    if (IsOpen()) {
        return 1;
    }
    // A handle that did open is kept when the other file fails, so a later call tries only the
    // missing one.
    if ((recordFile_ == kNoFile &&
         files_.Open(kRecordFileName, LocalStoreFiles::kWriteShared, &recordFile_) != 1) ||
        (logFile_ == kNoFile &&
         files_.Open(kLogFileName, LocalStoreFiles::kWriteShared, &logFile_) != 1)) {
        return kCannotOpen;
    }
    return 1;
}

int DataCache::ReadWhole(intptr_t handle, std::vector<uint8_t>* bytes)
{
    bytes->clear();
    int64_t size = 0;
    if (handle == kNoFile || files_.GetSize(handle, &size) != 1 || size < 0 ||
        size > kMaxCacheFile) {
        return 0;
    }
    // A size under the cap may still not fit in memory; that counts as an unreadable file.
    try {
        bytes->resize(static_cast<size_t>(size));
    } catch (const std::bad_alloc&) {
        return 0;
    }
    for (int64_t done = 0; done < size;) {
        const int32_t step =
            static_cast<int32_t>(std::min<int64_t>(size - done, LocalStoreFiles::kReadStep));
        if (files_.ReadAt(handle, done, bytes->data() + done, step) != 1) {
            bytes->clear();
            return 0;
        }
        done += step;
    }
    return 1;
}

int DataCache::ReadLog(std::vector<CacheLogEntry>* entries)
{
    std::vector<uint8_t> bytes;
    entries->clear();
    if (ReadWhole(logFile_, &bytes) != 1) {
        return 0;
    }
    return DataCacheImage::DecodeLog(std::move(bytes), entries);
}

int DataCache::ReadImage(std::vector<uint8_t>* image)
{
    return ReadWhole(recordFile_, image);
}

int DataCache::Rewrite(intptr_t handle, const std::vector<uint8_t>& bytes)
{
    if (bytes.size() > INT32_MAX) {
        return 0;
    }
    const int32_t size = static_cast<int32_t>(bytes.size());
    // The new bytes go over the old ones from byte 0, so Truncate has to cut the rest: 52 bytes
    // written over 104 would otherwise leave a stale second entry. With no bytes, truncating alone
    // empties the file.
    if (size > 0 && files_.WriteAt(handle, 0, bytes.data(), size) != 1) {
        return 0;
    }
    return files_.Truncate(handle, size) == 1 && files_.Flush(handle) == 1 ? 1 : 0;
}

int DataCache::Write(const std::vector<uint8_t>& image, const std::vector<CacheLogEntry>& entries)
{
    if (!IsOpen() || Rewrite(logFile_, {}) != 1) {
        return 0;
    }
    if (Rewrite(recordFile_, image) != 1 ||
        Rewrite(logFile_, DataCacheImage::EncodeLog(entries)) != 1) {
        // Either file may be half written here, so the log must not keep entries for these
        // records.
        Rewrite(logFile_, {});
        return 0;
    }
    return 1;
}

int DataCache::Clear()
{
    if (!IsOpen()) {
        return 0;
    }
    // Both files are tried before the answers are combined, so a failure on the log does not spare
    // the records.
    const int log = Rewrite(logFile_, {});
    const int records = Rewrite(recordFile_, {});
    return log == 1 && records == 1 ? 1 : 0;
}
