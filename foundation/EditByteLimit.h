#pragma once

#include <windows.h>

#include <cstddef>

// Edits that take no more than their field stores, counted in bytes of code page 932: a typed
// or pasted text that would not fit is taken as far as it fits whole, the rest refused, so that
// nothing is cut after the user typed it. EM_LIMITTEXT alone does not do it: an ANSI edit
// under Wine counts its limit in characters, a double-byte character as one.
namespace EditByteLimit {

// Limits the edit to that many bytes (its EM_LIMITTEXT as well); 1, or 0 when it cannot.
int Apply(HWND edit, size_t bytes);

// The same for a control of a dialog.
int ApplyToItem(HWND dialog, int id, size_t bytes);

}  // namespace EditByteLimit
