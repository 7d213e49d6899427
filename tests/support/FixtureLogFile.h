#pragma once
// Appends one line to "fixture.log" in the current directory, where the fixture plug-ins note
// what they did for the tests to read (support/ProgramFolder.h).

#include <windows.h>

#include <string>

inline void AppendFixtureLog(const std::string& line)
{
    const HANDLE file = CreateFileA("fixture.log", FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    const std::string text = line + "\n";
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
}
