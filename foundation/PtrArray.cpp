/*
 * Keeps pointers in one contiguous block, where size_ counts the slots in use and capacity_ those
 * allocated. Growth goes through SetSize, which may move the block, so an address inside it must
 * not be kept across a call that grows the array. Removing elements closes the gap but keeps the
 * block; FreeExtra or a size of 0 gives memory back.
 */
#include "foundation/PtrArray.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// A failed allocation ends the process, as for every allocation of the class library.
void** AllocSlots(int count)
{
    if (count <= 0 || static_cast<size_t>(count) > SIZE_MAX / sizeof(void*)) std::abort();
    return new void*[count];
}

void ZeroSlots(void** slots, int from, int to)
{
    if (to > from) std::memset(slots + from, 0, static_cast<size_t>(to - from) * sizeof(void*));
}

}  // namespace

PtrArray::~PtrArray()
{
    delete[] data_;
}

int PtrArray::AutomaticStep() const
{
    // An eighth of the size, held between 4 and 1024: 16 elements give 4, 100 give 12, 10000 give
    // 1024.
    int step = size_ / 8;
    if (step < 4) return 4;
    return step > 1024 ? 1024 : step;
}

void PtrArray::SetSize(int newSize, int growBy)
{
    // Stored first, so a new step already applies to this call and stays for later calls that pass
    // -1.
    if (growBy != -1) growBy_ = growBy;
    if (newSize <= 0) {
        delete[] data_;
        data_ = nullptr;
        size_ = capacity_ = 0;
        return;
    }
    if (data_ == nullptr) {
        data_ = AllocSlots(newSize);
        ZeroSlots(data_, 0, newSize);
        size_ = capacity_ = newSize;
        return;
    }
    if (newSize <= capacity_) {
        // Slots above the old size may still hold removed pointers, so they are cleared when the
        // array grows back over them. When it shrinks, the range is empty and nothing is cleared.
        ZeroSlots(data_, size_, newSize);
        size_ = newSize;
        return;
    }
    // At size and capacity 16 with the automatic step, a new size of 17 allocates 20 slots, while
    // a new size of 40 allocates exactly 40. The sum is 64-bit so that it cannot wrap near
    // INT32_MAX.
    int64_t step = growBy_ != 0 ? growBy_ : AutomaticStep();
    int64_t grown = static_cast<int64_t>(capacity_) + step;
    int newCapacity =
        grown > newSize ? static_cast<int>(grown > INT32_MAX ? INT32_MAX : grown) : newSize;
    void** block = AllocSlots(newCapacity);
    std::memcpy(block, data_, static_cast<size_t>(size_) * sizeof(void*));
    ZeroSlots(block, size_, newSize);
    delete[] data_;
    data_ = block;
    size_ = newSize;
    capacity_ = newCapacity;
}

void PtrArray::SetAtGrow(int index, void* value)
{
    if (index >= size_) SetSize(index + 1, -1);
    data_[index] = value;
}

int PtrArray::Add(void* value)
{
    int index = size_;
    SetAtGrow(index, value);
    return index;
}

void PtrArray::InsertAt(int index, void* value, int count)
{
    if (count <= 0) return;
    if (index >= size_) {
        // Inserting behind the end leaves null slots between: size 3, index 5 and count 2 give
        // size 7 with slots 3 and 4 null.
        SetSize(index + count, -1);
    } else {
        int oldSize = size_;
        SetSize(size_ + count, -1);
        std::memmove(data_ + index + count, data_ + index,
                     static_cast<size_t>(oldSize - index) * sizeof(void*));
        ZeroSlots(data_, index, index + count);
    }
    for (int i = index; i < index + count; ++i) data_[i] = value;
}

void PtrArray::RemoveAt(int index, int count)
{
    if (count <= 0) return;
    int behind = size_ - (index + count);
    if (behind > 0)
        std::memmove(data_ + index, data_ + index + count,
                     static_cast<size_t>(behind) * sizeof(void*));
    size_ -= count;
}

int PtrArray::InsertArrayAt(int index, const PtrArray* other)
{
    int count = other->GetSize();
    if (count <= 0) return count;
    if (other == this) {
        // The insertion moves the source's own elements; insert from a snapshot.
        PtrArray snapshot;
        snapshot.Copy(*this);
        return InsertArrayAt(index, &snapshot);
    }
    // This opens the room, filling it with the first element for the moment; the copy below puts
    // the real elements in.
    InsertAt(index, other->GetAt(0), count);
    std::memcpy(data_ + index, other->data_, static_cast<size_t>(count) * sizeof(void*));
    return count;
}

int PtrArray::Append(const PtrArray& other)
{
    int oldSize = size_;
    // Both counts are taken before SetSize because other may be this array; appending [a, b] to
    // itself gives [a, b, a, b].
    int count = other.size_;
    SetSize(oldSize + count, -1);
    if (count > 0)
        std::memmove(data_ + oldSize, other.data_, static_cast<size_t>(count) * sizeof(void*));
    return oldSize;
}

void PtrArray::Copy(const PtrArray& other)
{
    if (&other == this) return;
    SetSize(other.size_, -1);
    if (other.size_ > 0)
        std::memcpy(data_, other.data_, static_cast<size_t>(other.size_) * sizeof(void*));
}

void PtrArray::FreeExtra()
{
    if (capacity_ == size_) return;
    void** block = size_ > 0 ? AllocSlots(size_) : nullptr;
    if (block != nullptr) std::memcpy(block, data_, static_cast<size_t>(size_) * sizeof(void*));
    delete[] data_;
    data_ = block;
    capacity_ = size_;
}
