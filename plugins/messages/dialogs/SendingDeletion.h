#pragma once

#include <vector>

class MessageRecord;

// Of the entries of one sending, those a deletion takes with the chosen one: written at the
// same time with the same text (a change since gave an entry a text of its own).
std::vector<MessageRecord*> EntriesAsWritten(const MessageRecord& chosen,
                                             const std::vector<MessageRecord*>& sending);
