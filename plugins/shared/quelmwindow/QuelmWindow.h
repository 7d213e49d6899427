#pragma once

#include <windows.h>

#include "foundation/SlotHandlerWindow.h"

// The messages plug-in's window objects: the foundation's SlotHandlerWindow with 15 slots
// (QuelmWindow.cpp lists them). Only the selector's buttons and panes are built on it, in the
// messages plug-in and wherever another plug-in carries them; the message window has a window
// procedure of its own. A message without a slot, UM_SELECT_ENTRIES and the keys among them,
// goes to DefWindowProcA.
class QuelmWindow : public SlotHandlerWindow {
public:
    QuelmWindow();

    static const WindowSlotTable& SlotTable();

private:
    // The handler of each slot, in slot order.
    static const Handler kHandlers[];
};
