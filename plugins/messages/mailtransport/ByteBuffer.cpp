/*
 * Holds bytes in one owned block that appends enlarge by allocating a new block, copying and
 * freeing the old one. Length never exceeds capacity, and the free-space subtractions rely on
 * that. A failed enlargement leaves the content alone and sets a mark that stays until the buffer
 * is emptied, released or swapped. Forward and reverse searches first pass through one range
 * check, which lets the comparison loops run without bounds tests, and equality is built on the
 * forward search.
 */
#include "plugins/messages/mailtransport/ByteBuffer.h"

#include "plugins/messages/mailtransport/MailMemory.h"
#include "plugins/messages/mailtransport/MailNotice.h"

#include <cstring>
#include <utility>

ByteBuffer::ByteBuffer()
    : growStep_(kMinGrowStep), capacity_(0), length_(0), data_(nullptr), failed_(false)
{
}

ByteBuffer::ByteBuffer(char byte) : ByteBuffer()
{
    Append(byte);
}

ByteBuffer::ByteBuffer(unsigned char byte) : ByteBuffer()
{
    Append(byte);
}

// A constructor cannot return Append's result, so a shortage here shows only in HasFailed.
ByteBuffer::ByteBuffer(const char* text) : ByteBuffer()
{
    Append(text);
}

ByteBuffer::ByteBuffer(const void* data, uint32_t length) : ByteBuffer()
{
    Append(data, length);
}

ByteBuffer::ByteBuffer(const ByteBuffer& other) : ByteBuffer()
{
    Assign(other);
}

ByteBuffer::~ByteBuffer()
{
    Release();
}

// The grow step is kept, so a buffer that was large before starts again with a block of at least
// that step.
void ByteBuffer::Release()
{
    MailMemory::Free(data_);
    data_ = nullptr;
    capacity_ = 0;
    length_ = 0;
    failed_ = false;
}

void ByteBuffer::SetGrowStep(uint32_t step)
{
    growStep_ = step <= kMinGrowStep ? kMinGrowStep : step;
}

// Copies content only: the other buffer's grow step and failure mark are not taken over. The self
// test must come before Release, which would otherwise free the bytes about to be copied.
void ByteBuffer::Assign(const ByteBuffer& other)
{
    if (&other == this) {
        return;
    }
    Release();
    Append(other);
}

ByteBuffer& ByteBuffer::operator=(const ByteBuffer& other)
{
    Assign(other);
    return *this;
}

void ByteBuffer::Swap(ByteBuffer& other)
{
    std::swap(growStep_, other.growStep_);
    std::swap(capacity_, other.capacity_);
    std::swap(length_, other.length_);
    std::swap(data_, other.data_);
    std::swap(failed_, other.failed_);
}

ByteBuffer& ByteBuffer::operator=(char byte)
{
    Assign(ByteBuffer(byte));
    return *this;
}

// The text is copied into a temporary before the old block is released, so it may point into this
// very buffer.
ByteBuffer& ByteBuffer::operator=(const char* text)
{
    Assign(ByteBuffer(text));
    return *this;
}

bool ByteBuffer::Append(const char* text)
{
    if (text == nullptr) {
        return true;
    }
    return Append(text, static_cast<uint32_t>(std::strlen(text)));
}

bool ByteBuffer::Append(const void* data, uint32_t length)
{
    if (data == nullptr || length == 0) {
        return true;
    }
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    if (capacity_ - length_ < length) {
        // The bytes may be the buffer's own, which the new block replaces.
        bool own = data_ != nullptr && bytes >= data_ && bytes < data_ + capacity_;
        // Kept as an offset because Enlarge frees the block that bytes points into; the pointer is
        // rebuilt on the new block afterwards.
        size_t offset = own ? static_cast<size_t>(bytes - data_) : 0;
        if (!Enlarge(length)) {
            return false;
        }
        if (own) {
            bytes = data_ + offset;
        }
    }
    std::memcpy(data_ + length_, bytes, length);
    length_ += length;
    return true;
}

void ByteBuffer::Remove(uint32_t pos, uint32_t count)
{
    if (pos >= length_) {
        return;
    }
    // Compared by subtraction, since pos + count could wrap: a count of 0xFFFFFFFF simply removes
    // everything from pos on.
    if (count > length_ - pos) {
        count = length_ - pos;
    }
    // Nothing to take out: the bytes behind pos (a whole converted text) stay where they are.
    if (count == 0) {
        return;
    }
    // Source and target may overlap, hence memmove. With 10 bytes, pos 3 and count 2, the five
    // bytes from 5 on move to 3.
    std::memmove(data_ + pos, data_ + pos + count, length_ - pos - count);
    length_ -= count;
}

// The length stays unchanged until Grow is called, and a later enlargement makes the returned
// pointer stale.
unsigned char* ByteBuffer::Reserve(uint32_t count)
{
    if (capacity_ - length_ < count && !Enlarge(count)) {
        return nullptr;
    }
    return data_ + length_;
}

// A new block with room for count more bytes, holding the old content.
bool ByteBuffer::Enlarge(uint32_t count)
{
    // Computed wide: a total past 4 GiB cannot be held and counts as a shortage.
    uint64_t needed = static_cast<uint64_t>(length_) + count;
    // Rounds up to the next multiple of the step, always past needed. With a step of 1024 and 1000
    // bytes held, adding 100 gives 1100 / 1024 + 1 = 2 steps, or 2048.
    uint64_t newCapacity = (needed / growStep_ + 1) * growStep_;
    unsigned char* block = nullptr;
    if (newCapacity <= UINT32_MAX) {
        block = static_cast<unsigned char*>(MailMemory::Allocate(static_cast<size_t>(newCapacity)));
    }
    if (block == nullptr) {
        MailNotice().ShowMemoryShortage();
        failed_ = true;
        return false;
    }
    if (length_ != 0) {
        std::memcpy(block, data_, length_);
    }
    MailMemory::Free(data_);
    data_ = block;
    capacity_ = static_cast<uint32_t>(newCapacity);
    // Making the capacity the next step at least doubles the block each time, so many small
    // appends cause few copies. After 2048, the next block is 4096 or larger.
    growStep_ = capacity_;
    return true;
}

ByteBuffer ByteBuffer::operator+(const ByteBuffer& other) const
{
    ByteBuffer sum(*this);
    sum.Append(other);
    return sum;
}

// Capitals count too, because a pattern starting with 'A' must also find 'a', which a search for
// one exact byte would miss.
bool ByteBuffer::IsFoldedLetter(unsigned char byte)
{
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z');
}

bool ByteBuffer::EqualNoCase(unsigned char a, unsigned char b)
{
    if (a >= 'a' && a <= 'z') {
        a -= 0x20;
    }
    if (b >= 'a' && b <= 'z') {
        b -= 0x20;
    }
    return a == b;
}

// Does no range check: the caller guarantees that pos + n lies within the content.
bool ByteBuffer::MatchesAt(uint32_t pos, const unsigned char* pattern, uint32_t n) const
{
    for (uint32_t i = 0; i < n; ++i) {
        if (!EqualNoCase(data_[pos + i], pattern[i])) {
            return false;
        }
    }
    return true;
}

bool ByteBuffer::ClampSearch(const void* data, uint32_t n, uint32_t& start, uint32_t& end) const
{
    if (start > length_) {
        start = length_;
    }
    if (end > length_) {
        end = length_;
    }
    // The sum is taken in 64 bits so that a large n cannot wrap past the test. True means end - n
    // is at least start, and also that the buffer is not empty, so data_ may be read.
    return data != nullptr && n != 0 && static_cast<uint64_t>(start) + n <= end;
}

uint32_t ByteBuffer::Find(const void* data, uint32_t n, uint32_t start, uint32_t end) const
{
    if (!ClampSearch(data, n, start, end)) {
        return kNotFound;
    }
    const unsigned char* pattern = static_cast<const unsigned char*>(data);
    if (!IsFoldedLetter(pattern[0])) {
        // A first byte that no case folding touches is looked for with memchr: a long mail
        // is searched for its line ends and dots several times while it is queued.
        const unsigned char* last = data_ + (end - n);
        for (const unsigned char* at = data_ + start; at <= last; ++at) {
            at = static_cast<const unsigned char*>(
                std::memchr(at, pattern[0], static_cast<size_t>(last - at) + 1));
            if (at == nullptr) {
                return kNotFound;
            }
            uint32_t pos = static_cast<uint32_t>(at - data_);
            if (MatchesAt(pos, pattern, n)) {
                return pos;
            }
        }
        return kNotFound;
    }
    // A letter can stand in either case, so every position is compared with folding.
    for (uint32_t pos = start; pos <= end - n; ++pos) {
        if (MatchesAt(pos, pattern, n)) {
            return pos;
        }
    }
    return kNotFound;
}

uint32_t ByteBuffer::Find(unsigned char byte, uint32_t start, uint32_t end) const
{
    return Find(&byte, 1, start, end);
}

uint32_t ByteBuffer::Find(const char* text, uint32_t start, uint32_t end) const
{
    uint32_t n = text == nullptr ? 0 : static_cast<uint32_t>(std::strlen(text));
    return Find(text, n, start, end);
}

uint32_t ByteBuffer::ReverseFind(const void* data, uint32_t n, uint32_t start, uint32_t end) const
{
    if (!ClampSearch(data, n, start, end)) {
        return kNotFound;
    }
    const unsigned char* pattern = static_cast<const unsigned char*>(data);
    for (uint32_t pos = end - n;; --pos) {
        if (MatchesAt(pos, pattern, n)) {
            return pos;
        }
        // Tested after the comparison and before the decrement: pos is unsigned, and with start 0
        // a condition such as pos >= start would never end the loop.
        if (pos == start) {
            return kNotFound;
        }
    }
}

uint32_t ByteBuffer::ReverseFind(unsigned char byte, uint32_t start, uint32_t end) const
{
    return ReverseFind(&byte, 1, start, end);
}

uint32_t ByteBuffer::ReverseFind(const char* text, uint32_t start, uint32_t end) const
{
    uint32_t n = text == nullptr ? 0 : static_cast<uint32_t>(std::strlen(text));
    return ReverseFind(text, n, start, end);
}

bool ByteBuffer::operator==(const ByteBuffer& other) const
{
    // With equal lengths the pattern fits only at position 0, so finding it at all means the whole
    // contents match.
    return length_ == other.length_ && Find(other.data_, other.length_, 0, kNotFound) != kNotFound;
}
