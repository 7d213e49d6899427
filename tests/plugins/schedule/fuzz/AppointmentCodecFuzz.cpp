// Any bytes handed to the appointment reader: it answers a code and reads nothing outside.
#include "plugins/schedule/model/AppointmentCodec.h"
#include "plugins/schedule/model/ClipboardText.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A copy of exactly the given size, so that any read past it is caught.
    std::vector<uint8_t> block(data, data + size);
    AppointmentRecord record;
    const int code = AppointmentCodec::DecodeBlock(block.empty() ? nullptr : block.data(),
                                                   static_cast<int32_t>(block.size()), &record);
    if (code == 1 && (record.text[128] != '\0')) __builtin_trap();
    ClipboardText::Pasted pasted;
    ClipboardText::Parse(reinterpret_cast<const char*>(block.data()), block.size(), &pasted);
    return 0;
}
