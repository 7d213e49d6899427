#pragma once
// Finding a program's top-level windows from the test's own process.

#include <windows.h>

#include <cstring>
#include <vector>

// The shown top-level windows of the process whose window class begins with classPrefix (a
// desktop label's numbered class, a menu's "#32768"), front to back.
inline std::vector<HWND> ShownTopLevels(DWORD process, const char* classPrefix)
{
    struct Search {
        DWORD process;
        const char* prefix;
        std::vector<HWND> found;
    } search = {process, classPrefix, {}};
    EnumWindows(
        [](HWND window, LPARAM lParam) -> BOOL {
            auto* search = reinterpret_cast<Search*>(lParam);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            char name[64] = {};
            GetClassNameA(window, name, sizeof name);
            if (owner == search->process && IsWindowVisible(window) &&
                std::strncmp(name, search->prefix, std::strlen(search->prefix)) == 0)
                search->found.push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}
