#pragma once

#include "foundation/BaseObject.h"

// A growable array of untyped pointers (or integers stored as pointers). It never owns
// what its elements point to. Indices and counts are signed 32-bit and trusted: callers
// keep 0 <= index and index + count <= size where they read, overwrite or remove.
class PtrArray : public BaseObject {
public:
    PtrArray() = default;
    ~PtrArray() override;

    int GetSize() const { return size_; }
    void* GetAt(int index) const { return data_[index]; }

    // growBy -1 keeps the current step; 0 selects the automatic step.
    void SetSize(int newSize, int growBy = -1);
    void RemoveAll() { SetSize(0, -1); }
    void SetAtGrow(int index, void* value);
    int Add(void* value);
    void InsertAt(int index, void* value, int count = 1);
    void RemoveAt(int index, int count = 1);
    int InsertArrayAt(int index, const PtrArray* other);
    int Append(const PtrArray& other);
    void Copy(const PtrArray& other);
    void FreeExtra();

    int GetCapacity() const { return capacity_; }

private:
    int AutomaticStep() const;

    void** data_ = nullptr;
    int size_ = 0;
    int capacity_ = 0;
    int growBy_ = 0;
};
