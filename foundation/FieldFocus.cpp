/*
 * Moves the focus with WM_NEXTDLGCTL, which also keeps the dialog's default button right; a
 * missing control is ignored.
 */
#include "foundation/FieldFocus.h"

namespace FieldFocus {

void Refuse(HWND dialog, int id)
{
    const HWND field = GetDlgItem(dialog, id);
    if (field == nullptr) return;
    SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(field), TRUE);
    SendMessageA(field, EM_SETSEL, 0, -1);
}

}  // namespace FieldFocus
