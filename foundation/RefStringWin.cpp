#include "foundation/RefString.h"

#include <windows.h>

// The member names, not the <windows.h> macros of the same spelling.
#undef AnsiToOem
#undef OemToAnsi
#undef FormatMessage

RefString::RefString(const wchar_t* text) : chars_(*GetEmptyData())
{
    if (text == nullptr) return;
    // Ask for the converted size first: a double-byte code page may need more than two
    // bytes per UTF-16 unit for some characters, and other code pages differ again.
    int bytes = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (bytes <= 1) return;
    AllocBuffer(bytes - 1);
    int written = WideCharToMultiByte(CP_ACP, 0, text, -1, chars_, bytes, nullptr, nullptr);
    if (written <= 0) {
        Release();
        return;
    }
    GetHeader()->length = written - 1;
    chars_[written - 1] = '\0';
}

RefString& RefString::operator=(const wchar_t* text)
{
    RefString converted(text);
    AssignCopy(converted.chars_, converted.GetLength());
    return *this;
}

void RefString::MakeUpper()
{
    CopyBeforeWrite();
    CharUpperA(chars_);
}

void RefString::MakeLower()
{
    CopyBeforeWrite();
    CharLowerA(chars_);
}

void RefString::AnsiToOem()
{
    CopyBeforeWrite();
    ::CharToOemA(chars_, chars_);
}

void RefString::OemToAnsi()
{
    CopyBeforeWrite();
    ::OemToCharA(chars_, chars_);
}

void RefString::FormatMessageV(const char* pattern, va_list* args)
{
    char* message = nullptr;
    DWORD length = ::FormatMessageA(FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_ALLOCATE_BUFFER,
                                    pattern, 0, 0, reinterpret_cast<char*>(&message), 0, args);
    if (length == 0 || message == nullptr) {
        Empty();
        return;
    }
    *this = message;
    LocalFree(message);
}

void RefString::FormatMessage(const char* pattern, ...)
{
    va_list args;
    va_start(args, pattern);
    FormatMessageV(pattern, &args);
    va_end(args);
}

void RefString::FormatMessageA(const char* pattern, ...)
{
    va_list args;
    va_start(args, pattern);
    FormatMessageV(pattern, &args);
    va_end(args);
}

void RefString::FormatMessageId(unsigned, ...)
{
    // Resources are never loaded here; the empty pattern yields the empty string.
    Empty();
}

int WideToNarrow(char* dst, const wchar_t* src, int dstBytes)
{
    if (dst != nullptr && dstBytes == 0) return 0;
    int written = WideCharToMultiByte(CP_ACP, 0, src, -1, dst, dstBytes, nullptr, nullptr);
    if (dst == nullptr) return written;
    if (written > 0)
        dst[written - 1] = '\0';
    else
        dst[0] = '\0';  // a text too long for dst leaves an unterminated prefix behind
    return written;
}

int NarrowToWide(wchar_t* dst, const char* src, int dstChars)
{
    if (dst != nullptr && dstChars == 0) return 0;
    int written = MultiByteToWideChar(CP_ACP, 0, src, -1, dst, dstChars);
    if (dst == nullptr) return written;
    if (written > 0)
        dst[written - 1] = L'\0';
    else
        dst[0] = L'\0';
    return written;
}
