/*
 * Rewrites a message that was stored once per receiver. EntriesAsWritten finds the entries that
 * belong together, and ChangeSending aims one edited copy at each in turn and writes it through
 * the caller's callbacks. WithRetry repeats a write only after a server failure.
 */
#include "plugins/messages/dialogs/SendingChange.h"

#include "plugins/messages/MessageRecord.h"
#include "plugins/messages/MessageStore.h"

#include <string>

namespace {

const int kMessagePart = MessageStore::kMessagePart;
const int kAnswerPart = MessageStore::kAnswerPart;
const int kChange = 1;
const int kDelete = 2;
const int kServerFailure = -20;

bool GoneMeanwhile(int result)
{
    return result == 10 || result == 20;
}

// The write until it no longer fails at the server or the user gives up; its last answer.
int WithRetry(const SendingWrites& writes, const MessageRecord& record, int part, int operation)
{
    for (;;) {
        const int result = writes.write(record, part, operation);
        // The user is asked only after a server failure; without a retry callback the first
        // failure is final.
        if (result != kServerFailure || !writes.retry || !writes.retry()) return result;
    }
}

}  // namespace

SendingChangeResult ChangeSending(MessageRecord& copy,
                                  const std::vector<const MessageRecord*>& entries,
                                  const SendingWrites& writes)
{
    // A stop midway leaves earlier entries changed: if the second of three fails, the first
    // already has the new text. An empty list counts as changed.
    for (const MessageRecord* entry : entries) {
        if (writes.step) writes.step();
        copy.SetReceiverId(entry->GetReceiverId());
        copy.SetMessageKey1(entry->GetMessageKey1());
        copy.SetMessageKey2(entry->GetMessageKey2());
        copy.SetMessageKey3(entry->GetMessageKey3());
        if (entry->GetReplyTime().GetValue() != 0) {
            // The old answer goes before the text it replied to is changed. Only a server failure
            // stops here; whether the entry is gone is left to the message write below.
            const int deleted = WithRetry(writes, *entry, kAnswerPart, kDelete);
            if (deleted == kServerFailure) return SendingChangeResult::kCancelled;
        }
        const int changed = WithRetry(writes, copy, kMessagePart, kChange);
        if (GoneMeanwhile(changed)) return SendingChangeResult::kGoneMeanwhile;
        if (changed == kServerFailure) return SendingChangeResult::kCancelled;
    }
    return SendingChangeResult::kChanged;
}

std::vector<MessageRecord*> EntriesAsWritten(const MessageRecord& chosen,
                                             const std::vector<MessageRecord*>& sending)
{
    const std::string text = chosen.GetText() ? chosen.GetText() : "";
    std::vector<MessageRecord*> entries;
    for (MessageRecord* entry : sending) {
        if (entry == nullptr) continue;
        // Entries count as one sending when write time and text both match; a null text equals an
        // empty one.
        if (entry->GetWriteTime().GetValue() != chosen.GetWriteTime().GetValue()) continue;
        if (text != (entry->GetText() ? entry->GetText() : "")) continue;
        entries.push_back(entry);
    }
    return entries;
}
