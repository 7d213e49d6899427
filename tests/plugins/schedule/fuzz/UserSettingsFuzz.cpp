// Any bytes as the stored settings item: the reader keeps whole entries only.
#include "plugins/schedule/usersettings/UserSettings.h"

#include "foundation/DataRequest.h"
#include "foundation/protocol/MainWindowMessages.h"
#include "plugins/schedule/datalink/DataServiceLink.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// A host whose settings item holds the fuzzer's bytes.
class ItemSender : public DataMessageSender {
public:
    ItemSender(const uint8_t* data, size_t size) : item_(data, data + size) {}
    // A read is answered by adding the whole item to the request as one block, and a free by
    // clearing that request. An empty item adds no block but still answers 1, so the settings also
    // meet a successful read that brought nothing.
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ItemSender sender(data, size);
    DataServiceLink link(sender);
    UserSettings settings(link, 1, "Dravik", 10002, 0x10000);
    settings.Load();
    uint32_t length = 0;
    // Without a buffer only the length is asked for. The vector then has exactly that size, so a
    // second Get that copied more would run past it. An entry that is not found leaves the length
    // at 0.
    settings.Get("ViewUser", &length, nullptr);
    std::vector<uint8_t> value(length);
    settings.Get("ViewUser", &length, value.data());
    // Set runs last, on whatever entries Load kept from the fuzzer's bytes. The length is passed
    // because the value contains zero bytes.
    settings.Set("ViewUser", 4, "\4\0\0\0");
    return 0;
}
