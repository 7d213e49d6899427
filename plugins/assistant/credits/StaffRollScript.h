#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One text of the credits roll: drawn at (x, y) of the offscreen picture in colour, a
// COLORREF (0x00BBGGRR) that the window matches to its palette.
struct StaffRollText {
    int x;
    int y;
    std::string text;
    uint32_t colour;
};

// The credits script "help\text\StaffRoll.dat" read from its text once its bytes are turned
// back (Shift_JIS, CR LF lines, the last line may end at the end of the text), as the drawing
// of the roll's offscreen picture and where the roll stops. By a line's first character:
//   '!' x,y   the window's place in its parent, both 0 or more
//   '#' w,h   the window's size, both 0 or more; the picture is w wide and starts with h blank
//             rows; it comes before '%'
//   '$' path  the end picture: a ".bmp" path from the current folder, starting with '\'
//   '%' n     the roll's content height, above 0; one '%' line, which makes the picture
//             h + n + trunc((h + 32) / 2) rows high
//   '&' n     the timer interval in milliseconds, 1 or more
//   '?' n     the scroll step in pixels per tick, 1 or more
//   '/'       a comment, whatever follows
//   other     a text line x,y,text,colour: the text (no ',' in it) at (x, y + h), x and y 0 or
//             more; colour 0 yellow, 1 rose, 2 or more pale grey-blue, below 0 an error
// Numbers are decimal and end at the next ',' or the line's end; a field that is missing or no
// number is an error. Text lines before the '%' line have no picture to go on; every text line
// moves the place of the end picture to its y.
class StaffRollScript {
public:
    static constexpr const char* kPath = "help\\text\\StaffRoll.dat";
    // The offscreen picture at four bytes a pixel, the deepest a screen gives it, may take up
    // to this; a larger roll is refused, as the page window caps its copy.
    static constexpr uint64_t kMaxPictureBytes = 64u * 1024u * 1024u;
    // The '$' path, without the current folder before it.
    static const size_t kMaxPicturePath = 259;

    // Why a script was refused: the step of its log line.
    enum Failure {
        kNone = 0,
        kBadField = 1,          // a field missing or no decimal number
        kNegative = 2,          // a place, size, text position or colour below 0
        kNotPositive = 3,       // '%', '&' or '?' below 1
        kSizeMissing = 4,       // '%' before any '#'
        kSecondPicture = 5,     // a second '%' line
        kSizeAfterPicture = 6,  // '#' after '%', which fixed the picture's size
        kTooLarge = 7,          // the picture over kMaxPictureBytes or its rows over 2^31 - 1
        kTextTooLow = 8,        // a text line's y + h over 2^31 - 1
        kNoMemory = 9,
    };

    // What became of the '$' lines: the last one counts.
    enum PicturePath { kNoPath = 0, kUsablePath = 1, kBadPath = 2, kLongPath = 3 };

    // Reads the script; 1, or 0 with the failure and its line, everything else then cleared.
    int Parse(const char* text, size_t length);
    // Clears everything but the failure of the last Parse.
    void Clear();

    int GetFailure() const { return failure_; }
    int GetFailureLine() const { return failureLine_; }

    int GetX() const { return x_; }
    int GetY() const { return y_; }
    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    // 0 when the script has no '&' or '?' line.
    int GetInterval() const { return interval_; }
    int GetStep() const { return step_; }

    // Whether a '%' line made the offscreen picture; without it the window stays blank.
    int HasPicture() const { return pictureHeight_ > 0; }
    int GetPictureWidth() const { return width_; }
    int GetPictureHeight() const { return pictureHeight_; }
    uint64_t GetPictureBytes() const;
    // The texts to draw, in script order: those after the '%' line.
    const std::vector<StaffRollText>& GetTexts() const { return texts_; }

    int GetPicturePathStatus() const { return pathStatus_; }
    // The end picture's path from the current folder, empty unless the status is kUsablePath.
    const std::string& GetPicturePath() const { return picturePath_; }
    // Where the end picture's top goes in the offscreen picture: the last text line's y + h.
    int GetPictureTop() const;
    // The scroll position at which the roll stops: with an end picture of that height (below 0
    // for none, or one that did not load) the position that centres the picture in the
    // window, else trunc((h + 32) / 2) below the last text line.
    int GetEndPosition(int endPictureHeight) const;
    // The scroll position after one tick: a step below 1 counts as 1, and the roll stops at the
    // end position instead of passing it.
    int Advance(int position, int endPosition) const;

    // The colour of a text line's colour code (0 or more).
    static uint32_t GetColour(int code);

private:
    int Read(const char* text, size_t length);
    int TakeLine(const char* line, size_t length);
    int TakeTextLine(const char* line, size_t length);
    void TakePath(const char* path, size_t length);
    int TakePicture(int contentHeight);
    int Check(Failure failure);
    int Refuse(Failure failure);

    int x_ = 0;
    int y_ = 0;
    int width_ = 0;
    int height_ = 0;
    int interval_ = 0;
    int step_ = 0;
    bool sized_ = false;
    int pictureHeight_ = 0;
    int lastTextY_ = 0;
    std::vector<StaffRollText> texts_;
    int pathStatus_ = kNoPath;
    std::string picturePath_;
    int failure_ = kNone;
    int failureLine_ = 0;
    int line_ = 0;
};
