/*
 * Shows a message box whose text is a resource string followed by extra, which must not be null
 * because it is appended as a C string.
 */
#include "host/shell/ShellStrings.h"

#include "foundation/MessageBoxSeam.h"

namespace ShellString {

int ShowNotice(HINSTANCE instance, HWND owner, UINT textId, UINT flags, const char* extra)
{
    const std::string text = LoadText(instance, textId) + extra;
    const std::string caption = LoadText(instance, IDS_VANTOR_NOTICE_CAPTION);
    return ShowMessageBox(owner, text.c_str(), caption.c_str(), flags);
}

}  // namespace ShellString
