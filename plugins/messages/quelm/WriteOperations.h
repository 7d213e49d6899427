/*
 * Lets commands that know only the MessageOperations interface reach the window's writes, each
 * override forwarding to the one MessageWrites object given at construction.
 */
#pragma once

#include "plugins/messages/model/MessageWrites.h"
#include "plugins/messages/quelm/MessageOperations.h"

// The store operations of the window's commands, carried out by the window's writes.
class WriteOperations : public MessageOperations {
public:
    explicit WriteOperations(MessageWrites& writes) : writes_(writes) {}

    void WriteNewMessage(const std::vector<int32_t>& receivers, std::vector<int32_t>* failures,
                         MessageRecord& record) override;
    void WriteAnswer(MessageRecord& record, int32_t previousAnswerTime) override;
    void DeleteAnswer(MessageStore& store, MessageRecord& record) override;
    int ChangeSending(const std::vector<const MessageRecord*>& entries, MessageStore& store,
                      MessageRecord& copy) override;
    void DeleteWithProgress(const std::vector<MessageRecord*>& entries,
                            MessageStore& store) override;

private:
    // Not owned, so it must outlive this object: MessageWindowState declares writes_ before
    // operations_, which builds it first and destroys it last.
    MessageWrites& writes_;
};
