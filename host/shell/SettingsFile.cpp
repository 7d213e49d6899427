/*
 * Reads the settings from a byte buffer as a stream of words and stores the values of the keys it
 * knows. Parse drives a WordReader and passes each value to TakeNumber, TakeDataPath or
 * TakeServerAddress, which write straight into the members. A key given twice therefore takes its
 * last usable value, and a return of 0 can leave earlier keys already changed.
 */
#include "host/shell/SettingsFile.h"

#include "host/data/DataAccess.h"
#include "host/shell/SjisText.h"
#include "foundation/ShiftJisCut.h"

#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

bool IsBlank(unsigned char byte)
{
    return byte == ' ' || byte == '\t' || byte == '\r' || byte == '\n' || byte == '\v' ||
           byte == '\f';
}

// Reads the file as a stream of blank-separated words, stepping over double-byte characters.
class WordReader {
public:
    // Keeps the pointer without copying, so the bytes must outlive the reader.
    WordReader(const char* bytes, size_t length) : bytes_(bytes), length_(length) {}

    bool NextWord(std::string& word)
    {
        while (pos_ < length_ && IsBlank(Byte(pos_))) ++pos_;
        const size_t start = pos_;
        while (pos_ < length_ && !IsBlank(Byte(pos_))) pos_ += CharLength(pos_);
        word.assign(bytes_ + start, pos_ - start);
        return pos_ > start;
    }

    // The rest of the current line without its line end; leaves the reader on the next line.
    std::string RestOfLine()
    {
        const size_t start = pos_;
        while (pos_ < length_ && Byte(pos_) != '\n') pos_ += CharLength(pos_);
        size_t end = pos_;
        // Steps over the newline, if there is one, so that the next word is sought on the
        // following line.
        if (pos_ < length_) ++pos_;
        // Drops the carriage return of a CR LF line end; the test against start keeps an empty
        // line from looking at the byte before it.
        if (end > start && bytes_[end - 1] == '\r') --end;
        return std::string(bytes_ + start, end - start);
    }

private:
    unsigned char Byte(size_t at) const { return static_cast<unsigned char>(bytes_[at]); }
    size_t CharLength(size_t at) const
    {
        // A lead byte that ends the buffer counts as one byte, so pos_ cannot pass length_.
        return ShiftJisCut::IsLeadByte(Byte(at)) && at + 1 < length_ ? 2 : 1;
    }

    const char* bytes_;
    size_t length_;
    size_t pos_ = 0;
};

// A decimal integer in int range filling the whole word; otherwise the value is kept.
void TakeNumber(const std::string& word, int& value)
{
    // An int needs at most 11 characters, as in "-2147483648". Stopping at 12 also keeps the parse
    // well inside long long.
    if (word.empty() || word.size() > 12) return;
    char* end = nullptr;
    const long long parsed = std::strtoll(word.c_str(), &end, 10);
    // The parse must reach the end of the word: "60s" stops at the "s" and the earlier value
    // stays.
    if (end != word.c_str() + word.size() || parsed < INT_MIN || parsed > INT_MAX) return;
    value = static_cast<int>(parsed);
}

bool HasControlByte(const std::string& text)
{
    // Taken as unsigned, since the bytes of double-byte characters from 0x80 up would be negative
    // in a signed char and pass for control bytes.
    for (unsigned char byte : text) {
        if (byte < 0x20 || byte == 0x7F) return true;
    }
    return false;
}

}  // namespace

SettingsFile::SettingsFile()
    : dataPath_("Data"),
      accessMode_(DataAccess::kFolder),
      serverAddress_("127.0.0.1"),
      timeoutSeconds_(60),
      port_(31000)
{
}

int SettingsFile::Parse(const char* bytes, size_t length)
{
    if (length > kMaxFileSize) return 0;
    WordReader reader(bytes, length);
    std::string word;
    while (reader.NextWord(word)) {
        if (word == "DATA_PATH") {
            if (!TakeDataPath(reader.RestOfLine())) return 0;
        } else if (word == "ACCESS_MODE" || word == "SV_TIMEOUT" || word == "SV_PORTNO") {
            std::string value;
            // A key that ends the file has no value; the loop ends and the parse still succeeds.
            if (!reader.NextWord(value)) break;
            TakeNumber(value, word == "ACCESS_MODE"  ? accessMode_
                              : word == "SV_TIMEOUT" ? timeoutSeconds_
                                                     : port_);
        } else if (word == "SV_ADDR") {
            std::string value;
            if (!reader.NextWord(value)) break;
            TakeServerAddress(value);
        }
    }
    return 1;
}

int SettingsFile::TakeDataPath(const std::string& restOfLine)
{
    // Blanks before the value go, those inside or after it stay. A line of blanks alone gives an
    // empty path.
    const size_t start = restOfLine.find_first_not_of(" \t");
    const std::string value = start == std::string::npos ? "" : restOfLine.substr(start);
    if (HasControlByte(value)) return 0;
    dataPath_ = value.size() > kMaxDataPathLength ? std::string() : value;
    return 1;
}

void SettingsFile::TakeServerAddress(const std::string& word)
{
    char bounded[kServerAddressSize];
    SjisText::CopyBounded(bounded, sizeof bounded, word.c_str());
    serverAddress_ = bounded;
}
