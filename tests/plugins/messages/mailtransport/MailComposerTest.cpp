/*
 * Fills a MailMessage, composes it, and checks the raw text that comes out; several tests also
 * send that text through Decode to see that the values survive the round trip. Buf and Str convert
 * between std::string and the ByteBuffer that the mail classes take. Checks by line index rely on
 * the header order From, To, Cc, Subject, Date, where a header with no value takes up no line, so
 * the same index can mean another header in the next test. The tests share no message, but the
 * time zone and memory tests change settings of the whole process and put them back at their end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "MailTestSupport.h"
#include "foundation/MessageBoxSeam.h"
#include "plugins/messages/mailtransport/Base64Codec.h"
#include "plugins/messages/mailtransport/MailMemory.h"
#include "plugins/messages/mailtransport/TransferDecoder.h"

#include <cstdlib>
#include <ctime>

namespace {

// Splits only at CRLF, so a lone CR or LF stays inside its line. The piece after the last CRLF is
// kept even when empty: "a\r\n" gives "a" and "", and an empty text gives one empty line, so index
// 0 exists for whatever text comes in.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t at; (at = text.find("\r\n", start)) != std::string::npos; start = at + 2)
        lines.push_back(text.substr(start, at - start));
    lines.push_back(text.substr(start));
    return lines;
}

// Drops the result of Compose, so a failure shows up only in the text checks that follow. Tests
// where success itself matters call message.Compose() and assert it.
std::string Compose(MailMessage& message)
{
    message.Compose();
    return Str(message.GetText());
}

std::string DecodedBase64Word(const std::string& word)
{
    const std::string prefix = "=?ISO-2022-JP?B?";
    EXPECT_EQ(0u, word.find(prefix)) << word;
    // Cuts the 16 characters of the prefix and the closing "?=", so the argument must be one whole
    // encoded word with nothing around it. A word shorter than the prefix makes substr throw,
    // because the EXPECT above it does not stop the function.
    std::string encoded = word.substr(prefix.size(), word.size() - prefix.size() - 2);
    Base64Codec codec;
    const unsigned char* bytes = nullptr;
    int length = codec.Decode(1, int(encoded.size()), encoded.c_str(), &bytes);
    // The bytes are copied while the codec is still alive, so the result does not depend on the
    // buffer behind the pointer. A length of zero or less gives an empty string.
    return length > 0 ? std::string(reinterpret_cast<const char*>(bytes), size_t(length)) : "";
}

TEST(MailComposerTest, EmptyBodyWithoutAttachmentsEndsAfterTheMimeLine)
{
    MailMessage message;
    message.SetFromAddress(Buf("me@x.jp"));
    std::string text = Compose(message);
    std::vector<std::string> lines = Lines(text);
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ("From: <me@x.jp>", lines[0]);
    EXPECT_EQ(0u, lines[1].find("Date: "));
    size_t mime = text.find("MIME-Version: 1.0\r\n");
    ASSERT_NE(std::string::npos, mime);
    // 19 is the length of "MIME-Version: 1.0\r\n". What remains is the blank line that ends the
    // headers and then the dot line that ends the mail; the CRLF of the blank line also serves as
    // the one before the dot.
    EXPECT_EQ("\r\n.\r\n", text.substr(mime + 19));
    EXPECT_EQ(std::string::npos, text.find("Content-Type"));
}

TEST(MailComposerTest, AddressHeadersSkipEmptyAddressesAndCarryNoTrailingComma)
{
    MailMessage message;
    message.SetFromAddress(Buf("me@x.jp"));
    message.AddAddress(MailMessage::kTo, Buf(""), Buf("nobody"));
    message.AddAddress(MailMessage::kTo, Buf("a@x.jp"), Buf("A"));
    message.AddAddress(MailMessage::kTo, Buf("b@x.jp"), Buf(""));
    message.AddAddress(MailMessage::kTo, Buf(""), Buf(""));
    message.AddAddress(MailMessage::kCc, Buf("c@x.jp"), Buf("山田"));
    std::vector<std::string> lines = Lines(Compose(message));
    // The entry with a name but no address is dropped whole. The comma after A is there because b
    // follows; the empty entry after b must not leave one behind b, which is why the line below
    // ends at the bracket.
    EXPECT_EQ("To: A <a@x.jp>,", lines[1]);
    EXPECT_EQ("\t<b@x.jp>", lines[2]);
    EXPECT_EQ(0u, lines[3].find("Cc: =?ISO-2022-JP?B?"));
    // 4 is the length of "Cc: ", so the count taken is the position of " <" less 4, which leaves
    // just the encoded word.
    std::string word = lines[3].substr(4, lines[3].find(" <") - 4);
    // ESC $ B switches ISO-2022-JP to two-byte kanji, so finding it first shows that the name was
    // really converted and not just wrapped in Base64.
    EXPECT_EQ("\x1b$B", DecodedBase64Word(word).substr(0, 3));
}

// An encoded word stands bare in a display name (RFC 2047 forbids one in quotes, and strict
// readers leave it undecoded there); a plain name is quoted only when it is not atoms apart
// by single blanks, or would read as an encoded word.
TEST(MailComposerTest, DisplayNamesAreEncodedWordsBareOrQuotedOnlyWhenNeeded)
{
    struct Case {
        const char* name;
        const char* written;   // what stands before " <address>"; "" for an encoded word
        const char* readBack;  // what the parser reads ("" when it is not checked)
    };
    const Case cases[] = {
        {"Bob", "Bob", "Bob"},
        {"Bob Smith", "Bob Smith", "Bob Smith"},
        {"o'Neil+x", "o'Neil+x", "o'Neil+x"},
        {"Mr. Cc", "\"Mr. Cc\"", "Mr. Cc"},
        {"Bob  Smith", "\"Bob  Smith\"", "Bob  Smith"},
        {" Bob", "\" Bob\"", ""},
        {"Smith, Bob", "\"Smith, Bob\"", "Smith, Bob"},
        // Our reader, lenient, decodes even a quoted encoded word: not read back.
        {"=?ISO-2022-JP?B?x?=", "\"=?ISO-2022-JP?B?x?=\"", ""},
        {"山田 太郎", "", "山田 太郎"},
        {"ｶﾀｶﾅ \"課\"", "", "カタカナ \"課\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MailMessage message;
        message.SetFromAddress(Buf("me@x.jp"));
        message.AddAddress(MailMessage::kTo, Buf("to@x.jp"), Buf(c.name));
        std::string text = Compose(message);
        std::string line = Lines(text)[1];
        std::string written = line.substr(4, line.rfind(" <to@x.jp>") - 4);
        if (*c.written) {
            EXPECT_EQ(c.written, written);
        } else {
            EXPECT_EQ(0u, written.find("=?ISO-2022-JP?B?")) << written;
            EXPECT_EQ(std::string::npos, written.find('"')) << written;
        }
        if (*c.readBack) {
            // The lists in recipients are indexed 0 for To, 1 for Cc and 2 for Bcc, and each entry
            // is a pair of address and name. Using at(0) makes an empty list throw instead of
            // reading past its end.
            EXPECT_EQ(c.readBack, Decode(text).recipients[0].at(0).second);
        }
    }
}

// Attachment names go out 7-bit: a plain one as it is; any other as ISO-2022-JP in encoded
// words for name= and in the RFC 2231 form for filename, folded into lines of at most 76
// characters; and they come back as they were.
TEST(MailComposerTest, AttachmentNamesGoOutSevenBitAndComeBack)
{
    // The names cover four paths: plain ASCII, a short Japanese name, one too long for a single
    // line, and characters that need escaping inside quotes. The numbered and unnumbered filename*
    // checks below need both the short and the long one.
    const std::vector<std::string> names = {
        "report.doc",
        "資料.txt",
        "議事録_第２回会議_資料一式_最終版_営業部提出用_ABCDEFGHIJ_ｶﾀｶﾅ入り.txt",
        "quote\"and back\\slash.txt",
    };
    MailMessage message;
    message.SetFromAddress(Buf("me@x.jp"));
    message.SetBody(Buf("body"));
    for (const std::string& name : names) message.AddAttachment(Buf(name), Buf("data"));
    ASSERT_TRUE(message.Compose());
    std::string text = Str(message.GetText());
    // The loop variable must be unsigned: where char is signed, a byte such as 0x82 would be
    // negative and pass as less than 0x80.
    for (unsigned char c : text) EXPECT_LT(c, 0x80);
    for (const std::string& line : Lines(text)) {
        // Only continuation lines, Content-D... lines and the Content-Type of the application
        // parts are held to 76. For an empty line, line[0] reads the terminating null, which
        // std::string permits.
        if (line[0] == '\t' || line.find("Content-D") == 0 || line.find("Content-Type: a") == 0) {
            EXPECT_LE(line.size(), 76u) << line;
        }
    }
    EXPECT_NE(std::string::npos, text.find(" name=\"report.doc\"\r\n"));
    EXPECT_NE(std::string::npos, text.find(" filename=\"report.doc\"\r\n"));
    EXPECT_NE(std::string::npos, text.find("\tname=\"=?ISO-2022-JP?B?"));
    EXPECT_NE(std::string::npos, text.find("\tfilename*=ISO-2022-JP''%1B$B"));
    EXPECT_NE(std::string::npos, text.find("\tfilename*0*=ISO-2022-JP''%1B$B"));
    EXPECT_NE(std::string::npos, text.find("\tfilename*1*="));
    DecodedMail mail = Decode(text);
    ASSERT_EQ(names.size(), mail.attachments.size());
    for (size_t i = 0; i < names.size(); ++i) {
        // Half-width katakana go out as their full-width forms.
        std::string expected = names[i];
        size_t kana = expected.find("ｶﾀｶﾅ");
        // The length replaced is counted in bytes, and the full-width form is longer than the
        // half-width one, so the rest of the name moves along.
        if (kana != std::string::npos)
            expected.replace(kana, std::string("ｶﾀｶﾅ").size(), "カタカナ");
        EXPECT_EQ(expected, mail.attachments[i].first);
    }
}

TEST(MailComposerTest, SubjectLinesCarry36Then42Bytes)
{
    MailMessage message;
    // 100 characters split as 36 + 42 + 22. The first line has less room because "Subject: " comes
    // before the value, while the following lines begin with just a tab.
    message.SetSubject(Buf(std::string(100, 's')));
    std::vector<std::string> lines = Lines(Compose(message));
    EXPECT_EQ("Subject: " + std::string(36, 's'), lines[0]);
    EXPECT_EQ("\t" + std::string(42, 's'), lines[1]);
    EXPECT_EQ("\t" + std::string(22, 's'), lines[2]);

    // The same message is composed again, so the new subject must replace the old one and the text
    // must be built afresh, not added to the previous text.
    message.SetSubject(Buf("abc"));
    EXPECT_EQ("Subject: abc", Lines(Compose(message))[0]);

    message.SetSubject(Buf("会議"));
    std::string line = Lines(Compose(message))[0];
    std::string jis = DecodedBase64Word(line.substr(9));
    EXPECT_EQ("\x1b$B", jis.substr(0, 3));
    // ESC ( J leaves kanji mode. It must stand inside the encoded word, since each word has to
    // begin and end in the single-byte set.
    EXPECT_EQ("\x1b(J", jis.substr(jis.size() - 3));
}

TEST(MailComposerTest, BodyLinesAreFoldedAndDotStuffed)
{
    MailMessage message;
    // The long line must fold into 76 + 76 + 48 = 200 characters. The lone dot and ".dot" each
    // gain a second dot, because SMTP takes a line holding just a dot as the end of the mail and
    // the receiver strips one leading dot.
    message.SetBody(Buf(std::string(200, 'b') + "\r\n.\r\n.dot\r\nlast"));
    std::string text = Compose(message);
    // The first blank line ends the headers, so the body begins 4 bytes after the place where the
    // two CRLFs start.
    size_t start = text.find("\r\n\r\n") + 4;
    std::vector<std::string> lines = Lines(text.substr(start));
    ASSERT_GE(lines.size(), 7u);
    EXPECT_EQ(76u, lines[0].size());
    EXPECT_EQ(76u, lines[1].size());
    EXPECT_EQ(48u, lines[2].size());
    EXPECT_EQ("..", lines[3]);
    EXPECT_EQ("..dot", lines[4]);
    EXPECT_EQ("last", lines[5]);
    EXPECT_EQ("", lines[6]);
    EXPECT_EQ(".", lines[7]);
}

TEST(MailComposerTest, JisLineNeverExceedsItsLimitAndClosesKanji)
{
    const unsigned char input[] = "あいうえおかきくけこabc";
    // Runs past both ends of the useful range: a limit of 0 counts as 1, a limit of 40 stays 40,
    // and 76 to 80 all come down to 76.
    for (uint32_t limit = 0; limit <= 80; ++limit) {
        ByteBuffer out;
        uint32_t used = MailMessage::EncodeJisLine(input, sizeof input - 1, limit, &out);
        uint32_t bound = limit < 1 ? 1 : (limit > 75 ? 76 : limit);
        EXPECT_LE(out.GetLength(), bound) << limit;
        std::string encoded = Str(out);
        // The last escape sequence in the output must be the one that leaves kanji mode, however
        // early the limit cut the text. Output without kanji has no escape to close and is not
        // checked.
        if (encoded.find("\x1b$B") != std::string::npos) {
            EXPECT_EQ("\x1b(J", encoded.substr(encoded.rfind('\x1b'), 3)) << limit;
        }
        // The input starts with a two-byte character, which needs 3 bytes of escape, 2 of data and
        // 3 of closing escape. From 8 on there is room for it, so the call must consume something;
        // a caller looping over the text would otherwise never advance.
        if (limit >= 8) {
            EXPECT_GT(used, 0u);
        }
    }
}

TEST(MailComposerTest, AttachmentPartsAndDescriptions)
{
    MailMessage message;
    message.SetFromAddress(Buf("me@x.jp"));
    message.AddAttachment(Buf("report.doc"), Buf("x"));
    message.AddAttachment(Buf("README"), Buf("y"));
    std::string text = Compose(message);
    // The description goes out as encoded words (its katakana are not 7-bit).
    size_t description = text.find("Content-Description: ");
    ASSERT_NE(std::string::npos, description);
    // 21 is the length of "Content-Description: ". The value runs to the next header and may be
    // folded, so CR, LF and tab are taken out before the encoded words are decoded.
    size_t valueStart = description + 21;
    size_t valueEnd = text.find("\r\nContent-Disposition", valueStart);
    std::string folded = text.substr(valueStart, valueEnd - valueStart);
    std::string unfolded;
    for (char c : folded) {
        if (c != '\r' && c != '\n' && c != '\t') unfolded += c;
    }
    ByteBuffer value = Buf(unfolded);
    ByteBuffer decoded;
    TransferDecoder::DecodeEncodedWords(value, 0, value.GetLength(), decoded);
    EXPECT_EQ("report.doc (DOC ファイル)", Str(decoded));
    // README has no extension, so its part carries no description: the search from the end of the
    // first one must find nothing more.
    EXPECT_EQ(std::string::npos, text.find("Content-Description: ", valueEnd));
    // Empty body: the first attachment part follows the preamble directly.
    EXPECT_NE(std::string::npos, text.find("MIME format.\r\n\r\n------=_NextPart_000_"));
    size_t at = text.find("boundary=\"") + 10;
    std::string boundary = text.substr(at, text.find('"', at) - at);
    ASSERT_EQ(36u, boundary.size());
    // After a lead of 19 characters the boundary has two runs of eight hexadecimal digits, at 19
    // to 26 and 28 to 35, joined by the dot at 27. The positions sampled include both ends of each
    // run.
    for (size_t i : {19u, 20u, 26u, 28u, 35u})
        EXPECT_TRUE(isdigit(boundary[i]) || (boundary[i] >= 'A' && boundary[i] <= 'F')) << boundary;
    EXPECT_EQ('.', boundary[27]);
}

TEST(MailComposerTest, UpperExtensionStepsOverDoubleByteCharacters)
{
    // A dot counts only after the last folder separator: "a.b\\note.txt" gives txt, raised to
    // upper case, while in "dir.x\\README" the sole dot belongs to the folder and the result is
    // empty.
    EXPECT_EQ("TXT", Str(MailMessage::GetUpperExtension(Buf("a.b\\note.txt"))));
    EXPECT_EQ("", Str(MailMessage::GetUpperExtension(Buf("dir.x\\README"))));
    // 0x83 0x5C is a katakana whose trail byte is '\\': not a folder separator.
    EXPECT_EQ("ｿﾌﾄ", Str(MailMessage::GetUpperExtension(Buf("x.ｿﾌﾄ"))));
    EXPECT_EQ("DAT", Str(MailMessage::GetUpperExtension(Buf("ソ.dat"))));
}

// Takes the low 8 bits of each draw, so NUL, CR, LF and dots can all occur. The generator moves on
// with each call, so with a fixed seed the bytes repeat from run to run as long as the calls keep
// their order.
std::string RandomBytes(std::mt19937& random, size_t size)
{
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random() & 0xFF);
    return bytes;
}

TEST(MailComposerTest, ComposeThenDecodeRoundTrips)
{
    std::mt19937 random(7);
    MailMessage message;
    message.SetFromAddress(Buf("taro@example.jp"));
    message.SetFromName(Buf("山田太郎"));
    message.AddAddress(MailMessage::kTo, Buf("hanako@example.jp"), Buf("ソフト表示"));
    message.AddAddress(MailMessage::kTo, Buf("plain@example.jp"), Buf(""));
    message.AddAddress(MailMessage::kCc, Buf("cc@example.jp"), Buf("Mr. Cc"));
    message.AddAddress(MailMessage::kBcc, Buf("bcc@example.jp"), Buf(""));
    const std::string subject =
        "会議のお知らせ（第３回）とても長い件名を続けて書いてみます。abc 123";
    // Holds a lone dot, a line that already starts with two dots, an empty line and no final CRLF,
    // so both the stuffing and the exact end of the body must be undone on reading.
    const std::string body =
        "本文です。\r\n.\r\n..two dots\r\nカタカナ と ASCII mixed\r\n\r\n最後の行";
    message.SetSubject(Buf(subject));
    message.SetBody(Buf(body));
    // The text file is built with an explicit length of 7 because it contains a NUL, and it also
    // holds the sequence that ends an SMTP mail. The empty file must still come back as an
    // attachment of its own.
    std::vector<std::pair<std::string, std::string>> files = {
        {"data.bin", RandomBytes(random, 1000)},
        {"資料.txt", std::string("\r\n.\r\n\0\xff", 7)},
        {"empty.dat", ""},
        {"big.bin", RandomBytes(random, 70000)},
    };
    for (const auto& file : files) message.AddAttachment(Buf(file.first), Buf(file.second));
    message.Compose();

    DecodedMail mail = Decode(Str(message.GetText()));
    EXPECT_EQ("taro@example.jp", mail.fromAddress);
    EXPECT_EQ("山田太郎", mail.fromName);
    std::vector<std::pair<std::string, std::string>> to = {{"hanako@example.jp", "ソフト表示"},
                                                           {"plain@example.jp", ""}};
    EXPECT_EQ(to, mail.recipients[0]);
    EXPECT_EQ("Mr. Cc", mail.recipients[1].at(0).second);
    EXPECT_EQ("bcc@example.jp", mail.recipients[2].at(0).first);
    EXPECT_EQ(subject, mail.subject);
    EXPECT_EQ(body, mail.body);
    EXPECT_EQ(files, mail.attachments);
}

// Header values taken from received mail (a decoded "=0D=0A", a quote in a name) must not
// write header lines of their own nor break the quoting of a display name.
TEST(MailComposerTest, HeaderValuesCannotInjectLines)
{
    MailMessage message;
    message.SetFromAddress(Buf("me@x.jp"));
    message.SetFromName(Buf("Me\r\nBcc: spy1@evil.example"));
    message.AddAddress(MailMessage::kTo, Buf("to@x.jp\r\nBcc: spy2@evil.example"),
                       Buf("Bob \"The Builder\" Smith"));
    // The explicit length of 13 keeps the NUL and the line feed in the name and takes the
    // literal's own closing NUL as well; all three must be gone from the Cc line.
    message.AddAddress(MailMessage::kCc, Buf("cc@x.jp"), Buf(std::string("back\\slash\0\n", 13)));
    message.SetSubject(Buf("Re: hello\r\nBcc: spy3@evil.example\r\n\r\nfake body"));
    message.SetBody(Buf("body"));
    message.AddAttachment(Buf("a.txt\"\r\nX-Injected: 1"), Buf("data"));
    ASSERT_TRUE(message.Compose());
    std::string text = Str(message.GetText());
    EXPECT_EQ(std::string::npos, text.find('\0'));
    // Each CR needs its LF and each LF its CR, so no half of a line break may be left over from a
    // value. A CR at the very end would meet the string's terminating null and fail.
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            EXPECT_EQ('\n', text[i + 1]) << i;
        }
        if (text[i] == '\n') {
            EXPECT_EQ('\r', text[i - 1]) << i;
        }
    }
    for (const std::string& line : Lines(text)) {
        EXPECT_NE(0u, line.find("Bcc:")) << line;
        EXPECT_NE(0u, line.find("X-Injected")) << line;
    }
    std::vector<std::string> lines = Lines(text);
    // Line breaks are deleted, not turned into blanks, so the text after them runs on within the
    // same header. Quotes inside the name get a backslash, which keeps the quoted string whole.
    EXPECT_EQ("To: \"Bob \\\"The Builder\\\" Smith\" <to@x.jpBcc: spy2@evil.example>", lines[1]);
    EXPECT_EQ("Cc: \"back\\\\slash\" <cc@x.jp>", lines[2]);

    DecodedMail mail = Decode(text);
    EXPECT_EQ("Re: helloBcc: spy3@evil.examplefake body", mail.subject);
    ASSERT_EQ(1u, mail.recipients[0].size());
    EXPECT_EQ("Bob \"The Builder\" Smith", mail.recipients[0][0].second);
    EXPECT_EQ("back\\slash", mail.recipients[1].at(0).second);
    EXPECT_TRUE(mail.recipients[2].empty());
    EXPECT_EQ("body", mail.body);
    ASSERT_EQ(1u, mail.attachments.size());
}

// What goes out as "7bit" ISO-2022-JP holds only 7-bit bytes and only characters that
// readers of JIS X 0208 (with the NEC row 13) know.
TEST(MailComposerTest, OutgoingJisIsSevenBitJisX0208)
{
    struct JisCase {
        const char* name;
        std::string shiftJis;
        std::string jis;
    };
    const std::string in = "\x1b$B";
    const std::string out = "\x1b(J";
    // Each expected character is two 7-bit bytes between the escapes: the three half-width kana of
    // the first case become 3 + 6 + 3 = 12 bytes. The pair \". is the geta mark, written for
    // whatever has no equivalent. In the stray byte case the literal is split because "\x80b"
    // would be read as a single hexadecimal escape.
    const JisCase cases[] = {
        {"half-width katakana", "ｱｲｳ", in + "%\"%$%&" + out},
        {"voiced and semi-voiced marks join", "ｶﾞﾊﾟｳﾞｰ", in + "%,%Q%t!<" + out},
        {"a mark that joins nothing", "ﾞｱﾟ", in + "!+%\"!," + out},
        {"katakana between ASCII", "aｱb", "a" + in + "%\"" + out + "b"},
        {"NEC row 13 stays", "\x87\x40\x87\x8a", in + "-!-j" + out},
        {"NEC row 13 duplicates become JIS X 0208", "\x87\x9a", in + "\"h" + out},
        {"IBM extensions with an equivalent", "\xfa\x58\xfa\x4a\xfa\x54\xee\xf9",
         in + "-j-5\"L\"L" + out},
        {"IBM kanji without one", "\xfb\xfc", in + "\"." + out},
        {"user-defined area", "\xf0\x40", in + "\"." + out},
        {"unassigned cell", "\x85\x40", in + "\"." + out},
        {"stray 8-bit byte",
         "a\x80"
         "b",
         "a" + in + "\"." + out + "b"},
        {"lone lead byte at the end", "a\x82", "a" + in + "\"." + out},
        {"JIS X 0208 unchanged", "\x82\xa0\x88\x9f", in + "$\"0!" + out},
    };
    for (const JisCase& c : cases) {
        ByteBuffer encoded;
        uint32_t used =
            MailMessage::EncodeJisLine(reinterpret_cast<const unsigned char*>(c.shiftJis.data()),
                                       uint32_t(c.shiftJis.size()), 76, &encoded);
        // The whole input must be used up in one call, also where two source characters join into
        // one or a lead byte has no trail byte.
        EXPECT_EQ(c.shiftJis.size(), used) << c.name;
        EXPECT_EQ(c.jis, Str(encoded)) << c.name;
    }

    MailMessage message;
    message.SetFromAddress(Buf("me@x.jp"));
    message.AddAddress(MailMessage::kTo, Buf("to@x.jp"), Buf("ﾀﾛｳ"));
    message.SetSubject(Buf("ｶﾀｶﾅ①髙"));
    message.SetBody(Buf("ﾃｽﾄ \x87\x8a\xfa\x58\xfb\xfc\xf0\x40\r\n"));
    ASSERT_TRUE(message.Compose());
    std::string text = Str(message.GetText());
    for (unsigned char byte : text) ASSERT_LT(byte, 0x80u) << text;
    DecodedMail mail = Decode(text);
    EXPECT_EQ("タロウ", mail.recipients[0].at(0).second);
    EXPECT_EQ("カタカナ①〓", mail.subject);
    // Both codes for ㈱, the NEC one and the IBM one, come back as the same character. The CRLF
    // that ends the body as set is not part of the text read back.
    EXPECT_EQ("テスト ㈱㈱〓〓", mail.body);
}

// The Date line carries the machine's own zone: the local time it shows, less its offset,
// is the time of composing.
TEST(MailComposerTest, DateCarriesTheLocalOffset)
{
#ifdef _WIN32
    const char* const kZones[] = {"TZ=EST5EDT", "TZ=JST-9", "TZ=UTC0"};
#else
    const char* const kZones[] = {"TZ=America/New_York", "TZ=Asia/Tokyo", "TZ=UTC"};
#endif
    static const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const char* previous = std::getenv("TZ");
    // The old value is copied before the first putenv, which may change what the pointer from
    // getenv refers to.
    std::string restore = previous ? std::string("TZ=") + previous : "TZ=";
    for (const char* zone : kZones) {
        // On POSIX systems putenv keeps the pointer itself, so the buffer has to outlive the call
        // and is static. The tzset after it makes the runtime take up the new zone.
        static char setting[64];
        std::snprintf(setting, sizeof setting, "%s", zone);
        putenv(setting);
        tzset();
        MailMessage message;
        message.SetFromAddress(Buf("me@x.jp"));
        // The header shows whole seconds, so the time it stands for must lie between a reading
        // taken just before Compose and one taken just after, both ends included.
        int64_t before = int64_t(std::time(nullptr));
        ASSERT_TRUE(message.Compose());
        int64_t after = int64_t(std::time(nullptr));
        std::string date = Lines(Str(message.GetText()))[1];
        // "Date: Sun, 01 Jan 2026 12:34:56 -0500"
        ASSERT_EQ(37u, date.size()) << date;
        int day = std::stoi(date.substr(11, 2));
        // A month name not in the table gives 13, since find then returns the end of the array.
        int month = int(std::find(kMonths, kMonths + 12, date.substr(14, 3)) - kMonths) + 1;
        int year = std::stoi(date.substr(18, 4));
        int seconds = std::stoi(date.substr(23, 2)) * 3600 + std::stoi(date.substr(26, 2)) * 60 +
                      std::stoi(date.substr(29, 2));
        int sign = date[32] == '-' ? -1 : 1;
        // The offset is in seconds and signed: -0500 gives -18000, and subtracting it below adds
        // five hours to the local time.
        int offset =
            sign * (std::stoi(date.substr(33, 2)) * 3600 + std::stoi(date.substr(35, 2)) * 60);
        // Days since 1970 by the same calendar arithmetic as the written date.
        int64_t y = year - (month <= 2 ? 1 : 0);
        // The year is counted from March so that the leap day falls at its end. For 1 January
        // 2026, y is 2025, era 5, yoe 25 and doy 306, which gives 730485 + 9125 + 6 - 0 + 306 -
        // 719468 = 20454 days.
        int64_t era = y / 400;
        int64_t yoe = y - era * 400;
        int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
        int64_t days = era * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy - 719468;
        int64_t shown = days * 86400 + seconds - offset;
        EXPECT_LE(before, shown) << zone << " " << date;
        EXPECT_GE(after, shown) << zone << " " << date;
    }
    static char restored[256];
    std::snprintf(restored, sizeof restored, "%s", restore.c_str());
    putenv(restored);
    tzset();
}

// Answers 1 at once and shows nothing, so a message box asked for during the shortage cannot hold
// up the test run.
int QuietBox(void*, const char*, const char*, unsigned)
{
    return 1;
}

// Under a memory limit a mail is either composed whole or not at all: never a text that
// looks complete with an attachment or its terminator missing.
TEST(MailComposerTest, MemoryShortageFailsTheCompose)
{
    std::mt19937 random(5);
    const std::string attachment = RandomBytes(random, 300000);
    // Fills the message before the limit is set, so the shortage can strike only inside Compose.
    auto fill = [&](MailMessage& message) {
        message.SetFromAddress(Buf("me@x.jp"));
        message.AddAddress(MailMessage::kTo, Buf("to@x.jp"), Buf("宛先"));
        message.SetSubject(Buf("件名"));
        message.SetBody(Buf(std::string(20000, 'b') + "\r\n.dot\r\n"));
        message.AddAttachment(Buf("big.bin"), Buf(attachment));
    };
    MessageBoxHandler previous = SetMessageBoxHandler(QuietBox);
    int failures = 0;
    int successes = 0;
    // Limits grow by half each round (1024, 1536, 2304 and so on up to 8 MiB), so the failure
    // falls at different points of the composing.
    for (size_t limit = 1024; limit <= 8 * 1024 * 1024; limit = limit * 3 / 2) {
        MailMessage message;
        fill(message);
        MailMemory::SetBlockLimit(limit);
        bool composed = message.Compose();
        // Set back to 0 whatever Compose returned, so the small limit is not in force while the
        // text is read and decoded.
        MailMemory::SetBlockLimit(0);
        if (!composed) {
            ++failures;
            EXPECT_TRUE(message.GetText().IsEmpty()) << limit;
            continue;
        }
        ++successes;
        DecodedMail mail = Decode(Str(message.GetText()));
        ASSERT_EQ(1u, mail.attachments.size()) << limit;
        // Compared through EXPECT_TRUE, a mismatch prints just the limit and not two strings of
        // 300000 bytes.
        EXPECT_TRUE(attachment == mail.attachments[0].second) << limit;
        EXPECT_EQ("件名", mail.subject) << limit;
    }
    SetMessageBoxHandler(previous);
    // Both outcomes must occur; with one of them missing, the rounds would have tested only half
    // of the rule.
    EXPECT_GT(failures, 0);
    EXPECT_GT(successes, 0);
}

}  // namespace
