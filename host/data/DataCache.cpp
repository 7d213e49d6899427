#include "host/data/DataCache.h"

#include <climits>
#include <utility>

namespace {

const char kRecordFileName[] = "LocalFile";
const char kLogFileName[] = "LocalLogFile";

}  // namespace

DataCache::DataCache(LocalStoreFiles& files) : files_(files)
{
}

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
    if ((recordFile_ == kNoFile &&
         files_.Open(kRecordFileName, LocalStoreFiles::kWriteShared, &recordFile_) != 1) ||
        (logFile_ == kNoFile &&
         files_.Open(kLogFileName, LocalStoreFiles::kWriteShared, &logFile_) != 1)) {
        return -1;
    }
    return 1;
}

int DataCache::ReadWhole(intptr_t handle, std::vector<uint8_t>* bytes)
{
    bytes->clear();
    int64_t size = 0;
    if (handle == kNoFile || files_.GetSize(handle, &size) != 1 || size < 0 || size > INT32_MAX) {
        return 0;
    }
    bytes->resize(static_cast<size_t>(size));
    if (size > 0 && files_.ReadAt(handle, 0, bytes->data(), static_cast<int32_t>(size)) != 1) {
        bytes->clear();
        return 0;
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
    const int log = Rewrite(logFile_, {});
    const int records = Rewrite(recordFile_, {});
    return log == 1 && records == 1 ? 1 : 0;
}
