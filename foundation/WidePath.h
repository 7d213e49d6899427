#pragma once

#include <string>

// File names for the wide file calls of Windows, which take a name beyond 260 characters when it
// is absolute and marked "\\?\": a data folder may be named by 255 characters, and the files
// beneath it lie deeper, where the code page calls fail. Windows builds only.
namespace WidePath {

// The code page 932 path made absolute against the current folder and marked: "\\?\C:\..." or,
// for a share, "\\?\UNC\server\share\...". A device name ("\\.\...") stays as it is. Empty when
// the path is empty or cannot be converted, which every file call refuses.
std::wstring Of(const std::string& path);

// A name a wide call gave back (a folder's entry) in code page 932.
std::string Narrow(const wchar_t* name);

}  // namespace WidePath
