#pragma once

#include <cstddef>
#include <cstdint>

class PageFile;

// What reading the assistant's files needs of the system besides the file itself: closing a
// file and waiting between close attempts. Tests put their own in place to make a close fail
// or to count the waits without waiting.
class HelpFileAccess {
public:
    virtual ~HelpFileAccess() = default;

    virtual int Close(PageFile& file);
    virtual void Sleep(unsigned milliseconds);

    // The module's access: the system's, unless a test replaced it.
    static HelpFileAccess& Current();
    // Puts access in place (null restores the system's) and returns the one it replaces.
    static HelpFileAccess* Replace(HelpFileAccess* access);
};

// Closes an assistant file: a failed close is tried again after 500 ms, up to 100 attempts
// in all. 1 when the file closed.
int CloseHelpFile(PageFile& file);

// An assistant text file read whole and turned back: the files under "help\" are stored with
// every byte inverted (XOR 0xFF). The text ends with a NUL byte behind its length; its lines
// end with CR LF, which the parsers take apart.
class HelpTextFile {
public:
    // Larger files are refused without being read: no text of the assistant comes near it.
    static constexpr uint64_t kMaxSize = 1024 * 1024;

    HelpTextFile() = default;
    ~HelpTextFile();

    HelpTextFile(const HelpTextFile&) = delete;
    HelpTextFile& operator=(const HelpTextFile&) = delete;

    // Reads the file at path (relative to the current folder, "\" as separator); 1, or 0 with
    // one log line for module: step 1 not opened, 2 no size or too large, 3 no memory, 4 short
    // read, 5 not closed after 100 attempts.
    int Read(const char* path, const char* module);
    void Free();

    const char* Text() const { return text_ != nullptr ? text_ : ""; }
    size_t Length() const { return length_; }

private:
    char* text_ = nullptr;
    size_t length_ = 0;
};

// Inverts every byte of the block in place: the same step stores a text and reads it back.
void InvertBytes(unsigned char* data, size_t length);
