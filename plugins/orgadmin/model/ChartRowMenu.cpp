/*
 * Builds the popup menus of a chart row as data, which the caller shows and whose command numbers
 * come back as the choice. Both menus start from ChartRowLook::HasMenu, so rows without a menu
 * return an empty item list. EditMenu branches on section or user and asks the link which moves
 * are possible; FavouritesMenu reads list membership, selection and secretaries. An item that
 * cannot be used is greyed rather than left out, which keeps the menu's shape steady.
 */
#include "plugins/orgadmin/model/ChartRowMenu.h"

#include "plugins/orgadmin/model/ChartRowLook.h"
#include "plugins/orgadmin/model/OrgLink.h"

namespace {

using namespace ChartMenuText;

void Add(ChartMenu& menu, int command, int text, int greyed = 0)
{
    ChartMenuItem item;
    item.command = command;
    item.text = text;
    item.greyed = greyed;
    menu.items.push_back(item);
}

void Separator(ChartMenu& menu)
{
    menu.items.push_back(ChartMenuItem{});
}

// The four moves: earlier and to the first place greyed together, later and to the last too.
void Moves(ChartMenu& menu, const int commands[4], const int texts[4], int earlier, int later)
{
    // Both arrays must be in the order one up, one down, first, last. Indexes 0 and 2 follow
    // earlier, 1 and 3 follow later, because an entry that cannot go one step up is already first.
    Separator(menu);
    Add(menu, commands[0], texts[0], earlier ? 0 : 1);
    Add(menu, commands[1], texts[1], later ? 0 : 1);
    Separator(menu);
    Add(menu, commands[2], texts[2], earlier ? 0 : 1);
    Add(menu, commands[3], texts[3], later ? 0 : 1);
}

}  // namespace

ChartMenu ChartRowMenu::EditMenu(OrgLink& link, const ChartItem& item)
{
    ChartMenu menu;
    if (!ChartRowLook::HasMenu(item)) return menu;
    const int32_t id = item.id;
    if (OrgLink::IsSectionId(id)) {
        const bool root = id == ORG_ROOT_SECTION;
        Add(menu, ChartCommand::kAddSection, kAddSection);
        Add(menu, ChartCommand::kChangeSection, kChangeSection);
        // Only the root is greyed here. A section that still has child sections or users keeps the
        // item, and ChartEdits::CanDeleteSection is the guard that refuses it.
        Add(menu, ChartCommand::kDeleteSection, kDeleteSection, root ? 1 : 0);
        Add(menu, ChartCommand::kAddUser, kAddUser);
        const int commands[4] = {ChartCommand::kSectionUp, ChartCommand::kSectionDown,
                                 ChartCommand::kSectionFirst, ChartCommand::kSectionLast};
        const int texts[4] = {kSectionUp, kSectionDown, kSectionFirst, kSectionLast};
        // The root and the shown section have no siblings in view to swap with.
        const bool fixed = root || item.current;
        // The numbers passed to CanMove are the one-step kinds of ChartEdits::MoveKind: 0 and 1
        // for sections, 2 and 3 for users further down. For a fixed section the link is not asked.
        Moves(menu, commands, texts, !fixed && link.CanMove(id, 0) == 1,
              !fixed && link.CanMove(id, 1) == 1);
        return menu;
    }
    Add(menu, ChartCommand::kChangeUser, kChangeUser);
    // Not greyed for the viewer's own row; ChartEdits::CanDeleteUser holds that rule.
    Add(menu, ChartCommand::kDeleteUser, kDeleteUser);
    const int commands[4] = {ChartCommand::kUserUp, ChartCommand::kUserDown,
                             ChartCommand::kUserFirst, ChartCommand::kUserLast};
    const int texts[4] = {kUserUp, kUserDown, kUserFirst, kUserLast};
    Moves(menu, commands, texts, link.CanMove(id, 2) == 1, link.CanMove(id, 3) == 1);
    return menu;
}

ChartMenu ChartRowMenu::FavouritesMenu(OrgLink& link, const ChartItem& item)
{
    ChartMenu menu;
    if (!ChartRowLook::HasMenu(item)) return menu;
    const int32_t id = item.id;
    for (int list = 1; list <= 3; ++list) {
        ChartMenuItem entry;
        entry.list = list;
        if (link.IsFavourite(list, id)) {
            // The list number is part of the command: list 2 gives 151 to remove and 141 to add.
            // Lists must count from 1, because kAddToList + 0 equals kUserDown.
            entry.command = ChartCommand::kRemoveFromList + list;
            entry.text = kRemoveFrom;
            entry.checked = 1;
        } else {
            entry.command = ChartCommand::kAddToList + list;
            entry.text = kAddTo;
        }
        menu.items.push_back(entry);
    }
    if (OrgLink::IsSectionId(id)) {
        // Deselection makes sense if the section is selected itself, lies below a selected one, or
        // has something selected below it. The item is greyed when none of the three holds.
        const bool selected =
            item.pressed || link.FindSelectedAncestor(id) != 0 || link.HasSelectedBelow(id);
        Add(menu, ChartCommand::kDeselect, kDeselect, selected ? 0 : 1);
        return menu;
    }
    const int32_t count = link.SecretaryCount();
    // A negative count means the count failed. The three list items added above stay in the menu.
    if (count < 0) {
        menu.countFailed = 1;
        return menu;
    }
    // Tested before the limit, so a viewer who already has five secretaries can still end one.
    if (link.IsLinkedTo(id)) {
        Add(menu, ChartCommand::kEndSecretary, kEndSecretary);
        menu.items.back().checked = 1;
        return menu;
    }
    const bool full = count >= kMaxSecretaries;
    // With 5 secretaries the item is greyed, with 4 it can be used; viewers can never pick
    // themselves.
    Add(menu, ChartCommand::kMakeSecretary, kMakeSecretary, full || id == link.Viewer() ? 1 : 0);
    return menu;
}
