#pragma once
// A program of the build machine (a Linux program) started from a Windows test.

#include <windows.h>

#include <string>

// Starts a command line whose program is a file of the build machine (its path on drive Z:);
// true when it started. Wine starts such a program but hands back no handle of it: the
// process handle it leaves is null and the thread handle whatever value lay there, and
// closing that closed a handle of this process's own (the registry's machine key, after which
// no printer could be opened). So nothing is closed: the caller awaits what the program leaves.
// folder, when given, is the program's current directory.
inline bool StartUnixProgram(std::string commandLine, const char* folder = nullptr)
{
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    return CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, folder,
                          &startup, &process) != FALSE;
}
