#pragma once

#include <windows.h>

// The main program's product version from its version resource. Plug-ins name the data
// items they store with it ("Schedule" + "0100" for version 1.0), reading it from the
// module of the host window.
namespace ProgramVersion {

// Major and minor of PRODUCTVERSION of module's version resource; 1, or 0 when the resource
// is missing or a number does not fit in two digits.
int Read(HMODULE module, int* major, int* minor);

}  // namespace ProgramVersion
