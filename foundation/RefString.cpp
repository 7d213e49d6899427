/*
 * Keeps a byte string in one heap block: a header with reference count, length and capacity, then
 * the text, at which chars_ points. Copies share the block and raise its count, and methods that
 * change the text first take a private copy when the count is above 1. A count of -1 marks a
 * locked block, whose bytes are copied instead of shared, or the static block that empty strings
 * point at without counting. Larger results are built in a temporary and swapped in, so the
 * temporary's destructor releases the old block.
 */
#include "foundation/RefString.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Must have the same layout as the heap blocks, header fields directly followed by the text,
// because the header is found by stepping back from the text.
struct EmptyBlock {
    int refs;
    int length;
    int capacity;
    char text[4];
};

// Count -1: every copy of it is made afresh, which for length 0 is the empty string again.
EmptyBlock g_emptyBlock = {-1, 0, 0, {0}};
char* g_emptyChars = g_emptyBlock.text;

bool IsWhiteSpace(char ch)
{
    return ch == ' ' || (ch >= '\t' && ch <= '\r');
}

int CheckedLength(size_t length)
{
    // Lengths are signed 32-bit: a longer text cannot be held, which ends the process
    // like any other failed allocation.
    if (length > static_cast<size_t>(INT32_MAX)) std::abort();
    return static_cast<int>(length);
}

// Moves length bytes; overlapping and null-with-zero-length sources are both fine.
void CopyBytes(char* to, const char* from, int length)
{
    if (length > 0) std::memmove(to, from, static_cast<size_t>(length));
}

int IndexIn(const char* chars, const char* found)
{
    return found == nullptr ? -1 : static_cast<int>(found - chars);
}

}  // namespace

char* const* RefString::GetEmptyData()
{
    return &g_emptyChars;
}

bool RefString::IsSharedEmpty() const
{
    return chars_ == g_emptyChars;
}

RefString::RefString() : chars_(g_emptyChars) {}

RefString::RefString(const RefString& source) : chars_(g_emptyChars)
{
    if (source.GetHeader()->refs >= 0) {
        chars_ = source.chars_;
        // Atomic, so that threads holding copies of one string can add and drop owners at the same
        // time.
        __atomic_add_fetch(&GetHeader()->refs, 1, __ATOMIC_ACQ_REL);
        return;
    }
    AllocBuffer(source.GetLength());
    CopyBytes(chars_, source.chars_, source.GetLength());
}

RefString::RefString(const char* text) : chars_(g_emptyChars)
{
    // Null and small integers passed as pointers, the way Windows passes resource ids, give an
    // empty string and are never read.
    if (reinterpret_cast<uintptr_t>(text) < 0x10000) return;
    int length = CheckedLength(std::strlen(text));
    AllocBuffer(length);
    CopyBytes(chars_, text, length);
}

// Takes exactly length bytes without looking for a terminator, so the text may contain zero bytes.
RefString::RefString(const char* text, int length) : chars_(g_emptyChars)
{
    if (length <= 0) return;
    AllocBuffer(length);
    CopyBytes(chars_, text, length);
}

RefString::RefString(char fill, int count) : chars_(g_emptyChars)
{
    if (count <= 0) return;
    AllocBuffer(count);
    std::memset(chars_, fill, static_cast<size_t>(count));
}

RefString::~RefString()
{
    Release();
}

// Points the string at a new block without releasing the old one, so the caller must have let go
// of that first. The text is left unset except for its terminator, which capacity does not count:
// length 5 allocates the header and 6 bytes. A length of 0 or less selects the static empty block.
void RefString::AllocBuffer(int length)
{
    if (length <= 0) {
        chars_ = g_emptyChars;
        return;
    }
    void* block = ::operator new(sizeof(Header) + static_cast<size_t>(length) + 1);
    Header* header = static_cast<Header*>(block);
    header->refs = 1;
    header->length = length;
    header->capacity = length;
    chars_ = reinterpret_cast<char*>(header + 1);
    chars_[length] = '\0';
}

void RefString::ReleaseData(Header* header)
{
    // The static block did not come from the heap and must be neither counted nor deleted.
    if (reinterpret_cast<char*>(header + 1) == g_emptyChars) return;
    // A locked block has one owner, so its count goes from -1 to -2 and it is freed just like one
    // going from 1 to 0.
    if (__atomic_sub_fetch(&header->refs, 1, __ATOMIC_ACQ_REL) <= 0) ::operator delete(header);
}

void RefString::Release()
{
    ReleaseData(GetHeader());
    chars_ = g_emptyChars;
}

void RefString::AllocBeforeWrite(int length)
{
    Header* header = GetHeader();
    // Replacing the block loses the old text, which suits only a caller that overwrites all of it.
    // A locked block with enough capacity stays in place.
    if (header->refs > 1 || length > header->capacity) {
        Release();
        AllocBuffer(length);
    }
}

void RefString::AssignCopy(const char* text, int length)
{
    AllocBeforeWrite(length);
    // The static block is still in use only when length is 0, and it must not be written.
    if (IsSharedEmpty()) return;
    CopyBytes(chars_, text, length);
    GetHeader()->length = length;
    chars_[length] = '\0';
}

void RefString::CopyBeforeWrite()
{
    // Negative counts pass too: a locked block has a single owner, and the static one has no
    // characters to change.
    if (GetHeader()->refs <= 1) return;
    // The private copy is made before the shared buffer is let go, so another owner
    // releasing it at the same time cannot free it under the copy.
    RefString copy(chars_, GetLength());
    std::swap(chars_, copy.chars_);
}

RefString& RefString::operator=(const RefString& source)
{
    if (chars_ == source.chars_) return *this;
    // A locked target keeps its buffer and receives the bytes, because its address may be in use
    // outside. A locked source is copied as well, since writes through that address would
    // otherwise show in this string.
    bool thisLocked = GetHeader()->refs < 0 && !IsSharedEmpty();
    if (thisLocked || source.GetHeader()->refs < 0) {
        AssignCopy(source.chars_, source.GetLength());
        return *this;
    }
    __atomic_add_fetch(&source.GetHeader()->refs, 1, __ATOMIC_ACQ_REL);
    Release();
    chars_ = source.chars_;
    return *this;
}

RefString& RefString::operator=(const char* text)
{
    AssignCopy(text, text == nullptr ? 0 : CheckedLength(std::strlen(text)));
    return *this;
}

// Searches the full length, so a zero byte inside the text does not end the search. FindOneOf and
// FindSubstring stop at the first one.
int RefString::Find(char ch) const
{
    return IndexIn(chars_, static_cast<const char*>(
                               std::memchr(chars_, ch, static_cast<size_t>(GetLength()))));
}

int RefString::ReverseFind(char ch) const
{
    for (int i = GetLength() - 1; i >= 0; --i) {
        if (chars_[i] == ch) return i;
    }
    return -1;
}

int RefString::FindOneOf(const char* set) const
{
    int index = static_cast<int>(std::strcspn(chars_, set));
    // strcspn returns the distance to the terminator when nothing matches, which is not below the
    // length and so becomes -1.
    return index < GetLength() ? index : -1;
}

int RefString::FindSubstring(const char* text) const
{
    return IndexIn(chars_, std::strstr(chars_, text));
}

RefString RefString::Mid(int first) const
{
    return Mid(first, GetLength() - first);
}

RefString RefString::Mid(int first, int count) const
{
    int length = GetLength();
    // Ranges are clamped, not refused. With "abcde", Mid(3, 10) gives "de", Mid(-2, 3) gives "abc"
    // and Mid(7, 1) gives an empty string.
    first = std::max(first, 0);
    count = std::max(count, 0);
    if (first > length) return RefString();
    count = std::min(count, length - first);
    // The whole string is returned as a copy of this object, which normally shares the block.
    if (first == 0 && count == length) return *this;
    return RefString(chars_ + first, count);
}

RefString RefString::Left(int count) const
{
    return Mid(0, std::clamp(count, 0, GetLength()));
}

RefString RefString::Right(int count) const
{
    // Clamped before the start is derived from it: on "abcde" a count of 2 starts at 3, and a
    // count of 9 starts at 0.
    count = std::clamp(count, 0, GetLength());
    return Mid(GetLength() - count, count);
}

RefString RefString::SpanIncluding(const char* set) const
{
    return Left(static_cast<int>(std::strspn(chars_, set)));
}

RefString RefString::SpanExcluding(const char* set) const
{
    return Left(static_cast<int>(std::strcspn(chars_, set)));
}

RefString RefString::Concat(const char* first, int firstLength, const char* second,
                            int secondLength)
{
    RefString result;
    result.AllocBuffer(
        CheckedLength(static_cast<size_t>(firstLength) + static_cast<size_t>(secondLength)));
    if (result.IsSharedEmpty()) return result;
    CopyBytes(result.chars_, first, firstLength);
    CopyBytes(result.chars_ + firstLength, second, secondLength);
    return result;
}

void RefString::ConcatInPlace(const char* text, int length)
{
    if (length <= 0) return;
    Header* header = GetHeader();
    // Room is left only after GetBuffer enlarged the block or the text became shorter, because
    // AllocBuffer allocates the exact length. The static block has capacity 0 and never passes
    // this test.
    if (header->refs <= 1 && header->capacity - header->length >= length) {
        std::memmove(chars_ + header->length, text, static_cast<size_t>(length));
        header->length += length;
        chars_[header->length] = '\0';
        return;
    }
    // Built before the old buffer goes, so text may point into this string.
    RefString joined = Concat(chars_, header->length, text, length);
    std::swap(chars_, joined.chars_);
}

void RefString::Append(const char* text)
{
    if (text != nullptr) ConcatInPlace(text, CheckedLength(std::strlen(text)));
}

void RefString::AppendChar(char ch)
{
    ConcatInPlace(&ch, 1);
}

void RefString::AppendString(const RefString& text)
{
    ConcatInPlace(text.chars_, text.GetLength());
}

void RefString::MakeReverse()
{
    CopyBeforeWrite();
    std::reverse(chars_, chars_ + GetLength());
}

// index must lie within the current length; it is not checked, and an empty string has no position
// to set.
void RefString::SetAt(int index, char ch)
{
    CopyBeforeWrite();
    chars_[index] = ch;
}

void RefString::TrimRight()
{
    CopyBeforeWrite();
    int length = GetLength();
    int end = length;
    while (end > 0 && IsWhiteSpace(chars_[end - 1])) --end;
    if (end == length) return;
    // Only the length shrinks; the capacity stays for later appends until FreeExtra.
    chars_[end] = '\0';
    GetHeader()->length = end;
}

void RefString::TrimLeft()
{
    CopyBeforeWrite();
    int length = GetLength();
    int skipped = 0;
    while (skipped < length && IsWhiteSpace(chars_[skipped])) ++skipped;
    if (skipped == 0) return;
    // The extra byte moves the terminator along: with two leading spaces and "ab", 3 bytes move.
    std::memmove(chars_, chars_ + skipped, static_cast<size_t>(length - skipped) + 1);
    GetHeader()->length = length - skipped;
}

void RefString::Empty()
{
    Header* header = GetHeader();
    // A locked string is emptied in place so that the address handed out by LockBuffer stays
    // valid.
    if (header->refs < 0 && !IsSharedEmpty()) {
        header->length = 0;
        chars_[0] = '\0';
        return;
    }
    Release();
}

// Returns a private buffer with room for minLength characters and the terminator, keeping the
// current text. The stored length does not follow what the caller writes, so ReleaseBuffer has to
// be called afterwards. On an empty string a minLength of 0 returns the static block, which must
// not be written.
char* RefString::GetBuffer(int minLength)
{
    Header* header = GetHeader();
    if (header->refs <= 1 && minLength <= header->capacity) return chars_;
    int length = header->length;
    RefString larger;
    larger.AllocBuffer(std::max(minLength, length));
    std::memcpy(larger.chars_, chars_, static_cast<size_t>(length) + 1);
    larger.GetHeader()->length = length;
    std::swap(chars_, larger.chars_);
    return chars_;
}

void RefString::ReleaseBuffer(int newLength)
{
    CopyBeforeWrite();
    if (IsSharedEmpty()) return;
    Header* header = GetHeader();
    if (newLength == -1) {
        // Looks for the terminator within the capacity; a buffer filled to the last character has
        // none there and takes the capacity as its length.
        const void* nul = std::memchr(chars_, '\0', static_cast<size_t>(header->capacity));
        newLength =
            nul == nullptr ? header->capacity : IndexIn(chars_, static_cast<const char*>(nul));
    }
    // Keeps the terminator inside the block, at most in the extra byte that AllocBuffer reserved.
    newLength = std::clamp(newLength, 0, header->capacity);
    header->length = newLength;
    chars_[newLength] = '\0';
}

char* RefString::GetBufferSetLength(int length)
{
    GetBuffer(length);
    // The text is cut or extended to length; characters beyond the old terminator are unset until
    // the caller writes them.
    ReleaseBuffer(length);
    return chars_;
}

void RefString::FreeExtra()
{
    if (GetHeader()->capacity == GetLength()) return;
    // Copies the text into a block of its exact length; a string trimmed to nothing returns to the
    // static empty block.
    RefString exact(chars_, GetLength());
    std::swap(chars_, exact.chars_);
}

char* RefString::LockBuffer()
{
    // Asking for 0 characters still separates a shared string, so the mark set next affects this
    // owner alone.
    char* buffer = GetBuffer(0);
    if (!IsSharedEmpty()) GetHeader()->refs = -1;
    return buffer;
}

void RefString::UnlockBuffer()
{
    // A locked block is never shared, so exactly one owner is left to count.
    if (!IsSharedEmpty()) GetHeader()->refs = 1;
}

void RefString::Format(const char* pattern, ...)
{
    va_list args;
    va_start(args, pattern);
    FormatV(pattern, args);
    va_end(args);
}

void RefString::FormatV(const char* pattern, va_list args)
{
    // The buffer is sized from the formatted length itself, so no conversion can outgrow
    // it; the arguments may point into this string, which stays intact until the end.
    va_list measureArgs;
    // vsnprintf uses up its argument list, so measuring works on a copy and args stays fresh for
    // the second pass.
    va_copy(measureArgs, args);
    int length = pattern == nullptr ? 0 : std::vsnprintf(nullptr, 0, pattern, measureArgs);
    va_end(measureArgs);
    RefString formatted;
    // A null pattern gives length 0 and a formatting error a negative one; both end as an empty
    // string.
    formatted.AllocBuffer(length);
    if (length > 0)
        std::vsnprintf(formatted.chars_, static_cast<size_t>(length) + 1, pattern, args);
    *this = formatted;
}

void RefString::FormatId(unsigned, ...)
{
    Empty();
}

RefString ConcatStrings(const RefString& first, const RefString& second)
{
    return RefString::Concat(first.chars_, first.GetLength(), second.chars_, second.GetLength());
}

RefString ConcatStringText(const RefString& first, const char* second)
{
    size_t secondLength = second == nullptr ? 0 : std::strlen(second);
    return RefString::Concat(first.chars_, first.GetLength(), second, CheckedLength(secondLength));
}

RefString ConcatTextString(const char* first, const RefString& second)
{
    size_t firstLength = first == nullptr ? 0 : std::strlen(first);
    return RefString::Concat(first, CheckedLength(firstLength), second.chars_, second.GetLength());
}

// With flag 0 returns null and leaves out untouched. Otherwise out, which needs room for one
// character, becomes an empty string and is returned.
char* EmptyNarrowText(char* out, int flag)
{
    if (flag == 0) return nullptr;
    out[0] = '\0';
    return out;
}

// Follows the same rule as EmptyNarrowText, for wide characters.
wchar_t* EmptyWideText(wchar_t* out, int flag)
{
    if (flag == 0) return nullptr;
    out[0] = L'\0';
    return out;
}
