#include "foundation/LogWriter.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <new>

#include "foundation/LocalTime.h"
#include "foundation/LogFile.h"
#include "foundation/ShiftJisCut.h"

namespace {

const char kLogFileName[] = "Log.txt";
const uint64_t kTrimThreshold = 16385;
const uint64_t kTrimDrop = 8192;
const size_t kStampLength = 18;  // "yy/mm/dd hh:mm:ss "
const size_t kMaxMessage = 1024;
const size_t kLineCapacity = kStampLength + kMaxMessage + 2 + 1;

// Stamp, message (at most kMaxMessage bytes, whole characters) and "\r\n"; 0 when the
// local time cannot be had.
size_t BuildLine(char* line, const char* format, va_list args)
{
    time_t now = time(nullptr);
    if (now == static_cast<time_t>(-1)) {
        return 0;
    }
    struct tm local = {};
    if (!LocalTime::Split(now, &local)) {
        return 0;
    }
    if (strftime(line, kStampLength + 1, "%y/%m/%d %H:%M:%S ", &local) != kStampLength) {
        return 0;
    }
    char* message = line + kStampLength;
    int formatted = vsnprintf(message, kMaxMessage + 1, format, args);
    size_t messageLength = 0;
    if (formatted > 0) {
        messageLength = static_cast<size_t>(formatted);
        if (messageLength > kMaxMessage) {
            messageLength = ShiftJisCut::WholeLength(message, kMaxMessage, kMaxMessage);
        }
    }
    memcpy(message + messageLength, "\r\n", 2);
    return kStampLength + messageLength + 2;
}

// Drops the first kTrimDrop bytes; the position is left at the new end.
int DropHead(LogFile& file, uint64_t size)
{
    uint64_t keep = size - kTrimDrop;
    if (keep > SIZE_MAX || !file.Seek(kTrimDrop)) {
        return 0;
    }
    char* rest = new (std::nothrow) char[static_cast<size_t>(keep)];
    if (rest == nullptr) {
        return 0;
    }
    int ok = file.Read(rest, static_cast<size_t>(keep)) && file.Seek(0) &&
             file.Write(rest, static_cast<size_t>(keep)) && file.Truncate();
    delete[] rest;
    return ok;
}

// Opens the log positioned where the next line goes, trimming it first when it is full;
// lineStart receives that position.
int OpenForAppend(LogFile& file, uint64_t* lineStart)
{
    *lineStart = 0;
    if (!file.OpenExisting(kLogFileName)) {
        return file.Create(kLogFileName);
    }
    uint64_t size = 0;
    if (!file.GetSize(&size)) {
        return 0;
    }
    if (size < kTrimThreshold) {
        *lineStart = size;
        return file.SeekEnd();
    }
    *lineStart = size - kTrimDrop;
    return DropHead(file, size);
}

void AppendLine(const char* line, size_t length)
{
    LogFile file;
    uint64_t lineStart = 0;
    if (!OpenForAppend(file, &lineStart)) {
        return;
    }
    if (!file.Write(line, length)) {
        // A torn line is cut off rather than left half written.
        if (file.Seek(lineStart)) {
            file.Truncate();
        }
    }
}

}  // namespace

LogWriter::LogWriter(unsigned char enabled) : enabled_(enabled) {}

LogWriter::~LogWriter() = default;

unsigned char LogWriter::Enable(unsigned char enabled)
{
    enabled_ = enabled;
    return enabled_;
}

void LogWriter::Write(const char* format, ...)
{
    if (!enabled_ || format == nullptr || format[0] == '\0') {
        return;
    }
    char line[kLineCapacity];
    va_list args;
    va_start(args, format);
    size_t length = BuildLine(line, format, args);
    va_end(args);
    if (length != 0) {
        AppendLine(line, length);
    }
}
