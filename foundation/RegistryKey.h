#pragma once

#include "foundation/CustomKeyLine.h"

#include <windows.h>

#include <string>

// Settings under HKEY_CURRENT_USER "Software\Marrowick\FERROWYN\1.11\" + custom prefix +
// sub-key. No key stays open between accesses: each typed read or write opens (creating when
// needed) the key, performs one operation and closes it. The custom prefix is the first line
// of "CustomKey.txt" in the current directory, read anew on every access.
// Every operation returns 1 for success and 0 for failure.
class RegistryKey {
public:
    explicit RegistryKey(const char* path = nullptr);
    ~RegistryKey();

    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;

    // Raw key operations; paths are relative to HKEY_CURRENT_USER.
    int Create(const char* path);
    int Open(const char* path);
    int Close();
    int DeleteKey(const char* path);
    int QueryValue(const char* name, DWORD* type, void* data, DWORD* size);
    int SetValue(const char* name, DWORD type, const void* data, DWORD size);
    int DeleteValue(const char* name);

    // Opens (creating when needed) the settings key subKey, as each typed accessor does, and
    // keeps it open for QueryValue and SetValue until Close: many values, one opening.
    int OpenSettings(const char* subKey);

    // Typed accessors. For the reads, size is in: the buffer's size, out: the bytes stored
    // (NUL included for texts); with a null buffer only the size is asked for.
    int ReadDword(const char* subKey, const char* name, DWORD* value);
    int WriteDword(const char* subKey, const char* name, DWORD value);
    int ReadString(const char* subKey, const char* name, char* buffer, DWORD* size);
    int WriteString(const char* subKey, const char* name, const char* text);
    int ReadBinary(const char* subKey, const char* name, void* buffer, DWORD* size);
    int WriteBinary(const char* subKey, const char* name, const void* data, DWORD size);

    // Puts the first line of "CustomKey.txt" and "\" in front of subKey when that line is
    // not empty. 0 when the line cannot name a key (control bytes, or longer than
    // kMaxCustomPrefix), so that no access lands outside the configured tree.
    static int ApplyCustomPrefix(std::string& subKey);
    // The start of the file (enough to hold the longest usable first line), cut at its first
    // line end; empty when the file cannot be opened.
    static void ReadTextFile(const char* fileName, std::string& text);

    static const size_t kMaxCustomPrefix = kMaxCustomKeyLine;

private:
    int OpenSettingsKey(const char* subKey);
    int ReadTyped(const char* subKey, const char* name, DWORD expectedType, void* buffer,
                  DWORD* size);
    int FinishAccess(int result);

    HKEY key_ = nullptr;
};
