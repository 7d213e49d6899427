#pragma once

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
    void CloseKey() override;
    int WriteTempFile(const ByteBuffer& text, std::string* path) override;
    int ReserveTempFile(std::string* path) override;
    int FillFile(const std::string& path, const ByteBuffer& text) override;
    int ReadFile(const std::string& path, ByteBuffer* text) override;
    void RemoveFile(const std::string& path) override;
    int64_t Now() override;

private:
    // The key that OpenKey holds open when it is the one asked for, else null.
    RegistryKey* HeldKey(const std::string& subKey) const;

    std::unique_ptr<RegistryKey> heldKey_;  // null while no key is held (or it failed to open)
    std::string heldSubKey_;
    int openDepth_ = 0;  // OpenKey calls not yet closed
};
