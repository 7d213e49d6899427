/*
 * Turns the text of the credits script into the numbers and texts that draw and scroll the roll.
 * Parse clears the object, then Read passes the lines in order to TakeLine, which picks a reader
 * by the first character; the first bad line ends the reading through Refuse. Order matters, since
 * a text line uses the height known so far and is kept only once a picture exists. The getters
 * work out positions from height_, lastTextY_ and step_.
 */
#include "plugins/assistant/credits/StaffRollScript.h"

#include <cstring>
#include <new>
#include <utility>

#include "plugins/assistant/textlines/TextLines.h"

namespace {

const int64_t kLargestPosition = INT32_MAX;
const int kBytesPerPixel = 4;

// A place or size pair "a,b" after the line's first character, both 0 or more.
StaffRollScript::Failure ReadPair(const char* line, size_t length, int* first, int* second)
{
    // The caller has matched the first character, so length is at least 1 and length - 1 cannot
    // wrap.
    LineFields fields(line + 1, length - 1);
    if (!fields.NextNumber(first) || !fields.NextNumber(second)) return StaffRollScript::kBadField;
    if (*first < 0 || *second < 0) return StaffRollScript::kNegative;
    return StaffRollScript::kNone;
}

// A number "n" after the line's first character, 1 or more.
StaffRollScript::Failure ReadPositive(const char* line, size_t length, int* value)
{
    LineFields fields(line + 1, length - 1);
    if (!fields.NextNumber(value)) return StaffRollScript::kBadField;
    if (*value < 1) return StaffRollScript::kNotPositive;
    return StaffRollScript::kNone;
}

int EndsWithBmp(const char* path, size_t length)
{
    static const char kExtension[] = ".bmp";
    const size_t extension = sizeof kExtension - 1;
    if (length < extension) return 0;
    for (size_t i = 0; i < extension; ++i) {
        char c = path[length - extension + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
        if (c != kExtension[i]) return 0;
    }
    return 1;
}

int64_t Clamp(int64_t value)
{
    return value < 0 ? 0 : (value > kLargestPosition ? kLargestPosition : value);
}

}  // namespace

int StaffRollScript::Parse(const char* text, size_t length)
{
    // Clear carries the failure over, so both of its fields are reset first.
    failure_ = kNone;
    failureLine_ = 0;
    Clear();
    int result = 0;
    try {
        result = Read(text, length);
    } catch (const std::bad_alloc&) {
        // line_ still names the line being read here; the Clear below sets it back to 0.
        result = Refuse(kNoMemory);
    }
    if (!result) Clear();
    return result;
}

// Moves a fresh object over this one, so a new field is reset without being named here.
void StaffRollScript::Clear()
{
    StaffRollScript empty;
    empty.failure_ = failure_;
    empty.failureLine_ = failureLine_;
    *this = std::move(empty);
}

int StaffRollScript::Read(const char* text, size_t length)
{
    TextLines lines(text, length);
    const char* line = nullptr;
    size_t lineLength = 0;
    while (lines.Next(&line, &lineLength)) {
        line_ = lines.GetLineNumber();
        if (!TakeLine(line, lineLength)) return 0;
    }
    return 1;
}

int StaffRollScript::TakeLine(const char* line, size_t length)
{
    int contentHeight = 0;
    switch (length > 0 ? line[0] : '\0') {
    case '/': return 1;
    case '!': return Check(ReadPair(line, length, &x_, &y_));
    case '#':
        if (HasPicture()) return Refuse(kSizeAfterPicture);
        sized_ = true;
        return Check(ReadPair(line, length, &width_, &height_));
    case '$': TakePath(line + 1, length - 1); return 1;
    case '%':
        return Check(ReadPositive(line, length, &contentHeight)) && TakePicture(contentHeight);
    case '&': return Check(ReadPositive(line, length, &interval_));
    case '?': return Check(ReadPositive(line, length, &step_));
    default: return TakeTextLine(line, length);
    }
}

int StaffRollScript::TakeTextLine(const char* line, size_t length)
{
    LineFields fields(line, length);
    int x = 0;
    int y = 0;
    const char* text = nullptr;
    size_t textLength = 0;
    int code = 0;
    if (!fields.NextNumber(&x) || !fields.NextNumber(&y) || !fields.Next(&text, &textLength) ||
        !fields.NextNumber(&code)) {
        return Refuse(kBadField);
    }
    if (x < 0 || y < 0 || code < 0) return Refuse(kNegative);
    // Added in 64 bits, as y and height_ may each be near 2^31 - 1.
    const int64_t top = static_cast<int64_t>(y) + height_;
    if (top > kLargestPosition) return Refuse(kTextTooLow);
    lastTextY_ = y;
    if (HasPicture()) {
        texts_.push_back(
            {x, static_cast<int>(top), std::string(text, textLength), GetColour(code)});
    }
    return 1;
}

void StaffRollScript::TakePath(const char* path, size_t length)
{
    // A later '$' line replaces an earlier one even when it is bad, and a bad path does not refuse
    // the script.
    picturePath_.clear();
    if (length > kMaxPicturePath) {
        pathStatus_ = kLongPath;
        return;
    }
    const std::string text(path, length);
    const bool bad = length == 0 || path[0] != '\\' || !EndsWithBmp(path, length) ||
                     text.find("..") != std::string::npos ||
                     text.find_first_of(":/") != std::string::npos;
    bool control = false;
    // As unsigned char, the Shift_JIS bytes of 0x80 and above do not turn negative and count as
    // control characters.
    for (unsigned char c : text) control = control || c < 0x20;
    if (bad || control) {
        pathStatus_ = kBadPath;
        return;
    }
    picturePath_ = text;
    pathStatus_ = kUsablePath;
}

int StaffRollScript::TakePicture(int contentHeight)
{
    if (!sized_) return Refuse(kSizeMissing);
    if (HasPicture()) return Refuse(kSecondPicture);
    // With h 200 and n 1000 this is 200 + 1000 + 116 = 1316 rows. Even h 0 and n 1 give 17, so
    // HasPicture holds afterwards.
    const int64_t rows = static_cast<int64_t>(height_) + contentHeight + (height_ + 32LL) / 2;
    const uint64_t bytes =
        static_cast<uint64_t>(width_) * static_cast<uint64_t>(rows) * kBytesPerPixel;
    // The product may wrap for a row count over 2^31 - 1, but such a count is refused by itself;
    // up to it, width times rows times 4 stays under 2^64.
    if (rows > kLargestPosition || bytes > kMaxPictureBytes) return Refuse(kTooLarge);
    pictureHeight_ = static_cast<int>(rows);
    return 1;
}

int StaffRollScript::Check(Failure failure)
{
    return failure == kNone ? 1 : Refuse(failure);
}

int StaffRollScript::Refuse(Failure failure)
{
    failure_ = failure;
    failureLine_ = line_;
    return 0;
}

uint64_t StaffRollScript::GetPictureBytes() const
{
    return static_cast<uint64_t>(width_) * static_cast<uint64_t>(pictureHeight_) * kBytesPerPixel;
}

int StaffRollScript::GetPictureTop() const
{
    // A '#' line after the text line may have raised height_, so the check in TakeTextLine does
    // not cover this sum.
    return static_cast<int>(Clamp(static_cast<int64_t>(lastTextY_) + height_));
}

// With h 200 and the last text at 900, the roll without a picture stops at 116 + 900 = 1016. A
// picture 100 high has its top at 1100 and stops the roll at 1100 - 50 = 1050, which leaves 50
// rows above and below it.
int StaffRollScript::GetEndPosition(int endPictureHeight) const
{
    const int64_t h = height_;
    if (endPictureHeight < 0) return static_cast<int>(Clamp((h + 32) / 2 + lastTextY_));
    return static_cast<int>(Clamp(lastTextY_ + h - (h - endPictureHeight) / 2));
}

// From 1048 with step 5 and end 1050, the sum 1053 is cut to 1050. A position at or past the end
// comes back unchanged.
int StaffRollScript::Advance(int position, int endPosition) const
{
    const int64_t step = step_ < 1 ? 1 : step_;
    if (position >= endPosition) return position;
    const int64_t next = static_cast<int64_t>(position) + step;
    return static_cast<int>(next < endPosition ? next : endPosition);
}

uint32_t StaffRollScript::GetColour(int code)
{
    switch (code) {
    case 0: return 0x0000FFFFu;   // RGB(255, 255, 0)
    case 1: return 0x007300FFu;   // RGB(255, 0, 115)
    default: return 0x00CECEADu;  // RGB(173, 206, 206)
    }
}
