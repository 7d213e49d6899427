#pragma once

#include <string>

// The shared data folder of folder mode ("DATA_PATH").
namespace DataFolder {

// Whether an entry of that name is a folder: one that also carries the archive or read-only
// attribute still is.
bool Exists(const std::string& path);

}  // namespace DataFolder
