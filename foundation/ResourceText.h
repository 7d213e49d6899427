#pragma once

#include <windows.h>

#include <string>

// A string of the module's string table; empty when it is missing. Texts longer than 1,023
// bytes are cut (none of ours is).
std::string LoadText(HINSTANCE instance, UINT id);
