#pragma once

#include <cstdint>
#include <vector>

class OrgCommandSender;

// Whether the logged-on user (the viewer) may see or change another user's schedule, from
// the organisation: the two users' permission levels, a 5 x 5 table (row = the viewer's level
// index, column = the target's; level 1-5 gives index 0-4) and the secretary links.
// Rights: -1 unknown or not a placed user, 0 may not see, 1 and 2 may see, 3 may also
// change, 4 full rights (the viewer's own schedule, or a user whom the viewer serves).
class ViewRights {
public:
    static const int kLevels = 5;
    enum Right { kUnknown = -1, kNone = 0, kChange = 3, kFull = 4 };

    // Reloads at once. The sender is not owned.
    ViewRights(OrgCommandSender& org, int32_t viewer);

    // The served users, the viewer's level and the table (the host's, or the default one
    // when the host gives none).
    void Reload();
    // The user's level - 1 when the user is placed (not deleted) and the level is 1-5; else -1.
    int LevelIndex(int32_t user);
    // The viewer's right over user; the host is asked on every call. A viewer whose own
    // level is unknown has the table's row of no one: 0 over everybody but himself and the
    // users he serves.
    int Rights(int32_t user);

    int GetViewerLevel() const { return viewerLevel_; }
    const std::vector<int32_t>& GetServed() const { return served_; }
    const unsigned char* GetTable() const { return table_; }

private:
    OrgCommandSender& org_;
    int32_t viewer_;
    int viewerLevel_ = -1;
    unsigned char table_[kLevels * kLevels] = {};
    std::vector<int32_t> served_;
};
