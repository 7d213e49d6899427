/*
 * Reduces Shift-JIS readings to half-width katakana so that they can be filed by row and sorted.
 * HalfWidthOf maps one double-byte character through the tables; KanaRow uses it for the first
 * character and NormaliseReading for the whole text. Voiced and small forms differ in treatment:
 * the table folds full-width voiced kana into their base sound but keeps most small kana apart.
 * ReadingOrderKey then drops the marks that half-width text can still hold, and CompareReading
 * compares the keys.
 */
#include "plugins/messages/mailforms/KanaReading.h"

#include "foundation/ShiftJisCut.h"

#include <cstdint>

namespace {

// Full-width katakana ァ (0x8340) to ヶ (0x8396), without the unused 0x837F, and hiragana
// ぁ (0x829F) to ん (0x82F1), which run in the same order: the half-width katakana of each
// one's base sound.
const unsigned char kKanaHalfWidth[86] = {
    0xA7, 0xB1, 0xA8, 0xB2, 0xA9, 0xB3, 0xAA, 0xB4, 0xAB, 0xB5,  // ァアィイゥウェエォオ
    0xB6, 0xB6, 0xB7, 0xB7, 0xB8, 0xB8, 0xB9, 0xB9, 0xBA, 0xBA,  // カガキギクグケゲコゴ
    0xBB, 0xBB, 0xBC, 0xBC, 0xBD, 0xBD, 0xBE, 0xBE, 0xBF, 0xBF,  // サザシジスズセゼソゾ
    0xC0, 0xC0, 0xC1, 0xC1, 0xAF, 0xC2, 0xC2, 0xC3, 0xC3, 0xC4,  // タダチヂッツヅテデト
    0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xCA, 0xCA, 0xCA, 0xCB,  // ドナニヌネノハバパヒ
    0xCB, 0xCB, 0xCC, 0xCC, 0xCC, 0xCD, 0xCD, 0xCD, 0xCE, 0xCE,  // ビピフブプヘベペホボ
    0xCE, 0xCF, 0xD0, 0xD1, 0xD2, 0xD3, 0xAC, 0xD4, 0xAD, 0xD5,  // ポマミムメモャヤュユ
    0xAE, 0xD6, 0xD7, 0xD8, 0xD9, 0xDA, 0xDB, 0xDC, 0xDC, 0xB2,  // ョヨラリルレロヮワヰ
    0xB4, 0xA6, 0xDD, 0xB3, 0xB6, 0xB9,                          // ヱヲンヴヵヶ
};
// 0x829F to 0x82F1 is 83 codes; the table's last three places, ヴヵヶ, are reached from katakana
// only.
const int kHiraganaCount = 83;  // ぁ to ん

struct FullWidthForm {
    uint16_t code;
    char ascii;
};

// The full-width forms of ASCII characters that lie outside the runs of digits and letters.
const FullWidthForm kFullWidthForms[] = {
    {0x8143, ','},  {0x8144, '.'}, {0x8146, ':'},  {0x8147, ';'}, {0x8148, '?'},  {0x8149, '!'},
    {0x814D, '`'},  {0x814F, '^'}, {0x8151, '_'},  {0x815E, '/'}, {0x815F, '\\'}, {0x8160, '~'},
    {0x8162, '|'},  {0x8169, '('}, {0x816A, ')'},  {0x816D, '['}, {0x816E, ']'},  {0x816F, '{'},
    {0x8170, '}'},  {0x817B, '+'}, {0x817C, '-'},  {0x8181, '='}, {0x8183, '<'},  {0x8184, '>'},
    {0x8190, '$'},  {0x8193, '%'}, {0x8194, '#'},  {0x8195, '&'}, {0x8196, '*'},  {0x8197, '@'},
    {0xEEFB, '\''}, {0xEEFC, '"'}, {0xFA56, '\''}, {0xFA57, '"'},
};

struct Run {
    uint16_t first;
    uint16_t last;
    char firstAscii;
};

// Within a run the code and the ASCII character rise together, so an offset is enough: 0x8262 is
// two past 0x8260 and gives 'C'.
const Run kFullWidthRuns[] = {{0x824F, 0x8258, '0'}, {0x8260, 0x8279, 'A'}, {0x8281, 0x829A, 'a'}};

unsigned char FullWidthAscii(uint16_t code)
{
    for (const Run& run : kFullWidthRuns) {
        if (code >= run.first && code <= run.last)
            return static_cast<unsigned char>(run.firstAscii + (code - run.first));
    }
    for (const FullWidthForm& form : kFullWidthForms) {
        if (form.code == code) return static_cast<unsigned char>(form.ascii);
    }
    return 0;
}

unsigned char KanaOf(uint16_t code)
{
    // か, 0x82A9, is index 10 and gives 0xB6; が, 0x82AA, is index 11 and gives 0xB6 as well.
    if (code >= 0x829F && code < 0x829F + kHiraganaCount) return kKanaHalfWidth[code - 0x829F];
    // The table has no place for 0x837F, so later codes move down by one: ム, 0x8380, is 64 past
    // the start but uses index 63.
    if (code >= 0x8340 && code <= 0x8396 && code != 0x837F)
        return kKanaHalfWidth[code - 0x8340 - (code > 0x837F ? 1 : 0)];
    return 0;
}

bool IsHalfWidthKana(unsigned char byte)
{
    return byte >= 0xA1 && byte <= 0xDF;
}

// Kana rows by the half-width katakana of a reading's first character.
struct KanaRange {
    unsigned char first;
    unsigned char last;
    int row;
};

// Row 10 needs two ranges because ヲ, 0xA6, lies apart from ワ and ン. The small kana 0xA7-0xAF and
// the long mark 0xB0 are in no range, so a reading that starts with one is filed under row 11.
const KanaRange kKanaRows[] = {
    {0xB1, 0xB5, 1}, {0xB6, 0xBA, 2},  {0xBB, 0xBF, 3},  {0xC0, 0xC4, 4},
    {0xC5, 0xC9, 5}, {0xCA, 0xCE, 6},  {0xCF, 0xD3, 7},  {0xD4, 0xD6, 8},
    {0xD7, 0xDB, 9}, {0xA6, 0xA6, 10}, {0xDC, 0xDD, 10},
};
const int kOtherRow = 11;

}  // namespace

// Gives 0 for a character in none of the tables, which callers treat as having no half-width form.
unsigned char HalfWidthOf(unsigned char lead, unsigned char trail)
{
    const uint16_t code = static_cast<uint16_t>(lead << 8 | trail);
    const unsigned char kana = KanaOf(code);
    return kana != 0 ? kana : FullWidthAscii(code);
}

int KanaRow(const char* reading, size_t length)
{
    if (reading == nullptr || length == 0) return kOtherRow;
    const unsigned char first = static_cast<unsigned char>(reading[0]);
    unsigned char single = first;
    if (ShiftJisCut::IsLeadByte(first)) {
        // The 0 for a missing trail byte matches no range and so ends in row 11.
        single = length < 2 ? 0 : HalfWidthOf(first, static_cast<unsigned char>(reading[1]));
    }
    for (const KanaRange& range : kKanaRows) {
        if (single >= range.first && single <= range.last) return range.row;
    }
    return kOtherRow;
}

std::string NormaliseReading(const char* reading, size_t length)
{
    std::string normalised;
    if (reading == nullptr) return normalised;
    for (size_t at = 0; at < length; ++at) {
        const unsigned char byte = static_cast<unsigned char>(reading[at]);
        if (!ShiftJisCut::IsLeadByte(byte)) {
            // Single-byte ASCII is dropped here, whereas full-width letters and digits pass
            // through HalfWidthOf and are kept as ASCII.
            if (IsHalfWidthKana(byte)) normalised += static_cast<char>(byte);
            continue;
        }
        if (at + 1 >= length) break;  // a lead byte without its trail byte is no character
        // The increment consumes the trail byte, which could otherwise be read as a half-width
        // katakana of its own on the next pass.
        const unsigned char single = HalfWidthOf(byte, static_cast<unsigned char>(reading[++at]));
        if (single != 0) normalised += static_cast<char>(single);
    }
    return normalised;
}

std::string ReadingOrderKey(const std::string& sortReading)
{
    std::string key;
    key.reserve(sortReading.size());
    for (const char c : sortReading) {
        const unsigned char byte = static_cast<unsigned char>(c);
        // Typed half-width, ガ is 0xB6 followed by the voiced mark 0xDE; without the mark it equals
        // the 0xB6 that full-width ガ becomes, so both spellings sort together. 0xDF is the
        // semi-voiced mark, and 0xB0 and 0x2D are the long mark and the hyphen.
        if (byte != 0xB0 && byte != 0x2D && byte != 0xDE && byte != 0xDF) key += c;
    }
    return key;
}

int CompareReading(const std::string& a, const std::string& b)
{
    // Equal keys also give 1, so 2 means strictly that a sorts after b. std::string compares bytes
    // as unsigned, which places katakana behind ASCII.
    return ReadingOrderKey(a) <= ReadingOrderKey(b) ? 1 : 2;
}
