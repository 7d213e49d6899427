#pragma once

#include <cstdint>
#include <string>
#include <vector>

class DataServiceLink;
class UserSettings;

// The values the message window keeps in its settings item, with their defaults, each read
// into its range: a stored value outside it is clamped, so that no width leaves a column
// missing, no reload period unregisters the window and no sort state empties the list.
struct MessageSettings {
    static const int kColumnCount = 4;
    // Fixed answers are kept in 16 bytes.
    static const int kAnswerTextSize = 16;

    int32_t rowHeight = 3;    // "RowHeight": text lines per row, 2..6
    int32_t reloadTime = 10;  // "ReloadTime": seconds, 10..7200 as the host's interval
    int32_t columnWidths[kColumnCount] = {100, 100, 100, 100};  // "SendTime" .. "ReplyName"
    int32_t displayDays = 8;                                    // "DisplayDays": 0 (no limit)..31
    int32_t sortState = 0;                                      // "SortState": 0..7
    int32_t dispatch = 10;     // "Dispatch": receive every n-th tick, 1..99
    int32_t addressBook = 25;  // "AddressBook"
    int32_t deleteTerm = 7;    // "DeleteTerm": deadline list index 0..10 (11, none, is not kept)
    std::string goodText;      // "GoodText"
    std::string badText;       // "BadText"
    std::string password;      // "Password", stored with every byte inverted
    std::string sign;          // "Sign"
    std::vector<int32_t> organization;  // "Organization": ids picked in the tree

    // The plug-in's settings item for the owner: "Quelm" and the host's version, record kind
    // 2, saved only when the window asks (a settings object read and let go writes nothing).
    static UserSettings Item(DataServiceLink& link, int32_t owner, uint32_t hostVersion);

    // Reads every key, missing ones at their defaults; the fixed answers default to the
    // texts given (the window's strings), cut to 15 bytes of whole characters.
    void Read(const UserSettings& settings, const char* defaultGoodText,
              const char* defaultBadText);
    // Writes every key but "ReloadTime", which the plug-in only reads.
    void Write(UserSettings* settings) const;
    // Writes only the mail settings (Dispatch, the fixed answers, the password and the
    // signature) into a freshly loaded item: its other values are written back as read.
    void WriteMailPart(UserSettings* settings, const char* defaultGoodText,
                       const char* defaultBadText) const;

    static const char* const kColumnKeys[kColumnCount];
};

// Every byte up to the text's end inverted: the same step stores and reads a password.
std::string InvertPassword(const std::string& text);
