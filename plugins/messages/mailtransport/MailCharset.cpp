/*
 * Turns a charset name as mail spells it into a MailCharset value: the kind of code and, for a
 * single-byte code, the table for its upper 128 bytes. The name is first reduced to a key of
 * lower-case letters and digits, then compared with the rows of one constant table until a row has
 * exactly that key; the row gives the kind and the table. A name that yields no key, or a key
 * without a row, ends as the default value, so a look-up has no separate failure result. Nothing
 * is remembered between calls, so they may come in any order.
 */
#include "plugins/messages/mailtransport/MailCharset.h"

#include <cstring>

#include "plugins/messages/mailtransport/SingleByteTables.h"

namespace {

// Marks a row that has no single-byte table. It has to stay outside the valid indexes of
// SingleByteTables::kHighHalves, as the look-up tests for it before indexing.
const int kNoSet = -1;

// One spelling and what it leads to. Rows may share a kind and a set, and their names then compare
// equal under MailCharset's operator==: "latin1", "l1" and "cp819" all give kSingleByte with the
// kIso8859_1 table.
struct Alias {
    // A key written here with a capital, a hyphen or more than kMaxKey characters could never
    // match, because KeyOf does not produce such keys. Punctuation closes up without a gap, so
    // "ISO_8859-1:1987" has to be listed as "iso885911987".
    const char* key;  // the name as compared: lower-case letters and digits only
    // Goes into the result unchanged. kSingleByte belongs with a real set and the other kinds with
    // kNoSet; a kSingleByte row with kNoSet would make GetHighHalf return null for a code whose
    // readers need the table.
    MailCharset::Kind kind;
    // Serves directly as the index into SingleByteTables::kHighHalves, with no range check, so the
    // numbers of the sets and the order of that array must agree.
    int set;  // the SingleByteTables set of a single-byte code
};

// The registry's names and aliases of each code, with the few other names mailers write.
const Alias kAliases[] = {
    {"usascii", MailCharset::kDetected, kNoSet},
    {"ascii", MailCharset::kDetected, kNoSet},
    {"ansix341968", MailCharset::kDetected, kNoSet},
    {"ansix341986", MailCharset::kDetected, kNoSet},
    {"isoir6", MailCharset::kDetected, kNoSet},
    {"iso646irv1991", MailCharset::kDetected, kNoSet},
    {"iso646us", MailCharset::kDetected, kNoSet},
    {"us", MailCharset::kDetected, kNoSet},
    {"ibm367", MailCharset::kDetected, kNoSet},
    {"cp367", MailCharset::kDetected, kNoSet},
    {"csascii", MailCharset::kDetected, kNoSet},
    {"iso2022jp", MailCharset::kDetected, kNoSet},
    {"csiso2022jp", MailCharset::kDetected, kNoSet},
    {"iso2022jp1", MailCharset::kDetected, kNoSet},
    {"iso2022jp2", MailCharset::kDetected, kNoSet},
    {"csiso2022jp2", MailCharset::kDetected, kNoSet},
    {"iso2022jp3", MailCharset::kDetected, kNoSet},
    {"iso2022jp2004", MailCharset::kDetected, kNoSet},
    {"cp50220", MailCharset::kDetected, kNoSet},
    {"cp50221", MailCharset::kDetected, kNoSet},
    {"cp50222", MailCharset::kDetected, kNoSet},
    {"jisencoding", MailCharset::kDetected, kNoSet},
    {"csjisencoding", MailCharset::kDetected, kNoSet},
    {"shiftjis", MailCharset::kShiftJis, kNoSet},
    {"mskanji", MailCharset::kShiftJis, kNoSet},
    {"csshiftjis", MailCharset::kShiftJis, kNoSet},
    {"windows31j", MailCharset::kShiftJis, kNoSet},
    {"cswindows31j", MailCharset::kShiftJis, kNoSet},
    {"cp932", MailCharset::kShiftJis, kNoSet},
    {"ms932", MailCharset::kShiftJis, kNoSet},
    {"xmscp932", MailCharset::kShiftJis, kNoSet},
    {"sjis", MailCharset::kShiftJis, kNoSet},
    {"xsjis", MailCharset::kShiftJis, kNoSet},
    {"shiftjis2004", MailCharset::kShiftJis, kNoSet},
    {"shiftjisx0213", MailCharset::kShiftJis, kNoSet},
    {"eucjp", MailCharset::kEucJp, kNoSet},
    {"extendedunixcodepackedformatforjapanese", MailCharset::kEucJp, kNoSet},
    {"cseucpkdfmtjapanese", MailCharset::kEucJp, kNoSet},
    {"xeucjp", MailCharset::kEucJp, kNoSet},
    {"xeuc", MailCharset::kEucJp, kNoSet},
    {"ujis", MailCharset::kEucJp, kNoSet},
    {"eucjpms", MailCharset::kEucJp, kNoSet},
    {"cp51932", MailCharset::kEucJp, kNoSet},
    {"eucjis2004", MailCharset::kEucJp, kNoSet},
    {"eucjisx0213", MailCharset::kEucJp, kNoSet},
    {"utf8", MailCharset::kUtf8, kNoSet},
    {"csutf8", MailCharset::kUtf8, kNoSet},
    {"utf16", MailCharset::kUtf16, kNoSet},
    {"csutf16", MailCharset::kUtf16, kNoSet},
    {"utf16be", MailCharset::kUtf16Be, kNoSet},
    {"csutf16be", MailCharset::kUtf16Be, kNoSet},
    {"utf16le", MailCharset::kUtf16Le, kNoSet},
    {"csutf16le", MailCharset::kUtf16Le, kNoSet},
    {"utf7", MailCharset::kUtf7, kNoSet},
    {"csutf7", MailCharset::kUtf7, kNoSet},
    {"iso88591", MailCharset::kSingleByte, SingleByteTables::kIso8859_1},
    {"iso885911987", MailCharset::kSingleByte, SingleByteTables::kIso8859_1},
    {"isoir100", MailCharset::kSingleByte, SingleByteTables::kIso8859_1},
    {"latin1", MailCharset::kSingleByte, SingleByteTables::kIso8859_1},
    {"l1", MailCharset::kSingleByte, SingleByteTables::kIso8859_1},
    {"ibm819", MailCharset::kSingleByte, SingleByteTables::kIso8859_1},
    {"cp819", MailCharset::kSingleByte, SingleByteTables::kIso8859_1},
    {"csisolatin1", MailCharset::kSingleByte, SingleByteTables::kIso8859_1},
    {"iso88592", MailCharset::kSingleByte, SingleByteTables::kIso8859_2},
    {"iso885921987", MailCharset::kSingleByte, SingleByteTables::kIso8859_2},
    {"isoir101", MailCharset::kSingleByte, SingleByteTables::kIso8859_2},
    {"latin2", MailCharset::kSingleByte, SingleByteTables::kIso8859_2},
    {"l2", MailCharset::kSingleByte, SingleByteTables::kIso8859_2},
    {"csisolatin2", MailCharset::kSingleByte, SingleByteTables::kIso8859_2},
    {"iso88593", MailCharset::kSingleByte, SingleByteTables::kIso8859_3},
    {"iso885931988", MailCharset::kSingleByte, SingleByteTables::kIso8859_3},
    {"isoir109", MailCharset::kSingleByte, SingleByteTables::kIso8859_3},
    {"latin3", MailCharset::kSingleByte, SingleByteTables::kIso8859_3},
    {"l3", MailCharset::kSingleByte, SingleByteTables::kIso8859_3},
    {"csisolatin3", MailCharset::kSingleByte, SingleByteTables::kIso8859_3},
    {"iso88594", MailCharset::kSingleByte, SingleByteTables::kIso8859_4},
    {"iso885941988", MailCharset::kSingleByte, SingleByteTables::kIso8859_4},
    {"isoir110", MailCharset::kSingleByte, SingleByteTables::kIso8859_4},
    {"latin4", MailCharset::kSingleByte, SingleByteTables::kIso8859_4},
    {"l4", MailCharset::kSingleByte, SingleByteTables::kIso8859_4},
    {"csisolatin4", MailCharset::kSingleByte, SingleByteTables::kIso8859_4},
    {"iso88595", MailCharset::kSingleByte, SingleByteTables::kIso8859_5},
    {"iso885951988", MailCharset::kSingleByte, SingleByteTables::kIso8859_5},
    {"isoir144", MailCharset::kSingleByte, SingleByteTables::kIso8859_5},
    {"cyrillic", MailCharset::kSingleByte, SingleByteTables::kIso8859_5},
    {"csisolatincyrillic", MailCharset::kSingleByte, SingleByteTables::kIso8859_5},
    {"iso88596", MailCharset::kSingleByte, SingleByteTables::kIso8859_6},
    {"iso885961987", MailCharset::kSingleByte, SingleByteTables::kIso8859_6},
    {"isoir127", MailCharset::kSingleByte, SingleByteTables::kIso8859_6},
    {"ecma114", MailCharset::kSingleByte, SingleByteTables::kIso8859_6},
    {"asmo708", MailCharset::kSingleByte, SingleByteTables::kIso8859_6},
    {"arabic", MailCharset::kSingleByte, SingleByteTables::kIso8859_6},
    {"csisolatinarabic", MailCharset::kSingleByte, SingleByteTables::kIso8859_6},
    {"iso88596e", MailCharset::kSingleByte, SingleByteTables::kIso8859_6},
    {"csiso88596e", MailCharset::kSingleByte, SingleByteTables::kIso8859_6},
    {"iso88596i", MailCharset::kSingleByte, SingleByteTables::kIso8859_6},
    {"csiso88596i", MailCharset::kSingleByte, SingleByteTables::kIso8859_6},
    {"iso88597", MailCharset::kSingleByte, SingleByteTables::kIso8859_7},
    {"iso885971987", MailCharset::kSingleByte, SingleByteTables::kIso8859_7},
    {"isoir126", MailCharset::kSingleByte, SingleByteTables::kIso8859_7},
    {"elot928", MailCharset::kSingleByte, SingleByteTables::kIso8859_7},
    {"ecma118", MailCharset::kSingleByte, SingleByteTables::kIso8859_7},
    {"greek", MailCharset::kSingleByte, SingleByteTables::kIso8859_7},
    {"greek8", MailCharset::kSingleByte, SingleByteTables::kIso8859_7},
    {"csisolatingreek", MailCharset::kSingleByte, SingleByteTables::kIso8859_7},
    {"iso88598", MailCharset::kSingleByte, SingleByteTables::kIso8859_8},
    {"iso885981988", MailCharset::kSingleByte, SingleByteTables::kIso8859_8},
    {"isoir138", MailCharset::kSingleByte, SingleByteTables::kIso8859_8},
    {"hebrew", MailCharset::kSingleByte, SingleByteTables::kIso8859_8},
    {"csisolatinhebrew", MailCharset::kSingleByte, SingleByteTables::kIso8859_8},
    {"iso88598e", MailCharset::kSingleByte, SingleByteTables::kIso8859_8},
    {"csiso88598e", MailCharset::kSingleByte, SingleByteTables::kIso8859_8},
    {"iso88598i", MailCharset::kSingleByte, SingleByteTables::kIso8859_8},
    {"csiso88598i", MailCharset::kSingleByte, SingleByteTables::kIso8859_8},
    {"iso88599", MailCharset::kSingleByte, SingleByteTables::kIso8859_9},
    {"iso885991989", MailCharset::kSingleByte, SingleByteTables::kIso8859_9},
    {"isoir148", MailCharset::kSingleByte, SingleByteTables::kIso8859_9},
    {"latin5", MailCharset::kSingleByte, SingleByteTables::kIso8859_9},
    {"l5", MailCharset::kSingleByte, SingleByteTables::kIso8859_9},
    {"csisolatin5", MailCharset::kSingleByte, SingleByteTables::kIso8859_9},
    {"iso885910", MailCharset::kSingleByte, SingleByteTables::kIso8859_10},
    {"iso8859101992", MailCharset::kSingleByte, SingleByteTables::kIso8859_10},
    {"isoir157", MailCharset::kSingleByte, SingleByteTables::kIso8859_10},
    {"latin6", MailCharset::kSingleByte, SingleByteTables::kIso8859_10},
    {"l6", MailCharset::kSingleByte, SingleByteTables::kIso8859_10},
    {"csisolatin6", MailCharset::kSingleByte, SingleByteTables::kIso8859_10},
    {"iso885911", MailCharset::kSingleByte, SingleByteTables::kIso8859_11},
    {"iso885913", MailCharset::kSingleByte, SingleByteTables::kIso8859_13},
    {"csiso885913", MailCharset::kSingleByte, SingleByteTables::kIso8859_13},
    {"iso885914", MailCharset::kSingleByte, SingleByteTables::kIso8859_14},
    {"iso8859141998", MailCharset::kSingleByte, SingleByteTables::kIso8859_14},
    {"isoir199", MailCharset::kSingleByte, SingleByteTables::kIso8859_14},
    {"latin8", MailCharset::kSingleByte, SingleByteTables::kIso8859_14},
    {"l8", MailCharset::kSingleByte, SingleByteTables::kIso8859_14},
    {"isoceltic", MailCharset::kSingleByte, SingleByteTables::kIso8859_14},
    {"csiso885914", MailCharset::kSingleByte, SingleByteTables::kIso8859_14},
    {"iso885915", MailCharset::kSingleByte, SingleByteTables::kIso8859_15},
    {"latin9", MailCharset::kSingleByte, SingleByteTables::kIso8859_15},
    {"csiso885915", MailCharset::kSingleByte, SingleByteTables::kIso8859_15},
    {"iso885916", MailCharset::kSingleByte, SingleByteTables::kIso8859_16},
    {"iso8859162001", MailCharset::kSingleByte, SingleByteTables::kIso8859_16},
    {"isoir226", MailCharset::kSingleByte, SingleByteTables::kIso8859_16},
    {"latin10", MailCharset::kSingleByte, SingleByteTables::kIso8859_16},
    {"l10", MailCharset::kSingleByte, SingleByteTables::kIso8859_16},
    {"csiso885916", MailCharset::kSingleByte, SingleByteTables::kIso8859_16},
    {"windows1250", MailCharset::kSingleByte, SingleByteTables::kWindows1250},
    {"cswindows1250", MailCharset::kSingleByte, SingleByteTables::kWindows1250},
    {"cp1250", MailCharset::kSingleByte, SingleByteTables::kWindows1250},
    {"xcp1250", MailCharset::kSingleByte, SingleByteTables::kWindows1250},
    {"windows1251", MailCharset::kSingleByte, SingleByteTables::kWindows1251},
    {"cswindows1251", MailCharset::kSingleByte, SingleByteTables::kWindows1251},
    {"cp1251", MailCharset::kSingleByte, SingleByteTables::kWindows1251},
    {"xcp1251", MailCharset::kSingleByte, SingleByteTables::kWindows1251},
    {"windows1252", MailCharset::kSingleByte, SingleByteTables::kWindows1252},
    {"cswindows1252", MailCharset::kSingleByte, SingleByteTables::kWindows1252},
    {"cp1252", MailCharset::kSingleByte, SingleByteTables::kWindows1252},
    {"xcp1252", MailCharset::kSingleByte, SingleByteTables::kWindows1252},
    {"windows1253", MailCharset::kSingleByte, SingleByteTables::kWindows1253},
    {"cswindows1253", MailCharset::kSingleByte, SingleByteTables::kWindows1253},
    {"cp1253", MailCharset::kSingleByte, SingleByteTables::kWindows1253},
    {"xcp1253", MailCharset::kSingleByte, SingleByteTables::kWindows1253},
    {"windows1254", MailCharset::kSingleByte, SingleByteTables::kWindows1254},
    {"cswindows1254", MailCharset::kSingleByte, SingleByteTables::kWindows1254},
    {"cp1254", MailCharset::kSingleByte, SingleByteTables::kWindows1254},
    {"xcp1254", MailCharset::kSingleByte, SingleByteTables::kWindows1254},
    {"windows1255", MailCharset::kSingleByte, SingleByteTables::kWindows1255},
    {"cswindows1255", MailCharset::kSingleByte, SingleByteTables::kWindows1255},
    {"cp1255", MailCharset::kSingleByte, SingleByteTables::kWindows1255},
    {"xcp1255", MailCharset::kSingleByte, SingleByteTables::kWindows1255},
    {"windows1256", MailCharset::kSingleByte, SingleByteTables::kWindows1256},
    {"cswindows1256", MailCharset::kSingleByte, SingleByteTables::kWindows1256},
    {"cp1256", MailCharset::kSingleByte, SingleByteTables::kWindows1256},
    {"xcp1256", MailCharset::kSingleByte, SingleByteTables::kWindows1256},
    {"windows1257", MailCharset::kSingleByte, SingleByteTables::kWindows1257},
    {"cswindows1257", MailCharset::kSingleByte, SingleByteTables::kWindows1257},
    {"cp1257", MailCharset::kSingleByte, SingleByteTables::kWindows1257},
    {"xcp1257", MailCharset::kSingleByte, SingleByteTables::kWindows1257},
    {"windows1258", MailCharset::kSingleByte, SingleByteTables::kWindows1258},
    {"cswindows1258", MailCharset::kSingleByte, SingleByteTables::kWindows1258},
    {"cp1258", MailCharset::kSingleByte, SingleByteTables::kWindows1258},
    {"xcp1258", MailCharset::kSingleByte, SingleByteTables::kWindows1258},
    {"koi8r", MailCharset::kSingleByte, SingleByteTables::kKoi8R},
    {"cskoi8r", MailCharset::kSingleByte, SingleByteTables::kKoi8R},
    {"koi8u", MailCharset::kSingleByte, SingleByteTables::kKoi8U},
    {"cskoi8u", MailCharset::kSingleByte, SingleByteTables::kKoi8U},
    {"tis620", MailCharset::kSingleByte, SingleByteTables::kTis620},
    {"cstis620", MailCharset::kSingleByte, SingleByteTables::kTis620},
    {"windows874", MailCharset::kSingleByte, SingleByteTables::kWindows874},
    {"cp874", MailCharset::kSingleByte, SingleByteTables::kWindows874},
    {"ms874", MailCharset::kSingleByte, SingleByteTables::kWindows874},
    {"dos874", MailCharset::kSingleByte, SingleByteTables::kWindows874},
    {"ibm866", MailCharset::kSingleByte, SingleByteTables::kIbm866},
    {"cp866", MailCharset::kSingleByte, SingleByteTables::kIbm866},
    {"866", MailCharset::kSingleByte, SingleByteTables::kIbm866},
    {"csibm866", MailCharset::kSingleByte, SingleByteTables::kIbm866},
    {"macintosh", MailCharset::kSingleByte, SingleByteTables::kMacintosh},
    {"mac", MailCharset::kSingleByte, SingleByteTables::kMacintosh},
    {"csmacintosh", MailCharset::kSingleByte, SingleByteTables::kMacintosh},
    {"xmacroman", MailCharset::kSingleByte, SingleByteTables::kMacintosh},
    {"gb18030", MailCharset::kGb18030, kNoSet},
    {"csgb18030", MailCharset::kGb18030, kNoSet},
    {"gbk", MailCharset::kGb18030, kNoSet},
    {"csgbk", MailCharset::kGb18030, kNoSet},
    {"xgbk", MailCharset::kGb18030, kNoSet},
    {"cp936", MailCharset::kGb18030, kNoSet},
    {"ms936", MailCharset::kGb18030, kNoSet},
    {"windows936", MailCharset::kGb18030, kNoSet},
    {"gb2312", MailCharset::kGb18030, kNoSet},
    {"csgb2312", MailCharset::kGb18030, kNoSet},
    {"gb231280", MailCharset::kGb18030, kNoSet},
    {"csiso58gb231280", MailCharset::kGb18030, kNoSet},
    {"isoir58", MailCharset::kGb18030, kNoSet},
    {"chinese", MailCharset::kGb18030, kNoSet},
    {"euccn", MailCharset::kGb18030, kNoSet},
    {"xeuccn", MailCharset::kGb18030, kNoSet},
    {"big5", MailCharset::kBig5, kNoSet},
    {"csbig5", MailCharset::kBig5, kNoSet},
    {"cnbig5", MailCharset::kBig5, kNoSet},
    {"xxbig5", MailCharset::kBig5, kNoSet},
    {"big5hkscs", MailCharset::kBig5, kNoSet},
    {"csbig5hkscs", MailCharset::kBig5, kNoSet},
    {"cp950", MailCharset::kBig5, kNoSet},
    {"ms950", MailCharset::kBig5, kNoSet},
    {"windows950", MailCharset::kBig5, kNoSet},
    {"euckr", MailCharset::kEucKr, kNoSet},
    {"cseuckr", MailCharset::kEucKr, kNoSet},
    {"xeuckr", MailCharset::kEucKr, kNoSet},
    {"ksc56011987", MailCharset::kEucKr, kNoSet},
    {"ksc56011989", MailCharset::kEucKr, kNoSet},
    {"ksc5601", MailCharset::kEucKr, kNoSet},
    {"csksc56011987", MailCharset::kEucKr, kNoSet},
    {"isoir149", MailCharset::kEucKr, kNoSet},
    {"korean", MailCharset::kEucKr, kNoSet},
    {"cp949", MailCharset::kEucKr, kNoSet},
    {"ms949", MailCharset::kEucKr, kNoSet},
    {"windows949", MailCharset::kEucKr, kNoSet},
    {"xwindows949", MailCharset::kEucKr, kNoSet},
    {"uhc", MailCharset::kEucKr, kNoSet},
    {"iso2022kr", MailCharset::kIso2022Kr, kNoSet},
    {"csiso2022kr", MailCharset::kIso2022Kr, kNoSet},
    {"hzgb2312", MailCharset::kHzGb2312, kNoSet},
    {"hz", MailCharset::kHzGb2312, kNoSet},
};

// The longest key is shorter; a longer name is no name of ours.
const uint32_t kMaxKey = 48;

// The name's letters (lower case) and digits, up to a "*" that opens a language; false when
// it has none or too many.
bool KeyOf(const unsigned char* name, uint32_t length, char* key)
{
    // Counts the characters stored in key, not the bytes read from name. It is also the next free
    // place in key, which must have room for kMaxKey + 1 bytes.
    uint32_t used = 0;
    // The end is the length or the first "*", so a NUL inside the name does not stop the loop but
    // is skipped like punctuation. "ISO-8859-1*en" gives "iso88591"; without the stop at "*" it
    // would give "iso88591en", which has no row.
    for (uint32_t i = 0; i < length && name[i] != '*'; ++i) {
        unsigned char byte = name[i];
        // Folding by arithmetic on the ASCII range ('S' 0x53 becomes 's' 0x73) keeps the result
        // independent of the process locale, which tolower would not. It must come before the test
        // below, which accepts lower-case letters only: otherwise the capitals would be dropped
        // and "Shift_JIS" would shrink to "hift".
        if (byte >= 'A' && byte <= 'Z') byte = static_cast<unsigned char>(byte + 0x20);
        bool letterOrDigit = (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9');
        // Hyphens, underscores, colons, spaces, quotes and bytes from 0x80 are passed over without
        // ending the name. A leading "x-" loses only its hyphen: "x-sjis" becomes "xsjis", which
        // is why the table has a row for that key beside "sjis".
        if (!letterOrDigit) continue;
        // The test is made only when one more character is about to be stored, so 48 kept
        // characters still pass and the 49th fails. Skipped bytes do not count towards the limit.
        // On this return key has no closing NUL, so the caller must not read it as a string.
        if (used == kMaxKey) return false;
        key[used++] = static_cast<char>(byte);
    }
    // At the most this writes key[48], the last byte of the array that Of provides. The strcmp in
    // Of depends on it.
    key[used] = '\0';
    // A name of punctuation alone, such as "--", or one that begins with "*", keeps no character
    // and is reported as having no key.
    return used > 0;
}

}  // namespace

// Hands the bytes on with their length, so the buffer needs no closing NUL.
MailCharset MailCharset::Of(const ByteBuffer& name)
{
    return Of(name.GetData(), name.GetLength());
}

// The rows are tried from the top and the first equal key decides, so their order would matter
// only if a key were listed twice. A name without a row costs a comparison with every row; a
// caller that reads many pieces in one charset can look it up once and keep the result, which is
// just a kind and a pointer.
MailCharset MailCharset::Of(const unsigned char* name, uint32_t length)
{
    // One byte more than kMaxKey, for the NUL. It starts uninitialised, as KeyOf fills and closes
    // it whenever it returns true.
    char key[kMaxKey + 1];
    // The null test has to come first, because KeyOf reads name without checking it. A null
    // pointer, an empty name and an over-long one all give kUnknown, the same as a name without a
    // row.
    if (!name || !KeyOf(name, length, key)) return MailCharset();
    for (const Alias& alias : kAliases) {
        // The whole key has to match. A comparison by prefix would take "iso885911" (ISO-8859-11)
        // for "iso88591" (ISO-8859-1), whose row stands earlier in the table.
        if (std::strcmp(alias.key, key) != 0) continue;
        // kNoSet is sorted out before the index is used, since an index of -1 would read in front
        // of the array. "KOI8-R" gives the key "koi8r", whose set kKoi8R picks that code's table;
        // "UTF-8" gives "utf8", whose row has kNoSet, and the pointer stays null. operator==
        // compares this pointer, so it is what tells one single-byte code from another.
        const uint16_t* highHalf =
            alias.set == kNoSet ? nullptr : SingleByteTables::kHighHalves[alias.set];
        // Only the pointer is kept, not a copy of the table, so the values made for one set share
        // the same array and compare equal.
        return MailCharset(alias.kind, highHalf);
    }
    // Reached when no row has the key. The result is kUnknown and not the kDetected that
    // "us-ascii" gets, so a caller can still tell an unfamiliar name from a known one that leaves
    // the code to detection.
    return MailCharset();
}

// The incompatible kinds are listed and the rest give true, kUnknown and kDetected among them. A
// kind added to the enum therefore counts as compatible until it is named here.
bool MailCharset::IsAsciiCompatible() const
{
    // In UTF-16 the letter "A" is the two bytes 00 41 or 41 00, depending on the byte order, and a
    // byte 0A can be half of another character, as in U+0A41. A search for line breaks byte by
    // byte could therefore cut a character in two. The three byte-order variants are separate enum
    // values, so each has to be tested.
    return kind_ != kUtf16 && kind_ != kUtf16Be && kind_ != kUtf16Le;
}
