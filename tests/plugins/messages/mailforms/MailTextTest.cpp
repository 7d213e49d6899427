// The texts of the mail dialogs' edits cut at their limit, and the names of the attachments'
// temporary copies.
#include "plugins/messages/mailforms/AttachmentTempName.h"
#include "plugins/messages/mailforms/LimitedText.h"

#include "foundation/ShiftJisCut.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks how long texts are cut and how attachments get the names of their temporary copies.
// Lengths are in Shift-JIS bytes, and a cut must not part a double-byte character; LimitText cuts
// in place and says whether it did, and LimitTextWithNotice also makes room for a closing notice.
// For attachments, CopyPath joins the temporary folder, a folder of the item and a cleaned file
// name, and keeps the whole within kMaxPath.
std::string Repeat(const std::string& piece, size_t times)
{
    std::string text;
    for (size_t i = 0; i < times; ++i) text += piece;
    return text;
}

TEST(LimitedText, CutAtTheLimitWithoutSplittingACharacter)
{
    // A text of exactly the limit stays whole. In a longer one the byte at offset 30000 decides:
    // if a double-byte character begins there, all 30000 bytes before it stay; if it is a
    // single-byte character, the one before it goes too, leaving 29999 after an 'a' and 29998
    // after あ.
    const struct {
        std::string text;
        size_t limit;
        size_t kept;
        const char* what;
    } cases[] = {
        {std::string(40000, 'a'), kMailTextLimit, 29999, "40000 ASCII bytes"},
        {std::string(30001, 'a'), kMailTextLimit, 29999, "one byte too many"},
        {std::string(30000, 'a'), kMailTextLimit, 30000, "a text that fits"},
        {Repeat("あ", 20000), kMailTextLimit, 30000, "a character begins at byte 30000"},
        {"a" + Repeat("あ", 20000), kMailTextLimit, 29999, "a character across byte 30000"},
        {std::string(29998, 'a') + "あ" + std::string(100, 'a'), kMailTextLimit, 29998,
         "a character ends at byte 29999"},
        {std::string(30000, 'a') + "\x82", kMailTextLimit, 30000, "a last lead byte alone"},
        {std::string(40000, 'a'), kComplaintTextLimit, 32766, "the complaint dialog's limit"},
        {"", 0, 0, "nothing"},
        {"ab", 0, 0, "a limit of 0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.kept, LimitedTextLength(c.text.data(), c.text.size(), c.limit)) << c.what;
        std::string text = c.text;
        // LimitText answers true just when it shortened the text, so a text that fits must give
        // false and keep its size.
        EXPECT_EQ(c.kept != c.text.size(), LimitText(&text, c.limit)) << c.what;
        EXPECT_EQ(c.kept, text.size()) << c.what;
    }
    // Every cut of mixed text ends on a whole character within the limit.
    const std::string mixed = "aあｶ\x82\x5C" + Repeat("表b", 5);
    // Each limit from 0 to the full length is tried, so the cut falls on lead bytes, trail bytes
    // and single bytes in turn. The trail byte of 表 is 0x5C, the same as a backslash. WholeLength
    // gives the kept length back unchanged only if no character is split there.
    for (size_t limit = 0; limit <= mixed.size(); ++limit) {
        const size_t kept = LimitedTextLength(mixed.data(), mixed.size(), limit);
        EXPECT_LE(kept, limit);
        EXPECT_EQ(kept, ShiftJisCut::WholeLength(mixed.data(), mixed.size(), kept)) << limit;
    }
}

TEST(LimitedText, TheViewDialogsEndACutTextWithTheNotice)
{
    const std::string notice = "(表示限界のため以下省略)";
    std::string text(40000, 'a');
    EXPECT_TRUE(LimitTextWithNotice(&text, kMailTextLimit, notice));
    EXPECT_LE(text.size(), kMailTextLimit);
    // The notice counts towards the limit: its 24 bytes follow 29975 of the 'a', 29999 in all. A
    // text of exactly 30000 bytes, below, fits and gets no notice.
    EXPECT_EQ(kMailTextLimit - 1, text.size());
    EXPECT_EQ(notice, text.substr(text.size() - notice.size()));

    std::string whole(30000, 'a');
    EXPECT_FALSE(LimitTextWithNotice(&whole, kMailTextLimit, notice));
    EXPECT_EQ(30000u, whole.size());
}

TEST(AttachmentTempName, CopiesStayInTheItemsOwnFolder)
{
    using namespace AttachmentTempName;
    // The item number is written as eight hexadecimal digits, 42 being 0000002A, so copies of
    // different items with the same file name do not meet.
    const std::string folder = "C:\\TEMP\\Quelm\\0000002A\\";
    const std::string longName = std::string(300, 'n') + ".txt";
    // Only what follows the last separator is kept, and forbidden characters become underscores.
    // Trailing dots and blanks go, which leaves ".." empty and so "_". Device names get an
    // underscore in front, with or without an extension and in either case, but COM0 and CONSOLE
    // are none. The long name loses characters before its extension, so that the path is exactly
    // kMaxPath long.
    const struct {
        std::string name;
        std::string copy;
    } cases[] = {
        {"report.doc", "report.doc"},
        {"..\\..\\x.exe", "x.exe"},
        {"../../x.exe", "x.exe"},
        {"C:\\x", "x"},
        {"C:x", "C_x"},
        {"a:b", "a_b"},
        {"\\\\server\\share\\x.txt", "x.txt"},
        {"CON", "_CON"},
        {"con.txt", "_con.txt"},
        {"Lpt1", "_Lpt1"},
        {"COM0", "COM0"},
        {"CONSOLE", "CONSOLE"},
        {"", "_"},
        {"..", "_"},
        {"x.exe. . ", "x.exe"},
        {"a<b>c|d?e*f\"g\th", "a_b_c_d_e_f_g_h"},
        {"noextension", "noextension"},
        {"表.txt", "表.txt"},  // 0x95 0x5C: a trail byte that is '\'
        {"\x82/x", "x"},       // a lead byte before '/' is no character: '/' parts
        {"x\x82", "x_"},
        {longName, std::string(kMaxPath - folder.size() - 4, 'n') + ".txt"},
    };
    for (const auto& c : cases) {
        const std::string path = CopyPath("C:\\TEMP\\", 42, c.name.data(), c.name.size());
        EXPECT_EQ(folder + c.copy, path) << c.name;
        EXPECT_LE(path.size(), kMaxPath) << c.name;
    }
    EXPECT_EQ("C:\\TEMP\\Quelm", OwnFolder("C:\\TEMP"));
    // The last byte of 表 is 0x5C. Judged by that byte alone the folder would seem to end in a
    // separator, and none would be added.
    EXPECT_EQ("C:\\表\\Quelm", OwnFolder("C:\\表"));  // ends in a trail byte, not in '\'
    EXPECT_EQ("C:\\TEMP\\Quelm\\FFFFFFFF", ItemFolder("C:\\TEMP\\", 0xFFFFFFFF));
    // Where the folder leaves too little room for a name the path is empty, so a caller must test
    // for that before using it.
    EXPECT_EQ("", CopyPath(std::string(240, 'T'), 1, "x.txt", 5));
    EXPECT_EQ("x.tx", SafeFileName("x.txt", 5, 4));
    // Cut to three, CONSOLE would become the device name CON, so the underscore is needed after
    // the cut as well and still has to fit within the three.
    EXPECT_EQ("_CO", SafeFileName("CONSOLE", 7, 3));
    EXPECT_EQ("_", SafeFileName("CON", 3, 1));
}

}  // namespace
