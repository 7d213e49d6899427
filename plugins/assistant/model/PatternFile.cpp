/*
 * Turns the text of a pattern file into a list of PatternSpec, accepted or refused as a whole.
 * Parse cuts the text at each CR and hands the lines to TakeLine, which fills the current pattern
 * kept in ParseState. Check then tests what shows only once the lines are all in, such as missing
 * values and the order of kinds. A refusal empties the list, so a caller does not get half a file.
 */
#include "plugins/assistant/model/PatternFile.h"

#include <cstring>

namespace {

const int kMaxCellDigits = 3;
// Nine digits stay below the largest 32-bit int, so the sum in ReadPositive cannot overflow.
const int kMaxValueDigits = 9;

// A decimal number of 1 to maxDigits digits and nothing else, above 0; 0 when refused.
int ReadPositive(const char* text, size_t length, int maxDigits, int* value)
{
    if (length == 0 || length > static_cast<size_t>(maxDigits)) {
        return 0;
    }
    int number = 0;
    for (size_t i = 0; i < length; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return 0;
        }
        number = number * 10 + (text[i] - '0');
    }
    if (number == 0) {
        return 0;
    }
    *value = number;
    return 1;
}

// Cell numbers separated by ','; each of 1 to 3 digits (0 allowed).
int ReadFrames(const char* text, size_t length, std::vector<int>* frames)
{
    size_t start = 0;
    // The test includes length itself: after the last comma of "1,2," start equals length, the
    // number there has no digits, and the list is refused.
    while (start <= length) {
        size_t end = start;
        while (end < length && text[end] != ',') {
            ++end;
        }
        const size_t digits = end - start;
        if (digits == 0 || digits > kMaxCellDigits) {
            return 0;
        }
        int cell = 0;
        for (size_t i = start; i < end; ++i) {
            if (text[i] < '0' || text[i] > '9') {
                return 0;
            }
            cell = cell * 10 + (text[i] - '0');
        }
        frames->push_back(cell);
        start = end + 1;
    }
    return 1;
}

struct ParseState {
    std::vector<PatternSpec>* patterns;
    // Stays -1 until the first '$' line; value and frame lines before that are refused.
    int current = -1;
    int switches = 0;
    // Gets one flag with each '$' line, so the same index fits this list and the patterns.
    std::vector<bool> hasFrames;
};

// One line (without its line end); 1 taken, 0 refused.
int TakeLine(ParseState& state, const char* line, size_t length)
{
    // A NUL inside a strip path would cut it short where it is passed on as a C string.
    if (length == 0 || memchr(line, '\0', length) != nullptr) {
        return 0;
    }
    std::vector<PatternSpec>& patterns = *state.patterns;
    switch (line[0]) {
    case '$': {
        if (length < 2 || length - 1 > PatternFile::kMaxPath) {
            return 0;
        }
        patterns.emplace_back();
        patterns.back().stripPath.assign(line + 1, length - 1);
        state.hasFrames.push_back(false);
        // Only the first '$' line selects its pattern; later ones wait for a '\' line.
        if (state.current < 0) {
            state.current = 0;
        }
        return 1;
    }
    case '/': return length >= 2 && line[1] == '/';
    case '\\': {
        // Counting before use makes the first '\' line select pattern 1, since pattern 0 is
        // current already. With two patterns the second such line has k = 2 and changes nothing,
        // and a third is refused. A pattern's '$' line has to come before the '\' line meant to
        // select it.
        const int k = ++state.switches;
        if (k > static_cast<int>(patterns.size())) {
            return 0;
        }
        if (k < static_cast<int>(patterns.size())) {
            state.current = k;
        }
        return 1;
    }
    default: break;
    }
    if (state.current < 0) {
        return 0;
    }
    PatternSpec& pattern = patterns[state.current];
    // A repeated '!', '%' or '&' line replaces the earlier value, while a second frame list is
    // refused below.
    switch (line[0]) {
    case '!': return ReadPositive(line + 1, length - 1, kMaxValueDigits, &pattern.framesPerRow);
    case '%': return ReadPositive(line + 1, length - 1, kMaxValueDigits, &pattern.loopBack);
    case '&': return ReadPositive(line + 1, length - 1, kMaxValueDigits, &pattern.kind);
    default: break;
    }
    if (state.hasFrames[state.current]) {
        return 0;
    }
    state.hasFrames[state.current] = true;
    return ReadFrames(line, length, &pattern.frames);
}

}  // namespace

int PatternFile::Parse(const char* text, size_t length, std::vector<PatternSpec>* patterns,
                       int* idleCount, int* badLine)
{
    patterns->clear();
    *idleCount = 0;
    *badLine = 0;
    ParseState state;
    state.patterns = patterns;
    size_t position = 0;
    int lineNumber = 0;
    while (position < length) {
        ++lineNumber;
        const char* line = text + position;
        // Without a CR the rest of the text is the last line, and the step past it then goes
        // beyond length and ends the loop.
        const void* cr = memchr(line, '\r', length - position);
        const size_t lineLength =
            cr != nullptr ? static_cast<const char*>(cr) - line : length - position;
        if (!TakeLine(state, line, lineLength)) {
            patterns->clear();
            *badLine = lineNumber;
            return kBadLine;
        }
        // The character after the CR (its LF) is skipped.
        position += lineLength + 2;
    }
    const int result = Check(*patterns, idleCount, badLine);
    if (result != kOk) {
        patterns->clear();
        *idleCount = 0;
    }
    return result;
}

int PatternFile::Check(const std::vector<PatternSpec>& patterns, int* idleCount, int* badPattern)
{
    if (patterns.empty()) {
        return kNoPatterns;
    }
    int idle = 0;
    for (size_t i = 0; i < patterns.size(); ++i) {
        const PatternSpec& pattern = patterns[i];
        *badPattern = static_cast<int>(i) + 1;
        if (pattern.framesPerRow <= 0 || pattern.kind <= 0 || pattern.frames.empty()) {
            return kIncomplete;
        }
        // A list of four frames allows loop-back indexes up to 3, so playing on from there stays
        // inside the list.
        if (pattern.loopBack >= static_cast<int>(pattern.frames.size())) {
            return kBadLoopBack;
        }
        // idle equals i only while no other kind has come before. Kinds 1, 1, 5, 1 fail at the
        // fourth pattern, where idle is 2 and i is 3. With the idle patterns in front, an idle
        // choice can index the list directly.
        if (pattern.kind == kPatternIdle && idle != static_cast<int>(i)) {
            return kBadIdleOrder;
        }
        idle += pattern.kind == kPatternIdle;
    }
    if (idle == 0) {
        *badPattern = 1;
        return kBadIdleOrder;
    }
    *badPattern = 0;
    *idleCount = idle;
    return kOk;
}
