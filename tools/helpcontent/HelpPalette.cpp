/*
 * Builds the fixed table of 256 colours once, on first use, and answers lookups in both
 * directions: from an index to its colour and from a colour to the closest index.
 */
#include "HelpPalette.h"

#include <array>

namespace {

// Entry 35 of the cube gives 0, 5 and 5 steps of 51, which is cyan. The 20 named colours then fill
// 216 to 235 and must stay in the order of the enum in HelpPalette.h; greys from 12 to 240 fill
// the last 20.
std::array<Rgb, 256> MakePalette()
{
    std::array<Rgb, 256> colours = {};
    for (int i = 0; i < 216; ++i) {
        colours[i] = Rgb{static_cast<uint8_t>(i / 36 * 51), static_cast<uint8_t>(i / 6 % 6 * 51),
                         static_cast<uint8_t>(i % 6 * 51)};
    }
    const Rgb named[] = {
        {255, 214, 173}, {255, 255, 170}, {0, 128, 128},   {128, 128, 128}, {255, 0, 115},
        {173, 206, 206}, {255, 224, 196}, {236, 188, 150}, {60, 40, 30},    {140, 80, 40},
        {30, 40, 100},   {40, 90, 60},    {150, 100, 50},  {192, 192, 192}, {64, 64, 64},
        {255, 170, 190}, {255, 248, 220}, {224, 224, 224}, {255, 160, 40},  {230, 90, 130},
    };
    int next = 216;
    for (const Rgb& colour : named) colours[next++] = colour;
    for (int grey = 12; next < 256; grey += 12) {
        colours[next++] =
            Rgb{static_cast<uint8_t>(grey), static_cast<uint8_t>(grey), static_cast<uint8_t>(grey)};
    }
    return colours;
}

const std::array<Rgb, 256>& Palette()
{
    static const std::array<Rgb, 256> palette = MakePalette();
    return palette;
}

}  // namespace

namespace HelpPalette {

const Rgb& Colour(uint8_t index)
{
    return Palette()[index];
}

// Compares squared distances in red, green and blue. The strict comparison lets the lowest index
// win a tie.
uint8_t Nearest(Rgb colour)
{
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < 256; ++i) {
        const Rgb& entry = Palette()[i];
        const long dr = entry.r - colour.r;
        const long dg = entry.g - colour.g;
        const long db = entry.b - colour.b;
        const long distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return static_cast<uint8_t>(best);
}

}  // namespace HelpPalette
