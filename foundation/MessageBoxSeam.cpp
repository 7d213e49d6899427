#include "foundation/MessageBoxSeam.h"

namespace {
MessageBoxHandler g_handler = nullptr;
// MB_USERICON, without the platform's header.
const unsigned kUserIcon = 0x80;
}  // namespace

int ShowMessageBox(void* owner, const char* text, const char* caption, unsigned flags)
{
    MessageBoxHandler handler = g_handler ? g_handler : PlatformMessageBox;
    return handler(owner, text, caption, flags);
}

int ShowIconMessageBox(void* owner, const char* text, const char* caption, unsigned flags,
                       void* module, int iconId)
{
    // The platform's own box given back as "the previous handler" is no handler of a test's.
    if (g_handler && g_handler != PlatformMessageBox)
        return g_handler(owner, text, caption, flags | kUserIcon);
    return PlatformIconMessageBox(owner, text, caption, flags, module, iconId);
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler)
{
    MessageBoxHandler previous = g_handler ? g_handler : PlatformMessageBox;
    g_handler = handler;
    return previous;
}
