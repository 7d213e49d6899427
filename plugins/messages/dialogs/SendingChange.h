#pragma once
// The change of one sending written entry by entry: every receiver's entry gets the changed
// message under its own receiver and keys. An entry that was answered loses its answer first,
// so that no answer stays on a text its receiver never read; then the changed message replaces
// the entry. A server failure is offered for retry; an entry deleted meanwhile ends the change.

#include <cstdint>
#include <functional>
#include <vector>

class MessageRecord;

struct SendingWrites {
    // A store write of the record's part (1 message, 2 answer) with operation 1 change or
    // 2 delete; the store's answer.
    std::function<int(const MessageRecord& record, int part, int operation)> write;
    // The server failed: true to try the same write again.
    std::function<bool()> retry;
    // One more entry taken up (the progress).
    std::function<void()> step;
};

enum class SendingChangeResult { kChanged, kGoneMeanwhile, kCancelled };

SendingChangeResult ChangeSending(MessageRecord& copy,
                                  const std::vector<const MessageRecord*>& entries,
                                  const SendingWrites& writes);

// Of the entries of one sending, those a deletion takes with the chosen one: written at the
// same time with the same text (a change since gave an entry a text of its own).
std::vector<MessageRecord*> EntriesAsWritten(const MessageRecord& chosen,
                                             const std::vector<MessageRecord*>& sending);
