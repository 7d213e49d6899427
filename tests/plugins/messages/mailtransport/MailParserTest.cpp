#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MailTestSupport.h"
#include "plugins/messages/mailtransport/MailParser.h"

namespace {

typedef std::vector<std::pair<std::string, std::string>> Pairs;

struct AddressCase {
    const char* field;
    Pairs expected;  // {name, address}
};

Pairs Addresses(const std::string& value)
{
    std::string text = "To:" + value + "\r\nSubject: x\r\n\r\nbody\r\n";
    MailString mail(text.c_str());
    MailParser parser;
    parser.Parse(&mail);
    PtrArray names;
    PtrArray addresses;
    parser.GetAddresses(MailString("to"), &names, &addresses);
    Pairs out;
    for (int i = 0; i < names.GetSize(); ++i)
        out.emplace_back(static_cast<MailString*>(names.GetAt(i))->GetData(),
                         static_cast<MailString*>(addresses.GetAt(i))->GetData());
    MailParser::FreeStrings(&names);
    MailParser::FreeStrings(&addresses);
    return out;
}

TEST(MailParserTest, AddressItems)
{
    const AddressCase cases[] = {
        {" Taro <taro@example.jp>", {{"Taro", "taro@example.jp"}}},
        {" taro@example.jp (Taro)", {{"Taro", "taro@example.jp"}}},
        {" a@x.jp, b@y.jp", {{"", "a@x.jp"}, {"", "b@y.jp"}}},
        {" \"Yamada, Taro\" <t@x.jp>", {{"\"Yamada", ""}, {"Taro\"", "t@x.jp"}}},
        {" \"\" <e@x.jp>", {{"", "e@x.jp"}}},
        {" Group Name", {{"Group Name", ""}}},
        {" <only@x.jp>,,  ,", {{"", "only@x.jp"}}},
        {"\r\n\t<fold@x.jp>,\r\n <second@x.jp>", {{"", "fold@x.jp"}, {"", "second@x.jp"}}},
        {" =?ISO-2022-JP?B?GyRCJCIbKEI=?= <jp@x.jp>", {{"あ", "jp@x.jp"}}},
        {" <unclosed@x.jp", {{"<", "unclosed@x.jp"}}},
    };
    for (const AddressCase& c : cases)
        EXPECT_EQ(c.expected, Addresses(c.field)) << c.field;
}

TEST(MailParserTest, OnlyTheFirstFieldOfANameCounts)
{
    DecodedMail mail = Decode("From: a@x.jp\r\nSubject: first\r\nSubject: second\r\n"
                              "To: one@x.jp\r\nTo: two@x.jp\r\n\r\nbody\r\n");
    EXPECT_EQ("first", mail.subject);
    ASSERT_EQ(1u, mail.recipients[0].size());
    EXPECT_EQ("one@x.jp", mail.recipients[0][0].first);
}

struct BodyCase {
    const char* name;
    const char* text;
    const char* body;
    Pairs attachments;  // {name, data}
};

TEST(MailParserTest, BodiesAndAttachments)
{
    const BodyCase cases[] = {
        {"no blank line", "From: a@x.jp\r\nSubject: s\r\n", "", {}},
        {"dot unstuffing and final dot", "Subject: s\r\n\r\n..one\r\ntwo\r\n.\r\n", ".one\r\ntwo", {}},
        {"lone LF lines", "Subject: s\n\nline\n.\n", "line", {}},
        {"alternative takes the first",
         "Content-Type: multipart/alternative; boundary=\"B\"\r\n\r\npre\r\n--B\r\n"
         "Content-Type: text/plain\r\n\r\nplain\r\n--B\r\nContent-Type: text/html\r\n\r\n"
         "<b>html</b>\r\n--B--\r\n.\r\n",
         "plain", {}},
        {"mixed with a named attachment",
         "Content-Type: multipart/mixed; boundary=\"B\"\r\n\r\n--B\r\n"
         "Content-Type: text/plain\r\n\r\ntext\r\n--B\r\n"
         "Content-Type: application/octet-stream\r\nContent-Transfer-Encoding: base64\r\n"
         "Content-Disposition: attachment; filename=\"a.bin\"\r\n\r\nAAEC/w==\r\n\r\n--B--\r\n",
         "text", {{"a.bin", std::string("\0\1\2\xff", 4)}}},
        {"unnamed base64 part is text",
         "Content-Type: multipart/mixed; boundary=\"B\"\r\n\r\n--B\r\n"
         "Content-Type: application/x-thing\r\nContent-Transfer-Encoding: base64\r\n\r\n"
         "aGVsbG8=\r\n--B--\r\n",
         "hello", {}},
        {"quoted-printable text",
         "Content-Transfer-Encoding: quoted-printable\r\n\r\na=3Db=\r\nc\r\n", "a=bc", {}},
        {"unquoted boundary is single part",
         "Content-Type: multipart/mixed; boundary=B\r\n\r\n--B\r\nx\r\n--B--\r\n",
         "--B\r\nx\r\n--B--", {}},
        {"empty boundary is single part",
         "Content-Type: multipart/mixed; boundary=\"\"\r\n\r\nbody\r\n", "body", {}},
        {"two text parts joined by a line break",
         "Content-Type: multipart/mixed; boundary=\"B\"\r\n\r\n--B\r\n\r\none\r\n--B\r\n\r\n"
         "two\r\n--B--\r\n",
         "one\r\ntwo", {}},
        {"adjacent boundary lines make an empty part",
         "Content-Type: multipart/mixed; boundary=\"B\"\r\n\r\n--B\r\n--B\r\n\r\nx\r\n--B--\r\n",
         "x", {}},
        {"description names the file",
         "Content-Type: multipart/mixed; boundary=\"B\"\r\n\r\n--B\r\n"
         "Content-Description: plan.txt (TXT file)\r\n\r\nraw\r\n--B--\r\n",
         "", {{"plan.txt", "raw"}}},
        {"uuencoded block",
         "Subject: s\r\n\r\nbefore\r\nbegin 644 hi.txt\r\n#:&D*\r\n`\r\nend\r\nafter\r\n",
         "before\r\nafter", {{"hi.txt", "hi\n"}}},
    };
    for (const BodyCase& c : cases) {
        DecodedMail mail = Decode(c.text);
        EXPECT_EQ(c.body, mail.body) << c.name;
        EXPECT_EQ(c.attachments, mail.attachments) << c.name;
    }
}

TEST(MailParserTest, JisBodyAndSubjectBecomeShiftJis)
{
    DecodedMail mail = Decode(
        "Subject: =?iso-2022-jp?B?GyRCJCIbKEI=?=\r\n =?ISO-2022-JP?B?GyRCJCQbKEI=?=\r\n"
        "Content-Type: text/plain; charset=ISO-2022-JP\r\n\r\n\x1b$B$\"\x1b(B\r\n");
    EXPECT_EQ("あい", mail.subject);  // no blank between adjacent encoded words
    EXPECT_EQ("あ", mail.body);
}

TEST(MailParserTest, NestingIsBoundedAndReadsStayInsideTheText)
{
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "Content-Type: multipart/mixed; boundary=\"b" + std::to_string(i) + "\"\r\n\r\n--b" +
                std::to_string(i) + "\r\n";
    text += "\r\ninner\r\n";
    MailString mail(text.c_str());
    MailParser parser;
    parser.Parse(&mail);
    int depth = 0;
    for (const MimeEntity* entity = parser.GetRoot(); entity && entity->GetChildCount() > 0;
         entity = entity->GetChild(0))
        ++depth;
    EXPECT_LE(depth, MimeEntity::kMaxDepth);
    parser.Parse(nullptr);  // keeps the tree
    EXPECT_NE(nullptr, parser.GetRoot());
}

}
