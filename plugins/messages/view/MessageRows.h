#pragma once

#include "plugins/messages/model/MessageListModel.h"

class MessageRecord;

// The rows the painter shows: the list model's in the plug-in, rows of their own in the
// benchmarks.
class MessageRows {
public:
    virtual ~MessageRows() = default;
    virtual int Count() const = 0;
    // Null for an index outside the rows.
    virtual const MessageRecord* Row(int index) const = 0;
};

// The list model's rows.
class ListModelRows : public MessageRows {
public:
    explicit ListModelRows(const MessageListModel& model) : model_(model) {}
    int Count() const override { return model_.GetListCount(); }
    const MessageRecord* Row(int index) const override
    {
        return index >= 0 && index < Count() ? model_.GetListRecord(index) : nullptr;
    }

private:
    const MessageListModel& model_;
};
