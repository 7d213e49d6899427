/*
 * Shows the message boxes through the Windows API and passes its result, the button id or 0,
 * straight back.
 */
#include "foundation/MessageBoxSeam.h"

#include <windows.h>

int PlatformMessageBox(void* owner, const char* text, const char* caption, unsigned flags)
{
    return MessageBoxA(static_cast<HWND>(owner), text, caption, flags);
}

int PlatformIconMessageBox(void* owner, const char* text, const char* caption, unsigned flags,
                           void* module, int iconId)
{
    MSGBOXPARAMSA box = {};
    box.cbSize = sizeof box;
    box.hwndOwner = static_cast<HWND>(owner);
    box.hInstance = static_cast<HINSTANCE>(module);
    box.lpszText = text;
    box.lpszCaption = caption;
    // lpszIcon is used only with MB_USERICON set, so callers need not pass the flag.
    box.dwStyle = flags | MB_USERICON;
    box.lpszIcon = MAKEINTRESOURCEA(iconId);
    return MessageBoxIndirectA(&box);
}
