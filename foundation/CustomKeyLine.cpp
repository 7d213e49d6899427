#include "foundation/CustomKeyLine.h"

void ReadCustomKeyLine(std::string& text)
{
    size_t lineEnd = text.find('\n');
    if (lineEnd == std::string::npos) {
        return;
    }
    if (lineEnd > 0 && text[lineEnd - 1] == '\r') {
        --lineEnd;
    }
    text.erase(lineEnd);
}

// Control bytes never occur inside Shift_JIS characters (trail bytes are 0x40 and up),
// so a byte scan is safe here.
int IsUsableCustomKeyLine(const std::string& line)
{
    if (line.size() > kMaxCustomKeyLine) {
        return 0;
    }
    for (unsigned char c : line) {
        if (c < 0x20 || c == 0x7F) {
            return 0;
        }
    }
    return 1;
}
