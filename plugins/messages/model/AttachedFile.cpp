/*
 * Copies an attached file's name and bytes into blocks that the object owns until it is destroyed,
 * recording in a flag whether every needed allocation succeeded.
 */
#include "plugins/messages/model/AttachedFile.h"

#include <cstring>
#include <new>

AttachedFile::AttachedFile(const char* fileName, int32_t dataSize, const uint8_t* fileData)
    : name(nullptr), nameLength(0), size(0), data(nullptr), complete(false)
{
    size_t length = fileName ? std::strlen(fileName) : 0;
    name = new (std::nothrow) char[length + 1]();
    if (name) {
        if (length > 0) std::memcpy(name, fileName, length);
        nameLength = static_cast<int32_t>(length);
    }
    // A file without data is complete as soon as its name is allocated.
    if (dataSize <= 0 || !fileData) {
        complete = name != nullptr;
        return;
    }
    data = new (std::nothrow) uint8_t[static_cast<size_t>(dataSize)];
    if (!data) return;
    std::memcpy(data, fileData, static_cast<size_t>(dataSize));
    size = dataSize;
    complete = name != nullptr;
}

AttachedFile::~AttachedFile()
{
    delete[] name;
    delete[] data;
}
