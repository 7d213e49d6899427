#pragma once

#include <windows.h>

#include "foundation/ShiftJisPath.h"
#include "foundation/WidePath.h"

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

// The process's current directory.
inline std::string CurrentDirectory()
{
    char buffer[MAX_PATH];
    const DWORD length = GetCurrentDirectoryA(sizeof buffer, buffer);
    return length < sizeof buffer ? std::string(buffer, length) : std::string();
}

// Deletes the folder with everything beneath it, through the wide calls, since a test may lay a
// data folder deeper than 260 characters.
inline void RemoveTree(const std::wstring& path)
{
    WIN32_FIND_DATAW entry;
    const HANDLE search = FindFirstFileW((path + L"\\*").c_str(), &entry);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = entry.cFileName;
            if (name == L"." || name == L"..") continue;
            const std::wstring child = path + L"\\" + name;
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(child);
            } else {
                DeleteFileW(child.c_str());
            }
        } while (FindNextFileW(search, &entry));
        FindClose(search);
    }
    RemoveDirectoryW(path.c_str());
}

inline void RemoveTree(const std::string& path)
{
    RemoveTree(WidePath::Of(path));
}
