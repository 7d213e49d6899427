#pragma once

// Every message box of the system goes through ShowMessageBox, so that tests can record
// the boxes or answer them. The handler is per module (ModuleGlobals.h). owner is the owner window
// (HWND) or null; flags are the MB_* values; the result is the button id (IDOK, IDYES...), or 0
// when no box could be shown.
typedef int (*MessageBoxHandler)(void* owner, const char* text, const char* caption,
                                 unsigned flags);

int ShowMessageBox(void* owner, const char* text, const char* caption, unsigned flags);

// A box with an icon of a module's own (module an HINSTANCE, iconId its icon resource) in place
// of a standard one. An installed handler gets it with the flag of a user icon (MB_USERICON)
// added to flags.
int ShowIconMessageBox(void* owner, const char* text, const char* caption, unsigned flags,
                       void* module, int iconId);

// Installs handler in place of the platform's box and returns the one it replaces;
// null restores the platform's box.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

// The platform's own box: MessageBoxA on Windows; none on other platforms (result 0).
int PlatformMessageBox(void* owner, const char* text, const char* caption, unsigned flags);
// The same with a module's icon: MessageBoxIndirectA on Windows.
int PlatformIconMessageBox(void* owner, const char* text, const char* caption, unsigned flags,
                           void* module, int iconId);
