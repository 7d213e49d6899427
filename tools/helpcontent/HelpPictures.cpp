/*
 * Draws the help pictures in memory and returns them with their paths; writing them is left to the
 * caller. Draw makes one Writer, which the picture functions share for their text, and adds the
 * characters' strips after the fixed pictures. Text comes from label masks that ReadLabels loads
 * by name beforehand. A label that is missing or does not fit does not stop the drawing, but Draw
 * then returns no pictures. The hot spots and frames drawn here are matched by the sizes and
 * positions in ContentChecks.cpp, so change both together.
 */
#include "HelpPictures.h"

#include <dirent.h>

#include <vector>

#include "CharacterArt.h"
#include "HelpPalette.h"

using namespace HelpPalette;

namespace {

// Draws labels, remembering the first one that is missing or does not fit.
class Writer {
public:
    // Keeps a reference and a pointer, so the labels and the error text must outlive the writer.
    // The error must be empty at the start, because Failed reads any text in it as a failure.
    Writer(const HelpPictures::Labels& labels, std::string* error) : labels_(labels), error_(error)
    {
    }

    void At(PaletteCanvas& canvas, const char* name, int x, int y, uint8_t colour)
    {
        const LabelMask* label = Find(name);
        // A missing label has already been recorded by Find, so only a refusal by the canvas is
        // recorded here.
        if (label != nullptr && !canvas.Label(*label, x, y, colour)) Fail(name);
    }
    void Centred(PaletteCanvas& canvas, const char* name, int left, int top, int right, int bottom,
                 uint8_t colour)
    {
        const LabelMask* label = Find(name);
        if (label != nullptr && !canvas.LabelCentred(*label, left, top, right, bottom, colour)) {
            Fail(name);
        }
    }
    bool Failed() const { return !error_->empty(); }

private:
    const LabelMask* Find(const char* name)
    {
        const auto found = labels_.find(name);
        if (found == labels_.end()) {
            Fail(name);
            return nullptr;
        }
        return &found->second;
    }
    void Fail(const char* name)
    {
        // Later failures are dropped, so the message names the first label that went wrong.
        if (error_->empty()) *error_ = std::string("label ") + name + " missing or too large";
    }

    const HelpPictures::Labels& labels_;
    std::string* error_;
};

// The signboard above the character, 98 x 40.
PaletteCanvas Kanban(Writer& text)
{
    PaletteCanvas canvas(98, 40, kWood);
    canvas.FrameRect(0, 0, 98, 40, 1, kBlack);
    canvas.FillRect(4, 3, 94, 37, kCream);
    canvas.FrameRect(4, 3, 94, 37, 1, kHairBrown);
    // The two lines of text share the board evenly, 16 rows each.
    text.Centred(canvas, "kanban_1", 4, 4, 94, 20, kNavy);
    text.Centred(canvas, "kanban_2", 4, 20, 94, 36, kRed);
    return canvas;
}

// The consultation board's background, 170 x 240: lists at y 32, 89 and 146, buttons at 190.
PaletteCanvas Blackboard(Writer& text)
{
    PaletteCanvas canvas(170, 240, kWood);
    canvas.FrameRect(0, 0, 170, 240, 1, kBlack);
    canvas.FillRect(3, 3, 167, 237, kBoardGreen);
    // Each heading starts 17 pixels above its list: 15 for the list at 32, 72 for 89 and 129 for
    // 146.
    text.At(canvas, "board_topic", 7, 15, kWhite);
    text.At(canvas, "board_subject", 7, 72, kWhite);
    text.At(canvas, "board_question", 7, 129, kWhite);
    text.Centred(canvas, "board_title", 3, 216, 167, 237, kYellow);
    canvas.FillRect(136, 230, 160, 234, kWhite);
    return canvas;
}

// The picture menu, 120 x 180, items of 92 x 22 at x 14 from y 14, 26 pixels apart; the speak
// item reads by the picture.
PaletteCanvas Menu(Writer& text, bool speaking)
{
    // The two menus differ only in the label and mark of the fourth row, so the hot spots are the
    // same for both.
    PaletteCanvas canvas(120, 180, kCream);
    canvas.FrameRect(0, 0, 120, 180, 2, kHairBrown);
    // The items from the top: introduction, level question, character choice, speak toggle,
    // hide, version.
    const char* const rows[6] = {
        "menu_intro",     "menu_level",
        "menu_character", speaking ? "menu_speak_stop" : "menu_speak_start",
        "menu_hide",      "menu_version"};
    const uint8_t marks[6] = {kOrange, kBlue, kDress, speaking ? kRed : kGrey, kDarkGrey, kTeal};
    for (int row = 0; row < 6; ++row) {
        const int top = 14 + 26 * row;
        // Right and bottom edges are one past the last pixel, so 107 and top + 23 put the frame's
        // last corner at (106, top + 22), where CheckMenuItems looks for it.
        canvas.FillRect(14, top, 107, top + 23, kWhite);
        canvas.FrameRect(14, top, 107, top + 23, 1, kLightGrey);
        canvas.FillEllipse(20, top + 11.5, 3, 3, marks[row]);
        text.Centred(canvas, rows[row], 25, top, 106, top + 23, kBlack);
    }
    return canvas;
}

// The character choice, 350 x 270: Nokri at the top, the woman left, the man right, each with
// its name in the band its hover frame surrounds.
PaletteCanvas CharacterChoice(Writer& text)
{
    // The places hold the hot spots as left, top, right and bottom, with the name band taking the
    // lowest 21 rows: 71 to 92 for Nokri, 242 to 263 for the other two.
    PaletteCanvas canvas(350, 270, kTeal);
    text.Centred(canvas, "chara_title_1", 108, 130, 242, 150, kWhite);
    text.Centred(canvas, "chara_title_2", 108, 152, 242, 172, kWhite);
    struct Place {
        int character;
        int left, top, right, bottom;  // the figure's hot spot
        int nameTop;                   // where its name band starts
        double scale;
        const char* name;
    } places[3] = {
        {0, 124, 2, 226, 92, 71, 0.72, "chara_nokri"},
        {2, 24, 46, 106, 263, 242, 2.0, "chara_woman"},
        {1, 244, 72, 326, 263, 242, 2.0, "chara_man"},
    };
    for (const Place& p : places) {
        const PaletteCanvas cell = CharacterArt::DrawCell(p.character, Pose());
        canvas.FillRect(p.left, p.top, p.right, p.nameTop, CharacterArt::Background(p.character));
        // Centres the scaled cell on the hot spot and stands it on the name band. Nokri at 0.72 is
        // 69.12 wide and starts at x 140.44. The woman at 2.0 is 192 wide for a spot of 82 and
        // starts at x -31, so the paste is also given the area above the band as its bounds.
        const double width = CharacterArt::kCell * p.scale;
        canvas.PasteScaled(cell, p.left + (p.right - p.left - width) / 2,
                           p.nameTop - CharacterArt::kCell * p.scale, p.scale, p.left, p.top,
                           p.right, p.nameTop);
        canvas.FillRect(p.left, p.nameTop, p.right, p.bottom, kWhite);
        text.Centred(canvas, p.name, p.left, p.nameTop, p.right, p.bottom, kBlack);
    }
    return canvas;
}

// The help level choice of a first start, 162 x 275: expert at (33, 218, 129, 258), beginner
// at (33, 163, 129, 203).
PaletteCanvas LevelChoice(Writer& text)
{
    PaletteCanvas canvas(162, 275, kBalloon);
    text.Centred(canvas, "level_question_1", 0, 6, 162, 24, kBlack);
    text.Centred(canvas, "level_question_2", 0, 26, 162, 44, kBlack);
    const PaletteCanvas nokri = CharacterArt::DrawCell(0, Pose());
    // The rectangle is exactly one cell of 96 x 96, from (33, 50) to (129, 146).
    canvas.FillRect(33, 50, 129, 146, CharacterArt::Background(0));
    canvas.Paste(nokri, 33, 50);
    const struct {
        int top;
        uint8_t colour;
        const char* name;
    } buttons[2] = {{163, kCyan, "level_beginner"}, {218, kOrange, "level_expert"}};
    for (const auto& button : buttons) {
        // The edges 130 and top + 41 lie one past the hot spot corners: the expert button ends at
        // 218 + 41 = 259, the least height ContentChecks.cpp accepts.
        canvas.FillRect(33, button.top, 130, button.top + 41, button.colour);
        canvas.FrameRect(33, button.top, 130, button.top + 41, 2, kNavy);
        text.Centred(canvas, button.name, 33, button.top, 130, button.top + 41, kBlack);
    }
    return canvas;
}

// The version picture, 320 x 220, the three characters below the product's name.
PaletteCanvas Version(Writer& text)
{
    PaletteCanvas canvas(320, 220, kNavy);
    // One dark row in every three, from y 0 to 117. They come before the labels, which would
    // otherwise be striped.
    for (int y = 0; y < 40; ++y) canvas.FillRect(0, y * 3, 320, y * 3 + 1, kDarkGrey);
    text.Centred(canvas, "version_product", 0, 10, 320, 44, kWhite);
    text.Centred(canvas, "version_number", 0, 44, 320, 62, kYellow);
    text.Centred(canvas, "version_assistant", 0, 62, 320, 82, kPale);
    for (int character = 0; character < 3; ++character) {
        // A cell at 0.85 is 81.6 pixels, hence boxes of 82. They start at 28, 124 and 220, and the
        // last ends at 302 of 320.
        const int left = 28 + character * 96;
        canvas.PasteScaled(CharacterArt::DrawCell(character, Pose()), left, 92, 0.85, left, 92,
                           left + 82, 174);
        canvas.FrameRect(left, 92, left + 82, 174, 2, kWhite);
    }
    return canvas;
}

// The picture the credits end on, 240 x 120.
PaletteCanvas CreditsEnd(Writer& text)
{
    PaletteCanvas canvas(240, 120, kBlack);
    text.Centred(canvas, "end_thanks", 0, 10, 240, 50, kYellow);
    for (int character = 0; character < 3; ++character) {
        // At 0.6 a cell takes 57.6 pixels, rounded up to 58, which leaves 6 between neighbours.
        // The last one ends at 216 of 240.
        const int left = 30 + character * 64;
        canvas.PasteScaled(CharacterArt::DrawCell(character, Pose()), left, 56, 0.6, left, 56,
                           left + 58, 114);
    }
    return canvas;
}

// A week of the schedule for the pages, 240 x 120 (".bmp").
PaletteCanvas SchedulePicture()
{
    PaletteCanvas canvas(240, 120, kWhite);
    canvas.FillRect(0, 0, 240, 16, kLightGrey);
    for (int column = 0; column <= 5; ++column)
        canvas.FillRect(40 * column, 0, 40 * column + 1, 120, kGrey);
    for (int row = 1; row <= 6; ++row)
        canvas.FillRect(0, 16 + 17 * row, 240, 17 + 17 * row, kSilver);
    const struct {
        int column, top, bottom;
        uint8_t colour;
    } boxes[] = {{1, 20, 50, kCyan},
                 {2, 40, 90, kCheek},
                 {3, 24, 40, kBalloon},
                 {4, 60, 110, kPale},
                 {5, 30, 70, kOrange}};
    for (const auto& box : boxes) {
        // Leaves two free pixels to the grid line on either side: in column 1 the box covers x 43
        // to 77 between the lines at 40 and 80.
        canvas.FillRect(40 * box.column + 3, box.top, 40 * box.column + 38, box.bottom, box.colour);
        canvas.FrameRect(40 * box.column + 3, box.top, 40 * box.column + 38, box.bottom, 1, kNavy);
    }
    return canvas;
}

// A letter for the pages, 160 x 100 (".pcf").
PaletteCanvas LetterPicture()
{
    PaletteCanvas canvas(160, 100, kBalloon);
    canvas.FillRect(20, 20, 140, 90, kWhite);
    canvas.FrameRect(20, 20, 140, 90, 2, kNavy);
    canvas.Line(21, 21, 80, 60, 2, kNavy);
    canvas.Line(80, 60, 139, 21, 2, kNavy);
    // Drawn last, so that it lies over the slanting line it crosses.
    canvas.FillEllipse(128, 30, 9, 9, kRed);
    return canvas;
}

}  // namespace

namespace HelpPictures {

// Loads each ".pgm" of the folder under its name without the extension, so "kanban_1.pgm" becomes
// "kanban_1". Returns 0 if the folder does not open or a mask does not read; the remaining masks
// are still loaded in the second case.
int ReadLabels(const std::string& folder, Labels* labels)
{
    DIR* directory = opendir(folder.c_str());
    if (directory == nullptr) {
        return 0;
    }
    int ok = 1;
    while (const dirent* entry = readdir(directory)) {
        const std::string name = entry->d_name;
        // Five characters is the shortest name with something before ".pgm"; other entries, "."
        // and ".." among them, are passed over.
        if (name.size() < 5 || name.compare(name.size() - 4, 4, ".pgm") != 0) continue;
        LabelMask mask;
        if (!mask.Read(folder + "/" + name)) {
            ok = 0;
            continue;
        }
        (*labels)[name.substr(0, name.size() - 4)] = mask;
    }
    closedir(directory);
    return ok;
}

// Returns an empty vector when a label failed, with the reason in error. The caller must test for
// that before it replaces any files.
std::vector<Picture> Draw(const Labels& labels, std::string* error)
{
    // Must come before the writer is used, since leftover text would count as a failed label.
    error->clear();
    Writer text(labels, error);
    // The flag says whether the picture is written as ".pcf" rather than ".bmp". A braced list is
    // evaluated from first to last, so the error names the first bad label in this order.
    std::vector<Picture> pictures = {
        {"help/bitmap/kanban.bmp", false, Kanban(text)},
        {"help/bitmap/blackboard.bmp", false, Blackboard(text)},
        {"help/bitmap/DetailSpeak.bmp", false, Menu(text, true)},
        {"help/bitmap/DetailSilent.bmp", false, Menu(text, false)},
        {"help/bitmap/CharaSelect.bmp", false, CharacterChoice(text)},
        {"help/bitmap/FirstHelpLevel.bmp", false, LevelChoice(text)},
        {"help/bitmap/version.bmp", false, Version(text)},
        {"help/bitmap/staffend.bmp", false, CreditsEnd(text)},
        {"help/bitmap/page/schedule.bmp", false, SchedulePicture()},
        {"help/bitmap/page/letter.pcf", true, LetterPicture()},
    };
    for (int character = 0; character < 3; ++character) {
        for (const StripSpec& strip : CharacterArt::Strips(character)) {
            pictures.push_back(
                {std::string("help/bitmap/") + CharacterArt::Folder(character) + "/" + strip.name,
                 false, CharacterArt::DrawStrip(character, strip)});
        }
    }
    if (text.Failed()) pictures.clear();
    return pictures;
}

}  // namespace HelpPictures
