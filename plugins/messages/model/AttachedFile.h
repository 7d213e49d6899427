#pragma once

#include <cstdint>

// One attached file of a message record: an owned name text and owned data bytes.
class AttachedFile {
public:
    // Copies the name (up to its NUL) and size bytes of data. A part that cannot be
    // allocated stays empty (null name, or null data with size 0).
    AttachedFile(const char* name, int32_t size, const uint8_t* data);
    ~AttachedFile();
    AttachedFile(const AttachedFile&) = delete;
    AttachedFile& operator=(const AttachedFile&) = delete;

    const char* GetName() const { return name; }
    int32_t GetNameLength() const { return nameLength; }
    int32_t GetSize() const { return size; }
    const uint8_t* GetData() const { return data; }
    // True when both the name and the data (if any) were allocated.
    bool IsComplete() const { return complete; }

private:
    char* name;
    int32_t nameLength;
    int32_t size;
    uint8_t* data;
    bool complete;
};
