// Differential tests against independent converters of the build machine: glibc's
// iconv(3), nkf and coreutils base64. Native builds only.
#include "plugins/messages/mailtransport/Base64Codec.h"
#include "plugins/messages/mailtransport/JapaneseTextConverter.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// ok is false when iconv refuses any byte.
struct Converted {
    bool ok;
    std::string text;
};

Converted Iconv(const char* from, const char* to, const std::string& input)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        ADD_FAILURE() << "iconv_open " << from << " -> " << to;
        return {false, ""};
    }
    std::string output(input.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(input.data());
    size_t inLeft = input.size();
    char* out = &output[0];
    size_t outLeft = output.size();
    bool ok = iconv(cd, &in, &inLeft, &out, &outLeft) != static_cast<size_t>(-1) &&
              iconv(cd, nullptr, nullptr, &out, &outLeft) != static_cast<size_t>(-1);
    iconv_close(cd);
    output.resize(output.size() - outLeft);
    return {ok, output};
}

std::string ReadFile(const char* name)
{
    std::ifstream file(name, std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}

void WriteFile(const char* name, const std::string& data)
{
    std::ofstream(name, std::ios::binary) << data;
}

// Runs a shell filter over input through files in the test's working directory.
std::string Filter(const std::string& command, const std::string& input)
{
    WriteFile("filter.in", input);
    std::string line = command + " < filter.in > filter.out";
    EXPECT_EQ(0, std::system(line.c_str())) << line;
    return ReadFile("filter.out");
}

typedef void (*Conversion)(const ByteBuffer&, uint32_t, uint32_t, ByteBuffer&);

std::string Convert(Conversion convert, const std::string& input)
{
    ByteBuffer in(input.data(), static_cast<uint32_t>(input.size()));
    ByteBuffer out;
    convert(in, 0, in.GetLength(), out);
    return std::string(reinterpret_cast<const char*>(out.GetData()), out.GetLength());
}

// Every character of JIS X 0208 that iconv knows, in EUC-JP, 40 to a line with ASCII
// between the lines so that every line opens and closes a double-byte run.
std::string JisX0208RepertoireInEuc()
{
    std::string text;
    int onLine = 0;
    for (int row = 0x21; row <= 0x7E; ++row) {
        for (int cell = 0x21; cell <= 0x7E; ++cell) {
            std::string euc = {static_cast<char>(row | 0x80), static_cast<char>(cell | 0x80)};
            if (!Iconv("EUC-JP", "UTF-8", euc).ok) {
                continue;
            }
            text += euc;
            if (++onLine == 40) {
                text += " row\r\n";
                onLine = 0;
            }
        }
    }
    return text;
}

class ReferenceConverterTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        euc_ = new std::string(JisX0208RepertoireInEuc());
        // EUC-JP-MS maps through Unicode the way CP932 does (wave dash and the like).
        Converted sjis = Iconv("EUC-JP-MS", "CP932", *euc_);
        Converted jis = Iconv("EUC-JP", "ISO-2022-JP", *euc_);
        ASSERT_TRUE(sjis.ok && jis.ok);
        sjis_ = new std::string(sjis.text);
        jis_ = new std::string(jis.text);
    }
    static void TearDownTestSuite()
    {
        delete euc_;
        delete sjis_;
        delete jis_;
    }
    static std::string* euc_;
    static std::string* sjis_;
    static std::string* jis_;
};
std::string* ReferenceConverterTest::euc_;
std::string* ReferenceConverterTest::sjis_;
std::string* ReferenceConverterTest::jis_;

TEST_F(ReferenceConverterTest, RepertoireIsComplete)
{
    EXPECT_EQ(6879u * 2 + (6879 / 40) * 6, euc_->size());
}

TEST_F(ReferenceConverterTest, MatchesIconv)
{
    EXPECT_TRUE(*sjis_ == Convert(JapaneseTextConverter::EucToShiftJis, *euc_));
    EXPECT_TRUE(*sjis_ == Convert(JapaneseTextConverter::ToShiftJis, *euc_));
    EXPECT_TRUE(*sjis_ == Convert(JapaneseTextConverter::ToShiftJis, *jis_));
    EXPECT_TRUE(*jis_ == Convert(JapaneseTextConverter::ShiftJisToJis, *sjis_));
    EXPECT_TRUE(*euc_ == Convert(JapaneseTextConverter::ShiftJisToEuc, *sjis_));
}

TEST_F(ReferenceConverterTest, MatchesNkf)
{
    EXPECT_TRUE(Filter("nkf -x -J -s", *jis_) == Convert(JapaneseTextConverter::ToShiftJis, *jis_));
    EXPECT_TRUE(Filter("nkf -x -E -s", *euc_) ==
                Convert(JapaneseTextConverter::EucToShiftJis, *euc_));
    EXPECT_TRUE(Filter("nkf -x -S -j", *sjis_) ==
                Convert(JapaneseTextConverter::ShiftJisToJis, *sjis_));
    EXPECT_TRUE(Filter("nkf -x -S -e", *sjis_) ==
                Convert(JapaneseTextConverter::ShiftJisToEuc, *sjis_));
}

std::string Utf8Of(uint32_t codePoint)
{
    if (codePoint < 0x800)
        return {static_cast<char>(0xC0 | codePoint >> 6),
                static_cast<char>(0x80 | (codePoint & 0x3F))};
    return {static_cast<char>(0xE0 | codePoint >> 12),
            static_cast<char>(0x80 | (codePoint >> 6 & 0x3F)),
            static_cast<char>(0x80 | (codePoint & 0x3F))};
}

// Every character of the Basic Multilingual Plane outside the private-use area, in UTF-8,
// becomes what iconv's CP932 makes of it where that is a double-byte character or a half-width
// katakana, and the geta mark where iconv has nothing for it. The single bytes iconv gives for
// a few symbols (the yen sign as the backslash) would be read as ASCII, and are not taken.
TEST(ReferenceUtf8, MatchesIconvCp932)
{
    iconv_t cd = iconv_open("CP932", "UTF-8");
    ASSERT_NE(reinterpret_cast<iconv_t>(-1), cd);
    int compared = 0;
    for (uint32_t codePoint = 0x80; codePoint <= 0xFFFF; ++codePoint) {
        if (codePoint >= 0xD800 && codePoint < 0xF900) continue;
        std::string utf8 = Utf8Of(codePoint);
        char reference[8] = {};
        char* in = &utf8[0];
        size_t inLeft = utf8.size();
        char* out = reference;
        size_t outLeft = sizeof reference;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        const bool converted = iconv(cd, &in, &inLeft, &out, &outLeft) != static_cast<size_t>(-1);
        const std::string expected(reference, sizeof reference - outLeft);
        const bool kana = expected.size() == 1 && static_cast<unsigned char>(expected[0]) >= 0xA1 &&
                          static_cast<unsigned char>(expected[0]) <= 0xDF;
        const std::string ours = Convert(JapaneseTextConverter::Utf8ToShiftJis, utf8);
        if (converted && (expected.size() == 2 || kana)) {
            EXPECT_EQ(expected, ours) << std::hex << codePoint;
            ++compared;
        } else {
            EXPECT_EQ("\x81\xac", ours) << std::hex << codePoint;
        }
    }
    iconv_close(cd);
    EXPECT_GT(compared, 7000);
}

// One conversion of iconv from a code into UTF-8, kept open for many characters.
class IconvReader {
public:
    explicit IconvReader(const char* code) : cd_(iconv_open("UTF-8", code))
    {
        EXPECT_NE(reinterpret_cast<iconv_t>(-1), cd_) << code;
    }
    ~IconvReader()
    {
        if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
    }
    // The UTF-8 of the bytes; false when iconv refuses them.
    bool Read(const std::string& bytes, std::string* utf8)
    {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) return false;
        char output[32];
        char* in = const_cast<char*>(bytes.data());
        size_t inLeft = bytes.size();
        char* out = output;
        size_t outLeft = sizeof output;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        const bool read = iconv(cd_, &in, &inLeft, &out, &outLeft) != static_cast<size_t>(-1) &&
                          iconv(cd_, nullptr, nullptr, &out, &outLeft) != static_cast<size_t>(-1);
        utf8->assign(output, sizeof output - outLeft);
        return read && inLeft == 0;
    }

private:
    iconv_t cd_;
};

// One character that iconv reads, as code page 932 holds it: our conversion of its UTF-8 (which
// ReferenceUtf8 checks against iconv's CP932), or the geta mark where iconv refuses it or gives
// more than one character.
std::string Cp932Of(bool read, const std::string& utf8)
{
    const std::string converted = Convert(JapaneseTextConverter::Utf8ToShiftJis, utf8);
    if (!read || utf8.empty() || converted.size() > 2) return "\x81\xac";
    return converted;
}

bool IsPrivateUse(const std::string& utf8)
{
    if (utf8.size() != 3) return false;
    const uint32_t codePoint = (static_cast<unsigned char>(utf8[0]) & 0x0Fu) << 12 |
                               (static_cast<unsigned char>(utf8[1]) & 0x3Fu) << 6 |
                               (static_cast<unsigned char>(utf8[2]) & 0x3Fu);
    return codePoint >= 0xE000 && codePoint <= 0xF8FF;
}

struct DoubleByteCase {
    const char* charset;   // as a mail names it
    const char* code;      // iconv's
    const char* fallback;  // iconv's code for what the first reads as private use, or null
    bool (*isTrail)(unsigned char);
};

// Every lead and trail byte of the Chinese and Korean double-byte codes, each pair behind a
// blank, becomes what iconv makes of it: Big5 is code page 950 but where that has only private
// use, which HKSCS fills.
TEST(ReferenceDoubleByte, MatchesIconv)
{
    const DoubleByteCase cases[] = {
        {"GB18030", "GB18030", nullptr,
         [](unsigned char b) { return b >= 0x40 && b <= 0xFE && b != 0x7F; }},
        {"Big5", "CP950", "BIG5-HKSCS",
         [](unsigned char b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0xA1 && b <= 0xFE); }},
        {"EUC-KR", "CP949", nullptr,
         [](unsigned char b) {
             return (b >= 0x41 && b <= 0x5A) || (b >= 0x61 && b <= 0x7A) ||
                    (b >= 0x81 && b <= 0xFE);
         }},
    };
    for (const DoubleByteCase& c : cases) {
        IconvReader reader(c.code);
        IconvReader fallback(c.fallback ? c.fallback : c.code);
        std::string text;
        std::string expected;
        int held = 0;
        for (int lead = 0x81; lead <= 0xFE; ++lead) {
            for (int trail = 0x40; trail <= 0xFE; ++trail) {
                if (!c.isTrail(static_cast<unsigned char>(trail))) continue;
                const std::string pair = {static_cast<char>(lead), static_cast<char>(trail)};
                std::string utf8;
                bool read = reader.Read(pair, &utf8);
                if (c.fallback && (!read || IsPrivateUse(utf8))) read = fallback.Read(pair, &utf8);
                const std::string cp932 = Cp932Of(read, utf8);
                if (cp932 != "\x81\xac") ++held;
                text += " " + pair;
                expected += " " + cp932;
            }
        }
        ByteBuffer in(text.data(), static_cast<uint32_t>(text.size()));
        ByteBuffer out;
        JapaneseTextConverter::ToShiftJis(in, 0, in.GetLength(), ByteBuffer(c.charset), out);
        EXPECT_TRUE(expected ==
                    std::string(reinterpret_cast<const char*>(out.GetData()), out.GetLength()))
            << c.charset;
        EXPECT_GT(held, 4000) << c.charset;
    }
}

// GB18030's four-byte codes of the Basic Multilingual Plane, each behind a blank, become what
// iconv makes of them.
TEST(ReferenceDoubleByte, Gb18030FourBytesMatchIconv)
{
    IconvReader reader("GB18030");
    std::string text;
    std::string expected;
    for (uint32_t pointer = 0; pointer < 39420; ++pointer) {
        const std::string code = {static_cast<char>(0x81 + pointer / 12600),
                                  static_cast<char>(0x30 + pointer / 1260 % 10),
                                  static_cast<char>(0x81 + pointer / 10 % 126),
                                  static_cast<char>(0x30 + pointer % 10)};
        std::string utf8;
        const bool read = reader.Read(code, &utf8);
        text += " " + code;
        expected += " " + Cp932Of(read, utf8);
    }
    ByteBuffer in(text.data(), static_cast<uint32_t>(text.size()));
    ByteBuffer out;
    JapaneseTextConverter::ToShiftJis(in, 0, in.GetLength(), ByteBuffer("GB18030"), out);
    EXPECT_TRUE(expected ==
                std::string(reinterpret_cast<const char*>(out.GetData()), out.GetLength()));
}

// KS X 1001 as iconv writes it in ISO-2022-KR (shifted, 40 characters a line) reads as its
// EUC-KR does.
TEST(ReferenceDoubleByte, Iso2022KrMatchesEucKr)
{
    IconvReader check("EUC-KR");
    std::string euc;
    int onLine = 0;
    for (int row = 0xA1; row <= 0xFE; ++row) {
        for (int cell = 0xA1; cell <= 0xFE; ++cell) {
            const std::string pair = {static_cast<char>(row), static_cast<char>(cell)};
            std::string utf8;
            if (!check.Read(pair, &utf8)) continue;
            euc += pair;
            if (++onLine == 40) {
                euc += "\r\n";
                onLine = 0;
            }
        }
    }
    Converted iso = Iconv("EUC-KR", "ISO-2022-KR", euc);
    ASSERT_TRUE(iso.ok);
    for (char byte : iso.text) ASSERT_EQ(0, byte & 0x80);
    ByteBuffer isoIn(iso.text.data(), static_cast<uint32_t>(iso.text.size()));
    ByteBuffer eucIn(euc.data(), static_cast<uint32_t>(euc.size()));
    ByteBuffer fromIso, fromEuc;
    JapaneseTextConverter::ToShiftJis(isoIn, 0, isoIn.GetLength(), ByteBuffer("ISO-2022-KR"),
                                      fromIso);
    JapaneseTextConverter::ToShiftJis(eucIn, 0, eucIn.GetLength(), ByteBuffer("EUC-KR"), fromEuc);
    EXPECT_GT(euc.size(), 8000u * 2);
    EXPECT_TRUE(fromEuc == fromIso);
}

TEST(ReferenceBase64, MatchesCoreutils)
{
    uint32_t seed = 2026;
    for (size_t length : {0u, 1u, 2u, 57u, 58u, 4096u, 100000u}) {
        std::string data;
        for (size_t i = 0; i < length; ++i) {
            seed = seed * 1664525u + 1013904223u;
            data += static_cast<char>(seed >> 24);
        }
        std::string reference = Filter("base64 -w 76", data);
        Base64Codec codec;
        const char* text = nullptr;
        int count = codec.Encode(1, static_cast<int>(length), data.data(), &text);
        std::string ours(text, static_cast<size_t>(count));
        // Ours joins lines with CR LF and ends without a line break.
        std::string unix;
        for (char c : ours) {
            if (c != '\r') {
                unix += c;
            }
        }
        EXPECT_EQ(reference, length == 0 ? unix : unix + "\n") << length;

        const unsigned char* bytes = nullptr;
        count = codec.Decode(1, static_cast<int>(reference.size()), reference.data(), &bytes);
        ASSERT_EQ(static_cast<int>(length), count);
        EXPECT_TRUE(data == std::string(reinterpret_cast<const char*>(bytes), length));
        // coreutils takes CR as garbage, to be ignored with -i.
        EXPECT_TRUE(data == Filter("base64 -d -i", ours));
    }
}

}  // namespace
