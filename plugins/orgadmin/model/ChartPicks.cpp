/*
 * Turns a click on a chart row into changes of the selection held by the OrgLink and returns the
 * notice for the host, without sending it. Two states move together: the set of selected ids and
 * the whole-list marks of the three favourites lists. An entry is kept from being selected twice
 * by removing what is selected below it before it is added. A returned notice with send 0 means
 * the host has nothing to hear.
 */
#include "plugins/orgadmin/model/ChartPicks.h"

#include "plugins/orgadmin/model/OrgLink.h"

namespace ChartPicks {

namespace {

PickNotice Notice(int flag, int32_t id)
{
    return PickNotice{1, flag, id};
}

// The id and what lies below it leave the selection; a selected section above it gives up its
// place to the rest of its levels.
void Deselect(OrgLink& link, int32_t id)
{
    link.RemoveSubtreeFromSelection(id);
    link.SplitSelectedAncestor(id);
    // The id itself goes last, after the split above has changed the selection.
    link.RemoveFromSelection(id);
}

}  // namespace

PickNotice ClickList(OrgLink& link, int list, bool selected)
{
    // List 1 gives id 31 and list 3 gives 33; a number outside 1 to 3 fails the test below and
    // changes nothing.
    const int32_t listId = ORG_FIRST_FAVOURITES + list - 1;
    if (!OrgLink::IsListId(listId)) return {};
    OrgLink::RightsScope scope(link);
    // Held by value, so the loops below can change the selection while they walk the members.
    const std::vector<int32_t> members = link.Favourites(list);
    if (selected) {
        link.SetWholeList(list, 0);
        for (int32_t member : members) Deselect(link, member);
        link.RemoveFromSelection(listId);
        return Notice(0, listId);
    }
    // One list is picked whole at a time.
    for (int other = 1; other <= 3; ++other) link.SetWholeList(other, 0);
    link.SetWholeList(list, 1);
    link.ClearSelection();
    for (int32_t member : members) {
        // A member below a section already selected is covered by it, for instance when the list
        // holds both a section and one of its users.
        if (link.FindSelectedAncestor(member) != 0) continue;
        link.RemoveSubtreeFromSelection(member);
        // A member without full rights over its whole subtree is left out, but the list's own id
        // is still added and reported.
        if (link.GetSubtreeRights(member) == OrgLink::kFull) link.AddToSelection(member);
    }
    link.AddToSelection(listId);
    return Notice(1, listId);
}

PickNotice ClickEntry(OrgLink& link, int32_t id, bool selected, int mode)
{
    if (mode == kSinglePick) {
        if (!OrgLink::IsSectionId(id)) {
            link.ClearSelection();
            link.AddToSelection(id);
        }
        return Notice(1, id);
    }
    if (mode != kMultiplePick) return {};
    OrgLink::RightsScope scope(link);
    if (selected) {
        // The root stands above every entry, so the whole selection and the three marks are
        // cleared at once instead of splitting anything.
        if (id == ORG_ROOT_SECTION) {
            link.ClearSelection();
            for (int list = 1; list <= 3; ++list) link.SetWholeList(list, 0);
        } else {
            Deselect(link, id);
            link.DropWholeLists(id, link.AllFavourites());
        }
        return Notice(0, id);
    }
    link.RemoveSubtreeFromSelection(id);
    const int rights = link.GetSubtreeRights(id);
    // Only kFull adds the entry, and only kRead holds the notice back. Other rights are reported
    // to the host without the entry being selected.
    if (rights == OrgLink::kFull) link.AddToSelection(id);
    if (rights == OrgLink::kRead) return {};
    return Notice(1, id);
}

PickNotice JoinedList(OrgLink& link, int list, int32_t id, bool selected)
{
    // Nothing is added when the entry is already covered, by its own row's mark or by a selected
    // section above it.
    if (link.WholeList(list) == 0 || selected || link.FindSelectedAncestor(id) != 0) return {};
    OrgLink::RightsScope scope(link);
    link.RemoveSubtreeFromSelection(id);
    const int rights = link.GetSubtreeRights(id);
    if (rights == OrgLink::kFull) link.AddToSelection(id);
    if (rights == OrgLink::kRead) return {};
    return Notice(1, id);
}

}  // namespace ChartPicks
