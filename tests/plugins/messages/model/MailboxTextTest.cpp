#include <gtest/gtest.h>

#include <string>

#include "plugins/messages/model/MailboxText.h"

namespace {

// The sender text made of a display name and an address, and what the list and an answer
// take of it; texts without a name (stored before names were kept) are the address for both.
TEST(MailboxText, TheListShowsTheNameAndAnAnswerTakesTheAddress)
{
    const struct {
        const char* name;
        const char* address;
        const char* text;
        const char* shown;
    } cases[] = {
        {"佐藤花子", "sato@example.jp", "佐藤花子 <sato@example.jp>", "佐藤花子"},
        {"", "sato@example.jp", "sato@example.jp", "sato@example.jp"},
        {"sato@example.jp", "sato@example.jp", "sato@example.jp", "sato@example.jp"},
        // A name with a blank and '<' of its own ends at the last " <".
        {"a <b", "x@y.jp", "a <b <x@y.jp>", "a <b"},
        // "ソ" ends in the byte of '\\', "ｼ" is a single byte: both stay whole.
        {"ソｼ表", "x@y.jp", "ソｼ表 <x@y.jp>", "ソｼ表"},
    };
    for (const auto& c : cases) {
        const std::string text = MailboxText::Join(c.name, c.address);
        EXPECT_EQ(c.text, text) << c.text;
        EXPECT_EQ(c.shown, MailboxText::ShownName(text.c_str())) << c.text;
        EXPECT_EQ(c.address, MailboxText::Address(text.c_str())) << c.text;
    }
}

// Texts that are no name and address in brackets are shown and answered whole.
TEST(MailboxText, OtherTextsStayWhole)
{
    const char* const texts[] = {
        "",
        "<x@y.jp>",
        " <x@y.jp>",
        "a <>",
        "a <x@y.jp",
        "a<x@y.jp>",
        "a <x@y.jp> b",
        // '>' as the trail byte of a double-byte character is no closing bracket.
        "a <x@y.jp\x81>",
        // The blank before '<' is the second byte of a lead byte with no proper partner.
        "A\x82 <a>",
    };
    for (const char* text : texts) {
        EXPECT_EQ(text, MailboxText::ShownName(text)) << text;
        EXPECT_EQ(text, MailboxText::Address(text)) << text;
    }
    EXPECT_EQ("", MailboxText::ShownName(nullptr));
    EXPECT_EQ("", MailboxText::Address(nullptr));
}

}  // namespace
