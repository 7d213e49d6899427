/*
 * Checks and rewrites dotted addresses by scanning the text once: LooksDotted is the gate, and
 * Normalise then takes exactly four numbers with nothing before, between or after them but their
 * dots.
 */
#include "host/data/ServerAddress.h"

#include <cstdio>
#include <cstring>

bool ServerAddress::LooksDotted(const char* text)
{
    if (!text || !*text) return false;
    return std::strspn(text, "0123456789.") == std::strlen(text);
}

bool ServerAddress::Normalise(const char* text, char* out)
{
    if (!LooksDotted(text)) return false;
    int parts[4] = {};
    const char* cursor = text;
    for (int i = 0; i < 4; ++i) {
        if (i > 0 && *cursor++ != '.') return false;
        if (*cursor < '0' || *cursor > '9') return false;
        // Leading zeros are decimal padding, not an octal prefix; values stop growing past 255.
        for (; *cursor >= '0' && *cursor <= '9'; ++cursor) {
            parts[i] = parts[i] > 255 ? parts[i] : parts[i] * 10 + (*cursor - '0');
        }
        if (parts[i] > 255) return false;
    }
    if (*cursor != '\0') return false;
    // Reached after every check, so a refused text leaves out untouched.
    std::snprintf(out, kTextSize, "%d.%d.%d.%d", parts[0], parts[1], parts[2], parts[3]);
    return true;
}
