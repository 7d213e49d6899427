#pragma once
// OrgFileSystem over the Windows file API: the authority file opens without sharing, and every
// write and the close are checked.

#include "host/data/OrgFileSystem.h"

class OrgFileWin : public OrgFileSystem {
public:
    int ReadAll(const std::string& path, bool exclusive, std::string& bytes) override;
    int WriteAll(const std::string& path, const std::string& bytes) override;
    bool Exists(const std::string& path) override;
    int Remove(const std::string& path) override;
    int Rename(const std::string& from, const std::string& to) override;
    int ModifiedTime(const std::string& path, uint64_t& stamp, uint64_t& size) override;
    void Pause(int milliseconds) override;
};
