// The edits' text cut on any text and limit (the first two bytes): never longer than the
// limit, never inside a character, the whole text as it is when it fits.
#include "plugins/messages/mailforms/LimitedText.h"
#include "foundation/ShiftJisCut.h"

#include "support/FuzzSeeds.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const char seed[] =
        "\x10\x00"
        "a\x82\xA0\x95\x5C\xB6\x82";
    WriteTruncations("text", std::vector<uint8_t>(seed, seed + sizeof seed - 1));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2) return 0;
    const size_t limit = static_cast<size_t>(data[0]) | static_cast<size_t>(data[1]) << 8;
    const char* text = reinterpret_cast<const char*>(data + 2);
    const size_t length = size - 2;
    const size_t kept = LimitedTextLength(text, length, limit);
    if (length <= limit ? kept != length : kept > limit) std::abort();
    if (kept < length && ShiftJisCut::WholeLength(text, length, kept) != kept) std::abort();
    std::string shown(text, length);
    if (LimitTextWithNotice(&shown, limit, "(notice)") && shown.size() > limit && limit >= 8)
        std::abort();
    return 0;
}
