#include "PageTestSupport.h"

#include <cstdio>
#include <cstring>

#include "plugins/assistant/pages/ImageData.h"
#include "plugins/assistant/pages/PageFile.h"
#include "plugins/assistant/pages/TextItem.h"
#include "plugins/assistant/pages/Wendle_Html.h"

namespace {

bool IsLead(unsigned char c)
{
    // These are the lead byte ranges of Shift JIS; A0 to DF lie between them and count as single
    // bytes. Double-byte text in the tests must therefore be compiled as Shift JIS to get the
    // expected widths.
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

void Put16(std::vector<unsigned char>* out, size_t at, uint32_t value)
{
    (*out)[at] = static_cast<unsigned char>(value);
    (*out)[at + 1] = static_cast<unsigned char>(value >> 8);
}

void Put32(std::vector<unsigned char>* out, size_t at, uint32_t value)
{
    // Low byte first, as bitmap headers need it. The vector must already reach at + 4, since
    // nothing here makes it grow.
    for (int i = 0; i < 4; ++i) {
        (*out)[at + i] = static_cast<unsigned char>(value >> (8 * i));
    }
}

// File header space, info header and colour table; pixel rows after them.
std::vector<unsigned char> InfoAndPixels(int width, int height, int bits,
                                         std::vector<unsigned char>* pixels)
{
    // 1, 4 and 8 bits give 2, 16 and 256 colours; deeper pictures have no table.
    int colours = bits <= 8 ? 1 << bits : 0;
    std::vector<unsigned char> head(14 + 40 + 4 * colours, 0);
    // The info header starts after the 14 bytes left for the file header, which the callers fill
    // in once they know the sizes.
    Put32(&head, 14, 40);
    Put32(&head, 18, static_cast<uint32_t>(width));
    Put32(&head, 22, static_cast<uint32_t>(height));
    Put16(&head, 26, 1);
    Put16(&head, 28, static_cast<uint32_t>(bits));
    for (int i = 0; i < colours; ++i) {
        // Spreads the greys evenly from 0 to 255: with 16 colours the step is 17. The test for a
        // single colour avoids a division by zero.
        unsigned char grey = static_cast<unsigned char>(colours > 1 ? i * 255 / (colours - 1) : 0);
        head[54 + 4 * i] = grey;
        head[55 + 4 * i] = grey;
        head[56 + 4 * i] = grey;
    }
    // Bitmap rows are padded to a multiple of four bytes: 10 pixels at 24 bits are 30 bytes and
    // take 32.
    size_t stride = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
    // A negative height marks a bitmap stored from the top row down; the header keeps the sign,
    // but the row count must be positive.
    size_t rows = static_cast<size_t>(height < 0 ? -height : height);
    pixels->assign(stride * rows, 0);
    for (size_t r = 0; r < rows; ++r) {
        // Four rows and sixteen bytes at a time share a value, which gives PackRuns real runs to
        // pack. Row 5, byte 20 is 5 / 4 + 20 / 16 = 2.
        for (size_t c = 0; c < stride; ++c) {
            (*pixels)[r * stride + c] = static_cast<unsigned char>((r / 4 + c / 16) & 0xFF);
        }
    }
    return head;
}

}  // namespace

void FakeMeasurer::Measure(const PageFont& font, const char* text, int length, int* width,
                           int* height)
{
    ++calls;
    int w = 0;
    for (int i = 0; i < length; ++i) {
        // A lead byte at the very end has no partner; it counts as a single byte, and nothing past
        // length is read.
        if (IsLead(static_cast<unsigned char>(text[i])) && i + 1 < length) {
            w += font.height;
            ++i;
        } else {
            w += font.height / 2;
        }
    }
    *width = w;
    *height = font.height;
}

void RecordingCanvas::FillRect(int left, int top, int right, int bottom, PageColour colour)
{
    char line[96];
    // Tests compare these lines as exact text, so a changed format breaks them. The colour prints
    // as stored, red in the last two digits.
    snprintf(line, sizeof(line), "fill %d,%d,%d,%d %06X", left, top, right, bottom, colour);
    calls.push_back(line);
}

void RecordingCanvas::SelectFont(const PageFont& font)
{
    char line[64];
    snprintf(line, sizeof(line), "font %d/%d", font.height, font.weight);
    calls.push_back(line);
}

void RecordingCanvas::SetTextColour(PageColour colour)
{
    // Kept because GetTextColour has to give back the colour last set.
    colour_ = colour;
    char line[32];
    snprintf(line, sizeof(line), "colour %06X", colour);
    calls.push_back(line);
}

void RecordingCanvas::DrawText(int x, int y, const char* text, int length)
{
    char line[64];
    snprintf(line, sizeof(line), "%d,%d:", x, y);
    // The text is taken by its length and need not end in a zero byte.
    texts.push_back(std::string(line) + std::string(text, static_cast<size_t>(length)));
    calls.push_back("text " + texts.back());
}

int RecordingCanvas::DrawImage(const ImageData& image, int x, int y)
{
    char line[64];
    snprintf(line, sizeof(line), "image %d,%d %dx%d", x, y, image.GetWidth(), image.GetHeight());
    calls.push_back(line);
    // The call is recorded even when failImages makes it report failure.
    return failImages ? 0 : 1;
}

void RecordingCanvas::DrawLine(int x1, int y1, int x2, int y2, PageColour colour, int penWidth)
{
    char line[80];
    snprintf(line, sizeof(line), "line %d,%d-%d,%d %06X/%d", x1, y1, x2, y2, colour, penWidth);
    calls.push_back(line);
}

void RecordingCanvas::GetDesktopSize(int* width, int* height) const
{
    *width = 1000;
    *height = 800;
}

ParsedPage::ParsedPage(const std::string& markup, const char* path)
    : page(new Wendle_Html(path, &measurer))
{
    // The page never opens its path here: Parse reads straight from the string, so the path only
    // serves to resolve other names.
    PageReader reader(reinterpret_cast<const unsigned char*>(markup.data()), markup.size());
    page->Parse(reader);
}

ParsedPage::~ParsedPage()
{
    // Runs before the members are destroyed, so the measurer that the page points to is still
    // alive.
    delete page;
}

void ParsedPage::LayoutAt(int width, int* pageWidth, int* pageHeight)
{
    int w = width;
    int h = 600;
    // GetPageSize takes the view size in and gives the page size back in the same variables,
    // laying out the tree on the way.
    page->GetPageSize(&w, &h);
    if (pageWidth != nullptr) {
        *pageWidth = w;
    }
    if (pageHeight != nullptr) {
        *pageHeight = h;
    }
}

PageItem* ParsedPage::At(std::initializer_list<int> path) const
{
    PageItem* item = page->GetRoot();
    for (int index : path) {
        PageContainer* container = dynamic_cast<PageContainer*>(item);
        // Gives null for a step below an item without children or past the last child. An empty
        // path gives the root; indexes must not be negative.
        if (container == nullptr || index >= container->GetChildCount()) {
            return nullptr;
        }
        item = container->GetChild(index);
    }
    return item;
}

namespace {

void DumpInto(const PageItem* item, int depth, std::string* out)
{
    char line[128];
    // "%*s" with an empty string prints just the indent, two blanks for each level.
    snprintf(line, sizeof(line), "%*s%d %d,%d %dx%d", depth * 2, "", item->kind, item->x, item->y,
             item->width, item->height);
    out->append(line);
    if (const TextItem* text = dynamic_cast<const TextItem*>(item)) {
        if (item->kind == kKindChar) {
            out->append(" ");
            out->append(text->GetText());
        }
    } else if (const FontTextItem* font = dynamic_cast<const FontTextItem*>(item)) {
        snprintf(line, sizeof(line), " font %06X", font->colour);
        out->append(line);
    }
    out->append("\n");
    if (const PageContainer* container = dynamic_cast<const PageContainer*>(item)) {
        for (int i = 0; i < container->GetChildCount(); ++i) {
            DumpInto(container->GetChild(i), depth + 1, out);
        }
    }
}

}  // namespace

std::string DumpTree(const PageItem* item)
{
    std::string out;
    DumpInto(item, 0, &out);
    return out;
}

std::vector<unsigned char> MakeBmp(int width, int height, int bits)
{
    std::vector<unsigned char> pixels;
    std::vector<unsigned char> file = InfoAndPixels(width, height, bits, &pixels);
    // Taken before the pixels are added, because it is where they begin. An 8 by 8 picture at 8
    // bits has its pixels at 14 + 40 + 1024 = 1078 and is 1142 bytes long.
    size_t offset = file.size();
    file.insert(file.end(), pixels.begin(), pixels.end());
    file[0] = 'B';
    file[1] = 'M';
    Put32(&file, 2, static_cast<uint32_t>(file.size()));
    Put32(&file, 10, static_cast<uint32_t>(offset));
    return file;
}

std::vector<unsigned char> PackRuns(const std::vector<unsigned char>& pixels)
{
    std::vector<unsigned char> packed;
    size_t i = 0;
    while (i < pixels.size()) {
        size_t run = 1;
        // The count is stored in one byte, so a run stops at 255: 300 equal bytes become one pair
        // with 255 and one with 45. A count is at least 1.
        while (i + run < pixels.size() && run < 255 && pixels[i + run] == pixels[i]) {
            ++run;
        }
        packed.push_back(pixels[i]);
        packed.push_back(static_cast<unsigned char>(run));
        i += run;
    }
    return packed;
}

std::vector<unsigned char> MakePcf(int width, int height, int bits)
{
    std::vector<unsigned char> pixels;
    std::vector<unsigned char> file = InfoAndPixels(width, height, bits, &pixels);
    size_t sizeOffset = file.size();
    file.resize(file.size() + 4);
    // The size before packing stands in front of the pairs, and the header's offset points at it,
    // not at the pairs. For 8 by 8 at 8 bits it holds 64, followed by the pairs (0, 32) and (1,
    // 32).
    Put32(&file, sizeOffset, static_cast<uint32_t>(pixels.size()));
    std::vector<unsigned char> packed = PackRuns(pixels);
    file.insert(file.end(), packed.begin(), packed.end());
    file[0] = 'C';
    file[1] = 'F';
    Put32(&file, 2, static_cast<uint32_t>(file.size()));
    Put32(&file, 10, static_cast<uint32_t>(sizeOffset));
    return file;
}

void WriteFile(const std::string& path, const std::vector<unsigned char>& bytes)
{
    // Binary mode keeps Windows from turning each line feed byte into two. If the file can't be
    // opened nothing is reported here, and the test fails later when it loads the file.
    FILE* file = fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return;
    }
    fwrite(bytes.data(), 1, bytes.size(), file);
    fclose(file);
}
