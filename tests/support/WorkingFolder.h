#pragma once

#include <windows.h>

#include "foundation/ShiftJisPath.h"

#include <fstream>
#include <string>
#include <vector>

// For the tests that run the program's entry inside the test process, with the working
// directory as its program folder.

// The lines the fixture plug-ins wrote to a log, by default "fixture.log" of the working
// directory (none when there is no file).
inline std::vector<std::string> ReadFixtureLog(const std::string& path = "fixture.log")
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

// Deletes the files that match the pattern, such as "*.DLL" or "Data\\*".
inline void DeleteMatching(const std::string& pattern)
{
    const size_t slash = ShiftJisPath::LastSeparator(pattern, "\\");
    const std::string folder = slash == ShiftJisPath::kNone ? "" : pattern.substr(0, slash + 1);
    WIN32_FIND_DATAA entry;
    const HANDLE search = FindFirstFileA(pattern.c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return;
    do DeleteFileA((folder + entry.cFileName).c_str());
    while (FindNextFileA(search, &entry));
    FindClose(search);
}
