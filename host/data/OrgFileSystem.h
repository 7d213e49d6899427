#pragma once
// The few file operations the organisation database needs. Paths are in the system code page.
// The host uses OrgFileWin; native tests and benchmarks use OrgFileStdio.

#include <cstdint>
#include <string>

class OrgFileSystem {
public:
    // The answer of ReadAll for any failure but a missing file.
    static constexpr int kFailed = -2;

    virtual ~OrgFileSystem() = default;
    // Reads the whole file: 1 read, 0 no such file, kFailed. `exclusive` opens without sharing
    // (the authority file).
    virtual int ReadAll(const std::string& path, bool exclusive, std::string& bytes) = 0;
    // Creates or truncates the file and writes all bytes: 1 only when every write and the close
    // succeeded. A failure may leave a partial file behind; the caller cleans up.
    virtual int WriteAll(const std::string& path, const std::string& bytes) = 0;
    virtual bool Exists(const std::string& path) = 0;
    // 1 removed, 0 failed (a missing file counts as removed).
    virtual int Remove(const std::string& path) = 0;
    virtual int Rename(const std::string& from, const std::string& to) = 0;
    // Modification time in the platform's units, comparable only with other values of it, and
    // the size in bytes: 1, or 0 when the file cannot be looked at.
    virtual int ModifiedTime(const std::string& path, uint64_t& stamp, uint64_t& size) = 0;
    virtual void Pause(int milliseconds) = 0;
};
