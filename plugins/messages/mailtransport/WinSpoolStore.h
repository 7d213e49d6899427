#pragma once

#include "plugins/messages/mailtransport/SpoolStore.h"

// The spool on Windows: the index under the program's registry settings (RegistryKey, so
// "CustomKey.txt" moves it too) and the files in the temporary folder.
class WinSpoolStore : public SpoolStore {
public:
    // Spool files larger than this are not read back (a text is at most 32-bit long).
    static constexpr uint32_t kMaxFileBytes = 0x7FFFFFFFu;

    int ReadDword(const std::string& subKey, const char* name, uint32_t* value) override;
    int WriteDword(const std::string& subKey, const char* name, uint32_t value) override;
    int ReadString(const std::string& subKey, const char* name, std::string* text) override;
    int WriteString(const std::string& subKey, const char* name, const std::string& text) override;
    int WriteTempFile(const ByteBuffer& text, std::string* path) override;
    int ReadFile(const std::string& path, ByteBuffer* text) override;
    void RemoveFile(const std::string& path) override;
    int64_t Now() override;
};
