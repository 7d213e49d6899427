/*
 * Keeps the module's instance handle and passes the message-box handler on to its seam.
 */
#include "foundation/ModuleGlobals.h"

namespace {
HINSTANCE g_instance = nullptr;
}

void SetUpModule(HINSTANCE instance, MessageBoxHandler messageBox)
{
    g_instance = instance;
    SetMessageBoxHandler(messageBox);
}

HINSTANCE ModuleInstance()
{
    return g_instance;
}
