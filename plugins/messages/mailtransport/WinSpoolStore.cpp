/*
 * Keeps the values of a spool index in the registry and mail texts in files, reporting success as
 * 1 and failure as 0. Between OpenKey and its matching CloseKey, value reads and writes on that
 * subkey go through one key held in held_; at other times each call uses a RegistryKey of its own.
 * Temporary files are reserved first, then filled, and removed again when the filling fails.
 */
#include "plugins/messages/mailtransport/WinSpoolStore.h"

#include <windows.h>

#include <new>
#include <vector>

#include "foundation/FileHandle.h"
#include "foundation/RegistryKey.h"
#include "plugins/messages/mailtransport/MailClock.h"

namespace {

// A registry text longer than this is no value of the spool index.
const DWORD kMaxValueBytes = 1 << 20;

int WriteAll(HANDLE file, const unsigned char* data, uint32_t length)
{
    while (length > 0) {
        DWORD written = 0;
        DWORD chunk = length < (1u << 24) ? length : (1u << 24);
        // WriteFile may take fewer bytes than asked, so the loop goes on behind what was written.
        // Success with 0 bytes counts as failure, or the loop would never end.
        if (!WriteFile(file, data, chunk, &written, nullptr) || written == 0) return 0;
        data += written;
        length -= written;
    }
    return 1;
}

}  // namespace

WinSpoolStore::WinSpoolStore() = default;

WinSpoolStore::~WinSpoolStore() = default;

// Null both for a subkey that was not opened and for one whose opening failed. The key stays owned
// by held_, so the pointer is good only until the last CloseKey.
RegistryKey* WinSpoolStore::HeldKey(const std::string& subKey) const
{
    const auto found = held_.find(subKey);
    return found != held_.end() ? found->second.key.get() : nullptr;
}

void WinSpoolStore::OpenKey(const std::string& subKey)
{
    Held& held = held_[subKey];
    // Nested calls only raise the count: after two OpenKey calls the first CloseKey takes depth
    // from 2 to 1 and the key stays held. A failed opening is counted too and not tried again by
    // nested calls.
    if (held.depth++ > 0) return;
    held.key.reset(new (std::nothrow) RegistryKey);
    // A key that cannot be held leaves every value to open it on its own.
    if (held.key && !held.key->OpenSettings(subKey.c_str())) held.key.reset();
}

void WinSpoolStore::CloseKey(const std::string& subKey)
{
    const auto found = held_.find(subKey);
    if (found == held_.end() || --found->second.depth > 0) return;
    held_.erase(found);
}

// On failure *value is left as it was.
int WinSpoolStore::ReadDword(const std::string& subKey, const char* name, uint32_t* value)
{
    DWORD read = 0;
    if (RegistryKey* held = HeldKey(subKey)) {
        DWORD type = 0;
        DWORD size = sizeof read;
        if (!held->QueryValue(name, &type, &read, &size) || type != REG_DWORD ||
            size != sizeof read)
            return 0;
    } else if (!RegistryKey().ReadDword(subKey.c_str(), name, &read)) {
        return 0;
    }
    *value = read;
    return 1;
}

int WinSpoolStore::WriteDword(const std::string& subKey, const char* name, uint32_t value)
{
    DWORD stored = value;
    if (RegistryKey* held = HeldKey(subKey))
        return held->SetValue(name, REG_DWORD, &stored, sizeof stored);
    return RegistryKey().WriteDword(subKey.c_str(), name, stored);
}

int WinSpoolStore::ReadString(const std::string& subKey, const char* name, std::string* text)
{
    text->clear();
    RegistryKey own;
    RegistryKey* held = HeldKey(subKey);
    DWORD type = REG_SZ;
    DWORD size = 0;
    // The first query, without a buffer, only asks for the size.
    int sized = held ? held->QueryValue(name, &type, nullptr, &size)
                     : own.ReadString(subKey.c_str(), name, nullptr, &size);
    if (!sized || type != REG_SZ || size > kMaxValueBytes) return 0;
    // One byte more for a NUL that the stored text may lack.
    std::vector<char> buffer(size_t(size) + 1);
    DWORD capacity = DWORD(buffer.size());
    int read = held ? held->QueryValue(name, &type, buffer.data(), &capacity)
                    : own.ReadString(subKey.c_str(), name, buffer.data(), &capacity);
    // The type is checked again because the value may have been replaced between the two queries.
    if (!read || type != REG_SZ) return 0;
    // Copies up to the first NUL. The buffer starts zero-filled, so 3 stored bytes without a NUL
    // are ended by the fourth.
    text->assign(buffer.data());
    return 1;
}

int WinSpoolStore::WriteString(const std::string& subKey, const char* name, const std::string& text)
{
    if (RegistryKey* held = HeldKey(subKey))
        return held->SetValue(name, REG_SZ, text.c_str(), DWORD(text.size() + 1));
    return RegistryKey().WriteString(subKey.c_str(), name, text.c_str());
}

// GetTempFileNameA, given 0 as its number, creates the file empty, which keeps the name taken; the
// caller has to fill or delete it.
int WinSpoolStore::ReserveTempFile(std::string* path)
{
    path->clear();
    char folder[MAX_PATH + 1];
    char name[MAX_PATH + 1];
    DWORD length = GetTempPathA(MAX_PATH, folder);
    if (length == 0 || length > MAX_PATH || !GetTempFileNameA(folder, "", 0, name)) return 0;
    *path = name;
    return 1;
}

// Replaces any earlier content. After a failed write a partial file may remain, which the caller
// must remove.
int WinSpoolStore::FillFile(const std::string& path, const ByteBuffer& text)
{
    FileHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    return file.IsOpen() && WriteAll(file.Get(), text.GetData(), text.GetLength());
}

int WinSpoolStore::WriteTempFile(const ByteBuffer& text, std::string* path)
{
    std::string name;
    if (!ReserveTempFile(&name)) return 0;
    if (!FillFile(name, text)) {
        DeleteFileA(name.c_str());
        return 0;
    }
    *path = name;
    return 1;
}

int WinSpoolStore::ReadFile(const std::string& path, ByteBuffer* text)
{
    text->Empty();
    FileHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size;
    // The size is checked before it is narrowed to 32 bits below.
    if (!file.IsOpen() || !GetFileSizeEx(file.Get(), &size) || size.QuadPart < 0 ||
        uint64_t(size.QuadPart) > kMaxFileBytes)
        return 0;
    uint32_t remaining = uint32_t(size.QuadPart);
    unsigned char* room = remaining ? text->Reserve(remaining) : nullptr;
    if (remaining && !room) return 0;
    while (remaining > 0) {
        DWORD read = 0;
        // The "::" picks the Windows function, which the method of the same name hides. A file
        // that has shrunk since its size was taken gives 0 bytes here and fails, with text
        // emptied.
        if (!::ReadFile(file.Get(), room, remaining, &read, nullptr) || read == 0) {
            text->Empty();
            return 0;
        }
        text->Grow(read);
        room += read;
        remaining -= read;
    }
    return 1;
}

void WinSpoolStore::RemoveFile(const std::string& path)
{
    DeleteFileA(path.c_str());
}

int64_t WinSpoolStore::Now()
{
    return MailClock::Now();
}
