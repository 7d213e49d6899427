#pragma once
#include <cstdint>

// Binary-safe byte string of the mail library: no terminating NUL, no code page.
// Searches and equality fold only the ASCII letters a-z.
class ByteBuffer {
public:
    static constexpr uint32_t kNotFound = 0xFFFFFFFFu;
    static constexpr uint32_t kMinGrowStep = 1024;

    ByteBuffer();
    explicit ByteBuffer(char byte);
    explicit ByteBuffer(unsigned char byte);
    ByteBuffer(const char* text);
    ByteBuffer(const void* data, uint32_t length);
    ByteBuffer(const ByteBuffer& other);
    ~ByteBuffer();

    uint32_t GetGrowStep() const { return growStep_; }
    void SetGrowStep(uint32_t step);
    uint32_t GetLength() const { return length_; }
    uint32_t GetCapacity() const { return capacity_; }
    const unsigned char* GetData() const { return data_; }
    bool IsEmpty() const { return length_ == 0; }
    void Empty()
    {
        length_ = 0;
        failed_ = false;
    }
    // True when an append failed since the buffer was last emptied or assigned: the
    // content is then shorter than what its writer meant it to be.
    bool HasFailed() const { return failed_; }
    unsigned char GetAt(uint32_t pos) const { return pos < length_ ? data_[pos] : 0; }
    unsigned char operator[](uint32_t pos) const { return GetAt(pos); }

    void Assign(const ByteBuffer& other);
    ByteBuffer& operator=(const ByteBuffer& other);
    ByteBuffer& operator=(char byte);
    ByteBuffer& operator=(const char* text);
    // Exchanges the contents (blocks, lengths, grow steps and failure marks) without a copy.
    void Swap(ByteBuffer& other);

    // False (with the memory-shortage notice) when the block cannot grow; the
    // buffer then keeps its old content.
    bool Append(const void* data, uint32_t length);
    bool Append(char byte) { return Append(&byte, 1); }
    bool Append(unsigned char byte) { return Append(&byte, 1); }
    bool Append(const char* text);
    bool Append(const ByteBuffer& other) { return Append(other.data_, other.length_); }
    // Room for count more bytes behind the content, grown as Append grows; the pointer to
    // it, or null (with the memory-shortage notice) when the block cannot grow. Bytes
    // written there join the content with Grow.
    unsigned char* Reserve(uint32_t count);
    // Adds count reserved bytes to the content; count is at most capacity - length.
    void Grow(uint32_t count) { length_ += count; }
    // Takes count bytes out of the content at pos (both cut to the content).
    void Remove(uint32_t pos, uint32_t count);
    ByteBuffer& operator+=(char byte)
    {
        Append(byte);
        return *this;
    }
    ByteBuffer& operator+=(const char* text)
    {
        Append(text);
        return *this;
    }
    ByteBuffer& operator+=(const ByteBuffer& other)
    {
        Append(other);
        return *this;
    }
    ByteBuffer operator+(const ByteBuffer& other) const;

    // Positions p with start <= p and p + n <= end; start and end are clamped to
    // the length, so an end of kNotFound reaches to the end. kNotFound when absent.
    uint32_t Find(const void* data, uint32_t n, uint32_t start = 0, uint32_t end = kNotFound) const;
    uint32_t Find(unsigned char byte, uint32_t start = 0, uint32_t end = kNotFound) const;
    uint32_t Find(const char* text, uint32_t start = 0, uint32_t end = kNotFound) const;
    uint32_t ReverseFind(const void* data, uint32_t n, uint32_t start = 0,
                         uint32_t end = kNotFound) const;
    uint32_t ReverseFind(unsigned char byte, uint32_t start = 0, uint32_t end = kNotFound) const;
    uint32_t ReverseFind(const char* text, uint32_t start = 0, uint32_t end = kNotFound) const;

    // Equal lengths and equal bytes with ASCII case ignored; two empty buffers
    // are unequal because an empty pattern is never found.
    bool operator==(const ByteBuffer& other) const;
    bool operator!=(const ByteBuffer& other) const { return !(*this == other); }

    static bool EqualNoCase(unsigned char a, unsigned char b);
    // A-Z and a-z: the bytes that searches and equality fold.
    static bool IsFoldedLetter(unsigned char byte);

private:
    void Release();
    bool Enlarge(uint32_t count);
    bool MatchesAt(uint32_t pos, const unsigned char* pattern, uint32_t n) const;
    bool ClampSearch(const void* data, uint32_t n, uint32_t& start, uint32_t& end) const;

    uint32_t growStep_;
    uint32_t capacity_;
    uint32_t length_;
    unsigned char* data_;
    bool failed_;
};
