#pragma once

#include <windows.h>

// One loaded library: a plug-in, or one of the three fixed libraries.
struct PluginSlot {
    int initialised = 0;
    // What the Init call returned (a plug-in's window); 0 = not initialised.
    HWND handle = nullptr;
    // 0 = slot empty.
    HMODULE library = nullptr;
    char displayName[256] = {};
    // The bare file name of a plug-in, or the "SYS\" path of a fixed library.
    char fileName[MAX_PATH] = {};
    HICON largeIcon = nullptr;
    HICON smallIcon = nullptr;
};
