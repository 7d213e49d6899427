#include "host/shell/DataFolder.h"

#include <windows.h>

bool DataFolder::Exists(const std::string& path)
{
    if (path.empty()) return false;
    WIN32_FIND_DATAA entry;
    const HANDLE search = FindFirstFileA(path.c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return false;
    bool found = false;
    do {
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) found = true;
    } while (!found && FindNextFileA(search, &entry));
    FindClose(search);
    return found;
}
