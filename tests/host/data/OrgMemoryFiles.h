#pragma once
// An in-memory OrgFileSystem for the organisation tests, with settable modification times, an
// injectable short write, a hook after each read and one before each change.

#include <functional>
#include <map>
#include <string>

#include "host/data/OrgFileSystem.h"

class OrgMemoryFiles : public OrgFileSystem {
public:
    std::map<std::string, std::string> files;
    std::map<std::string, uint64_t> stamps;
    std::string shortWritePath;  // a write to this path stops half-way and fails
    int writeCount = 0;
    uint64_t clock = 1;
    // Runs after each read, given the path: another PC writing while this one reads.
    std::function<void(const std::string&)> afterRead;
    // Runs before each write, removal and rename, given the path and the bytes of a write: the
    // files as a crash just then would leave them.
    std::function<void(const std::string&, const std::string*)> beforeChange;

    int ReadAll(const std::string& path, bool, std::string& bytes) override
    {
        auto found = files.find(path);
        if (found == files.end()) return 0;
        bytes = found->second;
        if (afterRead) afterRead(path);
        return 1;
    }
    int WriteAll(const std::string& path, const std::string& bytes) override
    {
        if (beforeChange) beforeChange(path, &bytes);
        ++writeCount;
        stamps[path] = ++clock;
        if (path == shortWritePath) {
            files[path] = bytes.substr(0, bytes.size() / 2);
            return 0;
        }
        files[path] = bytes;
        return 1;
    }
    bool Exists(const std::string& path) override { return files.count(path) != 0; }
    int Remove(const std::string& path) override
    {
        if (beforeChange) beforeChange(path, nullptr);
        files.erase(path);
        return 1;
    }
    int Rename(const std::string& from, const std::string& to) override
    {
        if (beforeChange) beforeChange(from, nullptr);
        auto found = files.find(from);
        if (found == files.end() || files.count(to)) return 0;
        files[to] = found->second;
        files.erase(found);
        stamps[to] = stamps[from];
        return 1;
    }
    int ModifiedTime(const std::string& path, uint64_t& stamp, uint64_t& size) override
    {
        if (!files.count(path)) return 0;
        stamp = stamps[path];
        size = files[path].size();
        return 1;
    }
    void Pause(int) override {}

    void Put(const std::string& path, const std::string& bytes)
    {
        files[path] = bytes;
        stamps[path] = ++clock;
    }
};
