#pragma once

#include <cstddef>
#include <string>

// Paths of code page 932 cut at their folder separators. The trail byte of a double-byte
// character may be 0x5C, the byte of "\" ("ソ" is 0x83 0x5C, "表" 0x95 0x5C): a search byte by
// byte would cut "C:\x\表.txt" to ".txt". These step over each double-byte character (a lead
// byte takes the byte after it, as the system's own path functions take it). Every path that is
// cut is cut with these.
namespace ShiftJisPath {

constexpr size_t kNone = std::string::npos;

// The position of the last separator among the first length bytes of path, a separator being
// one of the bytes of separators ("\\/" unless given); kNone without one.
size_t LastSeparator(const char* path, size_t length, const char* separators = "\\/");
inline size_t LastSeparator(const std::string& path, const char* separators = "\\/")
{
    return LastSeparator(path.data(), path.size(), separators);
}

// The last component: all behind the last separator, the whole path without one.
std::string FileName(const std::string& path);
// The folder: all before the last separator; empty without one.
std::string Folder(const std::string& path);
// Every separator turned into separator (a path of one system made one of the other).
std::string WithSeparators(const std::string& path, char separator);

}  // namespace ShiftJisPath
