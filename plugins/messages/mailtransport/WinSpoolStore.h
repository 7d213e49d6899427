#pragma once

#include <map>
#include <memory>
#include <string>

#include "plugins/messages/mailtransport/SpoolStore.h"

class RegistryKey;

// The spool on Windows: the index under the program's registry settings (RegistryKey, so
// "CustomKey.txt" moves it too) and the files in the temporary folder.
class WinSpoolStore : public SpoolStore {
public:
    // Spool files larger than this are not read back (a text is at most 32-bit long).
    static constexpr uint32_t kMaxFileBytes = 0x7FFFFFFFu;

    WinSpoolStore();
    ~WinSpoolStore() override;

    int ReadDword(const std::string& subKey, const char* name, uint32_t* value) override;
    int WriteDword(const std::string& subKey, const char* name, uint32_t value) override;
    int ReadString(const std::string& subKey, const char* name, std::string* text) override;
    int WriteString(const std::string& subKey, const char* name, const std::string& text) override;
    void OpenKey(const std::string& subKey) override;
    void CloseKey(const std::string& subKey) override;
    int WriteTempFile(const ByteBuffer& text, std::string* path) override;
    int ReserveTempFile(std::string* path) override;
    int FillFile(const std::string& path, const ByteBuffer& text) override;
    int ReadFile(const std::string& path, ByteBuffer* text) override;
    void RemoveFile(const std::string& path) override;
    int64_t Now() override;

private:
    // The key that OpenKey holds open for subKey, else null.
    RegistryKey* HeldKey(const std::string& subKey) const;

    // A sub-key held open, with the OpenKey calls for it not yet closed.
    struct Held {
        std::unique_ptr<RegistryKey> key;  // null when it failed to open
        int depth = 0;
    };
    std::map<std::string, Held> held_;
};
