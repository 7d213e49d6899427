#pragma once
// The message window's store operations that its commands call: writing a new message to
// each receiver, writing an answer, deleting an answer, and changing or deleting the entries of
// one sending with progress, each with the notices and retries of a failed write. The window's
// operations carry them out; without them the commands open their dialogs and store nothing.

#include <cstdint>
#include <vector>

class MessageRecord;
class MessageStore;

class MessageOperations {
public:
    virtual ~MessageOperations() = default;
    // One message entry per receiver into the sender's store; the receivers whose write failed
    // are added to failures. The record keeps the keys of the last write.
    virtual void WriteNewMessage(const std::vector<int32_t>& receivers,
                                 std::vector<int32_t>* failures, MessageRecord& record) = 0;
    // The answer part as a change when previousAnswerTime is set, else as a new answer.
    virtual void WriteAnswer(MessageRecord& record, int32_t previousAnswerTime) = 0;
    virtual void DeleteAnswer(MessageStore& store, MessageRecord& record) = 0;
    // The changed copy written over each entry (its answer deleted first), counted in the
    // progress dialog; MessageWrites' answer.
    virtual int ChangeSending(const std::vector<const MessageRecord*>& entries, MessageStore& store,
                              MessageRecord& copy) = 0;
    // Each entry's answer (when it has one) and message, counted in the progress dialog.
    virtual void DeleteWithProgress(const std::vector<MessageRecord*>& entries,
                                    MessageStore& store) = 0;
};
