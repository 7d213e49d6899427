#pragma once

#include <windows.h>

// Centres a window on another one: inside the screen's work area (the progress dialog), or
// inside the full-screen area below the caption (every dialog of the schedule, on its owner).
namespace DialogCenterer {

void CenterInWorkArea(HWND window, HWND reference);
void CenterDialogOnOwner(HWND dialog, HWND owner);

}  // namespace DialogCenterer
