/*
 * Hands the commands' store operations straight on to MessageWrites, turning references into the
 * pointers it takes and keeping nothing itself.
 */
#include "WriteOperations.h"

void WriteOperations::WriteNewMessage(const std::vector<int32_t>& receivers,
                                      std::vector<int32_t>* failures, MessageRecord& record)
{
    writes_.WriteNewMessage(receivers, failures, &record);
}

void WriteOperations::WriteAnswer(MessageRecord& record, int32_t previousAnswerTime)
{
    writes_.WriteAnswer(&record, previousAnswerTime);
}

void WriteOperations::DeleteAnswer(MessageStore& store, MessageRecord& record)
{
    writes_.DeleteAnswer(&store, record);
}

int WriteOperations::ChangeSending(const std::vector<const MessageRecord*>& entries,
                                   MessageStore& store, MessageRecord& copy)
{
    return writes_.ChangeSending(entries, &store, &copy);
}

void WriteOperations::DeleteWithProgress(const std::vector<MessageRecord*>& entries,
                                         MessageStore& store)
{
    // A vector of MessageRecord* does not convert to one of const MessageRecord*, so the pointers,
    // not the records, are copied into a temporary that lives until the call returns.
    writes_.DeleteWithProgress(std::vector<const MessageRecord*>(entries.begin(), entries.end()),
                               &store);
}
