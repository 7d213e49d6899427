#pragma once

// The commands (WM_COMMAND ids) of the activity window: its menu entries and keys, and the
// notices of its column header and desktop labels.
namespace ActivityCommand {

enum : int {
    kNone = 0,
    kHostDeadline = 241,  // the host's plug-in command: as kDeadline
    kCut = 10121,
    kCopy = 10122,
    kCreate = 10123,
    kChange = 10124,
    kDelete = 10125,
    kPaste = 10131,
    kDeadline = 10134,
    kComplete = 10135,
    kUncomplete = 10136,
    kPrint = 10137,
    kPrintSettings = 10138,
    kSortChanged = 10140,     // from the column header: the rows' order changed
    kColumnsChanged = 10141,  // from the column header: widths or order changed
    kLabelClosed = 10303,     // from a desktop label, lParam its item
    kLabelEdit = 10306,
};

}  // namespace ActivityCommand
