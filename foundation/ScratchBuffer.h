#pragma once

// An owned byte block that is reused for file and network images: it grows to the
// largest size asked for and is freed with the object.
class ScratchBuffer {
public:
    ScratchBuffer() = default;
    ~ScratchBuffer();

    ScratchBuffer(const ScratchBuffer&) = delete;
    ScratchBuffer& operator=(const ScratchBuffer&) = delete;

    // Returns the block zeroed over its first size bytes, or null when it cannot be had
    // (then no block is held) or size is negative.
    unsigned char* Reset(int size);

    unsigned char* GetData() const { return data_; }
    int GetCapacity() const { return capacity_; }

private:
    unsigned char* data_ = nullptr;
    int capacity_ = 0;
};
