#include "foundation/FieldRecord.h"
#include "host/data/LocalStoreLog.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

const char kLogName[] = "Schedule0100";

// Walks the image as a reader does: a window of its first half, as one step of a longer log,
// and the whole of it.
void Walk(const std::vector<uint8_t>& image, int64_t window)
{
    const int64_t size = static_cast<int64_t>(image.size());
    std::vector<uint8_t> copy = image;
    LocalStoreLog::LogWalker walker(copy.data(), window, size, kLogName);
    LocalStoreLog::Entry entry;
    int64_t end = 0;
    while (walker.Next(&entry) == 1) {
        if (entry.offset < end || entry.offset + 4 + entry.length > window ||
            MeasureFieldRecord(entry.data, entry.length) != entry.length) {
            std::abort();
        }
        end = entry.offset + 4 + entry.length;
    }
    const int32_t beyond = walker.LengthBeyondWindow();
    if (walker.Offset() > window || walker.RecordEnd() > walker.Offset() ||
        (beyond >= 0 && walker.Offset() + 4 + beyond > size)) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> image(data, data + size);
    Walk(image, static_cast<int64_t>(size) / 2);
    Walk(image, static_cast<int64_t>(size));
    // The end an append cuts a log back to lies in it and leaves its bytes as they are.
    std::vector<uint8_t> copy = image;
    const int64_t end =
        LocalStoreLog::LastRecordEnd(copy.data(), static_cast<int64_t>(size), kLogName);
    if (end < 0 || end > static_cast<int64_t>(size) || copy != image) {
        std::abort();
    }
    LocalStoreLog::LogWalker(copy.data(), static_cast<int64_t>(size), static_cast<int64_t>(size),
                             kLogName)
        .EndsWithRecord();
    std::vector<uint8_t> out;
    LocalStoreLog::CompactImage(data, static_cast<int64_t>(size), kLogName, out);
    return 0;
}
