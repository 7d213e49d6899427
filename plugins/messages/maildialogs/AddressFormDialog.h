#pragma once

#include <windows.h>

struct AddressBookEntry;
class AddressSelectWnd;

// The address form (dialog 4001) as the address book control opens it: command 21 registers
// a new entry, 22 changes the entry last right-clicked in the control, whose texts it shows.
// OK closes only on a name and one valid mail address, with the focus on the field at fault
// otherwise. 1 with the entry filled (its id is the book's to set), or 2.
int RunAddressForm(AddressSelectWnd& control, HINSTANCE instance, int command,
                   AddressBookEntry* entry);
// The same form for a new entry that starts with address, owned by owner and centred on
// centre (the message window's "register the sender").
int RunAddressForm(HINSTANCE instance, HWND owner, HWND centre, const char* address,
                   AddressBookEntry* entry);
