/*
 * Checks the mail transport's Base64, quoted-printable, encoded-word and uuencode codecs, with
 * tables for edge cases and generated bytes for round trips. Small helpers turn the codecs'
 * pointer-and-length or buffer results into std::string, so zero bytes take part in the
 * comparisons. Block-wise Base64 calls are held against the one-call result, with the caller
 * carrying the column or DecodeState from block to block. Generated data starts from fixed seeds,
 * so a failing length fails again on the next run. Decoded header words are expected as Shift_JIS
 * bytes.
 */
#include "plugins/messages/mailtransport/Base64Codec.h"
#include "plugins/messages/mailtransport/TransferDecoder.h"
#include "plugins/messages/mailtransport/UuCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <cstdio>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Source, start, end, output. DecodeEncodedWords also has a form that takes a charset, and this
// parameter type is what selects the four-argument one when it is passed to Decode.
typedef void (*RangeDecoder)(const ByteBuffer&, uint32_t, uint32_t, ByteBuffer&);

std::string Decode(RangeDecoder decode, const std::string& input)
{
    ByteBuffer in(input.data(), static_cast<uint32_t>(input.size()));
    // The output starts filled so that a decoder which appended to it, or left it alone on empty
    // input, would fail the comparison.
    ByteBuffer out("stale");
    decode(in, 0, in.GetLength(), out);
    return std::string(reinterpret_cast<const char*>(out.GetData()), out.GetLength());
}

// Copies the result while the codec is still alive; the pointer it hands out is not freed here.
// The strlen check shows that the text ends in a zero byte not counted in the length.
std::string Encode64(const std::string& data)
{
    Base64Codec codec;
    const char* text = nullptr;
    int length = codec.Encode(1, static_cast<int>(data.size()), data.data(), &text);
    EXPECT_GE(length, 0);
    EXPECT_EQ(static_cast<size_t>(length), std::strlen(text));
    return std::string(text, static_cast<size_t>(length));
}

// The decoded bytes, or "<error>".
std::string Decode64(const std::string& text)
{
    Base64Codec codec;
    const unsigned char* bytes = nullptr;
    // A negative length means failure and is kept apart from an empty result: "Q" holds no whole
    // byte, yet gives 0 and not an error.
    int length = codec.Decode(1, static_cast<int>(text.size()), text.data(), &bytes);
    if (length < 0) {
        EXPECT_EQ(nullptr, bytes);
        return "<error>";
    }
    // A zero byte follows the counted bytes, so the pointer must be usable even when nothing was
    // decoded.
    EXPECT_EQ(0, bytes[length]);
    return std::string(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
}

TEST(Base64Codec, EncodeLinesAndPadding)
{
    EXPECT_EQ("", Encode64(""));
    EXPECT_EQ("QQ==", Encode64("A"));
    EXPECT_EQ("QUI=", Encode64("AB"));
    EXPECT_EQ("QUJD", Encode64("ABC"));
    // 57 bytes are 19 groups of three and give 19 * 4 = 76 characters, a full line with no break
    // after it. The 58th byte starts a new line: 76, plus 2 for the break, plus 4 for one padded
    // group.
    std::string line = Encode64(std::string(57, 'x'));
    EXPECT_EQ(76u, line.size());
    std::string two = Encode64(std::string(58, 'x'));
    ASSERT_EQ(76u + 2 + 4, two.size());
    EXPECT_EQ("\r\neA==", two.substr(76));
    std::string many = Encode64(std::string(57 * 3, '\xff'));
    EXPECT_EQ(76u * 3 + 4, many.size());
    EXPECT_EQ(std::string::npos, many.find("\r\n", 76 * 3));

    Base64Codec codec;
    // The pointer starts non-null so that the nullptr check proves a refused call clears it.
    const char* out = "x";
    EXPECT_EQ(-1, codec.Encode(2, 1, "a", &out));
    EXPECT_EQ(nullptr, out);
    EXPECT_EQ(-1, codec.Encode(1, -1, "a", &out));
}

TEST(Base64Codec, DecodeTable)
{
    struct Case {
        std::string text;
        std::string expected;
    };
    // Each character carries 6 bits and only whole bytes come out: "Q" has 6 bits and gives
    // nothing, "QQ" has 12 and gives one byte, "QUJDR" has 30 and gives three. Blanks and line
    // breaks are skipped, while the first '=' ends the decoding, so the second QUJD in
    // "QUJDQQ==QUJD" is ignored.
    const Case cases[] = {
        {"QUJD", "ABC"},
        {"QUI=", "AB"},
        // A short last group without its padding still holds its whole bytes.
        {"QUI", "AB"},
        {"QQ==", "A"},
        {"QQ", "A"},
        {"Q", ""},
        {"Q===", ""},
        {"QUJDRA", "ABCD"},
        {"QUJDR", "ABC"},
        {"QU\r\nJD", "ABC"},
        {" Q U J D ", "ABC"},
        {"QUJD=garbage", "ABC"},
        {"QUJDQQ==QUJD", "ABCA"},
        {"", ""},
        {"\r\n", ""},
        {"////", "\xff\xff\xff"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, Decode64(c.text)) << c.text;
    }
    Base64Codec codec;
    const unsigned char* out = nullptr;
    EXPECT_EQ(-1, codec.Decode(0, 4, "QUJD", &out));
    EXPECT_EQ(nullptr, out);
}

TEST(Base64Codec, GeneratedDataRoundTrips)
{
    uint32_t seed = 99;
    // Steps of 7 leave the remainders 0, 1 and 2 modulo 3 in turn, so full groups and both kinds
    // of padding are covered.
    for (int length = 0; length < 700; length += 7) {
        std::string data;
        for (int i = 0; i < length; ++i) {
            seed = seed * 1664525u + 1013904223u;
            // The top byte is taken because the low bits of such a generator repeat after short
            // periods. The unsigned arithmetic wraps modulo 2^32 by definition.
            data += static_cast<char>(seed >> 24);
        }
        std::string text = Encode64(data);
        ASSERT_EQ(data, Decode64(text)) << length;
        ASSERT_EQ(data, Decode(TransferDecoder::DecodeBase64, text));
    }
}

// Encoding block by block (whole groups) and decoding cut anywhere give the whole results.
TEST(Base64Codec, BlocksGiveTheWholeResult)
{
    uint32_t seed = 5;
    for (int length : {0, 1, 2, 3, 56, 57, 58, 114, 171, 1000}) {
        std::string data;
        for (int i = 0; i < length; ++i) {
            seed = seed * 1664525u + 1013904223u;
            data += static_cast<char>(seed >> 24);
        }
        std::string whole = Encode64(data);
        // Every block size is a multiple of three, so only the last block can hold a partial group
        // and no padding lands in mid-text. A block of 60 bytes makes 80 characters, so a line
        // break falls inside it.
        for (uint32_t block : {3u, 6u, 57u, 60u, 999u}) {
            std::string text(size_t(Base64Codec::EncodedBound(data.size())), '\0');
            // EncodeBlock keeps the position in the line here; starting again at 0 for each block
            // would move the breaks away from those of the one-call result.
            uint32_t column = 0;
            uint32_t written = 0;
            for (uint32_t pos = 0; pos < data.size(); pos += block) {
                uint32_t count = std::min<uint32_t>(block, uint32_t(data.size()) - pos);
                written += Base64Codec::EncodeBlock(
                    reinterpret_cast<const unsigned char*>(data.data()) + pos, count,
                    &text[written], &column);
            }
            ASSERT_EQ(whole, text.substr(0, written)) << length << " " << block;
        }
        // What follows the padding is never read.
        std::string padded =
            whole + (whole.find('=') != std::string::npos ? "\r\nnot read" : "\r\n");
        // The appended "not read" has letters of the alphabet, which would change the result if
        // decoded. Without padding they would count as data, so then only a line break follows.
        for (uint32_t block : {1u, 2u, 3u, 5u, 77u}) {
            std::vector<unsigned char> out(padded.size() + 3);
            // Carries a group cut by a block end over to the next call, so one object must serve
            // all blocks of a text and a new text needs a fresh one.
            Base64Codec::DecodeState state;
            uint32_t written = 0;
            for (uint32_t pos = 0; pos < padded.size(); pos += block) {
                uint32_t count = std::min<uint32_t>(block, uint32_t(padded.size()) - pos);
                written += Base64Codec::DecodeBlock(padded.data() + pos, count,
                                                    out.data() + written, &state);
            }
            // Bytes of a short last group may still be held in the state, so the full length is
            // written plus tail.
            int tail = Base64Codec::FinishDecode(state, out.data() + written);
            ASSERT_GE(tail, 0) << length << " " << block;
            ASSERT_EQ(data, std::string(out.begin(), out.begin() + written + tail))
                << length << " " << block;
        }
    }
}

// Groups cut anywhere by line breaks and other bytes outside the alphabet decode to the data,
// block by block, each block written into exactly the room it is given (the decoder stores
// whole words ahead of the bytes it decodes).
TEST(Base64Codec, EveryBlockStaysInItsRoom)
{
    uint32_t seed = 3;
    for (int length : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 57, 58, 300}) {
        std::string data;
        for (int i = 0; i < length; ++i) {
            seed = seed * 1664525u + 1013904223u;
            data += static_cast<char>(seed >> 24);
        }
        std::string plain = Encode64(data);
        // The encoder's own breaks are removed so that the loops below alone decide where the
        // lines are cut.
        plain.erase(std::remove(plain.begin(), plain.end(), '\r'), plain.end());
        plain.erase(std::remove(plain.begin(), plain.end(), '\n'), plain.end());
        // Width 1 puts a separator after every character; 1000 leaves even the longest text, 400
        // characters for 300 bytes, in one piece.
        for (size_t width : {1u, 3u, 4u, 5u, 8u, 9u, 76u, 1000u}) {
            for (const char* separator : {"\r\n", "\n", " * "}) {
                std::string text;
                for (size_t pos = 0; pos < plain.size(); pos += width)
                    text += plain.substr(pos, width) + separator;
                for (uint32_t block : {1u, 7u, 8u, 13u, 64u, 100000u}) {
                    Base64Codec::DecodeState state;
                    std::string decoded;
                    for (uint32_t pos = 0; pos < text.size(); pos += block) {
                        uint32_t count = std::min<uint32_t>(block, uint32_t(text.size()) - pos);
                        // Up to three characters may be waiting from the block before, hence the
                        // extra group. For 13 characters the room is 13 / 4 * 3 + 3 = 12 bytes,
                        // just what 3 + 13 = 16 characters decode to. A new vector per block lets
                        // a memory checker notice any store past its end.
                        std::vector<unsigned char> room(count / 4 * 3 + 3);
                        uint32_t written =
                            Base64Codec::DecodeBlock(text.data() + pos, count, room.data(), &state);
                        ASSERT_LE(written, room.size());
                        decoded.append(room.begin(), room.begin() + written);
                    }
                    unsigned char tail[2];
                    // FinishDecode fills tail while the arguments are evaluated, before append
                    // reads it. Two bytes are enough, as three leftover characters hold 18 bits.
                    decoded.append(tail, tail + Base64Codec::FinishDecode(state, tail));
                    ASSERT_EQ(data, decoded) << length << " " << width << " " << block;
                }
            }
        }
    }
}

TEST(TransferDecoder, DecodeBase64Range)
{
    ByteBuffer body("xxQUJDxx");
    ByteBuffer out("stale");
    // The end is exclusive, so 2 to 6 covers QUJD. Ending at 5 leaves QUJ, whose 18 bits hold two
    // whole bytes.
    TransferDecoder::DecodeBase64(body, 2, 6, out);
    EXPECT_EQ(ByteBuffer("ABC"), out);
    TransferDecoder::DecodeBase64(body, 2, 5, out);
    EXPECT_EQ(ByteBuffer("AB"), out);
}

TEST(TransferDecoder, QuotedPrintable)
{
    struct Case {
        std::string input;
        std::string expected;
    };
    // A '=' that starts neither a hex pair nor a soft break stays as it is, and reading goes on
    // right after it: in "==41" the first is kept and "=41" becomes A. A lone '=' at the very end
    // is dropped, and a bare CR does not count as a line end.
    const Case cases[] = {
        {"=3D", "="},
        {"=3d", "="},
        {"=G1", "=G1"},
        {"a=\r\nb", "ab"},
        {"a=\nb", "ab"},  // a soft break at a bare LF line end
        {"a=\r\nb=\nc=\rd", "abc=\rd"},
        {"x=", "x"},
        {"x=4", "x=4"},
        {"=E3=81=82", "\xe3\x81\x82"},
        {"=\r\n=\r\n", ""},
        {"A=\r\n=41", "AA"},
        {"==41", "=A"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, Decode(TransferDecoder::DecodeQuotedPrintable, c.input)) << c.input;
    }
    ByteBuffer text("ab=41");
    ByteBuffer out;
    // An end beyond the text is cut to its length here, so "=41" is still decoded;
    // DecodeEncodedWords gives an empty result for such a range.
    TransferDecoder::DecodeQuotedPrintable(text, 2, 100, out);
    EXPECT_EQ(ByteBuffer("A"), out);
}

TEST(TransferDecoder, EncodedWords)
{
    struct Case {
        const char* name;
        std::string input;
        std::string expected;
    };
    // A blank between two words is kept, whereas words that touch and share a charset are joined
    // before conversion. Letters that Shift_JIS lacks, and malformed UTF-8, become \x81\xac. The
    // malformed case needs an explicit length of 3, since its expected text ends in a zero byte.
    const Case cases[] = {
        // "\x1b$B\x24\x22\x1b(B" is hiragana a in ISO-2022-JP.
        {"iso-2022-jp b", "Re: =?ISO-2022-JP?B?GyRCJCIbKEI=?= x", "Re: \x82\xa0 x"},
        {"lower case marker", "=?iso-2022-jp?b?GyRCJCIbKEI=?=", "\x82\xa0"},
        {"iso-2022-jp q", "=?ISO-2022-JP?Q?=1B$B$\"=1B(B?=", "\x82\xa0"},
        {"two words keep the blank",
         "=?ISO-2022-JP?B?GyRCJCIbKEI=?= =?ISO-2022-JP?B?GyRCJCIbKEI=?=", "\x82\xa0 \x82\xa0"},
        {"shift_jis b", "=?SHIFT_JIS?B?gqA=?=", "\x82\xa0"},
        {"shift_jis q underscore is a blank", "=?shift_jis?q?=82=A0_a?=", "\x82\xa0 a"},
        {"iso-2022-jp q underscore is a blank", "=?ISO-2022-JP?Q?=1B$B$\"=1B(B_x?=", "\x82\xa0 x"},
        {"q escaped underscore stays", "=?ISO-2022-JP?Q?a=5Fb?=", "a_b"},
        {"euc-jp b", "=?EUC-JP?B?pKI=?=", "\x82\xa0"},
        {"euc-jp q", "=?euc-jp?Q?=A4=A2_z?=", "\x82\xa0 z"},
        {"utf-8 b", "=?UTF-8?B?44GC?=", "\x82\xa0"},
        {"utf-8 q, lower case", "=?utf-8?q?=E3=81=82_=C3=A9?=", "\x82\xa0 \x81\xac"},
        {"utf-8 malformed", "=?UTF-8?B?4wA=?=", std::string("\x81\xac\0", 3)},
        {"charsets not known untouched", "=?x-unknown?Q?caf=E9?=", "=?x-unknown?Q?caf=E9?="},
        {"us-ascii", "=?US-ASCII?Q?Keith_Moore?=", "Keith Moore"},
        {"iso-8859-1, lacking letter a mark", "=?iso-8859-1?Q?Fr=F6sche?=", "Fr\x81\xacsche"},
        {"windows-1252 quotes", "=?windows-1252?Q?=93q=94?=", "\x81\x67q\x81\x68"},
        {"koi8-r b", "=?KOI8-R?B?8NLJ?=", "\x84\x50\x84\x82\x84\x79"},
        {"utf-16 b", "=?UTF-16?B?/v8wQg==?=", "\x82\xa0"},
        {"utf-7 q", "=?UTF-7?Q?+MEI-?=", "\x82\xa0"},
        {"language passed over", "=?ISO-8859-1*en?Q?a?=", "a"},
        {"windows-31j alias", "=?Windows-31J?B?gqA=?=", "\x82\xa0"},
        {"x-sjis alias", "=?x-sjis?Q?=82=A0?=", "\x82\xa0"},
        {"eucjp alias", "=?eucJP?B?pKI=?=", "\x82\xa0"},
        {"iso-2022-jp-2", "=?ISO-2022-JP-2?B?GyRCJCIbKEI=?=", "\x82\xa0"},
        // Adjacent words of one charset are one text: a character, or a JIS run, may span them.
        {"utf-8 character over two words", "=?UTF-8?B?44E=?==?UTF-8?B?gg==?=", "\x82\xa0"},
        {"jis run over two words",
         "=?ISO-2022-JP?B?GyRCJCI=?==?ISO-2022-JP?B?JCQbKEI=?=", "\x82\xa0\x82\xa2"},
        {"two charsets side by side", "=?ISO-8859-1?Q?a?==?ISO-8859-2?Q?b?=", "ab"},
        {"raw utf-8 header text", "M\xc3\xa4ry =?UTF-8?B?44GC?=", "M\x81\xacry \x82\xa0"},
        {"raw shift_jis header text", "\x83\x5c\x83\x74\x83\x67", "\x83\x5c\x83\x74\x83\x67"},
        {"unclosed word", "=?ISO-2022-JP?B?GyRC", "=?ISO-2022-JP?B?GyRC"},
        {"raw jis header", "\x1b$B\x24\x22\x1b(B", "\x82\xa0"},
        {"malformed base64 vanishes", "a=?ISO-2022-JP?B?Q?=b", "ab"},
        {"plain", "Hello", "Hello"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, Decode(TransferDecoder::DecodeEncodedWords, c.input)) << c.name;
    }
    // Raw text that is no UTF-8 is read in the code the mail's text names.
    ByteBuffer latin("Fr\xf6sche =?UTF-8?B?44GC?=");
    ByteBuffer read;
    // The charset argument applies to the raw part only: \xf6 is read as latin1, while the encoded
    // word is still read as the UTF-8 it names.
    TransferDecoder::DecodeEncodedWords(latin, 0, latin.GetLength(), ByteBuffer("latin1"), read);
    EXPECT_EQ(ByteBuffer("Fr\x81\xacsche \x82\xa0"), read);

    ByteBuffer text("Subject");
    ByteBuffer out("stale");
    // "Subject" has 7 bytes, so an end of 8 lies outside it and the old content of out must be
    // cleared.
    TransferDecoder::DecodeEncodedWords(text, 0, 8, out);
    EXPECT_TRUE(out.IsEmpty());
    TransferDecoder::DecodeEncodedWords(text, 3, 3, out);
    EXPECT_TRUE(out.IsEmpty());
}

// Copies by length, so zero bytes in decoded data are not taken for the end.
std::string Text(const MailString& s)
{
    return std::string(s.GetData(), static_cast<size_t>(s.GetLength()));
}

TEST(UuCodec, EncodeLayout)
{
    MailString out;
    // A line holds 45 bytes as 60 characters and opens with its count as a character, 32 + 45 =
    // 77, which is 'M'. Six zero bits are written as a backquote, not as a blank, and a count of
    // zero closes the data.
    UuCodec::Encode("a.bin", MailString(std::string(45, '\0').c_str(), 45), out);
    EXPECT_EQ("begin 600 a.bin\r\nM" + std::string(60, '`') + "\r\n`\r\nend\r\n", Text(out));
    // The bits of "Cat" split into 16, 54, 5 and 52; adding 32 to each gives "0V%T", and the count
    // 3 gives '#'.
    UuCodec::Encode("cat.txt", MailString("Cat"), out);
    EXPECT_EQ("begin 600 cat.txt\r\n#0V%T\r\n`\r\nend\r\n", Text(out));
}

TEST(UuCodec, FindBlock)
{
    std::string message = "Hello\r\nbegin 644  my file.txt \r\n#0V%T\r\n\r\n`\r\nend\r\nBye\r\n";
    MailString text(message.c_str());
    int start = 0;
    int end = text.GetLength();
    MailString name, data;
    // An older log could already hold the entry looked for below, so it is removed before the
    // call.
    std::remove("Log.txt");
    // start and end go in as the range to search and come back as the bounds of the block: 7 is
    // just after "Hello\r\n", and end lies past the line break of the end line. Blanks around the
    // name are dropped.
    ASSERT_TRUE(UuCodec::FindBlock(text, start, end, name, data));
    EXPECT_EQ(7, start);
    EXPECT_EQ(static_cast<int>(message.find("Bye")), end);
    EXPECT_EQ("my file.txt", Text(name));
    EXPECT_EQ("Cat", Text(data));
    // The empty line inside the block has a negative count, which SetLength logs.
    std::ifstream log("Log.txt", std::ios::binary);
    std::stringstream logged;
    logged << log.rdbuf();
    // The -19 is what the CR of the empty line gives when read as a count character: 13 - 32.
    EXPECT_NE(std::string::npos, logged.str().find("956 -19\r\n"));

    struct Case {
        const char* name;
        std::string text;
    };
    // A begin line needs a mode of three octal digits and a name, and the end line may hold
    // nothing more, so ordinary prose is not taken for a block.
    const Case missing[] = {
        {"no end line", "begin 600 x\r\n#0V%T\r\n"},
        {"no begin line", "#0V%T\r\nend\r\n"},
        {"begin is case sensitive", "BEGIN 600 x\r\n#0V%T\r\nend\r\n"},
        {"prose that starts with begin and end",
         "beginning at 10:00 we meet.\r\nbody\r\nend of message\r\n"},
        {"mode not three octal digits", "begin 68 x\r\n#0V%T\r\nend\r\n"},
        {"mode with a nine", "begin 649 x\r\n#0V%T\r\nend\r\n"},
        {"no name", "begin 644 \r\n#0V%T\r\nend\r\n"},
        {"end line with more text", "begin 644 x\r\n#0V%T\r\nend of it\r\n"},
        {"empty", ""},
    };
    for (const Case& c : missing) {
        MailString t(c.text.c_str());
        int s = 0, e = t.GetLength();
        EXPECT_FALSE(UuCodec::FindBlock(t, s, e, name, data)) << c.name;
    }
    int s = -1, e = 3;
    EXPECT_FALSE(UuCodec::FindBlock(text, s, e, name, data));
    // Set back to a valid start so that the end, one past the text, is the only reason for
    // refusal.
    s = 0;
    e = text.GetLength() + 1;
    EXPECT_FALSE(UuCodec::FindBlock(text, s, e, name, data));
}

TEST(UuCodec, GeneratedDataRoundTrips)
{
    uint32_t seed = 3;
    for (int length = 0; length < 400; length += 13) {
        std::string bytes;
        for (int i = 0; i < length; ++i) {
            seed = seed * 1664525u + 1013904223u;
            bytes += static_cast<char>(seed >> 24);
        }
        MailString encoded;
        // The length is passed because the generated bytes may include zeros.
        UuCodec::Encode("f", MailString(bytes.data(), length), encoded);
        MailString wrapped("text before\r\n");
        wrapped += encoded;
        wrapped += "after";
        int start = 0, end = wrapped.GetLength();
        MailString name, data;
        ASSERT_TRUE(UuCodec::FindBlock(wrapped, start, end, name, data));
        EXPECT_EQ("f", Text(name));
        ASSERT_EQ(bytes, Text(data)) << length;
        // The block must end right before "after", which has 5 characters.
        EXPECT_EQ(wrapped.GetLength() - 5, end);
    }
}

}  // namespace
