#pragma once
// Files of the assistant's tests, written under the test's working directory as the assistant
// reads them: texts inverted byte by byte, paths with "\" turned into the platform's separator.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace AssistantTestFiles {

inline std::string Local(const std::string& path)
{
    std::string local = path;
    for (char& c : local) {
        if (c == '\\') c = static_cast<char>(std::filesystem::path::preferred_separator);
    }
    return local;
}

inline void WriteBytes(const std::string& path, const std::string& bytes)
{
    const std::filesystem::path file(Local(path));
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    FILE* out = std::fopen(file.string().c_str(), "wb");
    if (out == nullptr) return;
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
}

inline void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes)
{
    WriteBytes(path, std::string(bytes.begin(), bytes.end()));
}

// The text stored as the assistant's files are: every byte inverted.
inline void WriteInverted(const std::string& path, std::string text)
{
    for (char& c : text) c = static_cast<char>(c ^ 0xFF);
    WriteBytes(path, text);
}

inline void Remove(const std::string& path)
{
    std::error_code ignored;
    std::filesystem::remove_all(Local(path), ignored);
}

}  // namespace AssistantTestFiles
