/*
 * Builds a context menu from a fixed table of item groups and shows it at a point of the screen.
 * Create comes first, then the Add calls, which append in the order they are made, then Track;
 * Destroy ends the menu. While menu_ is null, before Create and after Destroy, adding and tracking
 * do nothing.
 */
#include "plugins/messages/window/PopupMenu.h"

#include "plugins/messages/view/MessageWindowCommands.h"
#include "plugins/messages/window/QuelmResources.h"

namespace {

using namespace MessageWindowCommand;

// The value is 3: MF_GRAYED is 1 and MF_DISABLED is 2.
const UINT kGreyed = MF_GRAYED | MF_DISABLED;

struct Item {
    UINT command;
    UINT stringId;
};

// The array has room for three items; count tells how many are filled, and the rest are zero and
// must not be appended. A longer group needs a larger array.
struct GroupItems {
    Item items[3];
    int count;
    bool mayGrey;  // greyed unless the flag is 1
};

// By PopupMenu::Group.
const GroupItems kGroups[] = {
    {{{kSortAscending, IDS_QUELM_MENU_SORT_ASCENDING},
      {kSortDescending, IDS_QUELM_MENU_SORT_DESCENDING}},
     2,
     false},
    {{{kNewMessage, IDS_QUELM_MENU_NEW_MESSAGE}}, 1, false},
    {{{kChangeMessage, IDS_QUELM_MENU_CHANGE_MESSAGE},
      {kDeleteMessage, IDS_QUELM_MENU_DELETE_MESSAGE}},
     2,
     true},
    {{{kReply, IDS_QUELM_MENU_REPLY}}, 1, false},
    {{{kChangeReply, IDS_QUELM_MENU_CHANGE_REPLY}, {kDeleteReply, IDS_QUELM_MENU_DELETE_REPLY}},
     2,
     false},
    {{{kNewMail, IDS_QUELM_MENU_NEW_MAIL}}, 1, false},
    {{{kMailSettings, IDS_QUELM_MENU_MAIL_SETTINGS}}, 1, false},
    {{{kReplyDeadline, IDS_QUELM_MENU_REPLY_DEADLINE}}, 1, false},
    {{{kViewMail, IDS_QUELM_MENU_VIEW_MAIL},
      {kDeleteMail, IDS_QUELM_MENU_DELETE_MAIL},
      {kForwardMail, IDS_QUELM_MENU_FORWARD_MAIL}},
     3,
     false},
    {{{kReplyMail, IDS_QUELM_MENU_REPLY_MAIL}}, 1, false},
    {{{kAddressBook, IDS_QUELM_MENU_ADDRESS_BOOK}}, 1, false},
    {{{kViewMail2, IDS_QUELM_MENU_VIEW_MAIL},
      {kDeleteMail2, IDS_QUELM_MENU_DELETE_MAIL},
      {kForwardMail2, IDS_QUELM_MENU_FORWARD_MAIL}},
     3,
     false},
    {{{kAddToAddressBook, IDS_QUELM_MENU_ADD_ADDRESS}}, 1, true},
    {{{kPrintSetup, IDS_QUELM_MENU_PRINT_SETUP}, {kPrint, IDS_QUELM_MENU_PRINT}}, 2, false},
};

}  // namespace

int PopupMenu::Create()
{
    menu_ = CreatePopupMenu();
    return menu_ != nullptr ? 1 : 0;
}

void PopupMenu::AddItem(UINT flags, UINT command, UINT stringId)
{
    if (menu_ == nullptr) return;
    // Zeroed so that an id without a string still gives a terminated, empty text; the item is
    // appended all the same.
    char text[256] = {};
    LoadStringA(module_, stringId, text, sizeof text);
    AppendMenuA(menu_, MF_STRING | flags, command, text);
}

void PopupMenu::AddCommand(UINT flags, UINT command)
{
    // The first entry with the command supplies the text, so a command id should stand in one
    // group only. An id found in no group adds nothing.
    for (const GroupItems& group : kGroups) {
        for (int i = 0; i < group.count; ++i) {
            if (group.items[i].command != command) continue;
            AddItem(flags, command, group.items[i].stringId);
            return;
        }
    }
}

void PopupMenu::AddSeparator()
{
    if (menu_) AppendMenuA(menu_, MF_SEPARATOR, 0, nullptr);
}

void PopupMenu::AddGroup(Group group, int flag)
{
    // The enum value is the index, so kGroups must keep the order of PopupMenu::Group.
    const GroupItems& items = kGroups[group];
    // For example, flag 0 greys both items of kOwnMessage, but leaves kReply enabled because its
    // mayGrey is false.
    const UINT flags = items.mayGrey && flag != 1 ? kGreyed : MF_ENABLED;
    for (int i = 0; i < items.count; ++i)
        AddItem(flags, items.items[i].command, items.items[i].stringId);
}

BOOL PopupMenu::Track(HWND owner, int x, int y, UINT flags, const RECT* rect)
{
    if (menu_ == nullptr) return FALSE;
    // With TPM_RETURNCMD among the flags, Windows returns the chosen command id here instead of a
    // success value.
    return TrackPopupMenu(menu_, flags, x, y, 0, owner, rect);
}

void PopupMenu::Destroy()
{
    if (menu_) DestroyMenu(menu_);
    menu_ = nullptr;
    // The module is forgotten too, so a destroyed object is finished: the next menu needs a new
    // PopupMenu. A repeated call is harmless, as menu_ is null by then.
    module_ = nullptr;
}
