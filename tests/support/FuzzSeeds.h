#pragma once
// Seeds of the fuzz targets: every truncation of a real block, written into the target's
// own corpus folder ("corpus", the first folder it is given) before the run.

#include <cstdint>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>

inline void WriteTruncations(const char* name, const std::vector<uint8_t>& block)
{
    mkdir("corpus", 0755);
    for (size_t length = 0; length <= block.size(); ++length) {
        const std::string path = "corpus/seed_" + std::string(name) + "_" + std::to_string(length);
        FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr) return;
        if (length > 0) std::fwrite(block.data(), 1, length, file);
        std::fclose(file);
    }
}
