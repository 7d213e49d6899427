/*
 * Turns a list of addresses into record entries one by one, each built and filled here, then
 * handed over by raw pointer. The first failure ends the run with 0, and nothing here takes back
 * the entries added before it.
 */
#include "plugins/messages/mailforms/ListedAddresses.h"

#include "plugins/messages/model/AddressEntry.h"
#include "plugins/messages/model/MessageRecord.h"

#include <memory>

int AddListedAddresses(const std::vector<ListedAddress>& list, bool answerPart,
                       MessageRecord* record)
{
    if (record == nullptr) return 0;
    for (const ListedAddress& listed : list) {
        auto entry = std::make_unique<AddressEntry>();
        if (entry->Assign(listed.address.data(), static_cast<int32_t>(listed.address.size()), "",
                          0) != 1)
            return 0;
        AddressEntry* added = entry.release();
        // answerPart outranks the kind, so a CC address in the answer part also goes to
        // AddReplyTo.
        const bool taken = answerPart                          ? record->AddReplyTo(added)
                           : listed.kind == ListedAddress::kCc ? record->AddCc(added)
                                                               : record->AddTo(added);
        if (!taken) return 0;
    }
    return 1;
}
