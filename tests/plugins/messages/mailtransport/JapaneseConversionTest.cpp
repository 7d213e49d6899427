/*
 * Checks the conversions between Shift_JIS, JIS, EUC-JP, UTF-8 and other mail charsets at three
 * levels: single pairs, whole texts, and texts fed in blocks. Tables of cases compare the output
 * with fixed bytes, while generated texts compare one path with another or with their own origin
 * and so need no expected bytes. Convert runs a conversion over a whole buffer; Streamed feeds a
 * JapaneseStreamConverter piece by piece and then finishes it. The generators start from fixed
 * seeds.
 */
#include "plugins/messages/mailtransport/JapaneseCodeConverter.h"
#include "plugins/messages/mailtransport/JapaneseStreamConverter.h"
#include "plugins/messages/mailtransport/JapaneseTextConverter.h"
#include "plugins/messages/mailtransport/SingleByteTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include <cstdint>
#include <string>

namespace {

// The shape shared by the converters without a charset argument: text, start, end, output. Passing
// an overloaded name such as ToShiftJis as a Conversion selects the overload of this shape, not
// the one that takes a charset.
typedef void (*Conversion)(const ByteBuffer&, uint32_t, uint32_t, ByteBuffer&);

// Copies by length, so a NUL in the output neither ends the comparison nor hides what follows it.
std::string Bytes(const ByteBuffer& buffer)
{
    return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetLength());
}

std::string Convert(Conversion convert, const std::string& input)
{
    ByteBuffer in(input.data(), static_cast<uint32_t>(input.size()));
    ByteBuffer out;
    // kNotFound as the end means up to the end of the text.
    convert(in, 0, ByteBuffer::kNotFound, out);
    return Bytes(out);
}

TEST(JapaneseCodeConverter, KnownPairs)
{
    struct Case {
        unsigned char sjis[2];
        unsigned char jis[2];
    };
    const Case cases[] = {
        {{0x81, 0x40}, {0x21, 0x21}},                                // ideographic space
        {{0xE0, 0x9F}, {0x60, 0x21}}, {{0x82, 0xA0}, {0x24, 0x22}},  // hiragana a
        {{0x88, 0x9F}, {0x30, 0x21}},                                // first level-1 kanji
        {{0x9F, 0xFC}, {0x5E, 0x7E}}, {{0xEA, 0xA4}, {0x74, 0x26}},  // last JIS X 0208 cell
    };
    // One lead byte covers two JIS rows. In hex, 82 A0 has a trail byte of 9F or more, which
    // selects the second row, 24, and the cell is A0 - 9F + 21 = 22; 81 40 has a lower trail byte
    // and falls in the first row, 21. The cases 9F FC and E0 9F lie on either side of the gap in
    // the lead bytes, which jump from 9F to E0.
    for (const Case& c : cases) {
        unsigned char pair[2] = {c.sjis[0], c.sjis[1]};
        JapaneseCodeConverter::ShiftJisToJis(pair);
        EXPECT_EQ(c.jis[0], pair[0]);
        EXPECT_EQ(c.jis[1], pair[1]);
        JapaneseCodeConverter::JisToShiftJis(pair);
        EXPECT_EQ(c.sjis[0], pair[0]);
        EXPECT_EQ(c.sjis[1], pair[1]);
        // The pair is back in Shift_JIS here, so the EUC-JP conversion starts from the same bytes
        // as the JIS one did. The four calls work in place and depend on this order.
        JapaneseCodeConverter::ShiftJisToEuc(pair);
        // EUC-JP is the JIS pair with the top bit set in both bytes: 24 22 becomes A4 A2.
        EXPECT_EQ(c.jis[0] | 0x80, pair[0]);
        EXPECT_EQ(c.jis[1] | 0x80, pair[1]);
        JapaneseCodeConverter::EucToShiftJis(pair);
        EXPECT_EQ(c.sjis[0], pair[0]);
    }
}

TEST(JapaneseCodeConverter, ShiftJisPairTest)
{
    struct Case {
        unsigned char lead, trail;
        bool pair;
    };
    // The cases sit on the limits and one step outside them: lead bytes 81 to 9F and E0 to FC,
    // trail bytes 40 to 7E and 80 to FC. 5C is a backslash in ASCII but a valid trail byte, so
    // text must be stepped through pair by pair and not searched for single bytes.
    const Case cases[] = {
        {0x81, 0x40, true},  {0x9F, 0xFC, true},  {0xE0, 0x7E, true},  {0xFC, 0x80, true},
        {0x80, 0x40, false}, {0xA0, 0x40, false}, {0xDF, 0x40, false}, {0xFD, 0x40, false},
        {0x81, 0x3F, false}, {0x81, 0x7F, false}, {0x81, 0xFD, false}, {0x81, 0x5C, true},
    };
    for (const Case& c : cases) {
        unsigned char bytes[2] = {c.lead, c.trail};
        // The unary plus turns the bytes into ints, which print as hex numbers instead of
        // characters.
        EXPECT_EQ(c.pair, JapaneseCodeConverter::IsShiftJisPair(bytes))
            << std::hex << +c.lead << " " << +c.trail;
    }
}

// Every JIS X 0208 cell of a row that code page 932 holds maps to a distinct Shift_JIS pair and
// back; a cell of rows 85-88 and 93-94, and a pair of bytes outside the cells, is the geta mark.
TEST(JapaneseCodeConverter, EveryJisCellRoundTrips)
{
    // Marks each Shift_JIS pair already produced, so that two cells mapping to the same pair fail
    // the test.
    bool seen[256][256] = {};
    // Both loops run one value beyond the cells on each side, 0x20 and 0x7F, so the bytes next to
    // the valid range are tested as well.
    for (unsigned j1 = 0x20; j1 <= 0x7F; ++j1) {
        for (unsigned j2 = 0x20; j2 <= 0x7F; ++j2) {
            unsigned char pair[2] = {static_cast<unsigned char>(j1),
                                     static_cast<unsigned char>(j2)};
            const unsigned row = j1 - 0x20;
            // Row 1 is first byte 0x21. The rows without characters are thus first bytes 0x75 to
            // 0x78 (rows 85 to 88) and 0x7D and 0x7E (rows 93 and 94).
            const bool held = j1 >= 0x21 && j1 <= 0x7E && j2 >= 0x21 && j2 <= 0x7E &&
                              (row < 85 || (row > 88 && row < 93));
            JapaneseCodeConverter::JisToShiftJis(pair);
            if (!held) {
                ASSERT_EQ(0x81, pair[0]) << j1 << " " << j2;
                ASSERT_EQ(0xAC, pair[1]) << j1 << " " << j2;
                // A geta mark cannot be converted back to the cell it came from, so the return
                // trip is left out for these.
                continue;
            }
            ASSERT_TRUE(JapaneseCodeConverter::IsShiftJisPair(pair)) << j1 << " " << j2;
            ASSERT_FALSE(seen[pair[0]][pair[1]]);
            seen[pair[0]][pair[1]] = true;
            JapaneseCodeConverter::ShiftJisToJis(pair);
            ASSERT_EQ(j1, pair[0]);
            ASSERT_EQ(j2, pair[1]);
        }
    }
}

TEST(JapaneseTextConverter, EscapeNormalisation)
{
    struct Case {
        const char* name;
        std::string input;
        std::string expected;
    };
    // In the normalised form ESC $ B opens a kanji run and ESC ( B closes it, while katakana
    // stands between SO (0x0E) and SI (0x0F). One run is closed before the other kind opens, and a
    // run still open at the end is closed there. A sequence that is not recognised, or is cut
    // short, comes out unchanged.
    const Case cases[] = {
        {"old kanji-in and roman", "a\x1b$@\x24\x22\x1b(Jb", "a\x1b$B\x24\x22\x1b(Bb"},
        {"open run closed", "\x1b$B\x24\x22", "\x1b$B\x24\x22\x1b(B"},
        {"katakana escapes", "\x1b(I\x31\x1b(B", "\x0e\x31\x0f"},
        {"kanji to katakana", "\x1b$B\x24\x22\x1b(I\x31", "\x1b$B\x24\x22\x1b(B\x0e\x31\x0f"},
        {"katakana to kanji", "\x1b(I\x31\x1b$B\x24\x22\x1b(B", "\x0e\x31\x0f\x1b$B\x24\x22\x1b(B"},
        {"redundant escapes vanish", "\x1b(Bx\x1b$B\x24\x22\x1b$B\x24\x24",
         "x\x1b$B\x24\x22\x24\x24\x1b(B"},
        {"unknown escape is text", "\x1b$(Dz", "\x1b$(Dz"},
        {"lower case is not an escape here", "\x1b$bq", "\x1b$bq"},
        {"cut escape at end", "ab\x1b$", "ab\x1b$"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, Convert(JapaneseTextConverter::NormaliseJisEscapes, c.input))
            << c.name;
    }
}

TEST(JapaneseTextConverter, CodeDetection)
{
    struct Case {
        const char* name;
        std::string input;
        bool shiftJis;
    };
    // True means Shift_JIS, which is also the answer where nothing speaks for EUC-JP, as in plain
    // ASCII or a lone lead byte. FD and FE are neither lead nor trail bytes in Shift_JIS, so they
    // point to EUC-JP unless an encoded word names shift_jis. In the half case C3 BD is not kana
    // in EUC-JP and A5 C3 is: one of two is not more than half, so the text counts as Shift_JIS.
    const Case cases[] = {
        {"ascii only", "plain text\r\n", true},
        {"shift_jis only lead", "\x82\xa0", true},
        {"euc only byte", "\xa4\xa2\xfe\xa1", false},
        // Pairs that either code may hold: EUC-JP where more than half are its kana.
        {"euc kana pair", "\xa4\xa2", false},
        {"euc kana alone", "\xa5\xc6\xa5\xb9\xa5\xc8", false},  // テスト
        {"euc kanji pair", "\xb4\xc1", true},
        {"half-width katakana pairs", "\xc3\xbd\xc4\xc3", true},
        {"half the pairs euc kana", "\xc3\xbd\xa5\xc3", true},
        {"euc second byte fd", "\xb0\xfd", false},
        {"katakana pair stepped", "\x8e\xb1\xfe", false},
        {"8e with ascii", "\x8e\x41", true},
        {"8f with fc", "\x8f\xfc", false},
        {"8f alone", "\x8f", true},
        {"lead at end", "a\xb0", true},
        {"marker wins", "=?shift_jis?b?xyz?= \xa4\xa2\xfe\xfe", true},
    };
    for (const Case& c : cases) {
        ByteBuffer text(c.input.data(), static_cast<uint32_t>(c.input.size()));
        EXPECT_EQ(c.shiftJis, JapaneseTextConverter::LooksLikeShiftJis(text, 0, text.GetLength()))
            << c.name;
    }
    // The lower-case form of the escape counts here, unlike in NormaliseJisEscapes.
    ByteBuffer jis("x\x1b$b");
    EXPECT_TRUE(JapaneseTextConverter::ContainsJis(jis, 0, jis.GetLength()));
    // An end of 3 leaves only ESC $ in the range; without its last letter that is no escape.
    EXPECT_FALSE(JapaneseTextConverter::ContainsJis(jis, 0, 3));
    // A single SI is enough to count as JIS, whereas ESC ( B, which only selects ASCII, is not.
    // The end of 5 lies past both texts and is cut to their length.
    EXPECT_TRUE(JapaneseTextConverter::ContainsJis(ByteBuffer("a\x0f"), 0, 5));
    EXPECT_FALSE(JapaneseTextConverter::ContainsJis(ByteBuffer("\x1b(B"), 0, 5));
}

TEST(JapaneseTextConverter, ReceivedTextToShiftJis)
{
    struct Case {
        const char* name;
        std::string input;
        std::string expected;
    };
    // Expected values written in Japanese are compared with Shift_JIS output, so the literals must
    // be compiled to code page 932. Several EUC-JP cases begin with FE FE, which Shift_JIS cannot
    // hold: it makes a short text recognisable as EUC-JP and costs one geta mark, 81 AC, at the
    // front of the result. In the odd run, the three bytes 24 22 24 do not divide into pairs, so
    // the run keeps its escapes and bytes.
    const Case cases[] = {
        {"ascii unchanged", "Hello\r\n", "Hello\r\n"},
        {"jis run", "a\x1b$B\x24\x22\x30\x21\x1b(Bb",
         "a\x82\xa0\x88\x9f"
         "b"},
        {"old escapes", "\x1b$@\x24\x22\x1b(J", "\x82\xa0"},
        {"lower case escapes", "\x1b$b\x24\x22\x1b(j!", "\x82\xa0!"},
        {"open run closed", "x\x1b$B\x24\x22", "x\x82\xa0"},
        {"odd run left as received", "x\x1b$B\x24\x22\x24\x1b(By", "x\x1b$B\x24\x22\x24\x1b(By"},
        {"katakana", "\x1b(I\x31\x32\x1b(B.", "\xb1\xb2."},
        {"so without si", "a\x0e\x31", "a\x0e\x31"},
        // "\xfe\xfe" is a cell of row 94, which code page 932 lacks: the geta mark.
        {"euc", "\xa4\xa2\xb0\xa1 \xfe\xfe", "\x82\xa0\x88\x9f \x81\xac"},
        {"euc katakana", "\xfe\xfe\x8e\xb1", "\x81\xac\xb1"},
        {"euc 0212 one mark", "\xfe\xfe\x8f\xb0\xa1\xa4\xa2", "\x81\xac\x81\xac\x82\xa0"},
        {"euc cut pair a mark", "\xfe\xfe\xa4", "\x81\xac\x81\xac"},
        {"euc lead never takes an ascii byte",
         "\xfe\xfe\xa4s\x8e"
         "A",
         "\x81\xac\x81\xacs\x81\xac"
         "A"},
        {"jis rows beyond code page 932", "\x1b$B$\"u!}!$$\x1b(B",
         "\x82\xa0\x81\xac\x81\xac\x82\xa2"},
        {"shift_jis copied", "\x82\xa0\x5c", "\x82\xa0\x5c"},
        {"empty", "", ""},
        // EUC-JP of kana alone, and a carrier's notice in EUC-JP, whose pairs Shift_JIS holds too.
        {"euc kana alone", "\xa5\xc6\xa5\xb9\xa5\xc8", "テスト"},
        {"euc notice",
         "\xbc\xa1\xa4\xce\xa4\xa2\xa4\xc6\xc0\xe8\xa4\xd8\xa4\xce\xa5\xe1\xa5\xc3\xa5\xbb"
         "\xa1\xbc\xa5\xb8\xa4\xcf\xa5\xa8\xa5\xe9\xa1\xbc\xa4\xce\xa4\xbf\xa4\xe1",
         "次のあて先へのメッセージはエラーのため"},
        {"half-width katakana stay", "\xc3\xbd\xc4\xc3", "\xc3\xbd\xc4\xc3"},
        // 8-bit bytes beside JIS are read in the code they are in.
        {"euc beside jis", "\xa5\xc6\xa5\xb9\xa5\xc8 \x1b$B$\"\x1b(B", "テスト あ"},
        {"utf-8 beside jis", "\xe3\x83\x86 \x1b$B$\"\x1b(B", "テ あ"},
        {"shift_jis beside jis", "\x83\x65 \x1b$B$\"\x1b(B", "テ あ"},
        // UTF-8 cut inside its last character: the cut one is the geta mark.
        {"cyrillic utf-8 cut", "\xd0\x9a\xd0\xb0\xd1\x80\xd1\x82\xd0", "Карт〓"},
        {"japanese utf-8 cut", "\xe8\xb3\x87\xe6\x96\x99\xe3\x81", "資料〓"},
        {"short cyrillic utf-8 cut", "\xd0\x94\xd0\xb0\xd0", "Да〓"},
        {"katakana alone not taken for cut utf-8", "\xc3\xbd\xc4", "\xc3\xbd\xc4"},
        {"a cut character alone not taken for utf-8", "\xe3\x81", "\xe3\x81"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, Convert(JapaneseTextConverter::ToShiftJis, c.input)) << c.name;
        ByteBuffer out;
        // The label ISO-2022-JP must not change the result: text so labelled is still examined, so
        // the cases that are really EUC-JP, UTF-8 or Shift_JIS have to come out the same.
        JapaneseTextConverter::AppendShiftJis(
            reinterpret_cast<const unsigned char*>(c.input.data()),
            static_cast<uint32_t>(c.input.size()), ByteBuffer("ISO-2022-JP"), out);
        EXPECT_EQ(c.expected, Bytes(out)) << c.name << " labelled ISO-2022-JP";
    }

    ByteBuffer text("xx\x1b$B\x24\x22\x1b(Bxx");
    // Old content shows whether ToShiftJis replaces the output or adds to it.
    ByteBuffer out("stale");
    // An end before the start is an empty range, which still clears the output.
    JapaneseTextConverter::ToShiftJis(text, 5, 2, out);
    EXPECT_TRUE(out.IsEmpty());
    // The third argument is an end position, not a count: 2 to 10 covers the opening escape at 2,
    // the pair at 5 and the closing escape at 7 to 9, without the letters around them.
    JapaneseTextConverter::ToShiftJis(text, 2, 10, out);
    EXPECT_EQ(ByteBuffer("\x82\xa0"), out);
}

// UTF-8 as code page 932 holds it; "\x81\xac" is the geta mark, one for each character code
// page 932 lacks and for each malformed piece.
TEST(JapaneseTextConverter, Utf8ToShiftJis)
{
    struct Case {
        const char* name;
        std::string input;
        std::string expected;
    };
    // The number of marks depends on how far a sequence was valid. E3 81 before x is a correct
    // beginning, so its two bytes give one mark. E0 80, ED A0 and F4 90 are already wrong at the
    // second byte, so the lead byte gives a mark and each following continuation byte another: E0
    // 80 AF gives three. The first case states its length of 9, because the literal contains a
    // NUL.
    const Case cases[] = {
        {"ascii unchanged", std::string("Hello\r\n\0!", 9), std::string("Hello\r\n\0!", 9)},
        {"kana and kanji", "\xe3\x81\x82\xe6\xbc\xa2", "\x82\xa0\x8a\xbf"},
        {"half-width katakana", "\xef\xbd\xb1", "\xb1"},
        {"wave dash and full-width tilde", "\xe3\x80\x9c\xef\xbd\x9e", "\x81\x60\x81\x60"},
        {"nec row 13 and ibm kanji", "\xe2\x91\xa0\xe9\xab\x99", "\x87\x40\xfb\xfc"},
        {"e acute lacking", "caf\xc3\xa9.", "caf\x81\xac."},
        {"emoji lacking",
         "a\xf0\x9f\x98\x80"
         "b",
         "a\x81\xac"
         "b"},
        {"user-defined area lacking", "\xee\x80\x80", "\x81\xac"},
        {"overlong two bytes", "\xc0\xaf", "\x81\xac\x81\xac"},
        {"overlong three bytes", "\xe0\x80\xaf", "\x81\xac\x81\xac\x81\xac"},
        {"surrogate", "\xed\xa0\x80", "\x81\xac\x81\xac\x81\xac"},
        {"past U+10FFFF", "\xf4\x90\x80\x80", "\x81\xac\x81\xac\x81\xac\x81\xac"},
        {"lone continuation", "\x80x", "\x81\xacx"},
        {"bytes never in UTF-8", "\xfe\xff", "\x81\xac\x81\xac"},
        {"cut short inside", "\xe3\x81x\xe3\x81\x82", "\x81\xacx\x82\xa0"},
        {"cut short at the end", "x\xf0\x9f\x98", "x\x81\xac"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, Convert(JapaneseTextConverter::Utf8ToShiftJis, c.input)) << c.name;
        ByteBuffer in(c.input.data(), static_cast<uint32_t>(c.input.size()));
        // The charset overload must reach the same decoder under each spelling and give the same
        // bytes as the direct call above.
        for (const char* charset : {"UTF-8", "utf-8", "Utf8"}) {
            ByteBuffer out;
            JapaneseTextConverter::ToShiftJis(in, 0, in.GetLength(), ByteBuffer(charset), out);
            EXPECT_EQ(c.expected, Bytes(out)) << c.name << " " << charset;
        }
    }
}

// One look-up of names serves every reader: the registry's names and aliases, matched with case
// and punctuation ignored and a language behind "*" passed over.
TEST(MailCharset, NamesAndAliases)
{
    struct Case {
        const char* name;
        MailCharset::Kind kind;
    };
    // Several names share a kind because one decoder covers them: GB2312, GBK and CP936 are read
    // as GB18030, and ks_c_5601-1987 as EUC-KR. kDetected is for labels after which the text
    // itself decides. "---" is left with nothing once punctuation is ignored, so it is as unknown
    // as an empty name.
    const Case cases[] = {
        {"US-ASCII", MailCharset::kDetected},
        {"ANSI_X3.4-1968", MailCharset::kDetected},
        {"ISO-2022-JP", MailCharset::kDetected},
        {"iso-2022-jp-2", MailCharset::kDetected},
        {"csISO2022JP", MailCharset::kDetected},
        {"Windows-31J", MailCharset::kShiftJis},
        {"CP932", MailCharset::kShiftJis},
        {"Shift-JIS", MailCharset::kShiftJis},
        {"shift_jis", MailCharset::kShiftJis},
        {"SJIS", MailCharset::kShiftJis},
        {"x-sjis", MailCharset::kShiftJis},
        {"MS_Kanji", MailCharset::kShiftJis},
        {"csShiftJIS", MailCharset::kShiftJis},
        {"eucJP", MailCharset::kEucJp},
        {"EUC-JP", MailCharset::kEucJp},
        {"x-euc-jp", MailCharset::kEucJp},
        {"csEUCPkdFmtJapanese", MailCharset::kEucJp},
        {"Extended_UNIX_Code_Packed_Format_for_Japanese", MailCharset::kEucJp},
        {"utf8", MailCharset::kUtf8},
        {"UTF-8*ja", MailCharset::kUtf8},
        {"ISO_8859-1:1987", MailCharset::kSingleByte},
        {"latin1", MailCharset::kSingleByte},
        {"iso8859-15", MailCharset::kSingleByte},
        {"cp1252", MailCharset::kSingleByte},
        {"KOI8-U", MailCharset::kSingleByte},
        {"UTF-16", MailCharset::kUtf16},
        {"utf-16be", MailCharset::kUtf16Be},
        {"UTF-16LE", MailCharset::kUtf16Le},
        {"UTF-7", MailCharset::kUtf7},
        {"windows-874", MailCharset::kSingleByte},
        {"IBM866", MailCharset::kSingleByte},
        {"macintosh", MailCharset::kSingleByte},
        {"GB2312", MailCharset::kGb18030},
        {"GBK", MailCharset::kGb18030},
        {"gb18030", MailCharset::kGb18030},
        {"CP936", MailCharset::kGb18030},
        {"big5", MailCharset::kBig5},
        {"Big5-HKSCS", MailCharset::kBig5},
        {"EUC-KR", MailCharset::kEucKr},
        {"ks_c_5601-1987", MailCharset::kEucKr},
        {"csKSC56011987", MailCharset::kEucKr},
        {"ks_c_5601", MailCharset::kEucKr},
        {"korean", MailCharset::kEucKr},
        {"ISO-2022-KR", MailCharset::kIso2022Kr},
        {"HZ-GB-2312", MailCharset::kHzGb2312},
        {"EUC-TW", MailCharset::kUnknown},
        {"", MailCharset::kUnknown},
        {"---", MailCharset::kUnknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.kind, MailCharset::Of(ByteBuffer(c.name)).GetKind()) << c.name;
    EXPECT_TRUE(MailCharset::Of(ByteBuffer("latin1")) == MailCharset::Of(ByteBuffer("ISO-8859-1")));
    // Both names have the kind kSingleByte, so equality has to look further than the kind to tell
    // their tables apart.
    EXPECT_FALSE(MailCharset::Of(ByteBuffer("latin1")) == MailCharset::Of(ByteBuffer("latin2")));
    // UTF-16 spends two bytes on an ASCII letter, so its bytes cannot be scanned as ASCII.
    EXPECT_FALSE(MailCharset::Of(ByteBuffer("UTF-16")).IsAsciiCompatible());
}

// Text in a named code is read in that code, whatever the detection would make of it; what code
// page 932 lacks, and each malformed piece, is one geta mark ("\x81\xac").
TEST(JapaneseTextConverter, NamedCodesAreReadAsNamed)
{
    using namespace std::string_literals;
    // An empty charset stands for a mail without a label, where the code is detected.
    struct Case {
        const char* charset;
        std::string input;
        std::string expected;
    };
    // The s suffix keeps the NUL bytes of the UTF-16 inputs, which a plain literal would end at.
    // In the UTF-16BE case D8 3D DE 00 00 41 00, the first four bytes are a surrogate pair and
    // give one mark, 00 41 is A, and the odd last byte gives another mark. DC 00 D8 00 is two
    // surrogates in the wrong order, hence two marks. In UTF-7, "+-" is a plain plus sign, and a
    // run may end at a character outside its alphabet, such as the space after "+AGEAYg", without
    // a hyphen.
    const Case cases[] = {
        {"ISO-8859-1", "pr\xe9server", "pr\x81\xacserver"},
        {"windows-1252",
         "It\x92s the \x93"
         "final\x94 BlackBerry\xae",
         "It\x81\x66s the \x81\x67"
         "final\x81\x68 BlackBerry\x81\xac"},
        {"windows-1252", "undefined \x81", "undefined \x81\xac"},
        {"KOI8-R", "\xf0\xd2\xc9", "\x84\x50\x84\x82\x84\x79"},
        {"ISO-8859-7", "\xc1\xe1", "\x83\x9f\x83\xbf"},
        {"ISO-8859-1", "a\x1b$B$\"\x1b(B", "a\x82\xa0"},  // JIS escapes win
        {"US-ASCII", "plain", "plain"},
        {"US-ASCII", "\x82\xa0", "\x82\xa0"},  // 8-bit bytes: the label is wrong
        {"UTF-16", "\xff\xfe\x42\x30\x41\x00"s,
         "\x82\xa0"
         "A"},
        {"UTF-16", "\xfe\xff\x30\x42\x00\x41"s,
         "\x82\xa0"
         "A"},
        {"UTF-16", "\x30\x42\x00\x41"s,
         "\x82\xa0"
         "A"},  // big-endian without a mark
        {"UTF-16LE", "\x42\x30\x0d\x00\x0a\x00"s, "\x82\xa0\r\n"},
        {"UTF-16BE", "\xd8\x3d\xde\x00\x00\x41\x00"s,
         "\x81\xac"
         "A\x81\xac"},
        {"UTF-16BE", "\xdc\x00\xd8\x00"s, "\x81\xac\x81\xac"},
        {"UTF-7", "Hi Mom -+Jjo--!", "Hi Mom -\x81\xac-!"},
        {"UTF-7", "A+-B +ZeVnLIqe-.", "A+B \x93\xfa\x96{\x8c\xea."},
        {"UTF-7", "+AGEAYg x", "ab x"},
        // Chinese, Korean and Thai: their characters that code page 932 holds, never a guess at
        // Japanese (B9 FE, 哈 in GB2312, is a pair of EUC-JP too).
        {"GB2312", "\xb9\xfe\xb9\xfe", "哈哈"},
        {"GB2312", "\xa7\xb1\xa7\xe2\xa7\xda\xa7\xd3\xa7\xd6\xa7\xe4", "Привет"},
        {"GBK", "\xd6\xd0\xce\xc4 \x81\x40\x80\xff", "中文 〓〓〓"},
        // Four bytes: a half-width katakana, one past the plane, one cut, one of no code.
        {"GB18030", "\x84\x31\x97\x33\x94\x39\xfc\x36", "ｱ〓"},
        {"GB18030", "\x81\x30\x81 x", "〓0〓 x"},
        {"GB18030", "\x84\x31\xa5\x30", "〓"},
        {"Big5", "\xa4\xa4\xa4\xe5\xc6\xa1\xa4", "中文①〓"},
        {"EUC-KR", "\xf9\xdb\xcf\xd0 \xc7\xd1\xb1\xb9", "韓國 〓〓"},
        {"ks_c_5601-1987", "\x81\x41\xa4\x41", "〓〓"},
        {"ISO-2022-KR", "\x1b$)C\r\n\x0eGQ\x0f \x0ey[OP\x0f", "\r\n〓 韓國"},
        {"ISO-2022-KR", "\x0ey[\r\nOP", "韓\r\nOP"},  // a line ends in ASCII
        {"HZ-GB-2312", "~{VPND~} ~{9~~}~~~\r\nx", "中文 哈~x"},
        {"windows-874", "\x85\x91\xca\xc7\x92", "…‘〓〓’"},
        {"IBM866", "\x8f\xe0\xa8\xa2\xa5\xe2", "Привет"},
        {"", "\xe4\xba\xba\xe6\xa8\xa9", "\x90\x6c\x8c\xa0"},  // UTF-8 detected
        {"", "\xe4\xba\xba\x82\xa0", "\xe4\xba\xba\x82\xa0"},  // not well-formed: no UTF-8
    };
    for (const Case& c : cases) {
        ByteBuffer in(c.input.data(), static_cast<uint32_t>(c.input.size()));
        ByteBuffer out;
        JapaneseTextConverter::ToShiftJis(in, 0, in.GetLength(), ByteBuffer(c.charset), out);
        EXPECT_EQ(c.expected, Bytes(out)) << c.charset << " " << c.input;
    }
}

TEST(JapaneseTextConverter, ShiftJisForSending)
{
    // Half-width katakana loses its top bit behind ESC ( I, so B1 becomes 31 and the text stays
    // 7-bit. The run is closed at the end of the text, so the output always ends in ASCII here.
    EXPECT_EQ("a\x1b$B\x24\x22\x30\x21\x1b(Bb\x1b(I\x31\x1b(B",
              Convert(JapaneseTextConverter::ShiftJisToJis,
                      "a\x82\xa0\x88\x9f"
                      "b\xb1"));
    EXPECT_EQ("\x1b$B\x24\x22\x1b(B", Convert(JapaneseTextConverter::ShiftJisToJis, "\x82\xa0"));
    // In EUC-JP the same katakana keeps its byte and gets the prefix 8E.
    EXPECT_EQ("a\xa4\xa2\x8e\xb1", Convert(JapaneseTextConverter::ShiftJisToEuc, "a\x82\xa0\xb1"));
    // A lead byte without a valid trail byte passes unchanged.
    EXPECT_EQ("\x82\x20", Convert(JapaneseTextConverter::ShiftJisToJis, "\x82\x20"));
}

// Generated Shift_JIS text (ASCII, half-width katakana, every kind of pair) survives
// the trip through ISO-2022-JP and through EUC-JP.
TEST(JapaneseTextConverter, GeneratedTextRoundTrips)
{
    uint32_t seed = 7;
    auto next = [&seed](uint32_t range) {
        // The unsigned arithmetic wraps at 32 bits, which this kind of generator relies on. Its
        // lowest bits repeat in short cycles, so the value is shifted by 8 before the remainder is
        // taken.
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % range;
    };
    for (int round = 0; round < 200; ++round) {
        std::string sjis;
        // Counts characters, not bytes, and may be 0, so empty texts are covered too.
        int length = static_cast<int>(next(200));
        for (int i = 0; i < length; ++i) {
            switch (next(3)) {
            // 0x20 + 0..0x5E is printable ASCII up to 0x7E; control characters stay out, since
            // ESC, SO or SI would be read as JIS on the way back.
            case 0: sjis += static_cast<char>(0x20 + next(0x5F)); break;
            // 0xA1 + 0..0x3E covers the half-width katakana, A1 to DF.
            case 1: sjis += static_cast<char>(0xA1 + next(0x3F)); break;
            default: {
                // The first byte runs from 0x21 to 0x74, rows 1 to 84. It stops before row 85,
                // whose cells become the geta mark and would not survive a round trip.
                unsigned char pair[2] = {static_cast<unsigned char>(0x21 + next(0x54)),
                                         static_cast<unsigned char>(0x21 + next(0x5E))};
                JapaneseCodeConverter::JisToShiftJis(pair);
                sjis.append(reinterpret_cast<char*>(pair), 2);
            }
            }
        }
        std::string jis = Convert(JapaneseTextConverter::ShiftJisToJis, sjis);
        // ISO-2022-JP is a 7-bit code, so a byte with its top bit set means that a character was
        // left unconverted.
        for (char c : jis) {
            ASSERT_EQ(0, c & 0x80);
        }
        ASSERT_EQ(sjis, Convert(JapaneseTextConverter::ToShiftJis, jis));
        // EUC-JP is converted back by the explicit call and not by ToShiftJis, whose detection may
        // take short EUC-JP text for Shift_JIS, as the pair B4 C1 in the detection cases shows.
        ASSERT_EQ(sjis, Convert(JapaneseTextConverter::EucToShiftJis,
                                Convert(JapaneseTextConverter::ShiftJisToEuc, sjis)));
    }
}

}  // namespace

namespace {

// Escapes, double-byte pairs, SO/SI, EUC prefixes and UTF-8 characters whole and cut, of which
// random texts are made.
const char* const kPieces[] = {"\x1b$B",
                               "\x1b$@",
                               "\x1b$b",
                               "\x1b(B",
                               "\x1b(J",
                               "\x1b(j",
                               "\x1b(I",
                               "\x0e",
                               "\x0f",
                               "\x1b",
                               "\x1b$",
                               "\x8e\xb1",
                               "\x8e",
                               "\x8f\xa1\xa1",
                               "\x82\xa0",
                               "\xa4\xa2",
                               "\xb1",
                               "a",
                               "\r\n",
                               "$\"",
                               "\xfd",
                               "\x81",
                               "\xe3\x81\x82",
                               "\xe3\x81",
                               "\xf0\x9f\x98\x80",
                               "\xc3\xa9",
                               "\xff\xfe",
                               "\xd8\x3d\xde\x00",
                               "+",
                               "+-",
                               "+ZeVn",
                               "-",
                               "\xa5\xc6",
                               "\x84\x31\x97\x33",
                               "\x84\x31",
                               "\xa4\x41",
                               "\x1b$)C",
                               "~{",
                               "~}",
                               "~",
                               "9~"};

// Joins 0 to 39 pieces without regard to whether they fit together, so runs are left open, pairs
// are split and escapes follow cut characters. The generator is passed by reference, so successive
// calls go on in its sequence instead of repeating a text.
std::string RandomPieces(std::mt19937& random)
{
    std::string text;
    int pieces = static_cast<int>(random() % 40);
    for (int i = 0; i < pieces; ++i)
        text += kPieces[random() % (sizeof kPieces / sizeof kPieces[0])];
    return text;
}

// Converts the text in blocks of the given size, the last one possibly shorter. Each call makes a
// new converter, because a converter carries the state of a run or a cut sequence from one Put to
// the next.
std::string Streamed(JapaneseStreamConverter::Direction direction, const std::string& text,
                     size_t block)
{
    // The windows-1252 table is passed for every direction, though only the single-byte one is
    // about such a table.
    JapaneseStreamConverter converter(
        direction, SingleByteTables::kHighHalves[SingleByteTables::kWindows1252]);
    ByteBuffer out;
    const unsigned char* data = reinterpret_cast<const unsigned char*>(text.data());
    for (size_t pos = 0; pos < text.size(); pos += block) {
        size_t count = std::min(block, text.size() - pos);
        EXPECT_TRUE(converter.Put(data + pos, static_cast<uint32_t>(count), out));
    }
    // Must follow the last Put: only here is it known that a sequence cut at the end will not be
    // completed. For an empty text it is the only call.
    EXPECT_TRUE(converter.Finish(out));
    return Bytes(out);
}

}  // namespace

// Escapes, double-byte pairs, SO/SI, EUC prefixes and UTF-8 characters cut at every place by the
// block boundaries convert as the whole text does.
TEST(JapaneseStreamConverter, BlocksGiveTheWholeTextResult)
{
    // Kept by hand: a direction added to the converter is tested only once it is listed here.
    const JapaneseStreamConverter::Direction kDirections[] = {
        JapaneseStreamConverter::kShiftJisToJis,
        JapaneseStreamConverter::kShiftJisToEuc,
        JapaneseStreamConverter::kEucToShiftJis,
        JapaneseStreamConverter::kNormaliseJisEscapes,
        JapaneseStreamConverter::kNormalisedJisToShiftJis,
        JapaneseStreamConverter::kJisToShiftJis,
        JapaneseStreamConverter::kUtf8ToShiftJis,
        JapaneseStreamConverter::kSingleByteToShiftJis,
        JapaneseStreamConverter::kUtf16ToShiftJis,
        JapaneseStreamConverter::kUtf16BeToShiftJis,
        JapaneseStreamConverter::kUtf16LeToShiftJis,
        JapaneseStreamConverter::kUtf7ToShiftJis,
        JapaneseStreamConverter::kGb18030ToShiftJis,
        JapaneseStreamConverter::kBig5ToShiftJis,
        JapaneseStreamConverter::kUhcToShiftJis,
        JapaneseStreamConverter::kIso2022KrToShiftJis,
        JapaneseStreamConverter::kHzToShiftJis,
        JapaneseStreamConverter::kEucAndNormalisedJisToShiftJis,
        JapaneseStreamConverter::kUtf8AndNormalisedJisToShiftJis};
    std::mt19937 random(12);
    for (int round = 0; round < 300; ++round) {
        const std::string text = RandomPieces(random);
        for (JapaneseStreamConverter::Direction direction : kDirections) {
            // A block one byte larger than the text puts all of it into a single Put, which is the
            // reference for the runs below.
            std::string whole = Streamed(direction, text, text.size() + 1);
            // Size 1 cuts between any two bytes. The larger sizes leave some sequences whole and
            // cut others, at places that shift along the text because 5, 7 and 13 are not
            // multiples of the 2, 3 or 4 bytes of a character.
            for (size_t block : {1, 2, 3, 4, 5, 7, 13})
                ASSERT_EQ(whole, Streamed(direction, text, block)) << direction << " " << block;
        }
    }
}

// What AppendShiftJis appends is what ToShiftJis makes of the text under each charset, also
// where the 64 KB blocks in which it reads the text cut escapes and pairs.
TEST(JapaneseTextConverter, AppendShiftJisGivesTheWholeTextResult)
{
    // The first two names and US-ASCII leave the code to detection, so AppendShiftJis must also
    // reach the same verdict as ToShiftJis on these mixed texts.
    const char* const kCharsets[] = {
        "",       "ISO-2022-JP", "EUC-JP",  "SHIFT_JIS", "UTF-8",  "US-ASCII",    "KOI8-R",
        "UTF-16", "UTF-7",       "GB18030", "Big5",      "EUC-KR", "ISO-2022-KR", "HZ-GB-2312"};
    std::mt19937 random(27);
    // Rounds 0, 15 and so on up to 105 get the long beginning, of 65529 to 65536 letters. The
    // first block then ends within the first 7 bytes of the pieces or exactly before them.
    for (int round = 0; round < 120; ++round) {
        // Some texts begin with a block less a few bytes, so that their pieces cross into the
        // next block.
        const std::string text =
            std::string(round % 15 ? 0 : 65536 - random() % 8, 'a') + RandomPieces(random);
        const ByteBuffer in(text.data(), static_cast<uint32_t>(text.size()));
        for (const char* name : kCharsets) {
            ByteBuffer expected;
            JapaneseTextConverter::ToShiftJis(in, 0, in.GetLength(), ByteBuffer(name), expected);
            // AppendShiftJis adds to the output where ToShiftJis replaces it, so this text must
            // still stand in front of the result.
            ByteBuffer out("kept");
            ASSERT_TRUE(JapaneseTextConverter::AppendShiftJis(in.GetData(), in.GetLength(),
                                                              ByteBuffer(name), out));
            ASSERT_EQ("kept" + Bytes(expected), Bytes(out)) << name << " " << round;
        }
    }
}
