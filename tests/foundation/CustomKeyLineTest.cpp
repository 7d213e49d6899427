/*
 * Each file content goes through ReadCustomKeyLine and then IsUsableCustomKeyLine, and the two
 * answers are folded into one expected string.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/CustomKeyLine.h"

namespace {

// The start of "CustomKey.txt" and what it gives: the prefix, or "refused" when the line
// cannot name a key.
TEST(CustomKeyLine, FirstLineEndsAtCrLfOrLfAndOtherControlBytesRefuseIt)
{
    const std::string refused = "refused";
    // A CR counts as part of a line end only directly before the LF, and an empty line is usable.
    // The text with a NUL inside is given its length 7, as a plain literal would stop there.
    struct Case {
        std::string file;
        std::string prefix;
    } cases[] = {
        {"Site1\r\nSecond\r\n", "Site1"},
        {"Site1\n", "Site1"},
        {"Site1\nSecond\r\n", "Site1"},
        {"Site1", "Site1"},
        {"Site1\r\r\n", refused},
        {"", ""},
        {"\r\nSite1", ""},
        {"\nSite1", ""},
        {"Site1\rSecond\r\n", refused},
        {"Site1\r", refused},
        {"Si\tte1\n", refused},
        {std::string("Si\0te1\n", 7), refused},
        {"Site\x7f\n", refused},
        {"営業部\\東京\r\n", "営業部\\東京"},
        {std::string(kMaxCustomKeyLine, 'A') + "\n", std::string(kMaxCustomKeyLine, 'A')},
        {std::string(kMaxCustomKeyLine + 1, 'A') + "\n", refused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.substr(0, 32));
        // ReadCustomKeyLine changes its argument, so the table's text is copied.
        std::string line = c.file;
        ReadCustomKeyLine(line);
        EXPECT_EQ(c.prefix, IsUsableCustomKeyLine(line) ? line : refused);
    }
}

}  // namespace
