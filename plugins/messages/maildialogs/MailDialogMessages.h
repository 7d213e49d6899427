#pragma once
// What the mail dialogs and their address book control accept. 1125 is also UM_FIRE_TIMERS to
// the main window (foundation/protocol/MainWindowMessages.h).

// The address book control (window class "LUNNET_SelectUser"): its dialog switches it on
// while a field it fills has the focus. lParam 1 on, 0 off: while off its rows are grey and
// it reports nothing.
namespace AddressSelectMessage {

constexpr unsigned int UM_SELECTOR_ENABLE = 1125;

}  // namespace AddressSelectMessage

// The dialog that owns an address book control: an entry was clicked. wParam 0, lParam an
// AddressTextBlock.
namespace AddressOwnerMessage {

constexpr unsigned int UM_ADDRESS_TEXT = 1053;

}  // namespace AddressOwnerMessage

// lParam of UM_ADDRESS_TEXT: zero-filled, each text NUL-terminated.
struct AddressTextBlock {
    char address[257];
    char name[21];
};
static_assert(sizeof(AddressTextBlock) == 278, "the block's layout");
