/*
 * Builds, edits and reads back field records for the local store's tests, and wraps the system's
 * file calls so that chosen ones fail. Records are plain byte vectors. ListOf reads stored ones
 * through the store, splits the buffer into entries and replays them on a WatchedItem before
 * printing. FaultyFiles sends its changing calls through one shared counter, so the order in which
 * the store makes them decides which one fails.
 */
#include "LocalStoreTestSupport.h"

#include "foundation/ByteOrder.h"
#include "foundation/FieldRecord.h"
#include "host/data/DataServiceItem.h"
#include "host/data/LocalStoreLog.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace LocalStoreTest {

std::vector<uint8_t> BuildRecord(const std::map<int, int32_t>& ints, const char* tag,
                                 const std::string& text)
{
    // The writer needs field 1 up front, and at() throws for a missing key, so 0 stands in when
    // the map has none. The loop sets field 1 again to the same value.
    FieldRecordWriter writer(ints.count(1) != 0 ? ints.at(1) : 0);
    for (const auto& field : ints) {
        writer.SetInt32(field.first, field.second);
    }
    if (tag != nullptr) {
        writer.SetText(2, tag);
    }
    if (!text.empty()) {
        writer.SetBytes(49, text.data(), static_cast<int32_t>(text.size()));
    }
    return writer.Build();
}

std::vector<uint8_t> ServiceRecord(int32_t kind, const char* tag, int32_t owner, int32_t serial,
                                   int32_t operation, const std::string& text, int32_t first,
                                   int32_t second)
{
    std::map<int, int32_t> ints = {{1, kind},   {5, owner},     {6, 20261212}, {7, 1},
                                   {8, serial}, {9, operation}, {10, 0}};
    // For other kinds, first and second are dropped without notice.
    if (HasOwnerFields(kind)) {
        ints[40] = first;
        ints[42] = second;
    }
    return BuildRecord(ints, tag, text);
}

int32_t RecordInt(const std::vector<uint8_t>& record, int field)
{
    // A caller sees -12345 when the read leaves the value unset.
    int32_t value = -12345;
    ReadRecordInt32(record.data(), static_cast<int32_t>(record.size()), field, &value);
    return value;
}

void WriteInt32At(std::vector<uint8_t>& record, int field, int32_t value)
{
    const uint8_t* at = FindRecordField(record.data(), static_cast<int32_t>(record.size()), field);
    // The offset from data() turns the const pointer into a writable one. The field must be
    // present, as null is not checked here.
    ByteOrder::Write32(record.data() + (at - record.data()), value);
}

std::vector<std::vector<uint8_t>> RecordsOf(const uint8_t* buffer, int64_t size)
{
    std::vector<std::vector<uint8_t>> records;
    LocalStoreLog::EntryWalker walker(buffer, size);
    LocalStoreLog::Entry entry;
    // Any result but 1 ends the walk, and the records gathered so far are returned without an
    // error.
    while (walker.Next(&entry) == 1) {
        if (LocalStoreLog::MarkerGeneration(entry.data, entry.length) == 0) {
            records.emplace_back(entry.data, entry.data + entry.length);
        }
    }
    return records;
}

std::string ListOf(LocalStore& store, int32_t kind, const char* tag, int32_t owner)
{
    std::vector<uint8_t> buffer(1 << 16);
    uint32_t stamps[2] = {0, 0};
    int32_t bytes = 0;
    int32_t recordBytes = 0;
    if (store.ReadRecords(kind, tag, owner, 0, buffer.data(), static_cast<int32_t>(buffer.size()),
                          stamps, &bytes, &recordBytes) != 1) {
        return "unread";
    }
    WatchedItem item(kind, tag, owner);
    // The list is printed from the item, not from the raw entries, so a test sees what Apply made
    // of them.
    for (const std::vector<uint8_t>& record : RecordsOf(buffer.data(), recordBytes)) {
        item.Apply(record.data(), static_cast<int32_t>(record.size()));
    }
    std::string list;
    for (int i = 0; i < item.RecordCount(); ++i) {
        const std::vector<uint8_t>& record = item.RecordAt(i)->bytes;
        const uint8_t* text =
            FindRecordField(record.data(), static_cast<int32_t>(record.size()), 49);
        // The text is cut by the length in field 48, not by a terminator. A record without field
        // 49 shows as " 3:" for serial 3.
        const std::string shown = text == nullptr
                                      ? std::string()
                                      : std::string(reinterpret_cast<const char*>(text),
                                                    static_cast<size_t>(RecordInt(record, 48)));
        list += " " + std::to_string(RecordInt(record, 8)) + ":" + shown;
    }
    return list;
}

std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty vector, just like an empty file.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

bool FaultyFiles::Fails()
{
    // The count rises before the comparison, so the default failAt of 0 matches no call. With
    // failAt 3, calls 1 and 2 pass, the third fails and the fourth passes again.
    ++changes;
    return readOnly || changes == failAt;
}

int FaultyFiles::Open(const std::string& path, OpenMode mode, intptr_t* handle)
{
    // The mode is tested first so that shared reads neither fail nor advance the count.
    if (mode != kReadShared && Fails()) {
        return kFailed;
    }
    const int opened = SystemStoreFiles().Open(path, mode, handle);
    if (opened == 1) {
        // Lock receives only a handle, so the path is kept here. A reused handle overwrites its
        // old path.
        paths_[*handle] = path;
    }
    return opened;
}

int FaultyFiles::Lock(intptr_t handle, bool exclusive)
{
    const std::string& path = paths_[handle];
    // The length check keeps compare from throwing on a path shorter than the suffix, and the
    // empty check keeps an unset suffix from matching every path.
    const bool held =
        !heldElsewhere.empty() && path.size() >= heldElsewhere.size() &&
        path.compare(path.size() - heldElsewhere.size(), std::string::npos, heldElsewhere) == 0;
    if (held || lockRefusals > 0) {
        // A path held elsewhere does not use up a refusal. With lockRefusals 2, two tries on other
        // paths are busy and the third reaches the system.
        lockRefusals -= held ? 0 : 1;
        return kBusy;
    }
    const int result = SystemStoreFiles().Lock(handle, exclusive);
    if (result == 1) {
        locked.push_back(path);
    }
    return result;
}

int FaultyFiles::WriteAt(intptr_t handle, int64_t offset, const void* data, int32_t count)
{
    if (Fails()) {
        // A failed write may have put part of the bytes down.
        SystemStoreFiles().WriteAt(handle, offset, data, count / 2);
        return kFailed;
    }
    return SystemStoreFiles().WriteAt(handle, offset, data, count);
}

int FaultyFiles::Truncate(intptr_t handle, int64_t size)
{
    return Fails() ? kFailed : SystemStoreFiles().Truncate(handle, size);
}

int FaultyFiles::Flush(intptr_t handle)
{
    return Fails() ? kFailed : SystemStoreFiles().Flush(handle);
}

int FaultyFiles::Replace(const std::string& from, const std::string& to)
{
    return Fails() ? kFailed : SystemStoreFiles().Replace(from, to);
}

int FaultyFiles::MakeFolder(const std::string& path)
{
    return Fails() ? kFailed : SystemStoreFiles().MakeFolder(path);
}

}  // namespace LocalStoreTest
