#pragma once

#include <cstdarg>

// An 8-bit, copy-on-write string in the system code page (932): a double-byte character
// counts as two bytes in every length and index. The characters are preceded in the same
// heap block by a header {refs, length, capacity}; refs < 0 marks a locked buffer that is
// never shared. All empty strings point to one static buffer.
class RefString {
public:
    RefString();
    RefString(const RefString& source);
    // A non-null pointer below 0x10000 is a string resource id, which this class never
    // loads: it gives the empty string.
    RefString(const char* text);
    RefString(const char* text, int length);
    RefString(char fill, int count);
    ~RefString();

    RefString& operator=(const RefString& source);
    RefString& operator=(const char* text);

    int GetLength() const { return GetHeader()->length; }
    char GetAt(int index) const { return chars_[index]; }
    operator const char*() const { return chars_; }

    int Find(char ch) const;
    int ReverseFind(char ch) const;
    int FindOneOf(const char* set) const;
    int FindSubstring(const char* text) const;

    RefString Mid(int first) const;
    RefString Mid(int first, int count) const;
    RefString Left(int count) const;
    RefString Right(int count) const;
    RefString SpanIncluding(const char* set) const;
    RefString SpanExcluding(const char* set) const;

    void Append(const char* text);
    void AppendChar(char ch);
    void AppendString(const RefString& text);
    RefString& operator+=(const char* text)
    {
        Append(text);
        return *this;
    }
    RefString& operator+=(char ch)
    {
        AppendChar(ch);
        return *this;
    }
    RefString& operator+=(const RefString& text)
    {
        AppendString(text);
        return *this;
    }

    void MakeReverse();
    void SetAt(int index, char ch);
    void TrimRight();
    void TrimLeft();
    void Empty();

    char* GetBuffer(int minLength);
    void ReleaseBuffer(int newLength = -1);
    char* GetBufferSetLength(int length);
    void FreeExtra();
    char* LockBuffer();
    void UnlockBuffer();

    void Format(const char* pattern, ...) __attribute__((format(gnu_printf, 2, 3)));
    void FormatV(const char* pattern, va_list args);
    // Resources are never loaded here: the pattern is empty, so is the result.
    void FormatId(unsigned id, ...);

#ifdef _WIN32
    RefString(const wchar_t* text);
    RefString& operator=(const wchar_t* text);

    void MakeUpper();
    void MakeLower();

    // <windows.h> defines AnsiToOem, OemToAnsi and FormatMessage as macros naming
    // CharToOemA, OemToCharA and FormatMessageA, so a caller reaches one name or the other
    // depending on what it included; both spellings are the same call.
#pragma push_macro("AnsiToOem")
#pragma push_macro("OemToAnsi")
#pragma push_macro("FormatMessage")
#undef AnsiToOem
#undef OemToAnsi
#undef FormatMessage
    void AnsiToOem();
    void OemToAnsi();
    void FormatMessage(const char* pattern, ...);
    void CharToOemA()
    {
        AnsiToOem();
    }
    void OemToCharA()
    {
        OemToAnsi();
    }
    void FormatMessageA(const char* pattern, ...);
#pragma pop_macro("FormatMessage")
#pragma pop_macro("OemToAnsi")
#pragma pop_macro("AnsiToOem")
    void FormatMessageId(unsigned id, ...);
#endif

    static char* const* GetEmptyData();

    friend RefString ConcatStrings(const RefString& first, const RefString& second);
    friend RefString ConcatStringText(const RefString& first, const char* second);
    friend RefString ConcatTextString(const char* first, const RefString& second);

private:
    struct Header {
        int refs;
        int length;
        int capacity;
    };

    Header* GetHeader() const
    {
        return reinterpret_cast<Header*>(chars_) - 1;
    }
    bool IsSharedEmpty() const;
    void AllocBuffer(int length);
    void AssignCopy(const char* text, int length);
    void AllocBeforeWrite(int length);
    void CopyBeforeWrite();
    void ConcatInPlace(const char* text, int length);
    void Release();
    static void ReleaseData(Header* header);
    static RefString Concat(const char* first, int firstLength, const char* second,
                            int secondLength);
#ifdef _WIN32
    void FormatMessageV(const char* pattern, va_list* args);
#endif

    char* chars_;
};

RefString ConcatStrings(const RefString& first, const RefString& second);
RefString ConcatStringText(const RefString& first, const char* second);
RefString ConcatTextString(const char* first, const RefString& second);

inline RefString operator+(const RefString& first, const RefString& second)
{
    return ConcatStrings(first, second);
}
inline RefString operator+(const RefString& first, const char* second)
{
    return ConcatStringText(first, second);
}
inline RefString operator+(const char* first, const RefString& second)
{
    return ConcatTextString(first, second);
}

char* EmptyNarrowText(char* out, int flag);
wchar_t* EmptyWideText(wchar_t* out, int flag);

#ifdef _WIN32
int WideToNarrow(char* dst, const wchar_t* src, int dstBytes);
int NarrowToWide(wchar_t* dst, const char* src, int dstChars);
#endif
