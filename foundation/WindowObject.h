#pragma once

#include <windows.h>

#include "foundation/SlotHandlerWindow.h"
#include "foundation/protocol/OrgLibraryMessages.h"

// Base of the main program's window classes, and of the selector windows wherever they are
// linked: the 17-slot variant of the window objects (WindowObject.cpp lists the slots).
class WindowObject : public SlotHandlerWindow {
public:
    WindowObject();

    static const WindowSlotTable& SlotTable();

private:
    // The handler of each slot, in slot order.
    static const Handler kHandlers[];
};
