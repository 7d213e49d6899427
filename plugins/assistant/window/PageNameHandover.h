#pragma once

#include <windows.h>

#include <cstring>

#include "plugins/assistant/model/AssistantCommands.h"

// A page name posted to the assistant window with AC_OPEN_PAGE belongs to that window from the
// post on, and it frees the name once handled: a name that stayed the poster's could change
// or go (a level switch, a library unloaded) before the post is handled. The name lives on the
// process heap, so that any module can hand one over.
namespace PageNameHandover {

// Posts AC_OPEN_PAGE with a copy of name (null: without a page, as "終わる" does); 1 when
// posted. A copy that could not be posted is freed here.
inline int Post(HWND assistant, const char* name)
{
    char* copy = nullptr;
    if (name != nullptr) {
        const size_t length = strlen(name);
        copy = static_cast<char*>(HeapAlloc(GetProcessHeap(), 0, length + 1));
        if (copy == nullptr) return 0;
        memcpy(copy, name, length + 1);
    }
    if (!PostMessageA(assistant, AssistantCommand::UM_ASSISTANT_COMMAND,
                      AssistantCommand::AC_OPEN_PAGE, reinterpret_cast<LPARAM>(copy))) {
        if (copy != nullptr) HeapFree(GetProcessHeap(), 0, copy);
        return 0;
    }
    return 1;
}

// Frees a name taken from AC_OPEN_PAGE's lParam.
inline void Free(LPARAM name)
{
    if (name != 0) HeapFree(GetProcessHeap(), 0, reinterpret_cast<void*>(name));
}

}  // namespace PageNameHandover
