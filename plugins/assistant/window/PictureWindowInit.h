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
