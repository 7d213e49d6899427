#pragma once

#include <string>
#include <vector>

#include "PaletteCanvas.h"

// The three characters of the assistant, drawn in 96 x 96 cells on their window's colour:
// 0 Nokri, a round white creature with an antenna, on cyan; 1 a man in a suit and 2 a woman in
// a dress, on peach. A pose says how the eyes, mouth and arms stand; the strips of a character
// put its poses in rows of four cells, one strip per animation pattern.
struct Pose {
    enum Eyes { kOpen, kHalf, kClosed, kHappy, kLookLeft, kLookRight, kLookUp };
    enum Mouth { kSmile, kTalk, kSmallO, kFlat };
    enum Arm { kDown, kOut, kUp, kWaveHigh, kWaveLow, kPoint };
    enum Extra { kNothing, kStar, kSparkle, kExclamation };

    Eyes eyes = kOpen;
    Mouth mouth = kSmile;
    Arm left = kDown;
    Arm right = kDown;
    int lift = 0;  // pixels the whole figure stands higher
    Extra extra = kNothing;
};

struct StripSpec {
    std::string name;  // the file name under the character's folder, e.g. "N_idle1.bmp"
    std::vector<Pose> cells;
};

namespace CharacterArt {

const int kCell = 96;
const int kCellsPerRow = 4;

// "Nokri", "man", "woman": the folder under help\bitmap\.
const char* Folder(int character);
uint8_t Background(int character);
std::vector<StripSpec> Strips(int character);
PaletteCanvas DrawCell(int character, const Pose& pose);
PaletteCanvas DrawStrip(int character, const StripSpec& strip);

}  // namespace CharacterArt
