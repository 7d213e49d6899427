#include "host/shell/SjisText.h"
#include "foundation/ShiftJisCut.h"

namespace SjisText {

// Length in bytes of the character at text: 2 for a lead byte followed by a trail byte,
// else 1 (a lead byte at the end of the text stands alone).
static size_t CharLength(const char* text)
{
    if (ShiftJisCut::IsLeadByte(static_cast<unsigned char>(text[0])) && text[1] != '\0') return 2;
    return 1;
}

int CopyUntil(char* dest, size_t destSize, const char* source, char stop)
{
    if (destSize == 0) return 0;
    size_t used = 0;
    while (source[used] != '\0' && source[used] != stop) {
        const size_t length = CharLength(source + used);
        if (used + length > destSize - 1) {
            dest[used] = '\0';
            return 0;
        }
        for (size_t i = 0; i < length; ++i) dest[used + i] = source[used + i];
        used += length;
    }
    dest[used] = '\0';
    return 1;
}

int CopyBounded(char* dest, size_t destSize, const char* source)
{
    return CopyUntil(dest, destSize, source, '\0');
}

}  // namespace SjisText
