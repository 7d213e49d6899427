#pragma once

#include <windows.h>

#include "foundation/MessageBoxSeam.h"

// What a module (Vantor.exe, each plug-in DLL) has once. The libraries are linked
// statically, so every module carries its own copy of each and never shares it with the
// host or with another plug-in:
//  - the window-object registry and the pending object (SlotWindow.h);
//  - the message-box handler (MessageBoxSeam.h);
//  - the selector window of the module (Vantor_SelectUser::Current), where it links one;
//  - the module's instance handle, from which the module's libraries load their resources.
//
// SetUpModule is the one place where a module sets them up: first thing in WinMain, and in
// a plug-in's DllMain at DLL_PROCESS_ATTACH, before the module's first window. A null
// messageBox keeps the platform's box.
void SetUpModule(HINSTANCE instance, MessageBoxHandler messageBox = nullptr);

// The instance given to SetUpModule; null before.
HINSTANCE ModuleInstance();
