#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class AttachedFile;
class DataRequest;
class DataServiceLink;
class MessageRecord;

// The attached files of a message part or an answer part, each kept as a named data item of
// the data service, of the message kind: named "000" to "254" after its index, keyed by the
// logged-on user and the part's three keys, holding the file name, a zero byte and the file's
// bytes.
class AttachmentItems {
public:
    // Items a part can hold: index 255 and above is never written.
    static const int kMostItems = 255;

    // The item name of an index: three decimal digits, or empty outside 0..254.
    static std::string Name(int index);
    // The stored block of a file.
    static std::vector<uint8_t> Block(const AttachedFile& file);
    // Splits a stored block at its first zero byte into the file name and the offset of the
    // data; 0 when the block holds no zero byte (an empty block included).
    static int Split(const uint8_t* block, size_t length, std::string* name, size_t* dataOffset);
    // The part's three keys: the message keys for part 1, the answer keys for part 2.
    static void PartKeys(const MessageRecord& record, int part, int32_t* keys);

    AttachmentItems(DataServiceLink& link, int32_t userId) : link_(link), userId_(userId) {}

    // 1 written; 0 for an index outside 0..254 or when the service refused it.
    int Write(const AttachedFile& file, int index, const int32_t* keys);
    // Writes the part's attached files as items 0, 1, ... under keys; the count written.
    int WriteAll(const MessageRecord& record, int part, const int32_t* keys);
    // Appends the part's stored attachments (its stored count of them) to its list of files.
    // 1, or 0 at the first item that is missing or holds no zero byte; the files of this
    // read are then dropped again, so that the list never holds half of them.
    int Read(MessageRecord* record, int part);
    // Deletes items first to end - 1 under keys; 0 at the first that is not deleted.
    int DeleteItems(int first, int end, const int32_t* keys);
    // Deletes the part's stored items.
    int Delete(const MessageRecord& record, int part);

private:
    void Address(DataRequest* request, const int32_t* keys) const;

    DataServiceLink& link_;  // the data service
    int32_t userId_;         // the logged-on user: the items' owner
};
