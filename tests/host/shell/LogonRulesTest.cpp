/*
 * Runs CheckNewPassword over a table of password and confirmation pairs and compares both the
 * returned code and the field index it writes.
 */
#include "host/shell/LogonRules.h"

#include <gtest/gtest.h>

namespace {

using namespace LogonRules;

TEST(LogonRules, NewPasswordIsCheckedForCharactersThenEqualityThenLength)
{
    // "abcdefghi-" against "x" breaks all three rules, so its code shows which one is tested
    // first.
    struct Case {
        const char* text;
        const char* confirmation;
        int code;
        int badField;
    } cases[] = {
        {"abc123", "abc123", 0, 0},
        {"", "", 0, 0},
        {"ab-cd", "ab-cd", kErrorPasswordCharacters, 0},
        {"abcd", "ab cd", kErrorPasswordCharacters, 1},
        {"\x82\xa0", "\x82\xa0", kErrorPasswordCharacters, 0},  // a double-byte character
        {"abcd", "abce", kErrorWrongPassword, 0},
        {"abcdefgh", "abcdefgh", 0, 0},
        {"abcdefghi", "abcdefghi", kErrorPasswordLength, 0},
        {"abcdefghi-", "x", kErrorPasswordCharacters, 0},
    };
    for (const Case& c : cases) {
        // No row expects -1, so the check has to write badField even when it succeeds.
        int badField = -1;
        EXPECT_EQ(c.code, LogonRules::CheckNewPassword(c.text, c.confirmation, &badField))
            << c.text;
        EXPECT_EQ(c.badField, badField) << c.text;
    }
}

}  // namespace
