#include "foundation/MessageBoxSeam.h"

namespace {
MessageBoxHandler g_handler = nullptr;
}

int ShowMessageBox(void* owner, const char* text, const char* caption, unsigned flags)
{
    MessageBoxHandler handler = g_handler ? g_handler : PlatformMessageBox;
    return handler(owner, text, caption, flags);
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler)
{
    MessageBoxHandler previous = g_handler ? g_handler : PlatformMessageBox;
    g_handler = handler;
    return previous;
}
