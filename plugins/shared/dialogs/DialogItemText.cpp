/*
 * Sizes the buffer from the control's text length plus one byte for the terminator, then trims the
 * string to the count actually read.
 */
#include "plugins/shared/dialogs/DialogItemText.h"

std::string DialogItemText(HWND dialog, int id)
{
    const HWND item = GetDlgItem(dialog, id);
    const int length = GetWindowTextLengthA(item);
    if (length <= 0) return std::string();
    std::string text(static_cast<size_t>(length) + 1, '\0');
    const int read = GetWindowTextA(item, &text[0], length + 1);
    text.resize(static_cast<size_t>(read > 0 ? read : 0));
    return text;
}
