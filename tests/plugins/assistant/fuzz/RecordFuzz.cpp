// libFuzzer target of the settings record reader: any block reads within its length into
// values in range, and what is written of them reads back the same.
#include "plugins/assistant/model/AssistantRecord.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void Check(bool condition)
{
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    AssistantSettings settings = {-1, -1, -1};
    const int read = AssistantRecord::Parse(data, size, &settings);
    Check(read == (size > 0));
    if (!read) return 0;
    Check(settings.helpLevel == 1 || settings.helpLevel == 2);
    Check(settings.character >= 0 && settings.character <= 2);
    Check(settings.speakMode >= 0 && settings.speakMode <= 2);
    char text[AssistantRecord::kLength + 1];
    AssistantRecord::Format(settings, text);
    Check(strlen(text) == AssistantRecord::kLength);
    AssistantSettings again = {};
    Check(AssistantRecord::Parse(reinterpret_cast<const unsigned char*>(text),
                                 AssistantRecord::kLength, &again) == 1);
    Check(again.helpLevel == settings.helpLevel && again.character == settings.character &&
          again.speakMode == settings.speakMode);
    return 0;
}
