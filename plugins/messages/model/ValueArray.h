#pragma once

#include <cstdint>

// Growable array of 32-bit values (indexes, ids, times) shared by the message store, the
// list model and the mail library. It never holds pointers: those do not fit in 32 bits
// on x64, so pointer lists use PtrArray.
class ValueArray {
public:
    explicit ValueArray(int32_t growStep = 10);
    ~ValueArray();
    ValueArray(const ValueArray&) = delete;
    ValueArray& operator=(const ValueArray&) = delete;

    int32_t GetCount() const { return count; }
    int32_t GetCapacity() const { return capacity; }
    int32_t GetGrowStep() const { return growStep; }
    void SetGrowStep(int32_t step) { growStep = step < 0 ? 0 : step; }

    // The value at index; 0 outside 0..count-1.
    int32_t GetAt(int32_t index) const;
    // 1, or 0 for an index outside 0..count-1.
    int SetAt(int32_t index, int32_t value);
    int Add(int32_t value) { return InsertAt(count, value); }
    // Shifts the values from index up by one, or zero-fills the gap when index lies beyond
    // the count. 1, or 0 when the index is negative or the array cannot grow.
    int InsertAt(int32_t index, int32_t value);
    // Removes up to removeCount values from index; 1, or 0 for a bad range.
    int RemoveAt(int32_t index, int32_t removeCount = 1);
    void RemoveAll() { count = 0; }
    // Reallocates to exactly newCapacity entries (0 frees) keeping min(count, newCapacity)
    // values and sets the step; 0 when the allocation fails.
    int SetCapacity(int32_t newCapacity, int32_t step);

private:
    int Reallocate(int32_t newCapacity);

    int32_t* values;
    int32_t count;
    int32_t capacity;
    int32_t growStep;
};
