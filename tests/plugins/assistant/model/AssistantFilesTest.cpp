// The assistant's file readers: inverted text files read whole and closed with retries, and
// pictures checked by the help pages' reader before they are kept.
#include "plugins/assistant/model/DibData.h"
#include "plugins/assistant/model/HelpTextFile.h"
#include "plugins/assistant/pages/PageFile.h"

#include "plugins/assistant/model/AssistantTestFiles.h"
#include "plugins/assistant/pages/PageTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace AssistantTestFiles;

namespace {

// Refuses the first closes, and counts the waits without waiting.
class StubbornClose : public HelpFileAccess {
public:
    explicit StubbornClose(int refusals) : refusals_(refusals) {}
    int Close(PageFile& file) override
    {
        ++closes;
        // The count has already gone up, so with refusals_ 1 the first call returns 0 and the
        // second reaches the real close. A refused call does not touch the file, which leaves it
        // to the next try.
        return closes <= refusals_ ? 0 : file.Close();
    }
    void Sleep(unsigned milliseconds) override
    {
        ++sleeps;
        // Adds up the waits asked for, so a test can check their length as well as their number
        // without spending the time.
        slept += milliseconds;
    }

    int closes = 0;
    int sleeps = 0;
    unsigned slept = 0;

private:
    int refusals_;
};

// Puts a test's access in place of the current one until the block ends, also when an ASSERT
// returns early. Declare it after the access it installs: locals are destroyed in reverse order,
// so the previous access is back before the installed one is gone.
struct AccessScope {
    explicit AccessScope(HelpFileAccess* access) : previous(HelpFileAccess::Replace(access)) {}
    ~AccessScope() { HelpFileAccess::Replace(previous); }
    HelpFileAccess* previous;
};

TEST(HelpTextFile, ReadsTheWholeFileInvertedBackWithAClosingNul)
{
    struct Case {
        const char* name;
        bool exists;
        std::string text;  // the text the file holds, inverted
        int result;
    } cases[] = {
        {"text with its line ends", true, "$a\r\n!4\r\n", 1},
        {"NUL and 0xFF in the text", true, std::string("\x00\xFFx", 3), 1},
        {"an empty file", true, "", 1},
        {"no file", false, "", 0},
    };
    for (const Case& c : cases) {
        // Without this, "no file" would find the file that "an empty file" wrote just before it.
        Remove("help");
        if (c.exists) WriteInverted("help\\text\\a.dat", c.text);
        HelpTextFile file;
        EXPECT_EQ(c.result, file.Read("help\\text\\a.dat", "Test")) << c.name;
        // Built from pointer and length, because a plain C string would end at the NUL that opens
        // the second case and hide the two characters after it.
        EXPECT_EQ(c.text, std::string(file.Text(), file.Length())) << c.name;
        // This holds for the missing file too: after a failed read Text() still has to point at a
        // NUL, with Length() 0.
        EXPECT_EQ('\0', file.Text()[file.Length()]) << c.name;
    }
}

TEST(HelpTextFile, RefusesAFileLargerThanAnyTextOfTheAssistant)
{
    // One byte over the limit, so a size check that is off by one would let it through.
    WriteBytes("help\\big.dat", std::string(HelpTextFile::kMaxSize + 1, '\xDF'));
    HelpTextFile file;
    EXPECT_EQ(0, file.Read("help\\big.dat", "Test"));
    EXPECT_EQ(0u, file.Length());
}

TEST(HelpTextFile, AFailedCloseIsTriedAgainHalfASecondLaterUpToAHundredTimes)
{
    WriteInverted("help\\a.dat", "x");
    // One wait follows each refused close. With 99 refusals the hundredth close succeeds after 99
    // waits, 49500 ms in all. With 100 the tries run out, the last refusal is waited for too, and
    // Read returns 0 for the same file.
    struct Case {
        int refusals;
        int result;
        int closes;
        int sleeps;
    } cases[] = {{0, 1, 1, 0}, {1, 1, 2, 1}, {99, 1, 100, 99}, {100, 0, 100, 100}};
    for (const Case& c : cases) {
        StubbornClose access(c.refusals);
        AccessScope scope(&access);
        HelpTextFile file;
        EXPECT_EQ(c.result, file.Read("help\\a.dat", "Test")) << c.refusals;
        EXPECT_EQ(c.closes, access.closes) << c.refusals;
        EXPECT_EQ(c.sleeps, access.sleeps) << c.refusals;
        EXPECT_EQ(500u * c.sleeps, access.slept) << c.refusals;
    }
}

// Stores value low byte first, the order of BMP fields: 100000 is 0x000186A0 and becomes A0 86 01
// 00. The file comes by value, so the caller's picture stays intact and serves the next case. at +
// 3 must lie inside the file, as nothing checks it here.
std::vector<unsigned char> Put32(std::vector<unsigned char> file, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i) file[at + i] = static_cast<unsigned char>(value >> (8 * i));
    return file;
}

// The two-byte form; the upper half of value is dropped. 0x4D43 at offset 0 stores 43 4D, "CM" in
// place of "BM".
std::vector<unsigned char> Put16(std::vector<unsigned char> file, size_t at, uint32_t value)
{
    file[at] = static_cast<unsigned char>(value);
    file[at + 1] = static_cast<unsigned char>(value >> 8);
    return file;
}

std::vector<unsigned char> Cut(std::vector<unsigned char> file, size_t size)
{
    file.resize(size);
    return file;
}

TEST(DibData, TakesOnlyPicturesThePageReaderAcceptsStoredBottomUp)
{
    const std::vector<unsigned char> bmp8 = MakeBmp(10, 4, 8);
    // The file header takes 14 bytes, with bfSize at 2 and bfOffBits at 10. Counted from info, the
    // width is at 4, the height at 8, the compression at 16 and the number of colours used at 32.
    const size_t info = 14;
    // Each refused picture is bmp8 with a single change, so a wrong result points to one check. 14
    // + 40 + 500 keeps 125 of the 256 four-byte colours. The last case is accepted: the size
    // passed to Decode counts, not bfSize.
    struct Case {
        const char* name;
        std::vector<unsigned char> file;
        int result;
        int colours;
    } cases[] = {
        {"8 bits", bmp8, 1, 256},
        {"4 bits", MakeBmp(10, 4, 4), 1, 16},
        {"1 bit", MakeBmp(10, 4, 1), 1, 2},
        {"16 bits", MakeBmp(10, 4, 16), 1, 0},
        {"24 bits", MakeBmp(10, 4, 24), 1, 0},
        {"32 bits", MakeBmp(10, 4, 32), 1, 0},
        {"fewer colours used", Put32(bmp8, info + 32, 7), 1, 7},
        {"no BM", Put16(bmp8, 0, 0x4D43), 0, 0},
        {"cut in the file header", Cut(bmp8, 10), 0, 0},
        {"cut in the info header", Cut(bmp8, 40), 0, 0},
        {"cut in the colour table", Cut(bmp8, 14 + 40 + 500), 0, 0},
        {"257 colours", Put32(bmp8, info + 32, 257), 0, 0},
        {"2^31 colours", Put32(bmp8, info + 32, 0x80000000u), 0, 0},
        {"bfOffBits past the file", Put32(bmp8, 10, 100000), 0, 0},
        {"short bits", Cut(bmp8, bmp8.size() - 1), 0, 0},
        {"width 0", Put32(bmp8, info + 4, 0), 0, 0},
        {"negative width", Put32(bmp8, info + 4, static_cast<uint32_t>(-10)), 0, 0},
        {"width over 8192", Put32(bmp8, info + 4, 8193), 0, 0},
        {"height 0", Put32(bmp8, info + 8, 0), 0, 0},
        {"top-down", Put32(bmp8, info + 8, static_cast<uint32_t>(-4)), 0, 0},
        {"height over 8192", Put32(bmp8, info + 8, 8193), 0, 0},
        {"run-length compressed", Put32(bmp8, info + 16, 1), 0, 0},
        {"bfSize says more than is there", Put32(bmp8, 2, 0x7FFFFFFF), 1, 256},
    };
    for (const Case& c : cases) {
        // A refused picture leaves the old one in place, so an object shared by the cases would
        // still report the colours of the last good one.
        DibData dib;
        EXPECT_EQ(c.result, dib.Decode(c.file.data(), c.file.size())) << c.name;
        EXPECT_EQ(c.colours, dib.GetColourCount()) << c.name;
        EXPECT_EQ(c.result, dib.IsLoaded()) << c.name;
    }
}

TEST(DibData, KeepsTheHeaderTheColourTableAndTheRowsAsStored)
{
    const std::vector<unsigned char> file = MakeBmp(10, 4, 8);
    DibData dib;
    ASSERT_EQ(1, dib.Decode(file.data(), file.size()));
    int width = 0;
    int height = 0;
    ASSERT_EQ(1, dib.GetSize(&width, &height));
    EXPECT_EQ(10, width);
    EXPECT_EQ(4, height);
    EXPECT_EQ(0, dib.GetSize(nullptr, &height));
    EXPECT_EQ(0, memcmp(dib.GetInfo(), file.data() + 14, 40 + 1024));
    EXPECT_EQ(dib.GetInfo() + 40, dib.GetColourTable());
    // Rows are padded to a multiple of four bytes: 10 pixels of 8 bits take 12 bytes, and four
    // rows 48.
    ASSERT_EQ(12u * 4u, dib.GetBitsSize());
    EXPECT_EQ(0, memcmp(dib.GetBits(), file.data() + 14 + 40 + 1024, 48));
}

TEST(DibData, AFailedLoadLeavesThePictureItHad)
{
    const std::vector<unsigned char> good = MakeBmp(10, 4, 8);
    WriteBytes("pictures\\good.bmp", good);
    WriteBytes("pictures\\bad.bmp", Cut(good, good.size() - 3));
    DibData dib;
    ASSERT_EQ(1, dib.Load("pictures\\good.bmp"));
    EXPECT_EQ(0, dib.Load("pictures\\bad.bmp"));
    EXPECT_EQ(0, dib.Load("pictures\\missing.bmp"));
    EXPECT_EQ(0, dib.Load(nullptr));
    {
        // A hundred refusals use up every try, so even a good picture counts as not loaded when
        // its file cannot be closed.
        StubbornClose access(100);
        AccessScope scope(&access);
        EXPECT_EQ(0, dib.Load("pictures\\good.bmp"));
    }
    int width = 0;
    int height = 0;
    ASSERT_EQ(1, dib.GetSize(&width, &height));
    EXPECT_EQ(10, width);
    EXPECT_EQ(0, memcmp(dib.GetBits(), good.data() + 14 + 40 + 1024, dib.GetBitsSize()));
}

TEST(DibData, BlitsStayInsideThePicture)
{
    // 200 x 150: cells from the top, rows counted bottom-up in the source.
    const std::vector<unsigned char> file = MakeBmp(200, 150, 8);
    DibData dib;
    ASSERT_EQ(1, dib.Decode(file.data(), file.size()));
    // sourceY is the picture's height less y less the clipped height: 150 - 0 - 96 = 54 for the
    // first cell. The cell at -50, -40 loses 50 columns and 40 rows, which leaves 46 x 56 and
    // sourceY 150 - 56 = 94. destX and destY count from the cell's corner for cells, but from the
    // picture's corner for parts. In the last case x + width does not fit an int.
    struct Case {
        const char* name;
        bool cell;
        int x, y, width, height;
        int result;
        DibData::Blit blit;
    } cases[] = {
        {"first cell", true, 0, 0, 96, 96, 1, {0, 0, 0, 54, 96, 96}},
        {"second cell of the row", true, 96, 0, 96, 96, 1, {0, 0, 96, 54, 96, 96}},
        {"cell half off the right and bottom", true, 192, 96, 96, 96, 1, {0, 0, 192, 0, 8, 54}},
        {"cell beyond the picture", true, 288, 0, 96, 96, 0, {}},
        {"cell above it", true, 0, -200, 96, 96, 0, {}},
        {"cell partly above and left", true, -50, -40, 96, 96, 1, {50, 40, 0, 94, 46, 56}},
        {"part inside", false, 10, 20, 30, 40, 1, {10, 20, 10, 90, 30, 40}},
        {"part over the edges", false, -5, 140, 300, 50, 1, {0, 140, 0, 0, 200, 10}},
        {"empty part", false, 10, 10, 0, 5, 0, {}},
        {"part far outside", false, 0x7FFFFFF0, 0, 0x7FFFFFF0, 10, 0, {}},
    };
    for (const Case& c : cases) {
        DibData::Blit blit = {};
        // CellBlit takes no size; the 96 x 96 in the cell rows is only there for the reader.
        const int result = c.cell ? dib.CellBlit(c.x, c.y, &blit)
                                  : dib.PartBlit(c.x, c.y, c.width, c.height, &blit);
        ASSERT_EQ(c.result, result) << c.name;
        if (!result) continue;
        EXPECT_EQ(c.blit.destX, blit.destX) << c.name;
        EXPECT_EQ(c.blit.destY, blit.destY) << c.name;
        EXPECT_EQ(c.blit.sourceX, blit.sourceX) << c.name;
        EXPECT_EQ(c.blit.sourceY, blit.sourceY) << c.name;
        EXPECT_EQ(c.blit.width, blit.width) << c.name;
        EXPECT_EQ(c.blit.height, blit.height) << c.name;
    }
}

}  // namespace
