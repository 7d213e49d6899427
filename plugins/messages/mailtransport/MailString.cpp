/*
 * Holds a growable run of bytes with its length kept beside it and a NUL after the last byte, so
 * it can store embedded NULs and still be read as a C string. Appending, filling and lengthening
 * go the same way: work out the size including the terminator, call Reserve, then test HasRoomFor,
 * since Reserve reports failure only to the log. A refused append, fill or resize leaves the
 * contents as they were. The substring methods return new strings.
 */
#include "plugins/messages/mailtransport/MailString.h"

#include "foundation/LogWriter.h"

#include <climits>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace {

// The first number is a fixed constant that tells one check from another; the second is the
// offending value, cut to int.
void LogFault(int line, long long value)
{
    LogWriter(1).Write("%d %d", line, static_cast<int>(value));
}

char FoldAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 0x20) : c;
}

// strncmp-like: stops at a NUL reached on both sides, optionally folding ASCII letters.
bool EqualPrefix(const char* a, const char* b, int n, bool foldCase)
{
    for (int i = 0; i < n; ++i) {
        char x = foldCase ? FoldAscii(a[i]) : a[i];
        char y = foldCase ? FoldAscii(b[i]) : b[i];
        if (x != y) {
            return false;
        }
        // x equals y here, so both texts end together and bytes after the NUL are not compared.
        if (x == 0) {
            return true;
        }
    }
    return true;
}

// Runs until a difference or a NUL, so both texts must be terminated. Bytes compare as unsigned:
// 0x82 against 'A' gives 130 - 65 = 65, so high bytes sort after ASCII, the reverse of Compare.
int CompareTextsNoCase(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        char x = FoldAscii(*a);
        char y = FoldAscii(*b);
        if (x != y || x == 0) {
            return static_cast<unsigned char>(x) - static_cast<unsigned char>(y);
        }
    }
}

}  // namespace

// For construction only: it drops data_ without freeing it. Pointing at the inline terminator
// keeps data_ non-null, so an empty string needs no allocation.
void MailString::Init()
{
    inline_[0] = 0;
    data_ = inline_;
    growStep_ = 256;
    capacity_ = 1;
    length_ = 0;
}

MailString::MailString()
{
    Init();
}

MailString::MailString(const char* text, int length)
{
    Init();
    Append(text, length);
    // Append returns no result, so a shortfall shows only in the length. With -1 the expected
    // length is unknown and the check is skipped.
    if (length != -1 && length_ != length) {
        LogFault(37, length_);
    }
}

MailString::MailString(const MailString& other)
{
    Init();
    Append(other);
    if (length_ != other.length_) {
        LogFault(44, length_);
    }
}

// A member-wise copy would share the heap block; assignment copies the bytes.
MailString& MailString::operator=(const MailString& other)
{
    // Without this test, self-assignment would empty the source before copying it.
    if (&other != this) {
        Empty();
        Append(other);
    }
    return *this;
}

MailString::~MailString()
{
    if (OwnsHeapBlock()) {
        std::free(data_);
    }
}

// Rounds size, which counts the terminator, up to a multiple of growStep_. From a fresh string,
// 300 gives 256 * (299 / 256 + 1) = 512; the step then becomes 512, so 513 gives 1024. On failure
// the old block and its contents stay.
void MailString::Reserve(int size)
{
    if (size < length_ + 1) {
        LogFault(981, size);
        return;
    }
    long long wanted = static_cast<long long>(growStep_) * ((size - 1) / growStep_ + 1);
    if (wanted <= capacity_) {
        return;
    }
    char* block =
        wanted <= INT_MAX ? static_cast<char*>(std::malloc(static_cast<size_t>(wanted))) : nullptr;
    if (block == nullptr) {
        LogFault(988, 0);
        return;
    }
    // The terminator is copied too, and the old block is freed only after this copy.
    std::memcpy(block, data_, static_cast<size_t>(length_) + 1);
    if (OwnsHeapBlock()) {
        std::free(data_);
    }
    data_ = block;
    capacity_ = static_cast<int>(wanted);
    growStep_ = capacity_;
}

void MailString::AppendFill(char c, int count)
{
    if (count < 0) {
        LogFault(56, count);
        return;
    }
    // Computed in long long, as the sum can exceed INT_MAX; Reserve is then skipped and the room
    // check refuses the append.
    long long needed = static_cast<long long>(length_) + count + 1;
    if (needed <= INT_MAX) {
        Reserve(static_cast<int>(needed));
    }
    if (!HasRoomFor(needed)) {
        LogFault(59, capacity_);
        return;
    }
    std::memset(data_ + length_, static_cast<unsigned char>(c), static_cast<size_t>(count));
    length_ += count;
    data_[length_] = 0;
}

void MailString::Append(const char* text, int length)
{
    if (text == nullptr) {
        LogFault(67, 0);
        return;
    }
    if (length < -1) {
        LogFault(68, length);
        return;
    }
    if (length == -1) {
        size_t measured = std::strlen(text);
        // A text too long for int is clamped to INT_MAX; adding length_ + 1 then makes it too
        // large, so it is refused whole rather than cut.
        length = measured > INT_MAX ? INT_MAX : static_cast<int>(measured);
    }
    if (length == 0) {
        return;
    }
    // The text may lie inside this string's own block, which growth replaces.
    bool ownBytes = text >= data_ && text < data_ + capacity_;
    // Taken before Reserve can free the block, so that text can be pointed at the same bytes in
    // the new one.
    std::ptrdiff_t ownOffset = text - data_;
    long long needed = static_cast<long long>(length_) + length + 1;
    if (needed <= INT_MAX) {
        Reserve(static_cast<int>(needed));
    }
    if (!HasRoomFor(needed)) {
        LogFault(77, capacity_);
        return;
    }
    if (ownBytes) {
        text = data_ + ownOffset;
    }
    std::memmove(data_ + length_, text, static_cast<size_t>(length));
    length_ += length;
    data_[length_] = 0;
}

void MailString::Append(const MailString& other)
{
    int otherLength = other.length_;
    if (otherLength == 0) {
        return;
    }
    long long needed = static_cast<long long>(length_) + otherLength + 1;
    if (needed <= INT_MAX) {
        Reserve(static_cast<int>(needed));
    }
    if (!HasRoomFor(needed)) {
        LogFault(89, capacity_);
        return;
    }
    // other may be this string: its data_ is read only after Reserve, so it already names the new
    // block, and "abc" becomes "abcabc".
    std::memmove(data_ + length_, other.data_, static_cast<size_t>(otherLength));
    length_ += otherLength;
    data_[length_] = 0;
}

// Overwrites from pos and lengthens the string only when the run passes its end. With "abcd", pos
// 2 and count 5 give length 7, while pos 1 and count 2 leave it at 4. As pos cannot exceed
// length_, no unset gap arises.
void MailString::Fill(int pos, char c, int count)
{
    if (pos < 0 || pos > length_) {
        LogFault(98, pos);
        return;
    }
    if (count < 0) {
        LogFault(99, count);
        return;
    }
    if (count == 0) {
        return;
    }
    long long reach = static_cast<long long>(pos) + count;
    if (reach > length_) {
        if (reach + 1 <= INT_MAX) {
            Reserve(static_cast<int>(reach + 1));
        }
        if (!HasRoomFor(reach + 1)) {
            LogFault(111, capacity_);
            return;
        }
        length_ = static_cast<int>(reach);
        data_[length_] = 0;
    }
    std::memset(data_ + pos, static_cast<unsigned char>(c), static_cast<size_t>(count));
}

void MailString::SetLength(int length)
{
    if (length < 0) {
        LogFault(956, length);
        return;
    }
    long long needed = static_cast<long long>(length) + 1;
    // Shrinking must not reach Reserve, which logs a fault for sizes below length_ + 1.
    if (!HasRoomFor(needed)) {
        if (needed <= INT_MAX) {
            Reserve(static_cast<int>(needed));
        }
        if (!HasRoomFor(needed)) {
            LogFault(961, capacity_);
            return;
        }
    }
    if (length > length_) {
        // Bytes past the old end may be left over from earlier contents, so the added part is
        // zeroed.
        std::memset(data_ + length_, 0, static_cast<size_t>(length - length_));
    }
    length_ = length;
    data_[length_] = 0;
}

// Keeps the block and its capacity for reuse.
void MailString::Empty()
{
    length_ = 0;
    data_[0] = 0;
}

char MailString::GetAt(int pos) const
{
    if (pos < 0 || pos >= length_) {
        LogFault(1053, pos);
        return 0;
    }
    return data_[pos];
}

// Compares by length, so embedded NULs count as ordinary bytes, and as signed char, so 0x82 sorts
// before 'A'. When the common part matches, the shorter text comes first. Bad arguments also give
// 0, the result for equal.
int MailString::Compare(const char* text, int length) const
{
    if (text == nullptr) {
        LogFault(304, 0);
        return 0;
    }
    if (length < -1) {
        LogFault(305, length);
        return 0;
    }
    if (length == -1) {
        length = static_cast<int>(std::strlen(text));
    }
    int common = length_ < length ? length_ : length;
    for (int i = 0; i < common; ++i) {
        signed char own = static_cast<signed char>(data_[i]);
        signed char theirs = static_cast<signed char>(text[i]);
        if (own != theirs) {
            return own > theirs ? 1 : -1;
        }
    }
    if (length_ == length) {
        return 0;
    }
    return length_ > length ? 1 : -1;
}

int MailString::CompareNoCase(const char* text, int length) const
{
    if (text == nullptr) {
        LogFault(245, 0);
        return 0;
    }
    if (length < -1) {
        LogFault(246, length);
        return 0;
    }
    if (length == -1) {
        return CompareTextsNoCase(data_, text);
    }
    // The comparison stops only at a NUL, so a text given by length is first copied to gain one.
    MailString bounded(text, length);
    return CompareTextsNoCase(data_, bounded.data_);
}

int MailString::FindWith(const char* text, int length, bool foldCase, bool reverse) const
{
    if (length == -1) {
        length = static_cast<int>(std::strlen(text));
    }
    // The last start where the text still fits: 6 bytes searched for 2 gives 4, tried first in
    // reverse. An empty text matches at 0 forwards and at length_ in reverse.
    int last = length_ - length;
    if (last < 0) {
        return -1;
    }
    for (int step = 0; step <= last; ++step) {
        int i = reverse ? last - step : step;
        if (EqualPrefix(data_ + i, text, length, foldCase)) {
            return i;
        }
    }
    return -1;
}

int MailString::Find(const char* text, int length) const
{
    if (text == nullptr) {
        LogFault(410, 0);
        return -1;
    }
    if (length < -1) {
        LogFault(411, length);
        return -1;
    }
    return FindWith(text, length, false, false);
}

int MailString::FindNoCase(const char* text, int length) const
{
    if (text == nullptr) {
        LogFault(472, 0);
        return -1;
    }
    if (length < -1) {
        LogFault(473, length);
        return -1;
    }
    return FindWith(text, length, true, false);
}

int MailString::ReverseFind(const char* text, int length) const
{
    if (text == nullptr) {
        LogFault(685, 0);
        return -1;
    }
    if (length < -1) {
        LogFault(686, length);
        return -1;
    }
    return FindWith(text, length, false, true);
}

MailString MailString::Left(int count) const
{
    if (count < -1) {
        LogFault(1063, count);
        return MailString();
    }
    if (count == -1 || count > length_) {
        // Resolved here because the constructor would take -1 as a request to measure up to the
        // first NUL.
        count = length_;
    }
    return MailString(data_, count);
}

MailString MailString::Mid(int pos, int count) const
{
    if (pos < 0 || pos > length_) {
        LogFault(1074, pos);
        return MailString();
    }
    if (count < -1) {
        LogFault(1076, count);
        return MailString();
    }
    // Subtracting avoids the overflow that pos + count could cause. For "abcdef", pos 4 and count
    // 10 give "ef"; pos 6 gives an empty string.
    if (count == -1 || count > length_ - pos) {
        count = length_ - pos;
    }
    return MailString(data_ + pos, count);
}

MailString MailString::Right(int count) const
{
    if (count < -1) {
        LogFault(1088, count);
        return MailString();
    }
    if (count == -1 || count > length_) {
        count = length_;
    }
    return MailString(data_ + length_ - count, count);
}
