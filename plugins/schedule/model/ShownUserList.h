#pragma once

#include <cstdint>
#include <string>
#include <vector>

class HostMessageSender;
class OrgCommandSender;
class UserSettings;
class ViewRights;

// The users whose schedules are shown, one column each, in order; they follow what the user
// picks in the host's organisation pane (sections stand for their whole subtree's members),
// limited to the users the viewer may see. Kept in the settings as "UserArray" (the ids),
// "SectionData" (the picks) and "ViewUser" (the number of visible columns).
class ShownUserList {
public:
    // Reads the settings: "ViewUser" (default 4) and "UserArray" (absent: the owner alone).
    // None of the arguments is owned.
    ShownUserList(OrgCommandSender& org, HostMessageSender& host, UserSettings& settings,
                  ViewRights& rights, int32_t owner);
    // Writes the three settings back.
    ~ShownUserList();

    ShownUserList(const ShownUserList&) = delete;
    ShownUserList& operator=(const ShownUserList&) = delete;

    // Reads the picks ("SectionData", absent: the owner), expands them and names the users.
    void Load();
    // Expands picks into the viewable users: users not found among them go to the lost list
    // (and to removed when given) and out of the list. With added, the list becomes all
    // found users in pick order and added the new ones only; without, the new ones are
    // appended.
    void ExpandPicks(const std::vector<int32_t>& picks, std::vector<int32_t>* added,
                     std::vector<int32_t>* removed);
    // The organisation pane picked (flag 1) or unpicked (0) the entry id; selectedColumn is
    // the main window's selected column. The users added and removed are reported.
    void OnSelectionChanged(int32_t id, int flag, int selectedColumn, std::vector<int32_t>* added,
                            std::vector<int32_t>* removed);
    // Tells the host the picks, so that its pane shows them picked; the host's answer.
    intptr_t ReportSelection();
    // After a re-logon: the users who may no longer be seen go to removed, the picks are read
    // again and the users renamed.
    void DropUnviewable(std::vector<int32_t>* removed);
    // Names and rights of the shown users again, and the first visible column in range.
    void RefreshNames();

    int GetCount() const { return static_cast<int>(users_.size()); }
    int32_t GetUser(int index) const { return users_[static_cast<size_t>(index)]; }
    const std::vector<int32_t>& GetUsers() const { return users_; }
    const std::vector<int32_t>& GetPicks() const { return picks_; }
    const std::vector<std::string>& GetNames() const { return names_; }
    const std::vector<int>& GetRights() const { return rightsOfUsers_; }
    const std::vector<int32_t>& GetLost() const { return lost_; }
    int GetFirstVisible() const { return firstVisible_; }
    void SetFirstVisible(int first) { firstVisible_ = first; }
    int GetVisibleCount() const { return visibleCount_; }
    void SetVisibleCount(int count) { visibleCount_ = count; }
    // The user at from, with his name and right, moves to to (the header's column drag).
    void MoveEntry(int from, int to);
    int IndexOf(int32_t user) const;

private:
    // The viewable users that the entry id stands for, in organisation order; 1 when the
    // host knew its kind (*kind 1 section, 2 user, 3 fixed list).
    int Expand(int32_t id, std::vector<int32_t>* found, int* kind);
    int ReadIds(const char* key, std::vector<int32_t>* ids) const;
    int ReadPicksFromHost();

    OrgCommandSender& org_;           // the organisation: names and the picks' members
    HostMessageSender& host_;         // the host's organisation pane: its picks
    UserSettings& settings_;          // "UserArray", "SectionData" and "ViewUser"
    ViewRights& rights_;              // whom the viewer may see
    int32_t owner_;                   // the logged-on user, shown when nothing is picked
    std::vector<int32_t> users_;      // the shown users, one column each, in order
    std::vector<int32_t> picks_;      // the entries picked in the host's pane
    std::vector<std::string> names_;  // each shown user's name
    std::vector<int> rightsOfUsers_;  // each shown user's right
    std::vector<int32_t> lost_;       // the users the last expansion of the picks dropped
    int firstVisible_ = 0;            // the first column shown
    int visibleCount_ = 4;            // the columns shown at once ("ViewUser")
};
