/*
 * Checks a byte string that shares its buffer among copies until one of them is written to. Chars
 * exposes the buffer address, so the cases can tell sharing from equal text, while ExpectText
 * compares the content and the stored length. A locked buffer is the exception to sharing. After
 * text is written through the pointer from GetBuffer, ReleaseBuffer has to follow so that the
 * length is right again.
 */
#include "foundation/RefString.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

const char* Chars(const RefString& text)
{
    // The implicit conversion yields the string's own buffer, so comparing two results compares
    // buffers and not text.
    return text;
}

bool IsSharedEmpty(const RefString& text)
{
    // Compares addresses, since an empty string may also hold a buffer of its own, as a locked one
    // does after Empty.
    return Chars(text) == *RefString::GetEmptyData();
}

void ExpectText(const char* expected, const RefString& actual)
{
    EXPECT_STREQ(expected, Chars(actual));
    EXPECT_EQ(static_cast<int>(std::strlen(expected)), actual.GetLength());
}

TEST(RefString, EmptyConstructionsShareTheStaticEmptyString)
{
    const RefString fromNull(static_cast<const char*>(nullptr));
    // A pointer value this small is taken as a string resource id and not read as an address; no
    // text is found for it, so the string stays empty.
    const RefString fromResourceId(reinterpret_cast<const char*>(100));
    const RefString fromEmptyText("");
    const RefString fromZeroLength("abc", 0);
    const RefString fromNoFill('x', -3);
    for (const RefString* text :
         {&fromNull, &fromResourceId, &fromEmptyText, &fromZeroLength, &fromNoFill}) {
        EXPECT_TRUE(IsSharedEmpty(*text));
        EXPECT_EQ(0, text->GetLength());
    }
    RefString copy(fromNull);
    EXPECT_TRUE(IsSharedEmpty(copy));
    ExpectText("xxx", RefString('x', 3));
    ExpectText("ab", RefString("abc", 2));
}

TEST(RefString, CopiesShareUntilOneIsModified)
{
    RefString first("abc");
    RefString second(first);
    EXPECT_EQ(Chars(first), Chars(second));

    // The write has to leave the shared buffer first, or the other string would change too.
    second.SetAt(0, 'X');
    ExpectText("abc", first);
    ExpectText("Xbc", second);
    EXPECT_NE(Chars(first), Chars(second));

    // first is alone in its buffer again, so it is written in place.
    const char* before = first;
    first.SetAt(1, 'Y');
    EXPECT_EQ(before, Chars(first));
    ExpectText("aYc", first);

    RefString third;
    third = first;
    EXPECT_EQ(Chars(first), Chars(third));
    third = "other";
    ExpectText("aYc", first);
    ExpectText("other", third);
}

TEST(RefString, LockedBufferIsNeverShared)
{
    RefString text("locked");
    char* buffer = text.LockBuffer();
    // The holder of a locked buffer may write through the pointer at any time, so a copy has to
    // take its own characters.
    RefString copy(text);
    EXPECT_NE(Chars(text), Chars(copy));
    ExpectText("locked", copy);

    RefString assigned("zz");
    assigned = text;
    EXPECT_NE(Chars(text), Chars(assigned));

    // Assigning into the locked string writes into its own buffer while the text fits.
    text = copy.Left(3);
    EXPECT_EQ(buffer, Chars(text));
    ExpectText("loc", text);

    text.UnlockBuffer();
    RefString shared(text);
    EXPECT_EQ(Chars(text), Chars(shared));
}

TEST(RefString, EmptyKeepsALockedBufferAndReleasesOthers)
{
    RefString locked("abcdef");
    char* buffer = locked.LockBuffer();
    locked.Empty();
    EXPECT_EQ(buffer, Chars(locked));
    EXPECT_EQ(0, locked.GetLength());
    // Asking for 6 characters would move the text if the capacity had been lost, so the same
    // address proves it was not.
    EXPECT_EQ(buffer, locked.GetBuffer(6)) << "the capacity was kept";
    locked.UnlockBuffer();

    RefString plain("abcdef");
    plain.Empty();
    EXPECT_TRUE(IsSharedEmpty(plain));
}

TEST(RefString, SubstringsClamp)
{
    const RefString text("abcdef");
    struct Case {
        RefString actual;
        const char* expected;
    };
    // A negative start counts as 0 and leaves the count alone, so Mid(-2, 2) gives "ab"; a count
    // past the end is cut, so Mid(3, 100) gives the 3 characters left; a negative count gives
    // nothing.
    const Case cases[] = {
        {text.Mid(3, 100), "def"},
        {text.Mid(7, 1), ""},
        {text.Mid(6, 1), ""},
        {text.Mid(-2, 2), "ab"},
        {text.Mid(2, -1), ""},
        {text.Mid(-5), "abcdef"},
        {text.Mid(4), "ef"},
        {text.Left(10), "abcdef"},
        {text.Left(-1), ""},
        {text.Left(2), "ab"},
        {text.Right(-1), ""},
        {text.Right(2), "ef"},
        {text.Right(99), "abcdef"},
        {text.SpanIncluding("cba"), "abc"},
        {text.SpanIncluding("x"), ""},
        {text.SpanExcluding("dx"), "abc"},
        {text.SpanExcluding("x"), "abcdef"},
    };
    for (const Case& c : cases) ExpectText(c.expected, c.actual);
}

TEST(RefString, FindsCompareBytes)
{
    const RefString text("abcabc");
    const RefString empty;
    EXPECT_EQ(1, text.Find('b'));
    EXPECT_EQ(-1, text.Find('x'));
    EXPECT_EQ(4, text.ReverseFind('b'));
    EXPECT_EQ(-1, text.ReverseFind('x'));
    // The argument is a set of characters: x is absent and the first c is at 2.
    EXPECT_EQ(2, text.FindOneOf("xc"));
    EXPECT_EQ(-1, text.FindOneOf("xyz"));
    EXPECT_EQ(1, text.FindSubstring("bca"));
    EXPECT_EQ(-1, text.FindSubstring("cb"));
    EXPECT_EQ(-1, empty.FindSubstring("a"));
    EXPECT_EQ(-1, empty.Find('a'));
    // "ソ" is 83 5C in Shift_JIS: a byte search finds its trail byte.
    EXPECT_EQ(1, RefString("ソ").Find('\\'));
}

TEST(RefString, TrimRemovesAsciiWhiteSpaceOnly)
{
    struct Case {
        const char* input;
        const char* right;
        const char* left;
    };
    const Case cases[] = {
        {"ab  ", "ab", "ab  "},
        {"  ab", "  ab", "ab"},
        {"   ", "", ""},
        {"\t\r\n\v\f a b \t", "\t\r\n\v\f a b", "a b \t"},
        {"ソ ", "ソ", "ソ "},
        {"\xA0"
         "a\xA0",
         "\xA0"
         "a\xA0",
         "\xA0"
         "a\xA0"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        RefString right(c.input);
        RefString left(c.input);
        // Shares the buffer of right, so trimming in place without a private copy would show up
        // here.
        RefString untouched(right);
        right.TrimRight();
        left.TrimLeft();
        ExpectText(c.right, right);
        ExpectText(c.left, left);
        ExpectText(c.input, untouched);
    }
}

TEST(RefString, AppendReusesSpareCapacityOfAnUnsharedBuffer)
{
    RefString empty;
    empty.Append("");
    empty += RefString();
    EXPECT_TRUE(IsSharedEmpty(empty)) << "appending nothing allocates nothing";

    RefString text("ab");
    // Reserves room for 10 characters; the 3 appended below bring the text to 5, so no append has
    // to move it.
    text.GetBuffer(10);
    text.ReleaseBuffer();
    const char* buffer = text;
    text += "cd";
    text += 'e';
    EXPECT_EQ(buffer, Chars(text));
    ExpectText("abcde", text);

    RefString shared(text);
    // Source and target are one object whose buffer text also holds, so the append must take a new
    // buffer and still read the old characters.
    shared.AppendString(shared);
    ExpectText("abcde", text);
    ExpectText("abcdeabcde", shared);

    RefString self("xy");
    self.Append(self);
    ExpectText("xyxy", self);
}

TEST(RefString, Concatenation)
{
    const RefString ab("ab");
    const RefString empty;
    ExpectText("abab", ConcatStrings(ab, ab));
    ExpectText("abcd", ConcatStringText(ab, "cd"));
    ExpectText("cdab", ConcatTextString("cd", ab));
    ExpectText("ab", ab + empty);
    // The cast picks the overload with plain text on the left; null counts as empty text.
    ExpectText("ab", static_cast<const char*>(nullptr) + ab);
    EXPECT_TRUE(IsSharedEmpty(empty + empty));
    EXPECT_TRUE(IsSharedEmpty(empty + ""));
}

TEST(RefString, BufferAccess)
{
    RefString text("abc");
    RefString shared(text);
    char* buffer = text.GetBuffer(20);
    EXPECT_NE(Chars(shared), buffer) << "a shared buffer is made private first";
    std::strcpy(buffer, "longer text");
    // Without an argument the length is measured up to the nul, here 11; the later call with 6
    // cuts the text there.
    text.ReleaseBuffer();
    ExpectText("longer text", text);
    ExpectText("abc", shared);

    text.ReleaseBuffer(6);
    ExpectText("longer", text);
    text.FreeExtra();
    ExpectText("longer", text);
    const char* exact = text;
    EXPECT_EQ(exact, text.GetBuffer(6)) << "capacity is now exactly the length";
    EXPECT_NE(exact, text.GetBuffer(7));
    ExpectText("longer", text);

    RefString sized;
    // This call sets the length as well, so four characters copied without a nul are enough and no
    // ReleaseBuffer follows.
    char* filled = sized.GetBufferSetLength(4);
    std::memcpy(filled, "wxyz", 4);
    ExpectText("wxyz", sized);
}

TEST(RefString, MakeReverseWorksOnBytesOfAPrivateCopy)
{
    RefString text("abc");
    RefString copy(text);
    copy.MakeReverse();
    ExpectText("cba", copy);
    ExpectText("abc", text);
}

TEST(RefString, FormatSizesTheBufferFromTheFormattedText)
{
    RefString text;
    text.Format("%d abcdef", 42);
    ExpectText("42 abcdef", text);
    text.Format("%-10s|", "abc");
    ExpectText("abc       |", text);
    text.Format("%E", 1.5);
    ExpectText("1.500000E+00", text);
    text.Format("%lld", static_cast<long long>(INT64_MIN));
    ExpectText("-9223372036854775808", text);
    text.Format("%s", "");
    ExpectText("", text);

    // Wider than any fixed estimate.
    std::string expected(400, '\0');
    // snprintf returns the length without the nul, so resize drops the spare bytes. DBL_MAX has
    // 309 digits before the point, and the point with 6 decimals makes 316.
    expected.resize(
        static_cast<size_t>(std::snprintf(&expected[0], expected.size(), "%f", DBL_MAX)));
    text.Format("%f", DBL_MAX);
    ExpectText(expected.c_str(), text);
    EXPECT_GT(text.GetLength(), 300);

    const std::string longText(5000, 'q');
    // The star takes its width from the arguments: 5000 letters and 2 brackets, then 7 padded to
    // 200, make 5202.
    text.Format("<%s>%*d", longText.c_str(), 200, 7);
    EXPECT_EQ(5002 + 200, text.GetLength());
    EXPECT_EQ('7', text.GetAt(text.GetLength() - 1));
}

TEST(RefString, FormatMayReadItsOwnText)
{
    RefString text("abc");
    // The arguments point into the buffer being replaced, so the new text must be complete before
    // the old one is let go.
    text.Format("%s-%s-%s", Chars(text), Chars(text), Chars(text));
    ExpectText("abc-abc-abc", text);

    RefString japanese;
    japanese.Format("%s %d件", "予定", 3);
    ExpectText("予定 3件", japanese);

    // No text is found for id 5, and the earlier text must not remain.
    japanese.FormatId(5, 1, 2);
    EXPECT_TRUE(IsSharedEmpty(japanese));
}

TEST(RefString, CopiesMayBeMadeAndDroppedOnManyThreads)
{
    const RefString shared("shared between threads");
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The threads take and drop references to one buffer at the same time. A count that is not
        // atomic could drift, and the buffer would be freed too early or not at all.
        threads.emplace_back([&shared] {
            for (int i = 0; i < 20000; ++i) {
                RefString copy(shared);
                RefString another;
                another = copy;
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    ExpectText("shared between threads", shared);
    RefString last(shared);
    // The original still holds the buffer, so a right count makes this write go to a copy.
    last.SetAt(0, 'S');
    ExpectText("shared between threads", shared);
}

TEST(EmptyText, WritesOnlyWhenAsked)
{
    char narrow[4] = "abc";
    wchar_t wide[4] = L"abc";
    // A count of 0 gives null and leaves the text alone; 1 is enough to write the nul and return
    // the buffer.
    EXPECT_EQ(nullptr, EmptyNarrowText(narrow, 0));
    EXPECT_EQ(nullptr, EmptyWideText(wide, 0));
    EXPECT_EQ('a', narrow[0]);
    EXPECT_EQ(narrow, EmptyNarrowText(narrow, 1));
    EXPECT_EQ(wide, EmptyWideText(wide, 1));
    EXPECT_EQ('\0', narrow[0]);
    EXPECT_EQ(L'\0', wide[0]);
}

}  // namespace
