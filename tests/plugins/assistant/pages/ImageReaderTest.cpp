/*
 * Decodes bitmaps and run-length packed pictures from memory and checks the pixels, the sizes and
 * the refusal of damaged files. The helpers start from a valid file and change single header
 * fields or cut its end, so that each refused case differs from a good file in a known way. Both
 * readers are used through their common base where a case has to choose one. The last test goes
 * through real files, because there the extension of the path decides which reader is used.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "PageTestSupport.h"
#include "plugins/assistant/pages/ImageData.h"
#include "plugins/assistant/pages/Ostra_Image.h"

namespace {

// Writes low byte first, over bytes that must already exist. On a 16-bit field, such as the bit
// depth at 28, it also overwrites the two bytes after it, here with zeros.
void Put32(std::vector<unsigned char>* file, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        (*file)[at + i] = static_cast<unsigned char>(value >> (8 * i));
    }
}

// A 5 x 1 8-bit picture (stride 8) whose packed data is given.
std::vector<unsigned char> PcfWithRuns(const std::vector<unsigned char>& packed,
                                       uint32_t unpackedSize = 8)
{
    std::vector<unsigned char> file = MakePcf(5, 1, 8);
    // The two headers and a table of 256 colours of 4 bytes end at 1078, where the unpacked size
    // stands.
    size_t sizeOffset = 14 + 40 + 1024;
    // Keeps the headers, the table and the size field, and drops the runs MakePcf wrote.
    file.resize(sizeOffset + 4);
    Put32(&file, sizeOffset, unpackedSize);
    file.insert(file.end(), packed.begin(), packed.end());
    // Comes last because the file's length is known only once the packed data is in place.
    Put32(&file, 2, static_cast<uint32_t>(file.size()));
    return file;
}

// Copies the pixels out, so the reader can decode again before the result is compared. The reader
// must hold a picture.
std::vector<unsigned char> Pixels(const ImageData& image)
{
    return std::vector<unsigned char>(image.GetPixels(), image.GetPixels() + image.GetPixelSize());
}

TEST(ImageReader, RunsUnpackInOrderAndStopAtThePixelRows)
{
    Ostra_PCFData reader;
    // Pairs of value and count: three 7s, no 9s, two 2s. The three bytes of the row left over are
    // 0.
    ASSERT_EQ(1, reader.Decode(PcfWithRuns({7, 3, 9, 0, 2, 2}).data(),
                               PcfWithRuns({7, 3, 9, 0, 2, 2}).size()));
    EXPECT_EQ((std::vector<unsigned char>{7, 7, 7, 2, 2, 0, 0, 0}), Pixels(reader));

    // The final 9 has no count and is ignored, and the rest of the row stays 0.
    std::vector<unsigned char> odd = PcfWithRuns({7, 3, 9});
    ASSERT_EQ(1, reader.Decode(odd.data(), odd.size()));
    EXPECT_EQ((std::vector<unsigned char>{7, 7, 7, 0, 0, 0, 0, 0}), Pixels(reader));

    // Runs that add up to far more than the rows end at their end.
    std::vector<unsigned char> overrun = PcfWithRuns({1, 255, 2, 255, 3, 255}, 100000);
    ASSERT_EQ(1, reader.Decode(overrun.data(), overrun.size()));
    EXPECT_EQ(std::vector<unsigned char>(8, 1), Pixels(reader));
}

TEST(ImageReader, BothFormatsGiveTheSamePicture)
{
    Ostra_DIBData bmp;
    Ostra_PCFData pcf;
    std::vector<unsigned char> bmpFile = MakeBmp(37, 21, 8);
    std::vector<unsigned char> pcfFile = MakePcf(37, 21, 8);
    ASSERT_EQ(1, bmp.Decode(bmpFile.data(), bmpFile.size()));
    ASSERT_EQ(1, pcf.Decode(pcfFile.data(), pcfFile.size()));
    EXPECT_EQ(Pixels(bmp), Pixels(pcf));
    // Rows are padded to a multiple of 4 bytes, so 37 pixels take 40.
    EXPECT_EQ(40u * 21u, bmp.GetPixelSize());
    EXPECT_EQ(40u + 4 * 256, bmp.GetInfoSize());
    int width = 0;
    int height = 0;
    bmp.GetSize(&width, &height);
    EXPECT_EQ(37, width);
    EXPECT_EQ(21, height);
}

struct BadFile {
    const char* name;
    bool pcf;
    std::vector<unsigned char> bytes;
};

// Takes its own copy of the file, so calls can be nested to change several fields. Negative sizes
// are given as two's complement: 0xFFFFDFFF is -8193, which shows that the height limit applies to
// the magnitude.
std::vector<unsigned char> Changed(std::vector<unsigned char> file, size_t at, uint32_t value)
{
    Put32(&file, at, value);
    return file;
}

// The count must not exceed the file's size, or the unsigned subtraction wraps. For a 4 x 4 8-bit
// bitmap, 16 + 1024 takes off the pixels and the colour table.
std::vector<unsigned char> Cut(std::vector<unsigned char> file, size_t bytes)
{
    file.resize(file.size() - bytes);
    return file;
}

class RefusedFile : public testing::TestWithParam<BadFile> {};

TEST_P(RefusedFile, LeavesTheReaderEmpty)
{
    const BadFile& bad = GetParam();
    Ostra_DIBData bmp;
    Ostra_PCFData pcf;
    // The cast gives both branches the type ImageData, without which the conditional would not
    // compile.
    ImageData& reader = bad.pcf ? static_cast<ImageData&>(pcf) : bmp;
    EXPECT_EQ(0, reader.Decode(bad.bytes.data(), bad.bytes.size())) << bad.name;
    EXPECT_EQ(nullptr, reader.GetPixels()) << bad.name;
    EXPECT_EQ(nullptr, reader.GetInfo()) << bad.name;
}

// Offsets: 2 file size, 10 data offset, 14 + 4 width, 14 + 8 height, 14 + 14 bits (16-bit),
// 14 + 16 compression, 14 + 32 colours used; the unpacked size of a PCF follows its table.
INSTANTIATE_TEST_SUITE_P(
    Files, RefusedFile,
    testing::Values(
        BadFile{"bitmap named .pcf", true, MakeBmp(4, 4, 8)},
        BadFile{"run-length file named .bmp", false, MakePcf(4, 4, 8)},
        BadFile{"RLE8 compression", false, Changed(MakeBmp(4, 4, 8), 30, 1)},
        BadFile{"truncated bitmap", false, Cut(MakeBmp(4, 4, 8), 1)},
        BadFile{"truncated run-length file", true, Cut(MakePcf(4, 4, 8), 1)},
        BadFile{"header only", false, Cut(MakeBmp(4, 4, 8), 16 + 1024)},
        BadFile{"width over 8192", false, Changed(MakeBmp(4, 4, 8), 18, 8193)},
        BadFile{"negative width", false, Changed(MakeBmp(4, 4, 8), 18, 0xFFFFFFFCu)},
        BadFile{"height over 8192", true, Changed(MakePcf(4, 4, 8), 22, 0xFFFFDFFFu)},
        BadFile{"colour table over 256", false, Changed(MakeBmp(4, 4, 24), 46, 300)},
        BadFile{"colour table past its block", false, Changed(MakeBmp(4, 4, 4), 10, 54 + 32)},
        BadFile{"depth of 7 bits", false, Changed(MakeBmp(4, 4, 8), 28, 7)},
        BadFile{"data offset past the end", false, Changed(MakeBmp(4, 4, 8), 10, 1u << 30)},
        BadFile{"unpacked size below the rows", true,
                Changed(MakePcf(4, 4, 8), 14 + 40 + 1024, 15)},
        BadFile{"file size beyond the file", true, Changed(MakePcf(4, 4, 8), 2, 1u << 31)},
        BadFile{"runs too few to fill 8192 x 8192", true,
                Changed(Changed(Changed(MakePcf(4, 4, 8), 18, 8192), 22, 8192), 14 + 40 + 1024,
                        8192u * 8192u)}));

TEST(ImageReader, OddButValidHeadersLoad)
{
    Ostra_DIBData reader;
    std::vector<unsigned char> deep = MakeBmp(3, 3, 32);
    EXPECT_EQ(1, reader.Decode(deep.data(), deep.size()));
    // A 32-bit picture has no colour table, so the info block is the 40-byte header alone.
    EXPECT_EQ(40u, reader.GetInfoSize());

    // A top-down picture loads but reports no size, so its element shows the placeholder.
    std::vector<unsigned char> topDown = Changed(MakeBmp(4, 4, 8), 22, 0xFFFFFFFCu);
    ASSERT_EQ(1, reader.Decode(topDown.data(), topDown.size()));
    // Starting from 7 shows that GetSize writes the zeros itself.
    int width = 7;
    int height = 7;
    reader.GetSize(&width, &height);
    EXPECT_EQ(0, width);
    EXPECT_EQ(0, height);
}

TEST(ImageReader, ExtensionChoosesTheReader)
{
    std::filesystem::create_directories("pictures");
    WriteFile("pictures/a.bmp", MakeBmp(3, 2, 8));
    WriteFile("pictures/A.BMP", MakeBmp(3, 2, 8));
    WriteFile("pictures/a.BmP", MakeBmp(3, 2, 8));
    WriteFile("pictures/x.y.bmp", MakeBmp(3, 2, 8));
    WriteFile("pictures/a.pcf", MakePcf(3, 2, 8));
    // Valid bitmap contents under a foreign extension, or in "abmp" without a dot: these are
    // refused by name alone.
    WriteFile("pictures/a.gif", MakeBmp(3, 2, 8));
    WriteFile("pictures/abmp", MakeBmp(3, 2, 8));
    struct {
        const char* path;
        int opens;
    } cases[] = {{"pictures\\a.bmp", 1},   {"pictures\\A.BMP", 1},    {"pictures\\a.BmP", 1},
                 {"pictures\\x.y.bmp", 1}, {"pictures\\a.pcf", 1},    {"pictures\\a.gif", 0},
                 {"pictures\\abmp", 0},    {"pictures\\none.bmp", 0}, {nullptr, 0}};
    for (const auto& c : cases) {
        Ostra_Image image;
        EXPECT_EQ(c.opens, image.Open(c.path)) << (c.path ? c.path : "null");
        EXPECT_EQ(c.opens ? 0 : 1, image.IsEmpty());
        // An image that failed to open leaves these untouched, so -1 is expected to come back.
        int width = -1;
        int height = -1;
        image.GetSize(&width, &height);
        EXPECT_EQ(c.opens ? 3 : -1, width);
        if (c.opens) {
            EXPECT_STREQ(c.path, image.GetPath());
        }
    }
}

}  // namespace
