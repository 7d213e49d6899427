/*
 * Lets the user pick a display period in a modal dialog. Run passes this object to DialogProc,
 * which selects the current period in the list and, on OK, writes the chosen one to period_; the
 * caller reads it with GetDisplayPeriod once Run has returned. The timer hold is a member, so it
 * lasts as long as the object and not just for Run.
 */
#include "plugins/messages/dialogs/DisplayPeriodDialogContext.h"

#include "plugins/messages/dialogs/DeadlineChoices.h"
#include "plugins/messages/dialogs/DialogResources.h"
#include "plugins/shared/dialogs/DialogCenterer.h"
#include "foundation/DialogContextOf.h"

DisplayPeriodDialogContext::DisplayPeriodDialogContext(HINSTANCE module, HWND host, HWND centre,
                                                       int32_t period)
    : module_(module), centre_(centre), period_(period), hold_(host)
{
}

INT_PTR DisplayPeriodDialogContext::Run(HWND parent)
{
    return DialogParts::Run(module_, IDD_QUELM_DISPLAY_PERIOD, parent, DialogProc, this);
}

INT_PTR CALLBACK DisplayPeriodDialogContext::DialogProc(HWND dialog, UINT message, WPARAM wParam,
                                                        LPARAM lParam)
{
    DisplayPeriodDialogContext* self =
        DialogContextOf<DisplayPeriodDialogContext>(dialog, message, lParam);
    // Windows sends messages such as WM_SETFONT before WM_INITDIALOG brings the context.
    if (self == nullptr) return 0;
    if (message == WM_INITDIALOG) {
        DialogCenterer::CenterInWorkArea(dialog, self->centre_);
        DialogParts::FillChoices(dialog, IDC_QUELM_PERIOD, self->module_,
                                 DeadlineChoices::DisplayPeriodIndex(self->period_));
        SendMessageA(dialog, DM_SETDEFID, IDC_QUELM_SEND, 0);
        SetFocus(GetDlgItem(dialog, IDC_QUELM_PERIOD));
        // 0 keeps the focus just set; a non-zero answer would let Windows choose the control.
        return 0;
    }
    if (message != WM_COMMAND) return 0;
    if (LOWORD(wParam) == IDC_QUELM_SEND) {
        // With nothing selected this is -1, which DisplayPeriod turns into 0.
        const LRESULT index = SendDlgItemMessageA(dialog, IDC_QUELM_PERIOD, CB_GETCURSEL, 0, 0);
        self->period_ = DeadlineChoices::DisplayPeriod(static_cast<int>(index));
        EndDialog(dialog, 1);
    }
    if (LOWORD(wParam) == IDCANCEL) EndDialog(dialog, 2);
    return 0;
}
