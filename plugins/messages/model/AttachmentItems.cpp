/*
 * Stores the attached files of a message or answer as numbered items of the data service, and
 * reads or deletes them there. Write packs a file with Block and sends it in a request addressed
 * by user and keys; Read fetches each item, unpacks it with Split and hands the files to the
 * record. The writing methods take their keys from the caller, while Read and Delete derive them
 * from the record through PartKeys. Read and Delete go by the record's stored count, WriteAll by
 * its current list of files.
 */
#include "plugins/messages/model/AttachmentItems.h"

#include <algorithm>

#include "foundation/DataRequest.h"
#include "plugins/messages/model/AttachedFile.h"
#include "plugins/messages/model/MessageRecord.h"
#include "plugins/messages/model/MessageStore.h"
#include "plugins/shared/datalink/DataServiceLink.h"

#include <cstdio>
#include <cstring>
#include <memory>

std::string AttachmentItems::Name(int index)
{
    // The range check keeps the number within three digits, so it fits the buffer with its NUL;
    // index 7 gives "007".
    if (index < 0 || index >= kMostItems) return std::string();
    char name[4] = {};
    std::snprintf(name, sizeof name, "%03d", index);
    return name;
}

std::vector<uint8_t> AttachmentItems::Block(const AttachedFile& file)
{
    std::vector<uint8_t> block;
    // A null name is stored as an empty one, so the zero byte that Split looks for is there in
    // either case. The name "a.txt" with 3 data bytes makes a 9-byte block whose data starts at
    // offset 6.
    const char* name = file.GetName() ? file.GetName() : "";
    block.assign(name, name + std::strlen(name));
    block.push_back(0);
    if (file.GetData() != nullptr && file.GetSize() > 0)
        block.insert(block.end(), file.GetData(), file.GetData() + file.GetSize());
    return block;
}

int AttachmentItems::Split(const uint8_t* block, size_t length, std::string* name,
                           size_t* dataOffset)
{
    if (block == nullptr || name == nullptr || dataOffset == nullptr) return 0;
    const void* zero = std::memchr(block, 0, length);
    if (zero == nullptr) return 0;
    const size_t nameLength = static_cast<size_t>(static_cast<const uint8_t*>(zero) - block);
    name->assign(reinterpret_cast<const char*>(block), nameLength);
    *dataOffset = nameLength + 1;
    return 1;
}

void AttachmentItems::PartKeys(const MessageRecord& record, int part, int32_t* keys)
{
    // Any part other than the answer part gets the message keys.
    const bool answer = part == MessageStore::kAnswerPart;
    keys[0] = answer ? record.GetReplyKey1() : record.GetMessageKey1();
    keys[1] = answer ? record.GetReplyKey2() : record.GetMessageKey2();
    keys[2] = answer ? record.GetReplyKey3() : record.GetMessageKey3();
}

void AttachmentItems::Address(DataRequest* request, const int32_t* keys) const
{
    request->SetKeys(userId_, keys[0], keys[1], keys[2]);
}

int AttachmentItems::Write(const AttachedFile& file, int index, const int32_t* keys)
{
    const std::string name = Name(index);
    if (name.empty()) return 0;
    const std::vector<uint8_t> block = Block(file);
    DataRequest request(kRecordKindMessage, name.c_str(), userId_);
    Address(&request, keys);
    if (request.AddBlock(block.data(), static_cast<unsigned>(block.size())) < 0) return 0;
    const intptr_t written = link_.WriteFile(&request);
    // The block is this side's own: it frees it itself.
    request.Clear();
    return written != 0 ? 1 : 0;
}

int AttachmentItems::WriteAll(const MessageRecord& record, int part, const int32_t* keys)
{
    const bool answer = part == MessageStore::kAnswerPart;
    const int count = answer ? record.GetReplyAttachmentCount() : record.GetAttachmentCount();
    int written = 0;
    for (int i = 0; i < count && i < kMostItems; ++i) {
        const AttachedFile* file = answer ? record.GetReplyAttachment(i) : record.GetAttachment(i);
        // Stopping at the first failure means the returned count covers items 0 to count - 1
        // without a gap. A result below the number of files tells the caller that some were not
        // written.
        if (file == nullptr || Write(*file, i, keys) != 1) break;
        ++written;
    }
    return written;
}

int AttachmentItems::Read(MessageRecord* record, int part)
{
    if (record == nullptr) return 0;
    const bool answer = part == MessageStore::kAnswerPart;
    int32_t keys[3] = {};
    PartKeys(*record, part, keys);
    const int stored =
        answer ? record->GetStoredReplyAttachmentCount() : record->GetStoredAttachmentCount();
    // The files wait here until every item has been read, so a missing or malformed item leaves
    // the record's list as it was.
    std::vector<std::unique_ptr<AttachedFile>> files;
    for (int i = 0; i < stored && i < kMostItems; ++i) {
        DataRequest request(kRecordKindMessage, Name(i).c_str(), userId_);
        Address(&request, keys);
        std::string name;
        size_t offset = 0;
        const bool read = link_.ReadFile(&request, 0) != 0 && request.GetBlockCount() > 0 &&
                          Split(request.GetBlock(0), request.GetBlockLength(0), &name, &offset);
        if (read) {
            // The data is what follows the name's zero byte; a block that ends there gives a file
            // of size 0. AttachedFile copies both parts, so the request's blocks can be freed
            // afterwards.
            const size_t length = request.GetBlockLength(0);
            files.emplace_back(new AttachedFile(name.c_str(), static_cast<int32_t>(length - offset),
                                                request.GetBlock(0) + offset));
        }
        link_.FreeBlocks(&request);
        // The read flag is tested first because files may be empty after a failed read.
        if (!read || !files.back()->IsComplete()) return 0;
    }
    for (auto& file : files) {
        const bool added =
            answer ? record->AddReplyAttachment(file.get()) : record->AddAttachment(file.get());
        if (!added) return 0;
        // Ownership is let go only once the record has accepted the file; until then the vector
        // would still free it.
        file.release();
    }
    return 1;
}

int AttachmentItems::DeleteItems(int first, int end, const int32_t* keys)
{
    // A range with nothing in it returns 1. Items before a failed one stay deleted.
    for (int i = std::max(first, 0); i < end && i < kMostItems; ++i) {
        DataRequest request(kRecordKindMessage, Name(i).c_str(), userId_);
        Address(&request, keys);
        if (link_.DeleteFile(&request) == 0) return 0;
    }
    return 1;
}

int AttachmentItems::Delete(const MessageRecord& record, int part)
{
    int32_t keys[3] = {};
    PartKeys(record, part, keys);
    const int stored = part == MessageStore::kAnswerPart ? record.GetStoredReplyAttachmentCount()
                                                         : record.GetStoredAttachmentCount();
    return DeleteItems(0, stored, keys);
}
