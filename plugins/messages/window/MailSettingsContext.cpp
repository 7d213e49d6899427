/*
 * Runs a modal dialog on a private copy of the mail settings. The constructor copies the caller's
 * strings, Run shows the dialog, OnInit fills its fields from the copy, and OnOk replaces the copy
 * only when the whole form passes its check. The caller then reads the result with GetValues,
 * which after Cancel still gives the values passed in.
 */
#include "plugins/messages/window/MailSettingsContext.h"

#include "plugins/messages/window/NoticeContext.h"
#include "plugins/messages/window/QuelmResources.h"
#include "plugins/shared/dialogs/DialogCenterer.h"
#include "foundation/DialogContextOf.h"
#include "plugins/shared/dialogs/DialogItemText.h"

namespace {

std::string Text(const char* text)
{
    // A std::string must not be built from a null pointer, so null becomes an empty text.
    return text != nullptr ? text : "";
}

void FocusAll(HWND dialog, int id)
{
    const HWND edit = GetDlgItem(dialog, id);
    SetFocus(edit);
    // 0 to -1 selects the whole text, so that typing replaces it.
    SendMessageA(edit, EM_SETSEL, 0, -1);
}

}  // namespace

MailSettingsContext::MailSettingsContext(HINSTANCE instance, HWND owner, HWND centre,
                                         const char* goodText, const char* badText,
                                         const char* password, const char* sign, int interval)
    : instance_(instance), owner_(owner), centre_(centre), interval_(interval), timers_(owner)
{
    values_.goodText = Text(goodText);
    values_.badText = Text(badText);
    values_.password = Text(password);
    values_.sign = Text(sign);
}

INT_PTR MailSettingsContext::Run()
{
    // The object travels as the dialog's init parameter, from which DialogProc gets its context.
    return DialogBoxParamA(instance_, MAKEINTRESOURCEA(IDD_QUELM_MAIL_SETTINGS), owner_, DialogProc,
                           reinterpret_cast<LPARAM>(this));
}

void MailSettingsContext::GetValues(std::string* goodText, std::string* badText,
                                    std::string* password, std::string* sign, int* interval) const
{
    if (goodText != nullptr) *goodText = values_.goodText;
    if (badText != nullptr) *badText = values_.badText;
    if (password != nullptr) *password = values_.password;
    if (sign != nullptr) *sign = values_.sign;
    if (interval != nullptr) *interval = interval_;
}

INT_PTR CALLBACK MailSettingsContext::DialogProc(HWND dialog, UINT message, WPARAM wParam,
                                                 LPARAM lParam)
{
    MailSettingsContext* context = DialogContextOf<MailSettingsContext>(dialog, message, lParam);
    // A message without a context is left to the default handling.
    if (context == nullptr) return FALSE;
    if (message == WM_INITDIALOG) {
        context->OnInit(dialog);
        return FALSE;  // the focus is set
    }
    if (message != WM_COMMAND) return FALSE;
    switch (LOWORD(wParam)) {
    case IDC_QUELM_SETTINGS_OK:
        // When OnOk returns 0 the dialog stays open for a correction.
        if (context->OnOk(dialog)) EndDialog(dialog, IDOK);
        return TRUE;
    case IDCANCEL: EndDialog(dialog, IDCANCEL); return TRUE;
    default: return FALSE;
    }
}

void MailSettingsContext::OnInit(HWND dialog)
{
    DialogCenterer::CenterInWorkArea(dialog, centre_);
    SetDlgItemTextA(dialog, IDC_QUELM_SETTINGS_GOOD_TEXT, values_.goodText.c_str());
    SetDlgItemTextA(dialog, IDC_QUELM_SETTINGS_BAD_TEXT, values_.badText.c_str());
    SetDlgItemTextA(dialog, IDC_QUELM_SETTINGS_SIGN, values_.sign.c_str());
    SetDlgItemTextA(dialog, IDC_QUELM_SETTINGS_PASSWORD, values_.password.c_str());
    // TRUE writes the number as signed, so a negative one shows its minus sign.
    SetDlgItemInt(dialog, IDC_QUELM_SETTINGS_INTERVAL, static_cast<UINT>(interval_), TRUE);
    // The limit of two characters holds for typing; it does not shorten the number just set.
    SendDlgItemMessageA(dialog, IDC_QUELM_SETTINGS_INTERVAL, EM_LIMITTEXT, 2, 0);
    FocusAll(dialog, IDC_QUELM_SETTINGS_GOOD_TEXT);
}

int MailSettingsContext::OnOk(HWND dialog)
{
    // The fields go into a form of their own, so a failed check leaves values_ untouched.
    MailSettingsForm form;
    form.goodText = DialogItemText(dialog, IDC_QUELM_SETTINGS_GOOD_TEXT);
    form.badText = DialogItemText(dialog, IDC_QUELM_SETTINGS_BAD_TEXT);
    form.password = DialogItemText(dialog, IDC_QUELM_SETTINGS_PASSWORD);
    form.sign = DialogItemText(dialog, IDC_QUELM_SETTINGS_SIGN);
    form.interval = DialogItemText(dialog, IDC_QUELM_SETTINGS_INTERVAL);
    const MailSettingsForm::Check check = form.Validate();
    NoticeContext notice(instance_, dialog);
    switch (check.fault) {
    case MailSettingsForm::kNone:
        values_ = form;
        // The accepted interval is kept as a number in interval_ alone; its text is dropped so
        // that there are not two copies.
        values_.interval.clear();
        interval_ = check.interval;
        return 1;
    case MailSettingsForm::kGoodText:
        notice.ShowNoText();
        FocusAll(dialog, IDC_QUELM_SETTINGS_GOOD_TEXT);
        return 0;
    case MailSettingsForm::kBadText:
        notice.ShowNoText();
        FocusAll(dialog, IDC_QUELM_SETTINGS_BAD_TEXT);
        return 0;
    case MailSettingsForm::kPassword:
        notice.ShowNoPassword();
        FocusAll(dialog, IDC_QUELM_SETTINGS_PASSWORD);
        return 0;
    case MailSettingsForm::kInterval:
        // The check may supply a replacement text for the field; when that is empty, what the user
        // typed stays. No notice is shown here.
        if (!check.intervalText.empty())
            SetDlgItemTextA(dialog, IDC_QUELM_SETTINGS_INTERVAL, check.intervalText.c_str());
        FocusAll(dialog, IDC_QUELM_SETTINGS_INTERVAL);
        return 0;
    }
    return 0;
}
