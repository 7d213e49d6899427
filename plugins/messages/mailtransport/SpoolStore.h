#pragma once

#include <cstdint>
#include <string>

#include "plugins/messages/mailtransport/ByteBuffer.h"

// What the spool needs from the machine: typed values of its registry index (sub-keys below
// the program's settings root) and whole files in the temporary folder. The Windows build
// uses the registry and temporary files; tests use memory. Results: 1 success, 0 failure.
class SpoolStore {
public:
    virtual ~SpoolStore() = default;

    virtual int ReadDword(const std::string& subKey, const char* name, uint32_t* value) = 0;
    virtual int WriteDword(const std::string& subKey, const char* name, uint32_t value) = 0;
    virtual int ReadString(const std::string& subKey, const char* name, std::string* text) = 0;
    virtual int WriteString(const std::string& subKey, const char* name,
                            const std::string& text) = 0;
    // Keeps subKey open for the values read and written until CloseKey of the same sub-key,
    // so that an index operation of many values opens its key once. Calls nest, for one
    // sub-key and for several; a store that opens a key per value anyway needs neither.
    virtual void OpenKey(const std::string& subKey) { (void)subKey; }
    virtual void CloseKey(const std::string& subKey) { (void)subKey; }

    // A new file of a name the system chooses, holding text whole; path is set only when
    // every byte was written.
    virtual int WriteTempFile(const ByteBuffer& text, std::string* path) = 0;
    // A new empty file of a name the system chooses, to be filled by FillFile.
    virtual int ReserveTempFile(std::string* path) = 0;
    // Replaces the content of the file at path with text; 1 when every byte was written.
    virtual int FillFile(const std::string& path, const ByteBuffer& text) = 0;
    // The whole file into text (emptied first).
    virtual int ReadFile(const std::string& path, ByteBuffer* text) = 0;
    virtual void RemoveFile(const std::string& path) = 0;

    // Seconds since 1970.
    virtual int64_t Now() = 0;
};

// The key of one index open for the scope's life.
class SpoolKeyScope {
public:
    SpoolKeyScope(SpoolStore* store, const std::string& subKey) : store_(store), subKey_(subKey)
    {
        store_->OpenKey(subKey_);
    }
    ~SpoolKeyScope() { store_->CloseKey(subKey_); }
    SpoolKeyScope(const SpoolKeyScope&) = delete;
    SpoolKeyScope& operator=(const SpoolKeyScope&) = delete;

private:
    SpoolStore* store_;
    std::string subKey_;
};
