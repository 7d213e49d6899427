#pragma once

#include <cstdint>
#include <string>

// Names and paths of the shared data folder. Tags and block names come from plug-ins, so a
// name that could leave its folder is refused.
namespace LocalStoreNames {

const int kMaxNameLength = 31;

// The answer of CheckName for a name that cannot be the last part of a path.
const int kBadName = -1;

// 1 when the name is usable as the last part of a path; kBadName when it is missing, empty,
// of 32 characters or more, or holds "..", "\", "/", ":" or a cut double-byte character.
int CheckName(const char* name);

// Record log of an item: kind 0 lies in the data folder, other kinds in the owner's folder.
std::string RecordLogPath(const std::string& dataPath, char separator, int32_t kind,
                          const char* tag, int32_t owner);
// Folder of a record log (empty for kind 0).
std::string OwnerFolder(const std::string& dataPath, char separator, int32_t owner);

// Folder level of a named block: none for key0 = 0, key0 for key2 = 0, else key0 and the
// three keys run together (key1 written as "0").
std::string BlockFolder(const std::string& dataPath, char separator, int32_t key0, int32_t key1,
                        int32_t key2, int32_t key3);
std::string BlockPath(const std::string& dataPath, char separator, const char* name, int32_t key0,
                      int32_t key1, int32_t key2, int32_t key3);

// The note that a store of a record of two owners leaves in the data folder while it writes
// the owners' logs: "<tag>..<first>-<second>", the owners in ascending order. No block or log
// name holds "..", so a note meets neither.
std::string PairNoteName(const char* tag, int32_t first, int32_t second);
// Tag and owners of a file name that is a note; 1, or 0 when the name is no note.
int ReadPairNoteName(const std::string& name, std::string* tag, int32_t* first, int32_t* second);

// The part of a path behind its last separator (the whole path when it has none).
const char* LastPart(const char* path, char separator);

}  // namespace LocalStoreNames
