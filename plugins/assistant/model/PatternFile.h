#pragma once

#include <cstddef>
#include <string>
#include <vector>

// What an animation pattern is played for (its '&' line).
enum PatternKind {
    kPatternIdle = 1,
    kPatternIntroduction = 2,
    kPatternBoard = 3,
    kPatternSignboard = 4,  // the signboard and the picture menu
    kPatternTalking = 5,
    kPatternToBeginner = 6,
    kPatternToExpert = 7,
};

// What a character's pattern file says of one animation pattern.
struct PatternSpec {
    std::string stripPath;    // the ".bmp" strip of 96 x 96 cells, relative to the current folder
    int framesPerRow = 0;     // cells in one row of the strip
    int loopBack = 0;         // frame list index to go on from after the last; 0 = from the start
    int kind = 0;             // a PatternKind; a file may give others, played for no state
    std::vector<int> frames;  // cell numbers in playing order
};

// The reader of a character's pattern file (turned back from its stored, inverted bytes).
// Lines end with CR LF (the last may end at the end of the text) and are never empty; the
// first character says what a line is:
//   '$' path   a new pattern with that strip; the first becomes the current pattern
//   '!' n      frames per row of the current pattern
//   '%' n      its loop-back index (below its number of frames)
//   '&' n      its kind
//   "//"       a comment ('/' followed by anything else is refused)
//   '\'        the k-th such line makes pattern k (from 0, by '$' order) current; k equal to
//              the number of patterns so far changes nothing (a closing line)
//   otherwise  the current pattern's one frame list: cell numbers of one to three digits
//              separated by ','
// Numbers are decimal digits only, not 0. Every pattern needs its '!', '&' and frame list; the
// idle patterns (kind 1) come first, and there is at least one. A file that breaks a rule is
// refused whole, so that drawing never divides by 0 or reads past a list.
class PatternFile {
public:
    enum Result {
        kOk = 1,
        kBadLine = 0,        // the line named was refused
        kNoPatterns = -1,    // no '$' line at all
        kIncomplete = -2,    // a pattern lacks its '!', '&' or frame list
        kBadLoopBack = -3,   // a loop-back index outside the frame list
        kBadIdleOrder = -4,  // no idle pattern, or one after another kind
    };

    // Parses text (length bytes); on kOk the patterns in file order and the number of idle
    // patterns; else *badLine is the line (from 1) for kBadLine and the pattern (from 1)
    // for the others.
    static int Parse(const char* text, size_t length, std::vector<PatternSpec>* patterns,
                     int* idleCount, int* badLine);

    // The longest strip path accepted, as the system's paths.
    static constexpr size_t kMaxPath = 259;

private:
    static int Check(const std::vector<PatternSpec>& patterns, int* idleCount, int* badPattern);
};
