#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "MailTestSupport.h"
#include "plugins/messages/mailtransport/Base64Codec.h"

namespace {

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t at; (at = text.find("\r\n", start)) != std::string::npos; start = at + 2)
        lines.push_back(text.substr(start, at - start));
    lines.push_back(text.substr(start));
    return lines;
}

std::string Compose(MailMessage& message)
{
    message.Compose();
    return Str(message.GetText());
}

std::string DecodedBase64Word(const std::string& word)
{
    const std::string prefix = "=?ISO-2022-JP?B?";
    EXPECT_EQ(0u, word.find(prefix)) << word;
    std::string encoded = word.substr(prefix.size(), word.size() - prefix.size() - 2);
    Base64Codec codec;
    const unsigned char* bytes = nullptr;
    int length = codec.Decode(1, int(encoded.size()), encoded.c_str(), &bytes);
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
    EXPECT_EQ("+0900", lines[1].substr(lines[1].size() - 5));
    size_t mime = text.find("MIME-Version: 1.0\r\n");
    ASSERT_NE(std::string::npos, mime);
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
    EXPECT_EQ("To: \"A\" <a@x.jp>,", lines[1]);
    EXPECT_EQ("\t<b@x.jp>", lines[2]);
    EXPECT_EQ(0u, lines[3].find("Cc: \"=?ISO-2022-JP?B?"));
    std::string word = lines[3].substr(5, lines[3].find("\" <") - 5);
    EXPECT_EQ("\x1b$B", DecodedBase64Word(word).substr(0, 3));
}

TEST(MailComposerTest, SubjectLinesCarry36Then42Bytes)
{
    MailMessage message;
    message.SetSubject(Buf(std::string(100, 's')));
    std::vector<std::string> lines = Lines(Compose(message));
    EXPECT_EQ("Subject: " + std::string(36, 's'), lines[0]);
    EXPECT_EQ("\t" + std::string(42, 's'), lines[1]);
    EXPECT_EQ("\t" + std::string(22, 's'), lines[2]);

    message.SetSubject(Buf("abc"));
    EXPECT_EQ("Subject: abc", Lines(Compose(message))[0]);

    message.SetSubject(Buf("会議"));
    std::string line = Lines(Compose(message))[0];
    std::string jis = DecodedBase64Word(line.substr(9));
    EXPECT_EQ("\x1b$B", jis.substr(0, 3));
    EXPECT_EQ("\x1b(J", jis.substr(jis.size() - 3));
}

TEST(MailComposerTest, BodyLinesAreFoldedAndDotStuffed)
{
    MailMessage message;
    message.SetBody(Buf(std::string(200, 'b') + "\r\n.\r\n.dot\r\nlast"));
    std::string text = Compose(message);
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
    for (uint32_t limit = 0; limit <= 80; ++limit) {
        ByteBuffer out;
        uint32_t used = MailMessage::EncodeJisLine(input, sizeof input - 1, limit, &out);
        uint32_t bound = limit < 1 ? 1 : (limit > 75 ? 76 : limit);
        EXPECT_LE(out.GetLength(), bound) << limit;
        std::string encoded = Str(out);
        if (encoded.find("\x1b$B") != std::string::npos) {
            EXPECT_EQ("\x1b(J", encoded.substr(encoded.rfind('\x1b'), 3)) << limit;
        }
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
    EXPECT_NE(std::string::npos,
              text.find("Content-Description: report.doc (DOC ﾌｧｲﾙ)\r\n"));
    EXPECT_EQ(std::string::npos, text.find("Content-Description: README"));
    // Empty body: the first attachment part follows the preamble directly.
    EXPECT_NE(std::string::npos,
              text.find("MIME format.\r\n\r\n------=_NextPart_000_"));
    size_t at = text.find("boundary=\"") + 10;
    std::string boundary = text.substr(at, text.find('"', at) - at);
    ASSERT_EQ(36u, boundary.size());
    for (size_t i : {19u, 20u, 26u, 28u, 35u})
        EXPECT_TRUE(isdigit(boundary[i]) || (boundary[i] >= 'A' && boundary[i] <= 'F')) << boundary;
    EXPECT_EQ('.', boundary[27]);
}

TEST(MailComposerTest, UpperExtensionStepsOverDoubleByteCharacters)
{
    EXPECT_EQ("TXT", Str(MailMessage::GetUpperExtension(Buf("a.b\\note.txt"))));
    EXPECT_EQ("", Str(MailMessage::GetUpperExtension(Buf("dir.x\\README"))));
    // 0x83 0x5C is a katakana whose trail byte is '\\': not a folder separator.
    EXPECT_EQ("ｿﾌﾄ", Str(MailMessage::GetUpperExtension(Buf("x.ｿﾌﾄ"))));
    EXPECT_EQ("DAT", Str(MailMessage::GetUpperExtension(Buf("ソ.dat"))));
}

std::string RandomBytes(std::mt19937& random, size_t size)
{
    std::string bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random() & 0xFF);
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
    const std::string subject = "会議のお知らせ（第３回）とても長い件名を続けて書いてみます。abc 123";
    const std::string body = "本文です。\r\n.\r\n..two dots\r\nｶﾀｶﾅ と ASCII mixed\r\n\r\n最後の行";
    message.SetSubject(Buf(subject));
    message.SetBody(Buf(body));
    std::vector<std::pair<std::string, std::string>> files = {
        {"data.bin", RandomBytes(random, 1000)},
        {"資料.txt", std::string("\r\n.\r\n\0\xff", 7)},
        {"empty.dat", ""},
        {"big.bin", RandomBytes(random, 70000)},
    };
    for (const auto& file : files)
        message.AddAttachment(Buf(file.first), Buf(file.second));
    message.Compose();

    DecodedMail mail = Decode(Str(message.GetText()));
    EXPECT_EQ("taro@example.jp", mail.fromAddress);
    EXPECT_EQ("山田太郎", mail.fromName);
    std::vector<std::pair<std::string, std::string>> to = {
        {"hanako@example.jp", "ソフト表示"}, {"plain@example.jp", ""}};
    EXPECT_EQ(to, mail.recipients[0]);
    EXPECT_EQ("Mr. Cc", mail.recipients[1].at(0).second);
    EXPECT_EQ("bcc@example.jp", mail.recipients[2].at(0).first);
    EXPECT_EQ(subject, mail.subject);
    EXPECT_EQ(body, mail.body);
    EXPECT_EQ(files, mail.attachments);
}

}
