#pragma once

#include <memory>

#include "plugins/messages/model/MessageEntry.h"
#include "plugins/messages/model/MessageRecord.h"

// Conversions between stored entries and message records.
namespace MessageEntryRecord {

// A new record from a message entry: the message part, its key and address lists.
std::unique_ptr<MessageRecord> FromMessage(MessageEntry& entry);
// Merges an answer entry into the record of its message: the answer, its key, time, texts,
// urgent mark, attachment count and who answered. The message's fields stay.
void TakeAnswer(const MessageEntry& entry, MessageRecord* record);

// The entry that writes one part of record (MessageStore::kMessagePart or kAnswerPart)
// with an operation. 1, or 0 when a text of that part is missing.
int ToEntry(const MessageRecord& record, int part, int operation, MessageEntry* entry);

}  // namespace MessageEntryRecord
