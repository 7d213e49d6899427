/*
 * Keeps 32-bit values in one heap block whose first count entries are in use. Nothing is allocated
 * until the first insertion or SetCapacity; both go through Reallocate, while removal only lowers
 * count and keeps the block.
 */
#include "plugins/messages/model/ValueArray.h"

#include <cstring>
#include <new>

ValueArray::ValueArray(int32_t growStep)
    : values(nullptr), count(0), capacity(0), growStep(growStep < 0 ? 0 : growStep)
{
}

ValueArray::~ValueArray()
{
    delete[] values;
}

int32_t ValueArray::GetAt(int32_t index) const
{
    if (index < 0 || index >= count) return 0;
    return values[index];
}

int ValueArray::SetAt(int32_t index, int32_t value)
{
    if (index < 0 || index >= count) return 0;
    values[index] = value;
    return 1;
}

int ValueArray::Reallocate(int32_t newCapacity)
{
    if (newCapacity == 0) {
        delete[] values;
        values = nullptr;
        capacity = 0;
        count = 0;
        return 1;
    }
    // The old block is untouched until the new one exists, so a failed allocation loses no values.
    int32_t* block = new (std::nothrow) int32_t[newCapacity];
    if (!block) return 0;
    int32_t kept = count < newCapacity ? count : newCapacity;
    if (kept > 0) std::memcpy(block, values, sizeof(int32_t) * kept);
    delete[] values;
    values = block;
    capacity = newCapacity;
    count = kept;
    return 1;
}

int ValueArray::InsertAt(int32_t index, int32_t value)
{
    if (index < 0) return 0;
    int32_t last = index > count ? index : count;
    // Grow whenever the slot after `last` is missing, not only when the array is full:
    // an index beyond the capacity would otherwise be written past the block.
    if (last >= capacity) {
        // A step of 0 fixes the capacity; the second test keeps the sum below from overflowing.
        if (growStep == 0 || last > INT32_MAX - growStep - 1) return 0;
        // With step 10, inserting at 0 into an empty array allocates 11 entries.
        if (!Reallocate(last + growStep + 1)) return 0;
    }
    // With count 3, inserting at 5 zeroes slots 3 and 4 and leaves count at 6.
    if (index < count)
        std::memmove(values + index + 1, values + index, sizeof(int32_t) * (count - index));
    else if (index > count)
        std::memset(values + count, 0, sizeof(int32_t) * (index - count));
    values[index] = value;
    count = last + 1;
    return 1;
}

int ValueArray::RemoveAt(int32_t index, int32_t removeCount)
{
    // Comparing with count - index avoids overflow in index + removeCount.
    if (index < 0 || removeCount < 0 || index > count || removeCount > count - index) return 0;
    std::memmove(values + index, values + index + removeCount,
                 sizeof(int32_t) * (count - index - removeCount));
    count -= removeCount;
    return 1;
}

int ValueArray::SetCapacity(int32_t newCapacity, int32_t step)
{
    if (newCapacity < 0) return 0;
    if (!Reallocate(newCapacity)) return 0;
    SetGrowStep(step);
    return 1;
}
