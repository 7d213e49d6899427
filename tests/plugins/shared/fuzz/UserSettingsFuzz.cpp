// Any bytes as the stored settings item: the reader keeps whole entries only, and what it
// kept is written again as an item of the same entries.
#include "plugins/shared/usersettings/UserSettings.h"

#include "foundation/DataRequest.h"
#include "foundation/protocol/MainWindowMessages.h"
#include "plugins/shared/datalink/DataServiceLink.h"
#include "support/FuzzSeeds.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// A host whose settings item holds the fuzzer's bytes.
class ItemSender : public DataMessageSender {
public:
    ItemSender(const uint8_t* data, size_t size) : item_(data, data + size) {}
    intptr_t Send(unsigned int message, DataRequest* request, intptr_t) override
    {
        if (message == MainWindowMessage::UM_DATA_READ_FILE) {
            if (!item_.empty())
                request->AddBlock(item_.data(), static_cast<unsigned>(item_.size()));
            return 1;
        }
        if (message == MainWindowMessage::UM_DATA_FREE) request->Clear();
        return 1;
    }

private:
    std::vector<uint8_t> item_;
};

void SetInt(UserSettings* settings, const char* key, int32_t value)
{
    settings->Set(key, sizeof value, &value);
}

}  // namespace

// The items of the schedule and of the messages plug-in as they are written.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ItemSender none(nullptr, 0);
    DataServiceLink link(none);
    UserSettings schedule(link, 1, "Dravik", 10002, 0x10000, UserSettings::Saving::kOnRequest);
    SetInt(&schedule, "FontSize", -15);
    SetInt(&schedule, "ViewUser", 2);
    const int32_t users[2] = {10002, 10003};
    schedule.Set("UserArray", sizeof users, users);
    WriteTruncations("schedule", schedule.Build());

    UserSettings messages(link, 2, "Quelm", 10002, 0x10000, UserSettings::Saving::kOnRequest);
    SetInt(&messages, "RowHeight", 3);
    SetInt(&messages, "SortState", 5);
    messages.Set("Password", 3, "\x8C\x9A\x9C");
    const int32_t ids[2] = {10002, 110};
    messages.Set("Organization", sizeof ids, ids);
    WriteTruncations("messages", messages.Build());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ItemSender sender(data, size);
    DataServiceLink link(sender);
    UserSettings settings(link, 1, "Dravik", 10002, 0x10000);
    settings.Load();
    uint32_t length = 0;
    settings.Get("ViewUser", &length, nullptr);
    std::vector<uint8_t> value(length);
    settings.Get("ViewUser", &length, value.data());

    const std::vector<uint8_t> item = settings.Build();
    UserSettings again(link, 1, "Dravik", 10002, 0x10000, UserSettings::Saving::kOnRequest);
    if (again.Parse(item.data(), static_cast<uint32_t>(item.size())) != settings.GetCount() ||
        again.Build() != item)
        std::abort();
    settings.Set("ViewUser", 4, "\4\0\0\0");
    return 0;
}
