/*
 * Feeds mails, written as literals or built in loops, to the parsing code and compares the fields,
 * texts and attachments that come out with expected bytes. The address and nesting tests drive
 * MailParser directly; the others go through Decode from the support header or through
 * MailMessage. The tests of long mails hand DecodeText a progress object that overwrites what has
 * been read, so a second read of the same bytes would show in the result. Body text and header
 * fields are expected in Shift_JIS, so the literals with Japanese characters must compile to that
 * code for the comparisons to hold.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MailTestSupport.h"
#include "plugins/messages/mailtransport/Base64Codec.h"
#include "plugins/messages/mailtransport/MailParser.h"
#include "plugins/messages/mailtransport/TextReadProgress.h"

namespace {

typedef std::vector<std::pair<std::string, std::string>> Pairs;

struct AddressCase {
    const char* field;
    Pairs expected;  // {name, address}
};

// Puts the value directly behind "To:", so a case brings its own leading blank or fold. The field
// is looked up as "to", which also shows that case does not matter. Names and addresses come back
// in two arrays in which equal indexes belong together; an item that lacks one of the two has an
// empty string there.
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
    // The arrays hold pointers to strings that the caller has to free; the pairs in out have their
    // own copies by now.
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
        {" \"Yamada, Taro\" <t@x.jp>", {{"Yamada, Taro", "t@x.jp"}}},
        {" \"Doe, John\" <john@example.com>, \"A<,>\" <a@x.jp>",
         {{"Doe, John", "john@example.com"}, {"A<,>", "a@x.jp"}}},
        {" <x,y@x.jp>, z@x.jp", {{"", "x,y@x.jp"}, {"", "z@x.jp"}}},
        {" \"Bob \\\"The Builder\\\" Smith\" <bob@x.jp>",
         {{"Bob \"The Builder\" Smith", "bob@x.jp"}}},
        {" \"back\\\\slash\" <b@x.jp>", {{"back\\slash", "b@x.jp"}}},
        {" \"unclosed, <u@x.jp>", {{"\"unclosed", ""}, {"", "u@x.jp"}}},
        {" \"\" <e@x.jp>", {{"", "e@x.jp"}}},
        {" Group Name", {{"Group Name", ""}}},
        {" <only@x.jp>,,  ,", {{"", "only@x.jp"}}},
        {"\r\n\t<fold@x.jp>,\r\n <second@x.jp>", {{"", "fold@x.jp"}, {"", "second@x.jp"}}},
        {" =?ISO-2022-JP?B?GyRCJCIbKEI=?= <jp@x.jp>", {{"あ", "jp@x.jp"}}},
        {" <unclosed@x.jp", {{"<", "unclosed@x.jp"}}},
    };
    for (const AddressCase& c : cases) EXPECT_EQ(c.expected, Addresses(c.field)) << c.field;
}

TEST(MailParserTest, OnlyTheFirstFieldOfANameCounts)
{
    DecodedMail mail = Decode(
        "From: a@x.jp\r\nSubject: first\r\nSubject: second\r\n"
        "To: one@x.jp\r\nTo: two@x.jp\r\n\r\nbody\r\n");
    EXPECT_EQ("first", mail.subject);
    // Joining the two To fields would give two recipients here. The assertion also ends the test
    // before an empty list is indexed.
    ASSERT_EQ(1u, mail.recipients[0].size());
    EXPECT_EQ("one@x.jp", mail.recipients[0][0].first);
}

// The attachment data is a std::string built with an explicit length where it holds a NUL byte,
// since a plain literal would end there.
struct BodyCase {
    const char* name;
    const char* text;
    const char* body;
    Pairs attachments;  // {name, data}
};

// The line break before a boundary line belongs to the boundary, so "one\r\n--B" gives "one", and
// the text parts are then joined with one CRLF. The dot line that ends the mail is removed with
// the line break before it, while an earlier lone dot stays: the first part of that case keeps
// "one\r\n.\r\ntwo" and the last one loses its dot.
TEST(MailParserTest, BodiesAndAttachments)
{
    // In the uuencoded case the length character # is 35 - 32 = 3 bytes. The characters :&D* stand
    // for 26, 6, 36 and 10, whose 24 bits are 68 69 0A, "hi" and a line feed; the backquote line
    // has length zero. An attachment without a file name gets one from its type: attachment.bin,
    // attachment.eml or attachment.gif. A part's type decides before its description does, so a
    // plain text part stays in the body although its description looks like a file name.
    const BodyCase cases[] = {
        {"no blank line", "From: a@x.jp\r\nSubject: s\r\n", "", {}},
        {"dot unstuffing and final dot",
         "Subject: s\r\n\r\n..one\r\ntwo\r\n.\r\n",
         ".one\r\ntwo",
         {}},
        {"lone LF lines", "Subject: s\n\nline\n.\n", "line", {}},
        {"a lone dot ends only the part that holds the mail's last dot",
         "Content-Type: multipart/mixed; boundary=\"B\"\r\n\r\n--B\r\n\r\none\r\n.\r\ntwo\r\n"
         "--B\r\n\r\nthree\r\n--B\r\n\r\nfour\r\n.\r\n",
         "one\r\n.\r\ntwo\r\nthree\r\nfour",
         {}},
        {"alternative takes the first",
         "Content-Type: multipart/alternative; boundary=\"B\"\r\n\r\npre\r\n--B\r\n"
         "Content-Type: text/plain\r\n\r\nplain\r\n--B\r\nContent-Type: text/html\r\n\r\n"
         "<b>html</b>\r\n--B--\r\n.\r\n",
         "plain",
         {}},
        {"mixed with a named attachment",
         "Content-Type: multipart/mixed; boundary=\"B\"\r\n\r\n--B\r\n"
         "Content-Type: text/plain\r\n\r\ntext\r\n--B\r\n"
         "Content-Type: application/octet-stream\r\nContent-Transfer-Encoding: base64\r\n"
         "Content-Disposition: attachment; filename=\"a.bin\"\r\n\r\nAAEC/w==\r\n\r\n--B--\r\n",
         "text",
         {{"a.bin", std::string("\0\1\2\xff", 4)}}},
        {"unnamed part of another type is an attachment",
         "Content-Type: multipart/mixed; boundary=\"B\"\r\n\r\n--B\r\n"
         "Content-Type: application/x-thing\r\nContent-Transfer-Encoding: base64\r\n\r\n"
         "aGVsbG8=\r\n--B--\r\n",
         "",
         {{"attachment.bin", "hello"}}},
        {"unnamed base64 text part is text",
         "Content-Type: multipart/mixed; boundary=\"B\"\r\n\r\n--B\r\n"
         "Content-Type: text/plain\r\nContent-Transfer-Encoding: base64\r\n\r\n"
         "aGVsbG8=\r\n--B--\r\n",
         "hello",
         {}},
        {"quoted-printable text",
         "Content-Transfer-Encoding: quoted-printable\r\n\r\na=3Db=\r\nc\r\n",
         "a=bc",
         {}},
        {"unquoted boundary",
         "Content-Type: multipart/mixed; boundary=B\r\n\r\n--B\r\n\r\nx\r\n--B--\r\n",
         "x",
         {}},
        {"folded boundary parameter",
         "Content-Type: multipart/mixed;\r\n\tboundary=\"B\"\r\n\r\n--B\r\n\r\nx\r\n--B--\r\n",
         "x",
         {}},
        {"boundary named in the body only is single part",
         "Content-Type: text/plain\r\n\r\nboundary=\"B\"\r\n--B\r\nx\r\n",
         "boundary=\"B\"\r\n--B\r\nx",
         {}},
        {"last part without closing delimiter is kept",
         "Content-Type: multipart/mixed; boundary=\"B\"\r\n\r\n--B\r\n\r\none\r\n--B\r\n"
         "Content-Type: application/octet-stream\r\nContent-Transfer-Encoding: base64\r\n"
         "Content-Disposition: attachment; filename=\"a.bin\"\r\n\r\nAAEC/w==\r\n.\r\n",
         "one",
         {{"a.bin", std::string("\0\1\2\xff", 4)}}},
        {"quoted-printable with LF line ends",
         "Content-Transfer-Encoding: quoted-printable\n\nsoft=\nbreak=3D\n.\n",
         "softbreak=",
         {}},
        {"prose that begins with begin is text, not an attachment",
         "Subject: s\r\n\r\nbeginning at 10:00 we meet.\r\nbring the papers\r\nend of message\r\n",
         "beginning at 10:00 we meet.\r\nbring the papers\r\nend of message",
         {}},
        {"empty boundary is single part",
         "Content-Type: multipart/mixed; boundary=\"\"\r\n\r\nbody\r\n",
         "body",
         {}},
        {"two text parts joined by a line break",
         "Content-Type: multipart/mixed; boundary=\"B\"\r\n\r\n--B\r\n\r\none\r\n--B\r\n\r\n"
         "two\r\n--B--\r\n",
         "one\r\ntwo",
         {}},
        {"adjacent boundary lines make an empty part",
         "Content-Type: multipart/mixed; boundary=\"B\"\r\n\r\n--B\r\n--B\r\n\r\nx\r\n--B--\r\n",
         "x",
         {}},
        {"description of a text part names no file",
         "Content-Type: multipart/mixed; boundary=\"B\"\r\n\r\n--B\r\n"
         "Content-Description: plan.txt (TXT file)\r\n\r\nraw\r\n--B--\r\n",
         "raw",
         {}},
        {"description names an attachment",
         "Content-Type: multipart/mixed; boundary=\"B\"\r\n\r\n--B\r\n"
         "Content-Description: plan.txt (TXT file)\r\n"
         "Content-Disposition: attachment\r\n\r\nraw\r\n--B--\r\n",
         "",
         {{"plan.txt", "raw"}}},
        {"header without its blank line keeps the body",
         "Content-Type: multipart/mixed; boundary=\"B\"\r\n\r\n--B\r\n"
         "Content-Type: text/plain\r\nfirst\r\n--B\r\nno header\r\n--B--\r\n",
         "first\r\nno header",
         {}},
        {"boundary only at the start of its line",
         "Content-Type: multipart/mixed; boundary=\"B\"\r\n\r\n--B\r\n\r\na --B b\r\n"
         "--B2\r\n--B \t\r\n\r\nc\r\n--B--\r\n",
         "a --B b\r\n--B2\r\nc",
         {}},
        {"a digest's parts are messages, each an attachment",
         "Content-Type: multipart/digest; boundary=\"D\"\r\n\r\n--D\r\n\r\n"
         "Subject: one\r\n\r\nfirst\r\n--D\r\n\r\nSubject: two\r\n\r\nsecond\r\n--D\r\n"
         "Content-Type: text/plain\r\n\r\nnote\r\n--D--\r\n",
         "note",
         {{"attachment.eml", "Subject: one\r\n\r\nfirst"},
          {"attachment.eml", "Subject: two\r\n\r\nsecond"}}},
        {"a digest of one message shows it as text",
         "Content-Type: multipart/digest; boundary=\"D\"\r\n\r\n--D\r\n\r\n"
         "Subject: one\r\n\r\nfirst\r\n--D--\r\n",
         "Subject: one\r\n\r\nfirst",
         {}},
        {"a parallel's parts are all read",
         "Content-Type: multipart/parallel; boundary=\"P\"\r\n\r\n--P\r\n\r\ntext\r\n--P\r\n"
         "Content-Type: image/gif\r\nContent-Transfer-Encoding: base64\r\n\r\nR0lGODlh\r\n"
         "--P--\r\n",
         "text",
         {{"attachment.gif", "GIF89a"}}},
        {"uuencoded block",
         "Subject: s\r\n\r\nbefore\r\nbegin 644 hi.txt\r\n#:&D*\r\n`\r\nend\r\nafter\r\n",
         "before\r\nafter",
         {{"hi.txt", "hi\n"}}},
    };
    for (const BodyCase& c : cases) {
        DecodedMail mail = Decode(c.text);
        EXPECT_EQ(c.body, mail.body) << c.name;
        EXPECT_EQ(c.attachments, mail.attachments) << c.name;
    }
}

// Mails as mailbox files, servers and gateways hand them on: the header begins behind the
// mailbox separator line and behind a UTF-8 byte order mark.
TEST(MailParserTest, HeaderBeginsBehindASeparatorLineAndAByteOrderMark)
{
    const std::string header = "From: Taro <taro@x.jp>\r\nSubject: s\r\n\r\nbody\r\n";
    const std::string separator = "From taro@x.jp Tue Dec 15 09:30:00 2026\r\n";
    const std::string mark = "\xEF\xBB\xBF";
    // The mark comes before the separator where both are present, so it has to be skipped first
    // for the separator to be found at the start of a line.
    for (const std::string& text :
         {header, separator + header, mark + header, mark + separator + header}) {
        DecodedMail mail = Decode(text);
        EXPECT_EQ("taro@x.jp", mail.fromAddress) << text;
        EXPECT_EQ("Taro", mail.fromName) << text;
        EXPECT_EQ("s", mail.subject) << text;
        EXPECT_EQ("body", mail.body) << text;
        // A fresh message is given the raw text, so the sender check has to get past the same mark
        // and separator as the decoding above.
        MailMessage message;
        message.SetText(Buf(text));
        EXPECT_TRUE(message.HasSender()) << text;
    }
    // A text without a header that begins with the word stays whole.
    EXPECT_EQ("From now on we meet at ten.\r\nSee you.",
              Decode("From now on we meet at ten.\r\nSee you.\r\n").body);
}

// A NUL byte in a field or a text is dropped; what follows it is read.
TEST(MailParserTest, NoNulHidesWhatFollowsIt)
{
    // Built by count, because a literal "\0" added to a std::string would be taken as empty.
    const std::string nul(1, '\0');
    // The NUL comes in three ways: raw in the subject, raw in the body and as the escape =00. The
    // other escapes, =1B, form the ISO-2022-JP shifts around 24 22, which becomes 82 A0 in
    // Shift_JIS. The body is therefore right only if quoted-printable is undone before the code is
    // converted.
    DecodedMail mail = Decode("From: a@x.jp\r\nSubject: a" + nul +
                              "b\r\nContent-Type: text/plain; charset=ISO-2022-JP\r\n"
                              "Content-Transfer-Encoding: quoted-printable\r\n\r\n"
                              "one=00two\r\n=1B$B$\"=1B(B" +
                              nul + "three\r\n");
    EXPECT_EQ("ab", mail.subject);
    EXPECT_EQ("onetwo\r\n\x82\xa0three", mail.body);
    // Here the NUL appears only once the encoded words are decoded: YQBi is 61 00 62. Dropping NUL
    // bytes from the raw header alone would not give "ab".
    mail = Decode("From: =?UTF-8?Q?Ta=00ro?= <taro@x.jp>\r\nSubject: =?UTF-8?B?YQBi?=\r\n\r\nx" +
                  nul + "y\r\n");
    EXPECT_EQ("Taro", mail.fromName);
    EXPECT_EQ("ab", mail.subject);
    EXPECT_EQ("xy", mail.body);
}

// An attachment part whose Content-Disposition value is given.
std::string AttachmentMail(const std::string& disposition)
{
    // The disposition follows the semicolon directly, so it must bring its own blank or fold. It
    // stands last in the part's header, where folded lines still belong to it. The data AAEC/w==
    // is the four bytes 00 01 02 FF.
    return "Content-Type: multipart/mixed; boundary=\"=_part\"\r\n\r\n--=_part\r\n\r\ntext\r\n"
           "--=_part\r\nContent-Type: application/octet-stream\r\n"
           "Content-Transfer-Encoding: base64\r\nContent-Disposition: attachment;" +
           disposition + "\r\n\r\nAAEC/w==\r\n--=_part--\r\n";
}

TEST(MailParserTest, FileNamesInTheExtendedForm)
{
    // Two characters of two bytes each: JIS 3B71 becomes 8E 91 and 4E41 becomes 97 BF.
    const std::string kShiftJisName = "\x8e\x91\x97\xbf.pdf";  // 資料.pdf
    struct NameCase {
        const char* name;
        std::string disposition;
        std::string fileName;
    };
    // The continued case cuts the name between its two characters while the JIS shift is still
    // open: section 0 holds the escape that opens it, section 1 the one that closes it. The
    // sections must be joined in number order before the code is converted, since section 1 alone
    // would read as the letters NA. Only section 0 names the charset, and section 2 has no star
    // after its number, so it is taken as it stands. The plain filename loses to the extended one
    // although it comes first.
    const NameCase cases[] = {
        {"iso-2022-jp", " filename*=ISO-2022-JP''%1B%24B%3BqNA%1B%28B.pdf", kShiftJisName},
        {"continued extended sections",
         "\r\n filename*0*=iso-2022-jp''%1B%24B%3Bq;\r\n filename*1*=NA%1B%28B;\r\n "
         "filename*2=\".pdf\"",
         kShiftJisName},
        {"shift_jis with a language", " filename*=shift_jis'ja'%8E%91%97%BF.pdf", kShiftJisName},
        {"euc-jp", " filename*=EUC-JP''%BB%F1%CE%C1.pdf", kShiftJisName},
        {"utf-8", " filename*=utf-8''%E8%B3%87%E6%96%99.pdf", kShiftJisName},
        {"plain sections", " filename*0=\"long-\"; filename*1=name.txt", "long-name.txt"},
        {"extended form wins over the plain one",
         " filename=\"plain.pdf\"; filename*=us-ascii''ext.pdf", "ext.pdf"},
        {"unquoted token", " filename=token.bin", "token.bin"},
        {"encoded word in quotes", " filename=\"=?ISO-2022-JP?B?GyRCO3FOQRsoQg==?=.pdf\"",
         kShiftJisName},
        {"utf-8 encoded word in quotes", " filename=\"=?UTF-8?B?6LOH5paZ?=.pdf\"", kShiftJisName},
    };
    for (const NameCase& c : cases) {
        DecodedMail mail = Decode(AttachmentMail(c.disposition));
        // The text part must stay alone in the body; a part whose name was not understood must not
        // slip in there.
        EXPECT_EQ("text", mail.body) << c.name;
        ASSERT_EQ(1u, mail.attachments.size()) << c.name;
        EXPECT_EQ(c.fileName, mail.attachments[0].first) << c.name;
        EXPECT_EQ(std::string("\0\1\2\xff", 4), mail.attachments[0].second) << c.name;
    }
    // The name parameter of Content-Type is read the same way.
    DecodedMail mail = Decode(
        "Content-Type: multipart/mixed; boundary=_p_\r\n\r\n--_p_\r\n"
        "Content-Type: application/pdf; name*=ISO-2022-JP''%1B%24B%3BqNA%1B%28B.pdf\r\n"
        "Content-Transfer-Encoding: base64\r\n\r\nAAEC/w==\r\n--_p_--\r\n");
    ASSERT_EQ(1u, mail.attachments.size());
    EXPECT_EQ(kShiftJisName, mail.attachments[0].first);
}

TEST(MailParserTest, CharsetParameterNamesTheCode)
{
    // EUC-JP hiragana a is A4 A2, which the detection alone takes for Shift_JIS.
    struct CharsetCase {
        const char* name;
        std::string text;
        std::string subject;
        std::string body;
    };
    // A raw subject has no label of its own and takes the code of the text part, even when that
    // part lies inside a multipart mail. The data pKKkpA== is A4 A2 A4 A4, which EUC-JP turns into
    // 82 A0 82 A2. Code page 932 has no é, so it is expected as the substitute 81 AC. The literals
    // are split before "caf" because a hex escape would take those letters as further digits.
    const CharsetCase cases[] = {
        {"base64 euc-jp body",
         "Content-Type: text/plain; charset=EUC-JP\r\n"
         "Content-Transfer-Encoding: base64\r\n\r\npKKkpA==\r\n",
         "", "\x82\xa0\x82\xa2"},
        {"8-bit euc-jp body and raw subject",
         "Subject: \xa4\xa2\r\n"
         "Content-Type: text/plain; charset=\"euc-jp\"\r\nContent-Transfer-Encoding: 8bit\r\n\r\n"
         "\xa4\xa2\xa4\xa4\r\n",
         "\x82\xa0", "\x82\xa0\x82\xa2"},
        {"raw subject read in the text part's code",
         "Subject: \xa4\xa2\r\nContent-Type: multipart/mixed; boundary=B\r\n\r\n--B\r\n"
         "Content-Type: text/plain; charset=x-euc-jp\r\n\r\n\xa4\xa2\r\n--B--\r\n",
         "\x82\xa0", "\x82\xa0"},
        {"jis escapes win over the label",
         "Content-Type: text/plain; charset=EUC-JP\r\n\r\n"
         "\x1b$B$\"\x1b(B\r\n",
         "", "\x82\xa0"},
        {"shift_jis label", "Content-Type: text/plain; charset=Shift_JIS\r\n\r\n\xe0\xa2\r\n", "",
         "\xe0\xa2"},
        {"no label keeps the detection", "Content-Type: text/plain\r\n\r\n\x82\xa0\r\n", "",
         "\x82\xa0"},
        {"base64 utf-8 body",
         "Content-Type: text/plain; charset=\"UTF-8\"\r\n"
         "Content-Transfer-Encoding: base64\r\n\r\n44GC44GE\r\n",
         "", "\x82\xa0\x82\xa2"},
        {"8-bit utf-8 body and raw subject",
         "Subject: \xe3\x81\x82\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n"
         "\xe3\x81\x82"
         "caf\xc3\xa9\r\n",
         "\x82\xa0",
         "\x82\xa0"
         "caf\x81\xac"},
    };
    for (const CharsetCase& c : cases) {
        DecodedMail mail = Decode(c.text);
        EXPECT_EQ(c.subject, mail.subject) << c.name;
        EXPECT_EQ(c.body, mail.body) << c.name;
    }
}

// A text file attached in UTF-8 keeps its bytes, which code page 932 could not all hold; one
// in another code becomes Shift_JIS as the body does.
TEST(MailParserTest, TextAttachmentsInUtf8KeepTheirBytes)
{
    // Nine bytes: a hiragana of three, a character of four that code page 932 lacks, and CRLF. The
    // base64 text below holds the same bytes.
    const std::string kUtf8 = "\xe3\x81\x82\xf0\x9f\x98\x80\r\n";
    // The label counts in lower case with a hyphen as well as in upper case without one.
    for (const char* charset : {"utf-8", "UTF8"}) {
        DecodedMail mail = Decode(
            "Content-Type: multipart/mixed; boundary=_p_\r\n\r\n--_p_\r\n"
            "Content-Type: text/plain; charset=" +
            std::string(charset) +
            "; name=a.txt\r\nContent-Transfer-Encoding: base64\r\n\r\n44GC8J+YgA0K\r\n"
            "--_p_\r\nContent-Type: text/plain; charset=euc-jp; name=b.txt\r\n\r\n\xa4\xa2\r\n"
            "--_p_--\r\n");
        // Both parts are text/plain, but their name parameter makes them attachments, even without
        // a Content-Disposition.
        ASSERT_EQ(2u, mail.attachments.size()) << charset;
        EXPECT_EQ(kUtf8, mail.attachments[0].second) << charset;
        // Only the converted character is compared, so the test leaves open what follows it in the
        // data.
        EXPECT_EQ("\x82\xa0", mail.attachments[1].second.substr(0, 2)) << charset;
    }
}

TEST(MailParserTest, JisBodyAndSubjectBecomeShiftJis)
{
    DecodedMail mail = Decode(
        "Subject: =?iso-2022-jp?B?GyRCJCIbKEI=?=\r\n =?ISO-2022-JP?B?GyRCJCQbKEI=?=\r\n"
        "Content-Type: text/plain; charset=ISO-2022-JP\r\n\r\n\x1b$B$\"\x1b(B\r\n");
    // The fold between the two encoded words is white space in the raw header and must vanish when
    // both are decoded.
    EXPECT_EQ("あい", mail.subject);  // no blank between adjacent encoded words
    EXPECT_EQ("あ", mail.body);
}

TEST(MailParserTest, NestingIsBoundedAndReadsStayInsideTheText)
{
    // Each header opens a multipart whose first part begins with the next header, so the mail asks
    // for 200 levels, and none of the boundaries is closed.
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "Content-Type: multipart/mixed; boundary=\"b" + std::to_string(i) +
                "\"\r\n\r\n--b" + std::to_string(i) + "\r\n";
    text += "\r\ninner\r\n";
    MailString mail(text.c_str());
    MailParser parser;
    parser.Parse(&mail);
    int depth = 0;
    // Follows the first child downwards and counts the entities that have children, so the leaf
    // that holds the remaining text is not counted.
    for (const MimeEntity* entity = parser.GetRoot(); entity && entity->GetChildCount() > 0;
         entity = entity->GetChild(0))
        ++depth;
    EXPECT_LE(depth, MimeEntity::kMaxDepth);
    parser.Parse(nullptr);  // keeps the tree
    EXPECT_NE(nullptr, parser.GetRoot());
}

// Notes each point that the decoding has read through and spoils the bytes before it, as a
// mapped file whose pages were given back would if a read came back to them.
class SpoilingProgress : public TextReadProgress {
public:
    // Keeps only the pointer, so the buffer must be writable and outlive this object.
    SpoilingProgress(unsigned char* text, size_t length) : text_(text), length_(length) {}
    // The end is one past the last byte read. It must lie in the buffer and grow with each call,
    // so reporting the same point twice fails. A failed assertion leaves this function before
    // anything is overwritten or noted.
    void Passed(const unsigned char* end) override
    {
        ASSERT_GT(end, text_);
        ASSERT_LE(end, text_ + length_);
        const size_t at = static_cast<size_t>(end - text_);
        ASSERT_TRUE(ends.empty() || at > ends.back());
        // Overwrites only what was read since the last call: after reports at 100 and 250, the
        // second fills bytes 100 to 249. The first call starts at 0 and so spoils the header too.
        std::fill(text_ + (ends.empty() ? 0 : ends.back()), text_ + at, '?');
        ends.push_back(at);
    }
    std::vector<size_t> ends;

private:
    unsigned char* text_;
    size_t length_;
};

// A long text part is read through once, front to back, in the blocks it is converted in: the
// holder of the mail is told how far, and the body comes out the same although everything
// before that point is spoilt as it goes.
TEST(MailParserTest, LongTextPartIsReadThroughOnce)
{
    struct LongCase {
        const char* charset;
        std::string line;
    };
    // The three lines give the same Shift_JIS text of 12 bytes from 24, 12 and 13 bytes of input,
    // which covers a conversion that halves the length, a plain copy and one that shrinks it
    // slightly.
    const LongCase cases[] = {
        {"ISO-2022-JP", "\x1b$B$\"$$\x1b(B abc \x1b(I1\x1b(B\r\n"},  // converted
        {"Shift_JIS", "\x82\xa0\x82\xa2 abc \xb1\r\n"},              // copied
        {"EUC-JP", "\xa4\xa2\xa4\xa4 abc \x8e\xb1\r\n"},             // converted
    };
    for (const LongCase& c : cases) {
        std::string header =
            "From: a@example.jp\r\nSubject: long\r\n"
            "Content-Type: text/plain; charset=" +
            std::string(c.charset) + "\r\n\r\n";
        std::string text = header;
        while (text.size() < header.size() + 300000) text += c.line;
        // Decoded from the untouched text without a progress object, as the reference for the run
        // on the spoilt copy.
        const std::string expected = Decode(text).body;
        // Guards against a reference that is itself cut short. The ISO-2022-JP case has the
        // smallest share, about 150000 bytes from 300000.
        ASSERT_GT(expected.size(), 100000u) << c.charset;

        std::vector<unsigned char> bytes(text.begin(), text.end());
        SpoilingProgress progress(bytes.data(), bytes.size());
        MailMessage message;
        message.DecodeText(bytes.data(), static_cast<uint32_t>(bytes.size()), &progress);
        EXPECT_EQ(expected, Str(message.GetBody())) << c.charset;
        // The header is overwritten by the first report, so the subject must have been taken out
        // before that.
        EXPECT_EQ("long", Str(message.GetSubject())) << c.charset;
        // Several reports are required, since a single one at the end would mean that the text was
        // not handed back block by block.
        ASSERT_GE(progress.ends.size(), 4u) << c.charset;
        // The last report may fall short of the end by up to one line, which leaves room for the
        // final line break.
        EXPECT_GE(progress.ends.back(), text.size() - c.line.size()) << c.charset;
    }
}

// The data in base64 lines of 76 characters, with a line break after the last.
std::string Base64Lines(const std::string& data)
{
    // The result is copied into a string before the codec goes out of scope. A negative length
    // means failure and gives an empty string, which the comparison in the caller then shows.
    Base64Codec codec;
    const char* text = nullptr;
    const int length = codec.Encode(1, static_cast<int>(data.size()), data.data(), &text);
    return length < 0 ? std::string() : std::string(text, size_t(length)) + "\r\n";
}

// Long parts in base64, quoted-printable and without a transfer encoding, as attachments and as
// text, are read through once too, in blocks, and come out whole although everything before
// each point that the holder was told of is spoilt: quoted-printable escapes cut by soft breaks
// and stuffed dots lie wherever the blocks end.
TEST(MailParserTest, LongEncodedPartsAreReadThroughOnce)
{
    std::string data;
    // The fixed seed gives the same data on each run. The unsigned product wraps at 32 bits by
    // definition, and the top byte is used because the low bits of such a generator repeat after
    // short periods.
    uint32_t seed = 17;
    for (int i = 0; i < 200000; ++i) {
        seed = seed * 1664525u + 1013904223u;
        data += static_cast<char>(seed >> 24);
    }
    std::string quoted;
    std::string unquoted;
    std::string stuffed;
    std::string unstuffed;
    while (quoted.size() < 300000) {
        // The escape =41 is cut by a soft break between its digits: "=4=\r\n1" must give "A". The
        // doubled dot at the line start loses one dot, =3D gives "=", and "soft=\r\nbreak" closes
        // up. Each round adds 33 encoded bytes and the 20 they stand for, so the quoted and
        // unquoted strings must be changed together.
        quoted += "..a=4=\r\n1b=3D\r\nsoft=\r\nbreak =7E\r\n";
        unquoted += ".aAb=\r\nsoftbreak ~\r\n";
        stuffed += "..dotted\r\nplain line\r\n";
        unstuffed += ".dotted\r\nplain line\r\n";
    }
    const std::string attachment = "Content-Disposition: attachment; filename=\"a.bin\"\r\n";
    const std::string text = "Content-Type: text/plain; charset=us-ascii\r\n";
    struct LongCase {
        const char* name;
        std::string header;
        std::string body;
        std::string expected;  // the attachment's data, or the text
        bool isText;
    };
    // The attachments keep their last line break, as these mails have no boundary line to claim
    // it, while the texts are expected without it, hence size() - 2. The base64 text keeps its
    // doubled dots: stuffing applies to the lines of the mail, and those lines hold base64
    // characters, so dots that appear after decoding are data.
    const LongCase cases[] = {
        {"base64 attachment", "Content-Transfer-Encoding: base64\r\n" + attachment,
         Base64Lines(data), data, false},
        {"quoted-printable attachment",
         "Content-Transfer-Encoding: quoted-printable\r\n" + attachment, quoted, unquoted, false},
        {"plain attachment", attachment, stuffed, unstuffed, false},
        {"base64 text", "Content-Transfer-Encoding: base64\r\n" + text, Base64Lines(stuffed),
         stuffed.substr(0, stuffed.size() - 2), true},
        {"quoted-printable text", "Content-Transfer-Encoding: quoted-printable\r\n" + text, quoted,
         unquoted.substr(0, unquoted.size() - 2), true},
        {"stuffed text", text, stuffed, unstuffed.substr(0, unstuffed.size() - 2), true},
    };
    for (const LongCase& c : cases) {
        // The header strings end in a line break already, so the one added here makes the blank
        // line before the body.
        const std::string mail = "Subject: long\r\n" + c.header + "\r\n" + c.body;
        std::vector<unsigned char> bytes(mail.begin(), mail.end());
        SpoilingProgress progress(bytes.data(), bytes.size());
        MailMessage message;
        message.DecodeText(bytes.data(), static_cast<uint32_t>(bytes.size()), &progress);
        if (c.isText) {
            EXPECT_EQ(0, message.GetAttachmentCount()) << c.name;
            // Compared inside EXPECT_TRUE, so a failure names the case without printing both long
            // strings.
            EXPECT_TRUE(c.expected == Str(message.GetBody())) << c.name;
        } else {
            ASSERT_EQ(1, message.GetAttachmentCount()) << c.name;
            EXPECT_EQ("a.bin", Str(*message.GetAttachmentName(0))) << c.name;
            EXPECT_TRUE(c.expected == Str(*message.GetAttachmentData(0))) << c.name;
        }
        EXPECT_GE(progress.ends.size(), 3u) << c.name;
        // Here the last report must reach the very end of the mail, final line break included. The
        // conditional keeps back() from being called on an empty list, which is undefined.
        EXPECT_EQ(mail.size(), progress.ends.empty() ? 0 : progress.ends.back()) << c.name;
    }
}

}  // namespace
