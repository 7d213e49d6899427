#pragma once

#include <windows.h>

#include "foundation/WindowContextOf.h"

// The windows of the assistant library keep their object in their user data from WM_CREATE
// on (DispatchToObject): the object of a window, or null for a window without one (such as one
// whose object is already gone).
template <class Object>
Object* UserDataOf(HWND window)
{
    return reinterpret_cast<Object*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

// The window procedure of an assistant window: keeps the object at WM_CREATE (answering 0),
// hands every other message of the object's own window to its Handle, and answers those of a
// window without its object (one whose object is gone) with DefWindowProcA.
template <class Object>
LRESULT DispatchToObject(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Object* object = WindowContextOf<Object>(window, message, lParam, WM_CREATE);
    if (message == WM_CREATE) {
        return 0;
    }
    if (object == nullptr || object->GetWindow() != window) {
        return DefWindowProcA(window, message, wParam, lParam);
    }
    return object->Handle(message, wParam, lParam);
}

// DispatchToObject as a class's window procedure.
template <class Object>
LRESULT CALLBACK ObjectWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DispatchToObject<Object>(window, message, wParam, lParam);
}

// Registers a class of the assistant's windows (drawn whole again on a size change, the arrow
// cursor) unless the module has it already. 1, or 0 when it could not.
inline int RegisterAssistantClass(HINSTANCE module, const char* name, WNDPROC procedure,
                                  HICON icon = nullptr, HBRUSH background = nullptr)
{
    WNDCLASSA windowClass = {};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = module;
    windowClass.hIcon = icon;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = background;
    windowClass.lpszClassName = name;
    return RegisterClassA(&windowClass) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS ? 1 : 0;
}
