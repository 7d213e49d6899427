/*
 * Picks the entries in one pass over the sending, keeping their order and handing back the
 * caller's own pointers.
 */
#include "plugins/messages/dialogs/SendingDeletion.h"

#include "plugins/messages/model/MessageRecord.h"

#include <string>

std::vector<MessageRecord*> EntriesAsWritten(const MessageRecord& chosen,
                                             const std::vector<MessageRecord*>& sending)
{
    // A missing text counts as empty on both sides, so two entries without text match.
    const std::string text = chosen.GetText() ? chosen.GetText() : "";
    std::vector<MessageRecord*> entries;
    for (MessageRecord* entry : sending) {
        if (entry == nullptr) continue;
        if (entry->GetWriteTime().GetValue() != chosen.GetWriteTime().GetValue()) continue;
        if (text != (entry->GetText() ? entry->GetText() : "")) continue;
        entries.push_back(entry);
    }
    return entries;
}
