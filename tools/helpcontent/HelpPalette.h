#pragma once

#include <cstdint>

// The one palette of every picture under help\: a 6 x 6 x 6 colour cube (entries 0 to 215,
// 36 r + 6 g + b for the levels 0, 51, ... 255), then the colours the assistant's windows name
// and the drawings use, then greys. Every picture carries all 256 entries, so the palette that a
// window makes of any one of them holds every colour of all of them.
struct Rgb {
    uint8_t r;
    uint8_t g;
    uint8_t b;
};

namespace HelpPalette {

enum : uint8_t {
    kBlack = 0,
    kBlue = 5,
    kCyan = 35,
    kRed = 180,
    kYellow = 210,
    kWhite = 215,
    kPeach = 216,    // the window of characters 1 and 2 (0x00ADD6FF)
    kBalloon = 217,  // the speech balloon (0x00AAFFFF)
    kTeal = 218,     // the character choice's window (0x00808000)
    kGrey = 219,     // 0x808080
    kRose = 220,     // credits colour 1
    kPale = 221,     // credits colour 2 and up
    kSkin = 222,
    kSkinShadow = 223,
    kHairDark = 224,
    kHairBrown = 225,
    kNavy = 226,
    kBoardGreen = 227,
    kWood = 228,
    kLightGrey = 229,
    kDarkGrey = 230,
    kCheek = 231,
    kCream = 232,
    kSilver = 233,
    kOrange = 234,
    kDress = 235,
};

const Rgb& Colour(uint8_t index);
// The entry of exactly that colour, or the nearest one.
uint8_t Nearest(Rgb colour);

}  // namespace HelpPalette
