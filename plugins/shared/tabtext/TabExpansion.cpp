/*
 * Both functions walk the bytes the same way, stepping over a double-byte pair as one unit, so the
 * TABs counted for the reserve are the very ones replaced.
 */
#include "plugins/shared/tabtext/TabExpansion.h"

#include "foundation/ShiftJisCut.h"

#include <cstring>

namespace TabExpansion {

namespace {

int LengthOf(const char* text, int length)
{
    return length < 0 ? static_cast<int>(std::strlen(text)) : length;
}

}  // namespace

int CountTabs(const char* text, int length)
{
    const int n = LengthOf(text, length);
    int tabs = 0;
    for (int i = 0; i < n; ++i) {
        const unsigned char byte = static_cast<unsigned char>(text[i]);
        if (ShiftJisCut::IsLeadByte(byte) && i + 1 < n) {
            ++i;
        } else if (byte == '\t') {
            ++tabs;
        }
    }
    return tabs;
}

std::string Expand(const char* text, int length, int tabWidth, char fill)
{
    const int n = LengthOf(text, length);
    const int width = tabWidth > 0 ? tabWidth : 1;
    std::string out;
    // A TAB's own byte is already in n, so it adds at most width - 1: "a\tb" at width 8 reserves 3
    // + 7 = 10 and fills 9.
    out.reserve(static_cast<size_t>(n) +
                static_cast<size_t>(CountTabs(text, n)) * static_cast<size_t>(width - 1));
    for (int i = 0; i < n; ++i) {
        const unsigned char byte = static_cast<unsigned char>(text[i]);
        if (ShiftJisCut::IsLeadByte(byte) && i + 1 < n) {
            out.push_back(text[i]);
            out.push_back(text[++i]);
        } else if (byte == '\t') {
            // The fill goes in before the test, so a TAB met on a stop still advances a full
            // width, from 8 to 16.
            do out.push_back(fill);
            while (out.size() % static_cast<size_t>(width) != 0);
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

}  // namespace TabExpansion
