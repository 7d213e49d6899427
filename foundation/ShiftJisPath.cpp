/*
 * Walks a path from its start, one whole character at a time, because a byte seen alone does not
 * tell whether it is a separator or a trail byte. FileName and Folder cut at the position
 * LastSeparator finds; WithSeparators makes the same walk and writes in place.
 */
#include "foundation/ShiftJisPath.h"

#include <cstring>

#include "foundation/ShiftJisCut.h"

namespace ShiftJisPath {

namespace {

// The width of the character at at: two for a lead byte with a byte behind it.
size_t WidthAt(const char* path, size_t length, size_t at)
{
    return ShiftJisCut::IsLeadByte(static_cast<unsigned char>(path[at])) && at + 1 < length ? 2 : 1;
}

}  // namespace

size_t LastSeparator(const char* path, size_t length, const char* separators)
{
    size_t last = kNone;
    if (path == nullptr) return last;
    for (size_t at = 0; at < length; at += WidthAt(path, length, at)) {
        // strchr also finds the NUL that ends separators, so a NUL byte in path has to be ruled
        // out first.
        if (WidthAt(path, length, at) == 1 && path[at] != '\0' &&
            std::strchr(separators, path[at]) != nullptr)
            last = at;
    }
    return last;
}

std::string FileName(const std::string& path)
{
    const size_t separator = LastSeparator(path);
    // "C:\x\a.txt" has its last separator at 4, which gives "a.txt"; a path ending in a separator
    // gives an empty name.
    return separator == kNone ? path : path.substr(separator + 1);
}

std::string Folder(const std::string& path)
{
    const size_t separator = LastSeparator(path);
    return separator == kNone ? std::string() : path.substr(0, separator);
}

std::string WithSeparators(const std::string& path, char separator)
{
    std::string out = path;
    for (size_t at = 0; at < out.size(); at += WidthAt(out.data(), out.size(), at)) {
        // No width check is needed: at stands on a character's first byte, and no lead byte equals
        // either separator.
        if (out[at] == '\\' || out[at] == '/') out[at] = separator;
    }
    return out;
}

}  // namespace ShiftJisPath
