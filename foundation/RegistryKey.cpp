/*
 * Reads and writes per-user registry settings, either through one raw key handle or through typed
 * accessors that address a value by sub-key and name. A typed access checks its arguments, builds
 * the full path from the root, the optional custom prefix and the sub-key, opens it with Create,
 * does its query or set, and hands the outcome to FinishAccess, which closes the key. Both styles
 * share key_, so a typed access that opens its path first closes whatever key was held before.
 */
#include "foundation/RegistryKey.h"

#include "foundation/FileHandle.h"

#include <cstring>
#include <new>

namespace {

const char kSettingsRoot[] = "Software\\Marrowick\\FERROWYN\\1.11\\";
const char kCustomKeyFile[] = "CustomKey.txt";

bool IsEmpty(const char* text)
{
    return text == nullptr || text[0] == '\0';
}

}  // namespace

// A failed Create is not reported here: key_ stays null, and later value calls return 0.
RegistryKey::RegistryKey(const char* path)
{
    if (path != nullptr) {
        Create(path);
    }
}

RegistryKey::~RegistryKey()
{
    Close();
}

int RegistryKey::Create(const char* path)
{
    Close();
    if (IsEmpty(path)) {
        return 0;
    }
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS) {
        return 0;
    }
    key_ = key;
    return 1;
}

int RegistryKey::Open(const char* path)
{
    Close();
    if (IsEmpty(path)) {
        return 0;
    }
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) {
        return 0;
    }
    key_ = key;
    return 1;
}

int RegistryKey::Close()
{
    // Closing with no key held counts as success, so Create, Open and the destructor can call this
    // unconditionally.
    if (key_ == nullptr) {
        return 1;
    }
    if (RegCloseKey(key_) != ERROR_SUCCESS) {
        return 0;
    }
    key_ = nullptr;
    return 1;
}

// Works from HKEY_CURRENT_USER and leaves key_ alone. Windows refuses to delete a key that still
// has sub-keys, which gives 0.
int RegistryKey::DeleteKey(const char* path)
{
    if (IsEmpty(path)) {
        return 0;
    }
    return RegDeleteKeyA(HKEY_CURRENT_USER, path) == ERROR_SUCCESS ? 1 : 0;
}

int RegistryKey::QueryValue(const char* name, DWORD* type, void* data, DWORD* size)
{
    if (key_ == nullptr || IsEmpty(name)) {
        return 0;
    }
    // A null data pointer is allowed and asks only for type and size; a real buffer needs its
    // capacity in *size.
    if (data != nullptr && (size == nullptr || *size == 0)) {
        return 0;
    }
    return RegQueryValueExA(key_, name, nullptr, type, static_cast<BYTE*>(data), size) ==
                   ERROR_SUCCESS
               ? 1
               : 0;
}

int RegistryKey::SetValue(const char* name, DWORD type, const void* data, DWORD size)
{
    if (key_ == nullptr || IsEmpty(name) || data == nullptr || size == 0) {
        return 0;
    }
    return RegSetValueExA(key_, name, 0, type, static_cast<const BYTE*>(data), size) ==
                   ERROR_SUCCESS
               ? 1
               : 0;
}

int RegistryKey::DeleteValue(const char* name)
{
    if (key_ == nullptr || IsEmpty(name)) {
        return 0;
    }
    return RegDeleteValueA(key_, name) == ERROR_SUCCESS ? 1 : 0;
}

void RegistryKey::ReadTextFile(const char* fileName, std::string& text)
{
    text.clear();
    FileHandle file(CreateFileA(fileName, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsOpen()) {
        return;
    }
    // One byte more than the longest usable line and its "\r\n": a longer line shows.
    char buffer[kMaxCustomPrefix + 3];
    DWORD got = 0;
    // A failed read is treated like an empty file, so the settings path then gets no prefix.
    if (!ReadFile(file.Get(), buffer, sizeof buffer, &got, nullptr)) {
        got = 0;
    }
    file.Close();
    text.assign(buffer, got);
    ReadCustomKeyLine(text);
}

// On failure subKey is left as it was. A missing or empty file is a success without a prefix.
int RegistryKey::ApplyCustomPrefix(std::string& subKey)
{
    std::string prefix;
    ReadTextFile(kCustomKeyFile, prefix);
    if (prefix.empty()) {
        return 1;
    }
    if (!IsUsableCustomKeyLine(prefix)) {
        return 0;
    }
    // With the line "A" and the sub-key "B" the result is "A\B".
    subKey = prefix + "\\" + subKey;
    return 1;
}

// Callers must rule out a null subKey first, since it goes straight into a std::string. Because
// the path is opened through Create, even a read makes a missing key.
int RegistryKey::OpenSettingsKey(const char* subKey)
{
    std::string path;
    try {
        std::string prefixed(subKey);
        if (!ApplyCustomPrefix(prefixed)) {
            return 0;
        }
        path = kSettingsRoot + prefixed;
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return Create(path.c_str());
}

int RegistryKey::OpenSettings(const char* subKey)
{
    return !IsEmpty(subKey) && OpenSettingsKey(subKey);
}

// Closes the key whether or not the operation succeeded; a failed close turns a success into 0.
int RegistryKey::FinishAccess(int result)
{
    return Close() ? result : 0;
}

int RegistryKey::ReadDword(const char* subKey, const char* name, DWORD* value)
{
    if (IsEmpty(subKey) || IsEmpty(name) || value == nullptr || !OpenSettingsKey(subKey)) {
        return 0;
    }
    // Read into a local, so that a value of another type leaves the caller's untouched.
    DWORD type = 0;
    DWORD stored = 0;
    DWORD size = sizeof stored;
    // size goes in as 4, the room in stored, and must come back as 4.
    int ok = QueryValue(name, &type, &stored, &size) && type == REG_DWORD && size == sizeof stored;
    if (ok) {
        *value = stored;
    }
    return FinishAccess(ok);
}

int RegistryKey::WriteDword(const char* subKey, const char* name, DWORD value)
{
    if (IsEmpty(subKey) || IsEmpty(name) || !OpenSettingsKey(subKey)) {
        return 0;
    }
    return FinishAccess(SetValue(name, REG_DWORD, &value, sizeof value));
}

// Queries twice: first for type and size alone, then for the data. A buffer that is too small
// makes the second query fail.
int RegistryKey::ReadTyped(const char* subKey, const char* name, DWORD expectedType, void* buffer,
                           DWORD* size)
{
    if (IsEmpty(subKey) || IsEmpty(name) || size == nullptr || (buffer != nullptr && *size == 0) ||
        !OpenSettingsKey(subKey)) {
        return 0;
    }
    // The type is checked before any byte reaches the caller's buffer.
    DWORD type = 0;
    DWORD stored = 0;
    int ok = QueryValue(name, &type, nullptr, &stored) && type == expectedType;
    if (!ok) {
        return FinishAccess(0);
    }
    if (buffer == nullptr) {
        *size = stored;
        return FinishAccess(1);
    }
    // The query overwrites *size with the stored byte count, so the capacity is saved for the
    // terminator check.
    DWORD capacity = *size;
    ok = QueryValue(name, &type, buffer, size) && type == expectedType;
    if (ok && expectedType == REG_SZ) {
        // A text stored without its NUL gets one, or is refused when there is no room.
        char* text = static_cast<char*>(buffer);
        // The zero test comes first because *size - 1 would wrap. For "abc" stored as 3 bytes, a
        // capacity of 4 gets the NUL at index 3 and a size of 4; a capacity of 3 is refused.
        if (*size == 0 || text[*size - 1] != '\0') {
            ok = *size < capacity;
            if (ok) {
                text[*size] = '\0';
                ++*size;
            }
        }
    }
    return FinishAccess(ok);
}

int RegistryKey::ReadString(const char* subKey, const char* name, char* buffer, DWORD* size)
{
    return ReadTyped(subKey, name, REG_SZ, buffer, size);
}

int RegistryKey::WriteString(const char* subKey, const char* name, const char* text)
{
    if (IsEmpty(subKey) || IsEmpty(name) || text == nullptr) {
        return 0;
    }
    size_t length = strlen(text);
    // Keeps length + 1 within a DWORD. An empty text is still written, as its single NUL byte.
    if (length >= MAXDWORD || !OpenSettingsKey(subKey)) {
        return 0;
    }
    return FinishAccess(SetValue(name, REG_SZ, text, static_cast<DWORD>(length + 1)));
}

int RegistryKey::ReadBinary(const char* subKey, const char* name, void* buffer, DWORD* size)
{
    return ReadTyped(subKey, name, REG_BINARY, buffer, size);
}

int RegistryKey::WriteBinary(const char* subKey, const char* name, const void* data, DWORD size)
{
    // A size of 0 still creates the key path; SetValue then refuses it.
    if (IsEmpty(subKey) || IsEmpty(name) || data == nullptr || !OpenSettingsKey(subKey)) {
        return 0;
    }
    return FinishAccess(SetValue(name, REG_BINARY, data, size));
}
