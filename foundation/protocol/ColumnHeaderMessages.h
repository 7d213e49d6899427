#pragma once
// What the activity list's column header control ("HeaderControlWnd") accepts from its seven
// buttons. The same numbers mean other things to other windows (1025 is UM_PROGRESS_STEP to a
// progress dialog); these are the header control's.

namespace ColumnHeaderMessage {

// wParam the button's column id; lParam the point in the control's client coordinates
// (x in the low word, y in the high word): the left button went down in the button.
constexpr unsigned int UM_HEADER_CLICK = 1025;
// wParam the column id; lParam the point in screen coordinates: the right button went down,
// the column menu opens.
constexpr unsigned int UM_HEADER_DRAG = 1026;
// wParam the column id; lParam the point in the control's client coordinates: the mouse moved
// over the button.
constexpr unsigned int UM_HEADER_MOVE = 1027;

}  // namespace ColumnHeaderMessage
