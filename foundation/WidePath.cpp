/*
 * Converts file names between the ANSI code page and UTF-16, and marks wide paths for long names.
 * Of widens the path, makes it absolute and then picks the prefix. Each conversion asks for the
 * size first and gives an empty string on failure.
 */
#include "foundation/WidePath.h"

#include <windows.h>

#include <cwchar>

namespace {

bool StartsWith(const std::wstring& text, const wchar_t* prefix)
{
    return text.compare(0, std::wcslen(prefix), prefix) == 0;
}

std::wstring Widened(const std::string& path)
{
    // The length -1 makes the size count the NUL: "a.txt" gives 6, cut to 5 below; 1 is an empty
    // text and 0 a failure.
    const int size = MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, nullptr, 0);
    if (size <= 1) return L"";
    std::wstring wide(static_cast<size_t>(size), L'\0');
    if (MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, &wide[0], size) != size) return L"";
    wide.resize(static_cast<size_t>(size - 1));
    return wide;
}

}  // namespace

namespace WidePath {

std::wstring Of(const std::string& path)
{
    const std::wstring wide = Widened(path);
    if (wide.empty() || StartsWith(wide, L"\\\\?\\")) return wide;
    const DWORD needed = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return L"";
    std::wstring full(needed, L'\0');
    const DWORD length = GetFullPathNameW(wide.c_str(), needed, &full[0], nullptr);
    // On success this length leaves out the NUL that needed counts, so a length of needed or more
    // means the path did not fit.
    if (length == 0 || length >= needed) return L"";
    full.resize(length);
    // Device names also begin with two backslashes, so they must be tested before shares.
    if (StartsWith(full, L"\\\\.\\")) return full;
    if (StartsWith(full, L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

std::string Narrow(const wchar_t* name)
{
    const int size = WideCharToMultiByte(CP_ACP, 0, name, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) return "";
    std::string narrow(static_cast<size_t>(size), '\0');
    if (WideCharToMultiByte(CP_ACP, 0, name, -1, &narrow[0], size, nullptr, nullptr) != size)
        return "";
    narrow.resize(static_cast<size_t>(size - 1));
    return narrow;
}

}  // namespace WidePath
