#pragma once

#include <windows.h>

#include <string>

// A string of the plug-in's string table; empty when it is missing.
std::string LoadScheduleString(HINSTANCE instance, UINT id);
