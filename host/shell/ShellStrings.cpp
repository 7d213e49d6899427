#include "host/shell/ShellStrings.h"

#include "foundation/MessageBoxSeam.h"

namespace ShellString {

std::string Load(HINSTANCE instance, UINT id)
{
    char buffer[1024];
    const int length = LoadStringA(instance, id, buffer, sizeof buffer);
    return length > 0 ? std::string(buffer, length) : std::string();
}

int ShowNotice(HINSTANCE instance, HWND owner, UINT textId, UINT flags, const char* extra)
{
    const std::string text = Load(instance, textId) + extra;
    const std::string caption = Load(instance, kNoticeCaption);
    return ShowMessageBox(owner, text.c_str(), caption.c_str(), flags);
}

}  // namespace ShellString
