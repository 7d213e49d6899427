#pragma once

#include <windows.h>

// The context menus of the message list and of the column header, built from groups of items
// whose texts are the plug-in's strings; a chosen item arrives at the owner window as WM_COMMAND
// with its command id (MessageWindowCommands.h).
class PopupMenu {
public:
    // The groups of items, each appended in its order (PopupMenu.cpp lists their items).
    enum Group {
        kSort,  // the header's: ascending, descending
        kNewMessage,
        kOwnMessage,  // change, delete: greyed unless the message is the user's own
        kReply,
        kOwnReply,  // change, delete the answer
        kNewMail,
        kMailSettings,
        kReplyDeadline,
        kMailFirstSet,  // view, delete, forward
        kMailReply,
        kAddressBook,
        kMailSecondSet,     // the same texts with other command ids
        kAddToAddressBook,  // greyed unless the address can be registered
        kPrint,             // print set-up, print
    };

    explicit PopupMenu(HINSTANCE module) : module_(module) {}
    ~PopupMenu() { Destroy(); }
    PopupMenu(const PopupMenu&) = delete;
    PopupMenu& operator=(const PopupMenu&) = delete;

    // 1 when the empty menu was made.
    int Create();
    // A text item of the string (at most 255 bytes): flags 0 enabled, 3 greyed and disabled.
    void AddItem(UINT flags, UINT command, UINT stringId);
    // The item of a command of the groups, with its text; flags as above.
    void AddCommand(UINT flags, UINT command);
    void AddSeparator();
    // Appends a group's items; flag 1 enables the items of the groups that may be greyed.
    void AddGroup(Group group, int flag = 1);
    // Shows the menu at the screen point; the command goes to owner.
    BOOL Track(HWND owner, int x, int y, UINT flags, const RECT* rect);
    void Destroy();
    HMENU GetMenu() const { return menu_; }

    void AddSortGroup() { AddGroup(kSort); }
    void AddNewMessageGroup() { AddGroup(kNewMessage); }
    void AddOwnMessageGroup(int own) { AddGroup(kOwnMessage, own); }
    void AddReplyGroup() { AddGroup(kReply); }
    void AddOwnReplyGroup() { AddGroup(kOwnReply); }
    void AddNewMailGroup() { AddGroup(kNewMail); }
    void AddMailSettingsGroup() { AddGroup(kMailSettings); }
    void AddReplyDeadlineGroup() { AddGroup(kReplyDeadline); }
    void AddMailFirstSet() { AddGroup(kMailFirstSet); }
    void AddMailReplyGroup() { AddGroup(kMailReply); }
    void AddAddressBookGroup() { AddGroup(kAddressBook); }
    void AddMailSecondSet() { AddGroup(kMailSecondSet); }
    void AddToAddressBookGroup(int enabled) { AddGroup(kAddToAddressBook, enabled); }
    void AddPrintGroup() { AddGroup(kPrint); }

private:
    HINSTANCE module_;
    HMENU menu_ = nullptr;
};
