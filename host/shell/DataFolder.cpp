#include "host/shell/DataFolder.h"

#include "foundation/WidePath.h"

#include <windows.h>

// Through the wide call: a data folder may be named by 255 characters.
bool DataFolder::Exists(const std::string& path)
{
    if (path.empty()) return false;
    WIN32_FIND_DATAW entry;
    const HANDLE search = FindFirstFileW(WidePath::Of(path).c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return false;
    bool found = false;
    do {
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) found = true;
    } while (!found && FindNextFileW(search, &entry));
    FindClose(search);
    return found;
}
