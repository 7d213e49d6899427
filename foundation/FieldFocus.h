#pragma once

#include <windows.h>

// The field a dialog refuses: the focus goes to it with its whole text selected, so that the
// user sees where the fault is and what is typed next replaces it.
namespace FieldFocus {

void Refuse(HWND dialog, int id);

}  // namespace FieldFocus
