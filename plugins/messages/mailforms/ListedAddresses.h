#pragma once

#include "plugins/shared/mailaddress/MailAddressCheck.h"

#include <vector>

class MessageRecord;

// Adds every listed address to the record as an entry without a name: to the message part's
// To or CC by kind, or every one to the answer part's To. 1, or 0 when an entry could not be
// made or added.
int AddListedAddresses(const std::vector<ListedAddress>& list, bool answerPart,
                       MessageRecord* record);
