#pragma once

// Appends time-stamped lines to "Log.txt" in the current directory. The file is kept small:
// once it has reached 16385 bytes, its first 8192 bytes are dropped before the next line.
// Failures are never reported; a line that cannot be written is lost.
class LogWriter {
public:
    explicit LogWriter(unsigned char enabled);
    virtual ~LogWriter();

    LogWriter(const LogWriter&) = delete;
    LogWriter& operator=(const LogWriter&) = delete;

    // Returns the new flag.
    unsigned char Enable(unsigned char enabled);

    // printf-style message, cut at 1024 characters; nothing is written for a null or empty
    // format or while the writer is disabled.
    void Write(const char* format, ...) __attribute__((format(gnu_printf, 2, 3)));

private:
    unsigned char enabled_;
};
