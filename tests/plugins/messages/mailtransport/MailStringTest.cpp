/*
 * Exercises MailString through growth, edits, copies, comparisons, searches, slices and bad
 * arguments. Results are read back through Text, and the messages that the string writes are read
 * from Log.txt in the working directory through LogMessages. The fixture deletes that file before
 * each test, so an empty log shows that the calls were accepted. The last test applies the same
 * generated edits to a std::string and compares both after each step.
 */
#include "plugins/messages/mailtransport/MailString.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace {

// Takes the length from GetLength instead of stopping at a NUL, so embedded zero bytes are
// compared too.
std::string Text(const MailString& s)
{
    return std::string(s.GetData(), s.GetLength());
}

// Log lines are "yy/mm/dd hh:mm:ss " followed by the message.
std::string LogMessages()
{
    std::ifstream file("Log.txt", std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    std::string all = content.str(), messages;
    size_t pos = 0;
    while (pos < all.size()) {
        size_t eol = all.find("\r\n", pos);
        if (eol == std::string::npos) {
            eol = all.size();
        }
        // The timestamp and its blank take 8 + 1 + 8 + 1 = 18 characters, so a line ending in "98
        // 3" comes back as "98 3;". Without a log file the loop never runs and the result is
        // empty.
        messages += all.substr(pos + 18, eol - pos - 18) + ";";
        pos = eol + 2;
    }
    return messages;
}

class MailStringTest : public ::testing::Test {
protected:
    void SetUp() override { std::remove("Log.txt"); }
};

TEST_F(MailStringTest, GrowthSteps)
{
    MailString s;
    EXPECT_EQ(0, s.GetLength());
    EXPECT_EQ(1, s.GetCapacity());
    EXPECT_STREQ("", s.GetData());
    s.AppendFill('x', 1);
    EXPECT_EQ(256, s.GetCapacity());

    MailString t;
    t.AppendFill('a', 300);
    // Capacity includes the terminator and doubles from 256: 301 bytes need 512, 601 need 1024,
    // and a reserve of 1100 gives 2048.
    EXPECT_EQ(512, t.GetCapacity());
    t.AppendFill('b', 300);
    EXPECT_EQ(1024, t.GetCapacity());
    t.Reserve(1100);
    EXPECT_EQ(2048, t.GetCapacity());
    t.Empty();
    EXPECT_EQ(2048, t.GetCapacity());
    EXPECT_STREQ("", t.GetData());
    EXPECT_EQ("", LogMessages());
}

TEST_F(MailStringTest, AppendFillSetLength)
{
    MailString s("ab");
    s.Append("cd", 0);
    s.Append(MailString());
    EXPECT_EQ("ab", Text(s));
    // Position 2 equals the length, so this fill extends the string to 2 + 3 = 5; the next one
    // lies inside it and leaves the length at 5.
    s.Fill(2, 'c', 3);
    EXPECT_EQ("abccc", Text(s));
    s.Fill(1, 'z', 2);
    EXPECT_EQ("azzcc", Text(s));

    MailString t("ab");
    t.SetLength(5);
    EXPECT_EQ(std::string("ab\0\0\0", 5), Text(t));
    t.SetLength(1);
    EXPECT_EQ("a", Text(t));
    EXPECT_EQ(0, t.GetData()[1]);

    MailString u("xy");
    u += 'z';
    u += "12";
    u += MailString("34");
    u.Append(u);
    EXPECT_EQ("xyz1234xyz1234", Text(u));
    u.Append(u.GetData() + 3, 4);
    EXPECT_EQ("xyz1234xyz12341234", Text(u));
    EXPECT_EQ("", LogMessages());
}

TEST_F(MailStringTest, AppendFromOwnBytesAcrossGrowth)
{
    MailString s;
    // 255 characters and the terminator fill the 256 bytes exactly. Appending 100 more forces
    // growth while the source points into the old buffer, so those bytes must stay readable until
    // they are copied.
    s.AppendFill('q', 255);
    EXPECT_EQ(256, s.GetCapacity());
    s.Append(s.GetData(), 100);
    EXPECT_EQ(355, s.GetLength());
    EXPECT_EQ(std::string(355, 'q'), Text(s));
}

TEST_F(MailStringTest, CopyAndAssignAreDeep)
{
    MailString a("hello world");
    MailString b(a);
    MailString c;
    c = a;
    // With a shared buffer the copies would now read "Jello world".
    a.Fill(0, 'J', 1);
    EXPECT_EQ("hello world", Text(b));
    EXPECT_EQ("hello world", Text(c));
    // Self-assignment must not release or clear the text before copying it.
    c = c;
    EXPECT_EQ("hello world", Text(c));
}

TEST_F(MailStringTest, Compare)
{
    EXPECT_EQ(1, MailString("abc").Compare("ab"));
    EXPECT_EQ(-1, MailString("a").Compare("ab"));
    EXPECT_EQ(0, MailString("ab").Compare(MailString("ab")));
    EXPECT_EQ(-1, MailString("\x82").Compare("A"));  // bytes compare as signed
    EXPECT_EQ(0, MailString("ab").Compare("abX", 2));
    EXPECT_TRUE(MailString("abc") == MailString("abc"));
    EXPECT_EQ(0, MailString("Content-TYPE").CompareNoCase("content-type"));
    EXPECT_NE(0, MailString("Content").CompareNoCase("content-type"));
    EXPECT_EQ(0, MailString("AB").CompareNoCase("abXX", 2));
    EXPECT_EQ(0, MailString("ab").CompareNoCase(MailString("AB")));
    // These two differ only in bit 0x20, just as upper and lower case letters do, so folding by
    // that bit without checking for a letter would make them equal.
    EXPECT_NE(0, MailString("@").CompareNoCase("`"));
}

TEST_F(MailStringTest, Searches)
{
    MailString s("aXa");
    EXPECT_EQ(0, s.Find(""));
    EXPECT_EQ(-1, MailString().Find("a"));
    EXPECT_EQ(2, s.ReverseFind("a"));
    EXPECT_EQ(0, s.Find("a"));
    EXPECT_EQ(1, s.FindChar('X'));
    EXPECT_EQ(1, s.FindNoCase("xa"));
    EXPECT_EQ(-1, s.Find("x"));
    EXPECT_EQ(-1, s.Find("aXaa"));
    EXPECT_EQ(-1, s.ReverseFind("aXaa"));
    EXPECT_EQ(0, MailString("boundary").FindNoCase("BOUNDARY", 8));
}

TEST_F(MailStringTest, Substrings)
{
    MailString s("abcd");
    EXPECT_EQ("cd", Text(s.Mid(2)));
    EXPECT_EQ("bc", Text(s.Mid(1, 2)));
    // A position equal to the length is valid and gives an empty string without a log line; one
    // past it is logged.
    EXPECT_EQ("", Text(s.Mid(4)));
    EXPECT_EQ("bcd", Text(s.Mid(1, 10)));
    EXPECT_EQ("ab", Text(s.Left(2)));
    EXPECT_EQ("abcd", Text(s.Left(10)));
    EXPECT_EQ("abcd", Text(s.Left()));
    EXPECT_EQ("cd", Text(s.Right(2)));
    EXPECT_EQ("abcd", Text(MailString("abcd").Right(10)));
    EXPECT_EQ("", LogMessages());
}

// Each bad argument writes "<line> <value>" and leaves the string alone.
TEST_F(MailStringTest, BadArgumentsAreLogged)
{
    struct Case {
        const char* name;
        std::function<void(MailString&)> call;
        const char* log;
    };
    // Each case gets "ab", so 3 is the first position that Fill rejects and 2 the first index that
    // GetAt rejects. The first number logged tells the checks apart: Fill gives 98 for its
    // position and 99 for its count. A null pointer is logged as 0.
    const Case cases[] = {
        {"fill past end", [](MailString& s) { s.Fill(3, 'c', 1); }, "98 3;"},
        {"fill negative pos", [](MailString& s) { s.Fill(-1, 'c', 1); }, "98 -1;"},
        {"fill negative count", [](MailString& s) { s.Fill(0, 'c', -2); }, "99 -2;"},
        {"append fill negative", [](MailString& s) { s.AppendFill('c', -1); }, "56 -1;"},
        {"append null", [](MailString& s) { s.Append(nullptr); }, "67 0;"},
        {"append bad length", [](MailString& s) { s.Append("x", -2); }, "68 -2;"},
        {"set length negative", [](MailString& s) { s.SetLength(-3); }, "956 -3;"},
        {"reserve below length", [](MailString& s) { s.Reserve(2); }, "981 2;"},
        {"get at length", [](MailString& s) { EXPECT_EQ(0, s.GetAt(2)); }, "1053 2;"},
        {"get at negative", [](MailString& s) { EXPECT_EQ(0, s[-1]); }, "1053 -1;"},
        {"compare null", [](MailString& s) { EXPECT_EQ(0, s.Compare(nullptr)); }, "304 0;"},
        {"compare bad length", [](MailString& s) { EXPECT_EQ(0, s.Compare("a", -5)); }, "305 -5;"},
        {"compare no case null", [](MailString& s) { EXPECT_EQ(0, s.CompareNoCase(nullptr)); },
         "245 0;"},
        {"compare no case length", [](MailString& s) { EXPECT_EQ(0, s.CompareNoCase("a", -5)); },
         "246 -5;"},
        {"find null", [](MailString& s) { EXPECT_EQ(-1, s.Find(nullptr)); }, "410 0;"},
        {"find length", [](MailString& s) { EXPECT_EQ(-1, s.Find("a", -2)); }, "411 -2;"},
        {"find no case null", [](MailString& s) { EXPECT_EQ(-1, s.FindNoCase(nullptr)); },
         "472 0;"},
        {"find no case length", [](MailString& s) { EXPECT_EQ(-1, s.FindNoCase("a", -2)); },
         "473 -2;"},
        {"reverse find null", [](MailString& s) { EXPECT_EQ(-1, s.ReverseFind(nullptr)); },
         "685 0;"},
        {"reverse find length", [](MailString& s) { EXPECT_EQ(-1, s.ReverseFind("a", -2)); },
         "686 -2;"},
        {"left", [](MailString& s) { EXPECT_EQ(0, s.Left(-2).GetLength()); }, "1063 -2;"},
        {"mid pos", [](MailString& s) { EXPECT_EQ(0, s.Mid(5).GetLength()); }, "1074 5;"},
        {"mid count", [](MailString& s) { EXPECT_EQ(0, s.Mid(0, -2).GetLength()); }, "1076 -2;"},
        {"right", [](MailString& s) { EXPECT_EQ(0, s.Right(-2).GetLength()); }, "1088 -2;"},
        {"construct null with length", [](MailString&) { MailString t(nullptr, 4); }, "67 0;37 0;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole test, so the log is cleared here to keep earlier cases out
        // of this one's messages.
        std::remove("Log.txt");
        MailString s("ab");
        c.call(s);
        EXPECT_EQ("ab", Text(s));
        EXPECT_EQ(c.log, LogMessages());
    }
}

// Reference model: the same operations on std::string over a generated sequence.
TEST_F(MailStringTest, MatchesAStringModelOverGeneratedEdits)
{
    unsigned seed = 12345;
    // Unsigned arithmetic wraps, so the fixed seed repeats the same sequence on each run. The
    // result is 0 to range - 1, taken from the upper bits because the low ones repeat quickly. A
    // range of 0 would divide by zero, hence the + 1 on sizes below.
    auto next = [&seed](unsigned range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % range;
    };
    MailString s;
    std::string model;
    for (int step = 0; step < 3000; ++step) {
        switch (next(4)) {
        case 0: {
            int count = static_cast<int>(next(40));
            char c = static_cast<char>('a' + next(3));
            s.AppendFill(c, count);
            model.append(static_cast<size_t>(count), c);
            break;
        }
        case 1: {
            int pos = static_cast<int>(next(static_cast<unsigned>(model.size()) + 1));
            int count = static_cast<int>(next(30));
            s.Fill(pos, 'z', count);
            // With 10 characters, position 8 and count 5, the model first grows to 13, then
            // characters 8 to 12 become 'z'.
            if (model.size() < static_cast<size_t>(pos + count)) {
                model.resize(static_cast<size_t>(pos + count));
            }
            model.replace(static_cast<size_t>(pos), static_cast<size_t>(count),
                          static_cast<size_t>(count), 'z');
            break;
        }
        case 2: {
            int length = static_cast<int>(next(static_cast<unsigned>(model.size()) + 1));
            s.SetLength(length);
            model.resize(static_cast<size_t>(length), '\0');
            break;
        }
        default: {
            // The needle is up to three characters from the middle of the model, so it always
            // occurs and find never returns npos. An empty model gives an empty needle, found at
            // 0.
            std::string needle = model.substr(model.size() / 2, 3);
            if (needle.find('\0') != std::string::npos) {
                break;  // the search stops at a NUL, unlike std::string
            }
            EXPECT_EQ(static_cast<int>(model.find(needle)),
                      s.Find(needle.c_str(), static_cast<int>(needle.size())));
            break;
        }
        }
        // Stops at the first difference, since later steps build on this state.
        ASSERT_EQ(model, Text(s));
        ASSERT_EQ(0, s.GetData()[s.GetLength()]);
    }
}

}  // namespace
