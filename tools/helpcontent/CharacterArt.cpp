/*
 * Draws the animation strips of three cartoon characters from simple shapes and a table of poses.
 * Strips names each bitmap and lists its poses, DrawStrip lays the cells out in a grid, and
 * DrawCell draws one pose with the function for that character. Those functions paint back to
 * front, so the order of their calls decides what hides what. They share Arm, Eyes and Mouth,
 * which take their positions from the character's row in kFigures. Lift is subtracted from y, so a
 * larger lift moves the figure up.
 */
#include "CharacterArt.h"

#include <cmath>

#include "HelpPalette.h"

using namespace HelpPalette;

namespace {

// Positions are cell coordinates at lift 0. The eyeGap is counted from the centre line x = 48 to
// one eye, so a gap of 10 puts the eyes at 38 and 58.
struct Figure {
    double leftShoulderX, rightShoulderX, shoulderY;
    double eyeY, eyeGap, mouthY;
    uint8_t armColour, handColour;
    double armWidth;
};

// The rows follow the character numbers: 0 Nokri, 1 Man, 2 Woman. Each pair of shoulders lies
// evenly about x = 48 (25 and 71, for instance), which the mirrored arms rely on.
const Figure kFigures[3] = {
    {25, 71, 58, 50, 10, 62, kWhite, kWhite, 7},
    {32, 64, 62, 37, 6, 44, kNavy, kSkin, 7},
    {35, 61, 62, 37, 6, 44, kSkin, kSkin, 5},
};

// Where a hand goes from the viewer's left shoulder; the right arm mirrors it.
void ArmOffset(Pose::Arm arm, double* dx, double* dy)
{
    switch (arm) {
    case Pose::kOut:
        *dx = -17;
        *dy = 4;
        return;
    case Pose::kUp:
        *dx = -9;
        *dy = -24;
        return;
    case Pose::kWaveHigh:
        *dx = -15;
        *dy = -20;
        return;
    case Pose::kWaveLow:
        *dx = -21;
        *dy = -8;
        return;
    case Pose::kPoint:
        *dx = -3;
        *dy = -30;
        return;
    // Also serves kDown: the hand hangs 20 below the shoulder. Since y grows downward, the raised
    // arms above have a negative dy.
    default:
        *dx = -6;
        *dy = 20;
        return;
    }
}

// The side is 1 for the viewer's left arm and -1 for the right, which flips dx only. With kOut,
// whose dx is -17, the first figure's hands land at 25 - 17 = 8 and 71 + 17 = 88.
void Arm(PaletteCanvas& cell, const Figure& figure, double shoulderX, double side, Pose::Arm arm,
         int lift)
{
    double dx = 0;
    double dy = 0;
    ArmOffset(arm, &dx, &dy);
    const double y = figure.shoulderY - lift;
    const double handX = shoulderX + side * dx;
    const double handY = y + dy;
    // The wider black line goes first, leaving a border of 1 on either side of the coloured one.
    // The hand comes last to cover the arm's end.
    cell.Line(shoulderX, y, handX, handY, figure.armWidth + 2, kBlack);
    cell.Line(shoulderX, y, handX, handY, figure.armWidth, figure.armColour);
    cell.Ellipse(handX, handY, 4, 4, 1, kBlack, figure.handColour);
}

// The size scales the shapes of the eye but not the distance between the eyes, which comes from
// the figure.
void Eyes(PaletteCanvas& cell, const Figure& figure, Pose::Eyes eyes, int lift, double size)
{
    for (double side : {-1.0, 1.0}) {
        const double x = 48 + side * figure.eyeGap;
        const double y = figure.eyeY - lift;
        switch (eyes) {
        case Pose::kHalf:
            cell.FillEllipse(x, y + size * 0.4, size * 0.7, size * 0.5, kBlack);
            cell.Line(x - size * 0.8, y, x + size * 0.8, y, 1.5, kBlack);
            break;
        case Pose::kClosed:
            cell.Line(x - size * 0.8, y + 1, x + size * 0.8, y + 1, 2, kBlack);
            break;
        case Pose::kHappy:
            // Two strokes meet above their outer ends, giving an eye arched upward.
            cell.Line(x - size * 0.8, y + 1, x, y - size * 0.6, 2, kBlack);
            cell.Line(x, y - size * 0.6, x + size * 0.8, y + 1, 2, kBlack);
            break;
        // Open eyes and the three glances share this drawing. A glance shifts the pupil and its
        // white highlight together: with size 5, kLookLeft moves both 1.75 to the left.
        default: {
            double px = 0;
            double py = 0;
            if (eyes == Pose::kLookLeft) px = -size * 0.35;
            if (eyes == Pose::kLookRight) px = size * 0.35;
            if (eyes == Pose::kLookUp) py = -size * 0.4;
            cell.FillEllipse(x + px, y + py, size * 0.7, size, kBlack);
            cell.FillEllipse(x + px + size * 0.25, y + py - size * 0.4, size * 0.25, size * 0.25,
                             kWhite);
            break;
        }
        }
    }
}

// The lips colour fills only the two open mouths; the flat mouth and the smile are plain black
// strokes.
void Mouth(PaletteCanvas& cell, const Figure& figure, Pose::Mouth mouth, int lift, uint8_t lips)
{
    const double y = figure.mouthY - lift;
    switch (mouth) {
    case Pose::kTalk: cell.Ellipse(48, y + 1, 4.5, 4, 1, kBlack, lips); break;
    case Pose::kSmallO: cell.Ellipse(48, y, 2.5, 3, 1, kBlack, lips); break;
    case Pose::kFlat: cell.Line(45, y, 51, y, 1.5, kBlack); break;
    default:
        cell.Line(44, y - 1, 48, y + 2, 1.5, kBlack);
        cell.Line(48, y + 2, 52, y - 1, 1.5, kBlack);
        break;
    }
}

void Star(PaletteCanvas& cell, double cx, double cy, double radius, uint8_t colour)
{
    std::vector<PaletteCanvas::Point> points;
    // Ten corners, 36 degrees apart, alternate between the outer radius and 0.45 of it, starting
    // with the tip straight up at -90 degrees. A radius of 10 gives inner corners at 4.5.
    for (int i = 0; i < 10; ++i) {
        const double angle = -M_PI / 2 + i * M_PI / 5;
        const double r = i % 2 == 0 ? radius : radius * 0.45;
        points.push_back({cx + r * std::cos(angle), cy + r * std::sin(angle)});
    }
    cell.FillPolygon(points, colour);
}

void Extra(PaletteCanvas& cell, Pose::Extra extra, int lift)
{
    switch (extra) {
    // The star sinks by half the lift while the figure rises: lift 4 puts its centre at y = 18,
    // lift 12 at 22. The other extras stay in place.
    case Pose::kStar: Star(cell, 80, 16 + lift / 2, 10, kYellow); break;
    case Pose::kSparkle: {
        const double sparkles[3][2] = {{14, 14}, {82, 20}, {76, 6}};
        for (const auto& p : sparkles) {
            cell.Line(p[0] - 5, p[1], p[0] + 5, p[1], 2, kYellow);
            cell.Line(p[0], p[1] - 5, p[0], p[1] + 5, 2, kYellow);
        }
        break;
    }
    case Pose::kExclamation:
        cell.FillRect(79, 4, 84, 17, kRed);
        cell.FillRect(79, 20, 84, 25, kRed);
        break;
    default: break;
    }
}

void Nokri(PaletteCanvas& cell, const Pose& pose)
{
    const Figure& figure = kFigures[0];
    const int lift = pose.lift;
    cell.Ellipse(38, 86 - lift, 8, 4.5, 1, kBlack, kOrange);
    cell.Ellipse(58, 86 - lift, 8, 4.5, 1, kBlack, kOrange);
    cell.Line(48, 34 - lift, 48, 20 - lift, 2, kBlack);
    cell.Ellipse(48, 18 - lift, 5, 5, 1, kBlack, kOrange);
    Arm(cell, figure, figure.leftShoulderX, 1, pose.left, lift);
    Arm(cell, figure, figure.rightShoulderX, -1, pose.right, lift);
    // Painted after the arms and feet so that it hides their inner ends, and before the face,
    // which lies on top of it.
    cell.Ellipse(48, 58 - lift, 28, 26, 2, kBlack, kWhite);
    cell.FillEllipse(48, 68 - lift, 15, 10, kCream);
    cell.FillEllipse(31, 60 - lift, 4.5, 2.5, kCheek);
    cell.FillEllipse(65, 60 - lift, 4.5, 2.5, kCheek);
    Eyes(cell, figure, pose.eyes, lift, 5);
    Mouth(cell, figure, pose.mouth, lift, kRed);
}

void Man(PaletteCanvas& cell, const Pose& pose)
{
    const Figure& figure = kFigures[1];
    const int lift = pose.lift;
    const double top = 56 - lift;
    const double bottom = 97 - lift;
    Arm(cell, figure, figure.leftShoulderX, 1, pose.left, lift);
    Arm(cell, figure, figure.rightShoulderX, -1, pose.right, lift);
    // The jacket covers the shoulder ends of the arms, and the shirt and tie follow on top of it.
    // The hem moves with the lift as well: lift 12 raises it from 97 to 85.
    cell.FillPolygon({{26, bottom}, {31, top}, {65, top}, {70, bottom}}, kNavy);
    cell.FillPolygon({{41, top}, {55, top}, {48, top + 16}}, kWhite);
    cell.FillPolygon(
        {{46, top + 2}, {50, top + 2}, {51.5, top + 16}, {48, top + 21}, {44.5, top + 16}}, kRed);
    // The lift is a whole number, so the casts lose nothing. The neck reaches just past the collar
    // line to leave no gap, and the head drawn next covers its upper end.
    cell.FillRect(44, static_cast<int>(top) - 8, 52, static_cast<int>(top) + 1, kSkin);
    // The dark ellipse must precede the face, which leaves only its rim showing as hair. The
    // second, flatter one must follow the face to form the fringe.
    cell.FillEllipse(48, 30 - lift, 18, 17, kHairDark);
    cell.Ellipse(48, 38 - lift, 14.5, 13.5, 1, kBlack, kSkin);
    cell.FillEllipse(48, 26 - lift, 15, 6, kHairDark);
    cell.FillEllipse(34, 39 - lift, 2.5, 4, kSkinShadow);
    cell.FillEllipse(62, 39 - lift, 2.5, 4, kSkinShadow);
    Eyes(cell, figure, pose.eyes, lift, 2.6);
    Mouth(cell, figure, pose.mouth, lift, kRed);
}

void Woman(PaletteCanvas& cell, const Pose& pose)
{
    const Figure& figure = kFigures[2];
    const int lift = pose.lift;
    const double top = 56 - lift;
    const double bottom = 97 - lift;
    // The long hair comes before everything else of the figure, so it falls behind the arms, dress
    // and head. Only the fringe is painted over the face.
    cell.FillEllipse(48, 44 - lift, 21, 26, kHairBrown);
    Arm(cell, figure, figure.leftShoulderX, 1, pose.left, lift);
    Arm(cell, figure, figure.rightShoulderX, -1, pose.right, lift);
    cell.FillPolygon({{24, bottom}, {34, top}, {62, top}, {72, bottom}}, kDress);
    cell.FillPolygon({{42, top}, {54, top}, {48, top + 8}}, kWhite);
    cell.FillRect(45, static_cast<int>(top) - 7, 51, static_cast<int>(top) + 1, kSkin);
    cell.Ellipse(48, 38 - lift, 13.5, 13.5, 1, kBlack, kSkin);
    cell.FillEllipse(48, 27 - lift, 15, 6.5, kHairBrown);
    cell.FillEllipse(37, 43 - lift, 3, 2, kCheek);
    cell.FillEllipse(59, 43 - lift, 3, 2, kCheek);
    Eyes(cell, figure, pose.eyes, lift, 2.8);
    Mouth(cell, figure, pose.mouth, lift, kRose);
}

// Keeps the pose tables short; a pose that names neither lift nor extra stands on the ground with
// nothing beside it.
Pose P(Pose::Eyes eyes, Pose::Mouth mouth, Pose::Arm left, Pose::Arm right, int lift = 0,
       Pose::Extra extra = Pose::kNothing)
{
    Pose pose;
    pose.eyes = eyes;
    pose.mouth = mouth;
    pose.left = left;
    pose.right = right;
    pose.lift = lift;
    pose.extra = extra;
    return pose;
}

}  // namespace

namespace CharacterArt {

// The number indexes the array directly, so it must be 0, 1 or 2.
const char* Folder(int character)
{
    static const char* const kFolders[3] = {"Nokri", "man", "woman"};
    return kFolders[character];
}

// DrawCell and DrawStrip both take their colour from here, so pasted cells and any unfilled places
// in the last row match.
uint8_t Background(int character)
{
    return character == 0 ? kCyan : kPeach;
}

// Each character gets the same eight strips, and only the file prefix differs. The order of the
// poses is the order of the cells in the bitmap.
std::vector<StripSpec> Strips(int character)
{
    const std::string prefix = character == 0 ? "N_" : character == 1 ? "m_" : "w_";
    using E = Pose;
    return {
        {prefix + "idle1.bmp",
         {P(E::kOpen, E::kSmile, E::kDown, E::kDown), P(E::kHalf, E::kSmile, E::kDown, E::kDown),
          P(E::kClosed, E::kSmile, E::kDown, E::kDown),
          P(E::kOpen, E::kSmile, E::kDown, E::kDown, 2)}},
        {prefix + "idle2.bmp",
         {P(E::kOpen, E::kFlat, E::kDown, E::kDown), P(E::kLookLeft, E::kFlat, E::kOut, E::kDown),
          P(E::kLookRight, E::kFlat, E::kDown, E::kOut),
          P(E::kLookUp, E::kSmallO, E::kDown, E::kDown)}},
        {prefix + "greet.bmp",
         {P(E::kOpen, E::kSmile, E::kDown, E::kDown),
          P(E::kHappy, E::kTalk, E::kDown, E::kWaveHigh),
          P(E::kHappy, E::kSmile, E::kDown, E::kWaveLow),
          P(E::kOpen, E::kTalk, E::kDown, E::kWaveHigh)}},
        {prefix + "board.bmp",
         {P(E::kLookUp, E::kSmile, E::kDown, E::kPoint),
          P(E::kLookUp, E::kTalk, E::kDown, E::kPoint),
          P(E::kOpen, E::kSmallO, E::kDown, E::kPoint)}},
        {prefix + "notice.bmp",
         {P(E::kLookUp, E::kSmallO, E::kOut, E::kOut, 0, E::kExclamation),
          P(E::kLookUp, E::kTalk, E::kUp, E::kUp, 2, E::kExclamation),
          P(E::kOpen, E::kSmile, E::kOut, E::kOut)}},
        {prefix + "talk.bmp",
         {P(E::kOpen, E::kSmile, E::kDown, E::kDown), P(E::kOpen, E::kTalk, E::kDown, E::kOut),
          P(E::kOpen, E::kSmallO, E::kDown, E::kDown), P(E::kHappy, E::kTalk, E::kOut, E::kDown)}},
        {prefix + "beginner.bmp",
         {P(E::kHappy, E::kSmile, E::kDown, E::kDown), P(E::kHappy, E::kTalk, E::kOut, E::kOut, 6),
          P(E::kHappy, E::kTalk, E::kUp, E::kUp, 12, E::kStar),
          P(E::kHappy, E::kSmile, E::kOut, E::kOut, 4, E::kStar)}},
        {prefix + "expert.bmp",
         {P(E::kOpen, E::kSmile, E::kDown, E::kDown), P(E::kOpen, E::kTalk, E::kUp, E::kDown, 6),
          P(E::kHappy, E::kTalk, E::kUp, E::kUp, 12, E::kSparkle),
          P(E::kHappy, E::kSmile, E::kWaveHigh, E::kWaveHigh, 4, E::kSparkle)}},
    };
}

PaletteCanvas DrawCell(int character, const Pose& pose)
{
    PaletteCanvas cell(kCell, kCell, Background(character));
    // The extra lies behind the figure, so a raised hand may cover it. In the third "beginner"
    // cell of character 0, the right hand and the star are both centred on (80, 22).
    Extra(cell, pose.extra, pose.lift);
    if (character == 0) {
        Nokri(cell, pose);
    } else if (character == 1) {
        Man(cell, pose);
    } else {
        Woman(cell, pose);
    }
    return cell;
}

PaletteCanvas DrawStrip(int character, const StripSpec& strip)
{
    const int count = static_cast<int>(strip.cells.size());
    // Rounds up, so one cell more than a full row opens a second row. A strip shorter than a row
    // gets a canvas only as wide as its cells.
    const int rows = (count + kCellsPerRow - 1) / kCellsPerRow;
    const int columns = count < kCellsPerRow ? count : kCellsPerRow;
    PaletteCanvas canvas(columns * kCell, rows * kCell, Background(character));
    for (int i = 0; i < count; ++i) {
        // Cells run left to right, then down: the remainder picks the column and the quotient the
        // row, each scaled to pixels by kCell.
        canvas.Paste(DrawCell(character, strip.cells[i]), i % kCellsPerRow * kCell,
                     i / kCellsPerRow * kCell);
    }
    return canvas;
}

}  // namespace CharacterArt
