#include "foundation/ScratchBuffer.h"

#include <cstdlib>
#include <cstring>

ScratchBuffer::~ScratchBuffer()
{
    std::free(data_);
}

unsigned char* ScratchBuffer::Reset(int size)
{
    if (size < 0) return nullptr;
    if (capacity_ < size) {
        // The old contents are not kept, so there is nothing to copy.
        std::free(data_);
        capacity_ = 0;
        data_ = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(size)));
        if (data_ == nullptr) return nullptr;
        capacity_ = size;
    }
    if (size > 0) std::memset(data_, 0, static_cast<size_t>(size));
    return data_;
}
