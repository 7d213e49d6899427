#pragma once
// What a click in the organisation chart does to the selection it keeps for the plug-in in use,
// and what the host must then be told. A favourites list (31-33) is picked whole: its members
// as far as the viewer may see them, with the list's own id; an entry is picked alone in
// single-pick mode (a section only reported) and added or taken out in multiple-pick mode,
// where a section stands for everything below it that the viewer may see, and taking out an
// entry below a selected section splits that section into the rest of its levels.

#include <cstdint>

class OrgLink;

// UM_SELECTION_CHANGED (flag, id) to the host when send is 1: flag 1 picked, 0 dropped.
struct PickNotice {
    int send = 0;
    int flag = 0;
    int32_t id = 0;
};

namespace ChartPicks {

// The selection modes the host gives with UM_SELECT_ENTRIES.
constexpr int kNoPick = -1;
constexpr int kSinglePick = 1;
constexpr int kMultiplePick = 2;

// A click on a favourites list's row; selected: the row's selected mark.
PickNotice ClickList(OrgLink& link, int list, bool selected);
// A click on a section's or a user's row in the selection mode.
PickNotice ClickEntry(OrgLink& link, int32_t id, bool selected, int mode);
// After id joined list 1-3: while that list is picked whole and the entry's row is not
// selected, the entry joins the pick as far as the viewer may see it.
PickNotice JoinedList(OrgLink& link, int list, int32_t id, bool selected);

}  // namespace ChartPicks
