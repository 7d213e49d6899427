#pragma once

#include <windows.h>

#include <string>

// The main program's version from its version resource. Names of stored data items carry
// it as two two-digit numbers ("Schedule" + "0111" for version 1.11).
namespace ProgramVersion {

// Major and minor of FILEVERSION of module's version resource; 1, or 0 when the resource is
// missing or a number does not fit in two digits.
int Read(HMODULE module, int* major, int* minor);

// base followed by major and minor as "%02d%02d".
std::string ItemName(const char* base, int major, int minor);

}  // namespace ProgramVersion
