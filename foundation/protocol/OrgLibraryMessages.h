#pragma once
// What the organisation library's window and the selector windows accept, the block that
// UM_SELECT_ENTRIES carries, and what a selector reports to the dialog it stands beside.
// 1125 is UM_FIRE_TIMERS to the main window (MainWindowMessages.h).

#include <cstdint>

namespace OrgLibraryMessage {

constexpr unsigned int UM_SELECT_ENTRIES = 1044;       // WM_USER + 20, lParam SelectEntriesBlock
constexpr unsigned int UM_COPY_SELECTION = 1045;       // WM_USER + 21, lParam an int32 array
constexpr unsigned int UM_GET_SELECTION_COUNT = 1049;  // WM_USER + 25
constexpr unsigned int UM_ADMIN_MODE = 1050;
constexpr unsigned int UM_RELOGON = 1051;
constexpr unsigned int UM_ORG_LINKS_CHANGED = 1055;

}  // namespace OrgLibraryMessage

// The selector's anchor: the dialog beside which a selector window opens.
namespace SelectorAnchorMessage {

constexpr unsigned int UM_SELECTION_CHANGED = 1046;  // wParam 1, lParam the picked user id

}  // namespace SelectorAnchorMessage

// The selector that is a control of a dialog: its dialog switches it on while a field that it
// fills has the focus. lParam 1 on, 0 off: while off its rows are grey and it reports nothing.
namespace SelectorControlMessage {

constexpr unsigned int UM_SELECTOR_ENABLE = 1125;

}  // namespace SelectorControlMessage

// lParam of UM_SELECT_ENTRIES (or null: select nothing): the selection mode (1 single,
// 2 additive), then count int32 ids follow the block.
struct SelectEntriesBlock {
    int32_t mode;
    int32_t count;
};

static_assert(sizeof(SelectEntriesBlock) == 8, "SelectEntriesBlock layout");
