/*
 * Compares the written help content with the drawn pictures and with what the program's readers
 * and windows expect, and gathers mismatches as lines of text rather than stopping at the first.
 * Run passes one list through the checks in a fixed order, and they only append to it. A check
 * whose file does not load leaves out its remaining tests, and the next check still runs. Paths
 * are relative, so the current folder must be the one that holds help before Run is called. Paths
 * opened here go through Local first, while the program's readers get them as spelled.
 */
#include "ContentChecks.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>

#include "plugins/assistant/model/DibData.h"
#include "plugins/assistant/model/HelpTextFile.h"
#include "plugins/assistant/model/Tobrin_AnmBitmap.h"
#include "plugins/assistant/model/Tobrin_List.h"
#include "plugins/assistant/board/BoardFile.h"
#include "plugins/assistant/credits/StaffRollScript.h"
#include "plugins/assistant/pages/ImageData.h"
#include "plugins/assistant/pages/Wendle_Html.h"

namespace {

typedef std::vector<std::string> Problems;

// Turns a path with backslashes into one the C library opens from the current folder. One leading
// separator is dropped, because it would otherwise mean the root of the file system: "\help\a.bmp"
// becomes "help/a.bmp".
std::string Local(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    if (!path.empty() && path[0] == '/') path.erase(0, 1);
    return path;
}

// True only for a regular file, so a folder of the same name counts as missing.
bool Exists(const std::string& path)
{
    struct stat info;
    return stat(Local(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Splits at each CR and takes the byte after it to be the LF, so the text must have CR LF line
// ends. A last line without an end is kept, an end at the very end adds no empty line, and an
// empty text gives no lines: "A", CR LF, CR LF, "B" gives "A", "" and "B".
std::vector<std::string> Lines(const char* text, size_t length)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < length) {
        const char* cr = static_cast<const char*>(memchr(text + start, '\r', length - start));
        const size_t end = cr != nullptr ? static_cast<size_t>(cr - text) : length;
        lines.emplace_back(text + start, end - start);
        start = end + 2;
    }
    return lines;
}

// A file that does not open gives an empty vector, the same as an empty file. Callers rely on
// that: CheckPicture then finds a difference from the drawn bytes, and CheckPages tests for empty.
std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::vector<uint8_t> bytes;
    FILE* file = fopen(Local(path).c_str(), "rb");
    if (file == nullptr) return bytes;
    uint8_t buffer[65536];
    size_t got = 0;
    while ((got = fread(buffer, 1, sizeof buffer, file)) > 0) {
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    fclose(file);
    return bytes;
}

struct Size {
    const char* path;
    int width;
    int height;
};

// The pictures whose size the windows rely on: exactly, or at least (hot spots inside).
const Size kExactSizes[] = {
    {"help/bitmap/kanban.bmp", 98, 40},
    {"help/bitmap/blackboard.bmp", 170, 240},
    {"help/bitmap/DetailSpeak.bmp", 120, 180},
    {"help/bitmap/DetailSilent.bmp", 120, 180},
};
// Each size is one more than the farthest hot spot corner, so that this pixel still lies inside
// the picture: (326, 263) for the man in the character choice gives 327 x 264, and (129, 258) for
// the expert button gives 130 x 259.
const Size kLeastSizes[] = {
    {"help/bitmap/CharaSelect.bmp", 327, 264},
    {"help/bitmap/FirstHelpLevel.bmp", 130, 259},
};

// Tests in three steps: the file's bytes against a fresh encoding of the canvas, the pixels each
// reader returns against the drawn rows, then the sizes. A failed step ends the check, since the
// later ones would only repeat the same trouble.
void CheckPicture(const HelpPictures::Picture& picture, Problems* problems)
{
    const std::vector<uint8_t> drawn = picture.pcf ? picture.canvas.Pcf() : picture.canvas.Bmp();
    const std::vector<uint8_t> file = ReadFile(picture.path);
    if (file != drawn) {
        problems->push_back(picture.path + ": not written as drawn");
        return;
    }
    std::vector<uint8_t> rows = picture.canvas.Bmp();
    // What remains after the 14-byte file header, the 40-byte info header and 256 palette entries
    // of 4 bytes, 1078 bytes in all, is the pixel rows as a bitmap stores them. The ".pcf" reader
    // is held to this same row layout.
    rows.erase(rows.begin(), rows.begin() + 14 + 40 + 1024);
    if (picture.pcf) {
        Ostra_PCFData reader;
        if (!reader.Decode(file.data(), file.size()) ||
            std::vector<uint8_t>(reader.GetPixels(), reader.GetPixels() + reader.GetPixelSize()) !=
                rows) {
            problems->push_back(picture.path + ": the page reader does not read it back");
        }
        return;
    }
    // Two readers open a ".bmp": DibData by its path and Ostra_DIBData from the bytes in memory.
    // Only the first one's pixels are compared; the second has to accept the file.
    DibData dib;
    Ostra_DIBData reader;
    if (!dib.Load(picture.path.c_str()) || dib.GetColourCount() != 256 ||
        std::vector<uint8_t>(dib.GetBits(), dib.GetBits() + dib.GetBitsSize()) != rows ||
        !reader.Decode(file.data(), file.size())) {
        problems->push_back(picture.path +
                            ": the assistant's or the page reader does not read it back");
        return;
    }
    int width = 0;
    int height = 0;
    dib.GetSize(&width, &height);
    // Pictures without an entry in either table pass with whatever size they were drawn in.
    for (const Size& size : kExactSizes) {
        if (picture.path == size.path && (width != size.width || height != size.height)) {
            problems->push_back(picture.path + ": not " + std::to_string(size.width) + " x " +
                                std::to_string(size.height));
        }
    }
    for (const Size& size : kLeastSizes) {
        if (picture.path == size.path && (width < size.width || height < size.height)) {
            problems->push_back(picture.path + ": smaller than its hot spots");
        }
    }
}

// The colours the assistant's windows name, which every picture's palette holds exactly: the
// characters' windows, the balloon, the hover frames, the character choice, greys and the
// credits' three text colours.
const unsigned char kNamedColours[][3] = {
    {0, 255, 255}, {255, 214, 173}, {255, 255, 170}, {0, 0, 255},
    {0, 128, 128}, {128, 128, 128}, {0, 0, 0},       {255, 255, 255},
    {255, 255, 0}, {255, 0, 115},   {173, 206, 206},
};

// The picture menu's items, 92 x 22 from (14, 14), 26 pixels apart, each framed.
void CheckMenuItems(const char* path, Problems* problems)
{
    DibData menu;
    // Silent on purpose of the order in Run: CheckPicture has already loaded the same picture
    // through DibData and reported a failure.
    if (!menu.Load(path)) return;
    const unsigned char* table = menu.GetColourTable();
    for (const auto& colour : kNamedColours) {
        bool found = false;
        for (int i = 0; i < menu.GetColourCount() && !found; ++i) {
            // A bitmap's colour table stores blue, green, red and a spare byte, so red is at
            // offset 2 and the comparison runs backwards against the red, green, blue of
            // kNamedColours.
            found = table[4 * i + 2] == colour[0] && table[4 * i + 1] == colour[1] &&
                    table[4 * i] == colour[2];
        }
        if (!found)
            problems->push_back(std::string(path) + ": a named colour is not in its palette");
    }
    int width = 0;
    int height = 0;
    menu.GetSize(&width, &height);
    // Bitmap rows are padded to a multiple of 4 bytes: a width of 120 stays 120, one of 98 would
    // take 100.
    const size_t stride = (static_cast<size_t>(width) + 3) & ~static_cast<size_t>(3);
    for (int item = 0; item < 6; ++item) {
        const int top = 14 + 26 * item;
        // The top left and bottom right pixels of the item's frame, both inside it. Item 5 starts
        // at y 144, so its corners are (14, 144) and (106, 166).
        const int corners[2][2] = {{14, top}, {106, top + 22}};
        for (const auto& corner : corners) {
            // Rows are stored from the bottom up, so y 166 of a picture 180 high is stored row 13.
            // The frame has to be the grey 192, 192, 192, which Menu in HelpPictures.cpp draws as
            // kLightGrey.
            const unsigned char index =
                menu.GetBits()[(height - 1 - corner[1]) * stride + corner[0]];
            const unsigned char* entry = table + 4 * index;
            if (entry[0] != 192 || entry[1] != 192 || entry[2] != 192) {
                problems->push_back(std::string(path) + ": item " + std::to_string(item) +
                                    " is not framed at its rectangle");
            }
        }
    }
}

// Loads the character's patterns as the live set and asks for the pattern of each state. A set
// that does not load is reported once, without a further line for each state.
void CheckAnimation(int character, Problems* problems)
{
    const std::string name = "character " + std::to_string(character);
    Tobrin_AnmBitmap animation;
    if (!animation.LoadPatterns(character, Tobrin_AnmBitmap::kLive)) {
        problems->push_back(name + ": its pattern file or a strip does not load");
        return;
    }
    // Every state's pattern is there; talking and the level switches play once.
    for (int state = 1; state <= 13; ++state) {
        if (state == 2) continue;
        const AnimPattern* pattern = animation.PatternForState(state);
        if (state == 3) continue;  // the idle choice, checked by the count below
        if (pattern == nullptr) {
            // States 4, 7 and 8 must also have a loopBack of 0; for the other states tested here a
            // pattern is enough.
            problems->push_back(name + ": no pattern for state " + std::to_string(state));
        } else if ((state == 4 || state == 7 || state == 8) && pattern->spec.loopBack != 0) {
            problems->push_back(name + ": the pattern of state " + std::to_string(state) +
                                " loops back");
        }
    }
    if (animation.GetIdleCount(Tobrin_AnmBitmap::kLive) < 1) {
        problems->push_back(name + ": no idle pattern");
    }
}

// Goes through the speech file twice: through Tobrin_List for the number and size of the texts,
// then line by line as raw text for separators that the parsed lists can no longer show.
void CheckSpeech(int character, Problems* problems)
{
    const std::string path = Tobrin_List::SpeechPath(character);
    Tobrin_List lists;
    if (!lists.Load(character, Tobrin_List::kLive)) {
        problems->push_back(path + ": does not load");
        return;
    }
    // Least and most texts of each list, both ends allowed: list 0 needs 2 to 1000, list 1 exactly
    // 3, and lists 2 and 3 exactly one each.
    const int wanted[4][2] = {{2, 1000}, {3, 3}, {1, 1}, {1, 1}};
    for (int list = 0; list < 4; ++list) {
        const int count = lists.GetCount(list, Tobrin_List::kLive);
        if (count < wanted[list][0] || count > wanted[list][1]) {
            problems->push_back(path + ": list " + std::to_string(list) + " has " +
                                std::to_string(count) + " texts");
        }
        for (int i = 0; i < count; ++i) {
            const std::string& text = lists.GetEntry(list, i, Tobrin_List::kLive);
            const std::vector<std::string> lines = Lines(text.data(), text.size());
            // An empty text fails as well as one that is too long. The limit counts bytes, not
            // characters: 28 bytes hold 14 double-byte characters of code page 932, and a single
            // half-width one more is too many.
            bool fits =
                !text.empty() && static_cast<int>(lines.size()) <= ContentChecks::kBalloonLines;
            for (const std::string& line : lines)
                fits = fits && line.size() <= ContentChecks::kBalloonLineBytes;
            if (!fits) {
                problems->push_back(path + ": text " + std::to_string(i) + " of list " +
                                    std::to_string(list) + " does not fit the balloon");
            }
        }
    }
    // A half-width separator inside a text would cut it.
    HelpTextFile file;
    file.Read(path.c_str(), "helpcontent");
    for (const std::string& line : Lines(file.Text(), file.Length())) {
        // A separator is legal only as a whole line. Searching byte by byte is sound here, because
        // the second byte of a double-byte character in code page 932 is 0x40 or higher and so
        // cannot equal ',' or '#'.
        const bool separator = line == "," || line == "#";
        if (!separator && line.find_first_of(",#") != std::string::npos) {
            problems->push_back(path + ": a half-width ',' or '#' inside a text");
        }
    }
}

// Parses one board file and follows its keys to the pages. On refusal the reader's rule and line
// numbers go into the message, so the mistake can be found in the source text.
void CheckBoard(const char* path, Problems* problems)
{
    HelpTextFile file;
    if (!file.Read(path, "helpcontent")) {
        problems->push_back(std::string(path) + ": does not load");
        return;
    }
    const std::string name = path;
    BoardFile board;
    if (!board.Parse(file.Text(), file.Length())) {
        problems->push_back(name + ": refused by the board's reader (rule " +
                            std::to_string(board.GetFailure()) + ", line " +
                            std::to_string(board.GetFailureLine()) + ")");
        return;
    }
    if (board.GetTopicCount() < 3 || board.GetKeyCount() == 0) {
        problems->push_back(name + ": fewer than three topics, or no keys");
    }
    for (int i = 0; i < board.GetKeyCount(); ++i) {
        // A key names its page relative to help and without the extension: "beginner\mail" needs
        // help/beginner/mail.html.
        if (!Exists("help\\" + board.GetPage(i) + ".html")) {
            problems->push_back(name + ": page " + board.GetPage(i) + " is missing");
        }
    }
}

// The script must parse, hold a roll with at least one text, and name an end picture that exists.
void CheckCredits(Problems* problems)
{
    const std::string path = StaffRollScript::kPath;
    HelpTextFile file;
    if (!file.Read(path.c_str(), "helpcontent")) {
        problems->push_back(path + ": does not load");
        return;
    }
    StaffRollScript script;
    if (!script.Parse(file.Text(), file.Length())) {
        problems->push_back(path + ": refused by the credits' reader (rule " +
                            std::to_string(script.GetFailure()) + ", line " +
                            std::to_string(script.GetFailureLine()) + ")");
        return;
    }
    if (!script.HasPicture() || script.GetTexts().empty()) {
        problems->push_back(path + ": no roll, or no text in it");
    }
    // The status is tested first, so that substr(1), which throws on an empty string, runs only
    // for a path the script calls usable. The first character is dropped to make the path relative
    // to the current folder.
    if (script.GetPicturePathStatus() != StaffRollScript::kUsablePath ||
        !Exists(script.GetPicturePath().substr(1))) {
        problems->push_back(path + ": its end picture is missing");
    }
}

// Keeps the length, so a position found in the result is valid in the original. Use it for
// searching only: second bytes of double-byte characters can lie in the range of a to z and may be
// changed. The cast matters because toupper is undefined for negative values.
std::string Upper(std::string text)
{
    for (char& c : text) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return text;
}

// The pictures a page names, as paths from the current folder.
std::vector<std::string> PagePictures(const std::string& page, const std::string& markup)
{
    std::vector<std::string> pictures;
    const std::string upper = Upper(markup);
    size_t at = 0;
    while ((at = upper.find("SRC=\"", at)) != std::string::npos) {
        at += 5;
        const size_t end = upper.find('"', at);
        // The name is cut from the original markup, not the upper-case copy, because file names
        // are case-sensitive on some systems.
        std::string source = markup.substr(at, end - at);
        std::string folder = page.substr(0, page.rfind('/'));
        // Each leading "../" takes one folder off the page's own: from help/beginner/mail.html,
        // "../bitmap/page/letter.pcf" leaves the folder help and gives
        // help/bitmap/page/letter.pcf.
        while (source.compare(0, 3, "../") == 0) {
            source.erase(0, 3);
            folder = folder.substr(0, folder.rfind('/'));
        }
        pictures.push_back(folder + "/" + source);
    }
    return pictures;
}

// Tests two things: that each page opens and its pictures decode, and that the pages taken
// together use each of the listed tags and picture types at least once. One page with a table is
// enough for all; a page that does not open adds nothing.
void CheckPages(const std::vector<std::string>& pages, Problems* problems)
{
    std::string seen;
    for (const std::string& page : pages) {
        Wendle_Html html(RefString(page.c_str()), nullptr);
        if (!html.Load() || html.GetRoot() == nullptr) {
            problems->push_back(page + ": the page reader does not open it");
            continue;
        }
        const std::vector<uint8_t> bytes = ReadFile(page);
        const std::string markup(bytes.begin(), bytes.end());
        const std::string upper = Upper(markup);
        for (const char* tag : {"<H", "<UL", "<OL", "<TABLE", ".BMP\"", ".PCF\""}) {
            if (upper.find(tag) != std::string::npos && seen.find(tag) == std::string::npos) {
                seen += tag;
            }
        }
        for (const std::string& picture : PagePictures(page, markup)) {
            const std::vector<uint8_t> file = ReadFile(picture);
            Ostra_DIBData bmp;
            Ostra_PCFData pcf;
            // The extension chooses the decoder. Both arms are cast to the base class so that the
            // reference binds to one of the two locals instead of a copy.
            ImageData& reader = Upper(picture).find(".PCF") != std::string::npos
                                    ? static_cast<ImageData&>(pcf)
                                    : static_cast<ImageData&>(bmp);
            if (file.empty() || !reader.Decode(file.data(), file.size())) {
                problems->push_back(page + ": picture " + picture + " does not load");
            }
        }
    }
    for (const char* tag : {"<H", "<UL", "<OL", "<TABLE", ".BMP\"", ".PCF\""}) {
        if (seen.find(tag) == std::string::npos) {
            problems->push_back(std::string("no page has ") + tag);
        }
    }
}

}  // namespace

namespace ContentChecks {

// Expects the pictures as they were drawn and the pages by their paths from the current folder.
// CheckPicture comes before CheckMenuItems, which leaves load failures to it.
std::vector<std::string> Run(const std::vector<HelpPictures::Picture>& pictures,
                             const std::vector<std::string>& pages)
{
    Problems problems;
    for (const HelpPictures::Picture& picture : pictures) CheckPicture(picture, &problems);
    CheckMenuItems("help\\bitmap\\DetailSpeak.bmp", &problems);
    CheckMenuItems("help\\bitmap\\DetailSilent.bmp", &problems);
    for (int character = 0; character < 3; ++character) {
        CheckAnimation(character, &problems);
        CheckSpeech(character, &problems);
    }
    CheckBoard("help\\beginner\\beginner.dat", &problems);
    CheckBoard("help\\expert\\expert.dat", &problems);
    CheckCredits(&problems);
    CheckPages(pages, &problems);
    return problems;
}

}  // namespace ContentChecks
