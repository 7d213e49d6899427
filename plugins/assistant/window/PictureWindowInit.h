#pragma once

#include <windows.h>

#include "plugins/assistant/model/AssistantLog.h"
#include "plugins/assistant/window/CDib.h"
#include "plugins/assistant/window/WindowUserData.h"

// The start of a picture window of the assistant: its picture from "help\bitmap\" with the
// picture's palette, then its class. 1, or 0 with the log line of the step that failed (1 the
// picture, 2 the class).
inline int LoadPictureAndRegister(CDib& picture, const char* path, HINSTANCE module,
                                  const char* className, WNDPROC procedure, const char* logModule,
                                  HICON icon = nullptr, HBRUSH background = nullptr)
{
    if (!picture.Load(path) || picture.CreatePalette() == nullptr) {
        LogTobrin(logModule, 1);
        return 0;
    }
    if (!RegisterAssistantClass(module, className, procedure, icon, background)) {
        LogTobrin(logModule, 2);
        return 0;
    }
    return 1;
}

// Where and how a picture window is made.
struct PictureWindowShape {
    const char* className;
    const char* caption;
    DWORD style;
    int x;
    int y;
    int width;
    int height;
};

// The window of a picture window's object, made at its Create with the object as creation
// parameter: null with log line 10 before the object's Init succeeded or without an owner, null
// with log line 11 when the system made none.
inline HWND CreatePictureWindow(int initialised, HWND owner, const PictureWindowShape& shape,
                                HINSTANCE module, void* object, const char* logModule)
{
    if (!initialised || owner == nullptr) {
        LogTobrin(logModule, 10);
        return nullptr;
    }
    HWND window = CreateWindowExA(0, shape.className, shape.caption, shape.style, shape.x, shape.y,
                                  shape.width, shape.height, owner, nullptr, module, object);
    if (window == nullptr) LogTobrin(logModule, 11);
    return window;
}

// Destroys the window of a picture window's object as the object goes: its messages no longer
// reach the object, which is already half gone.
inline void DestroyPictureWindow(HWND window)
{
    if (window == nullptr) return;
    SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    DestroyWindow(window);
}
