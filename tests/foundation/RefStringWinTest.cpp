/*
 * Checks the string operations that rely on Windows: conversion to and from UTF-16, case mapping
 * and message formatting. The narrow texts are expected in Shift_JIS, so SetUp stops a case before
 * its body unless the active code page is 932.
 */
#include "foundation/RefString.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

const char* Chars(const RefString& text)
{
    return text;
}

class RefStringWin : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(932u, GetACP()) << "the Japanese locale is not set up for Wine";
    }
};

TEST_F(RefStringWin, JapaneseRoundTripThroughUtf16)
{
    struct Case {
        const wchar_t* wide;
        const char* narrow;
    };
    const Case cases[] = {
        {L"日本語", "日本語"},
        {L"ソ表\\能", "ソ表\\能"},
        {L"ｱｲｳ abc", "ｱｲｳ abc"},
        {L"①㈱", "①㈱"},
        {L"", ""},
    };
    for (const Case& c : cases) {
        RefString text(c.wide);
        EXPECT_STREQ(c.narrow, Chars(text));
        EXPECT_EQ(static_cast<int>(std::strlen(c.narrow)), text.GetLength());

        wchar_t back[32];
        // The returned count includes the nul, hence the 1 added.
        EXPECT_EQ(static_cast<int>(wcslen(c.wide)) + 1, NarrowToWide(back, text, 32));
        EXPECT_STREQ(c.wide, back);

        RefString assigned("old");
        assigned = c.wide;
        EXPECT_STREQ(c.narrow, Chars(assigned));
    }
    EXPECT_EQ(0, RefString(static_cast<const wchar_t*>(nullptr)).GetLength());
}

TEST_F(RefStringWin, LongTextIsSizedByTheConversion)
{
    std::wstring wide;
    std::string narrow;
    // Each pair is one double-byte and one single-byte character, so 2000 pairs turn 4000 wide
    // characters into 6000 bytes.
    for (int i = 0; i < 2000; ++i) {
        wide += L"漢ｶ";
        narrow += "漢ｶ";
    }
    RefString text(wide.c_str());
    EXPECT_EQ(static_cast<int>(narrow.size()), text.GetLength());
    EXPECT_EQ(narrow, Chars(text));
}

TEST_F(RefStringWin, WideToNarrowAlwaysTerminates)
{
    char narrow[8];
    EXPECT_EQ(0, WideToNarrow(narrow, L"日本", 0));
    // Two double-byte characters and the nul make 5 bytes.
    EXPECT_EQ(5, WideToNarrow(narrow, L"日本", sizeof narrow));
    EXPECT_STREQ("日本", narrow);
    EXPECT_EQ(5, WideToNarrow(nullptr, L"日本", 0)) << "a null buffer asks for the size";

    std::memset(narrow, 'x', sizeof narrow);
    // Five characters need 11 bytes and only 4 are offered: the call fails and leaves an empty
    // text, not a cut one.
    EXPECT_EQ(0, WideToNarrow(narrow, L"日本語です", 4));
    EXPECT_STREQ("", narrow);

    wchar_t wide[3];
    // Three characters fill the buffer and leave no room for the nul, so this fails too.
    EXPECT_EQ(0, NarrowToWide(wide, "日本語", 3));
    EXPECT_EQ(L'\0', wide[0]);
}

TEST_F(RefStringWin, CaseMappingLeavesDoubleByteCharactersAlone)
{
    // "ソ" ends in 5C and "表" in 5C too; "ァ" (83 40) has an ASCII-range trail byte '@'.
    RefString text("aソb表cァz");
    RefString copy(text);
    text.MakeUpper();
    EXPECT_STREQ("AソB表CァZ", Chars(text));
    EXPECT_STREQ("aソb表cァz", Chars(copy));
    text.MakeLower();
    EXPECT_STREQ("aソb表cァz", Chars(text));
}

TEST_F(RefStringWin, FormatMessageInsertsArguments)
{
    RefString text;
    text.FormatMessage("%1 と %2!d! 件", "予定", 12);  // the <windows.h> spelling
    EXPECT_STREQ("予定 と 12 件", Chars(text));
#pragma push_macro("FormatMessage")
#undef FormatMessage
    // With the macro removed the name is used as written, and it must work like the spelling
    // above, which windows.h rewrites.
    text.FormatMessage("[%1]", "x");
#pragma pop_macro("FormatMessage")
    EXPECT_STREQ("[x]", Chars(text));
    // An id without a message clears the text left by the call before.
    text.FormatMessageId(100, "x");
    EXPECT_EQ(0, text.GetLength());
}

TEST_F(RefStringWin, FormatTakesSixtyFourBitSizePrefix)
{
    RefString text;
    // The format checker knows no "I64"; the runtime's printf does.
#pragma GCC diagnostic ignored "-Wformat"
    text.Format("%I64d/%I64u", static_cast<long long>(-1234567890123LL), 18446744073709551615ULL);
    EXPECT_STREQ("-1234567890123/18446744073709551615", Chars(text));
}

}  // namespace
