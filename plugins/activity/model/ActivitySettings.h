#pragma once

#include <cstdint>
#include <vector>

class UserSettings;

// The activity list's entries in the user's settings item ("Mirrel" and the host's version,
// record kind 3), read when the window is made and written when it goes:
//   LINEHEIGHT  int32, text lines per row: 1-5; absent, not 4 bytes or another value: 3
//   FILTERDAY   int32, the display deadline as stored; absent or not 4 bytes: 8
//   SELECTSYS   int32 per saved organisation id (a section or a user); absent: the user alone;
//               an entry without data: nobody
//   LABELWND    one 104-byte record per desktop label; absent or without data: none
// The column header keeps HD_RATIO, HD_SORT and HD_ORDER beside them (HeaderSettings). An
// entry that reads as its default keeps its stored bytes until the window writes its value.
struct ActivitySettings {
    static const int32_t kDefaultLines = 3;
    static const int32_t kFewestLines = 1;
    static const int32_t kMostLines = 5;
    static const int32_t kDefaultFilterDay = 8;

    int32_t lines = kDefaultLines;
    int32_t filterDay = kDefaultFilterDay;
    std::vector<int32_t> selection;
    std::vector<uint8_t> labels;

    // Reads the entries; an absent SELECTSYS gives the user alone.
    void Read(const UserSettings& settings, int32_t user);
    // Writes LINEHEIGHT and FILTERDAY, then (after the header's entries) SELECTSYS and
    // LABELWND, as they are now.
    void WriteListEntries(UserSettings* settings) const;
    void WriteSelection(UserSettings* settings) const;
};

// The column header's own entries in the same item.
class HeaderSettings {
public:
    virtual ~HeaderSettings() = default;
    virtual void Load(const UserSettings& settings) = 0;
    virtual void Save(UserSettings* settings) const = 0;
};
