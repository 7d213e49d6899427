#pragma once

#include <cstdint>

class MessageRecord;

// The list's fixed colours, laid out as the system's colour values are (red in the low byte),
// so the window side hands them on unchanged.
namespace RowColours {

typedef uint32_t Colour;

constexpr Colour Rgb(int red, int green, int blue)
{
    return static_cast<Colour>(red) | static_cast<Colour>(green) << 8 |
           static_cast<Colour>(blue) << 16;
}

const Colour kWhite = Rgb(255, 255, 255);
const Colour kBlack = Rgb(0, 0, 0);
const Colour kBand = Rgb(239, 239, 239);    // header-line bands
const Colour kSilver = Rgb(192, 192, 192);  // grey grid lines, own rows' header lines
const Colour kRed = Rgb(255, 0, 0);         // a message to the own user, not answered yet
const Colour kGreen = Rgb(0, 128, 0);       // ... answered
const Colour kSkyBlue = Rgb(0, 128, 255);   // the focus frame's outer line
const Colour kBlue = Rgb(0, 0, 255);        // its middle line

// Colour codes of a tagged text (TaggedText.h): one per byte, the code of a character's first
// byte giving its colour.
const uint8_t kCodeUrgent = 5;    // red
const uint8_t kCodeSecret = 9;    // blue
const uint8_t kCodeProxy = 7;     // silver
const uint8_t kCodeFiller = 255;  // the row's own colour

// The colour of a code; 0, codes above 9 and the filler take the row's colour.
Colour OfCode(uint8_t code, Colour rowColour);

// 1 when the own user sent or received the record: its header lines are grey.
int IsOwnRow(const MessageRecord& record, int32_t ownUser);

// The colour of a row's texts: messages to the own user and received mails red until they are
// answered, then green; everything else black.
Colour TextColour(const MessageRecord& record, int32_t ownUser);

}  // namespace RowColours
