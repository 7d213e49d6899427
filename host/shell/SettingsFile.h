#pragma once

#include <cstddef>
#include <string>

// The settings file "FERROWYN.INI": one line per key, the key, a blank and the value.
// Keys: DATA_PATH (the rest of the line, so it may hold blanks), ACCESS_MODE, SV_ADDR,
// SV_TIMEOUT and SV_PORTNO. Unknown words are skipped; a missing key keeps its default.
class SettingsFile {
public:
    // A longer DATA_PATH names no data folder: it is taken as empty, which folder mode refuses
    // as a missing data folder. The files beneath one as long lie deeper than 260 characters,
    // which the file layers reach through WidePath.
    static constexpr size_t kMaxDataPathLength = 255;
    // SV_ADDR is kept in a 128-byte field.
    static constexpr size_t kServerAddressSize = 128;
    // A settings file is a few lines; anything larger is not one.
    static constexpr size_t kMaxFileSize = 64 * 1024;

    SettingsFile();

    // Parses the file's bytes over the defaults. Returns 1, or 0 when the file cannot be
    // used: larger than kMaxFileSize, or a DATA_PATH that holds control bytes.
    int Parse(const char* bytes, size_t length);

    const std::string& DataPath() const { return dataPath_; }
    int AccessMode() const { return accessMode_; }
    const std::string& ServerAddress() const { return serverAddress_; }
    int TimeoutSeconds() const { return timeoutSeconds_; }
    int Port() const { return port_; }

private:
    int TakeDataPath(const std::string& restOfLine);
    void TakeServerAddress(const std::string& word);

    std::string dataPath_;       // DATA_PATH
    int accessMode_;             // ACCESS_MODE: 1 the data folder, 2 the data server
    std::string serverAddress_;  // SV_ADDR
    int timeoutSeconds_;         // SV_TIMEOUT
    int port_;                   // SV_PORTNO
};
