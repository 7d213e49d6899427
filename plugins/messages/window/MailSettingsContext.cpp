#include "plugins/messages/window/MailSettingsContext.h"

#include "foundation/protocol/MainWindowMessages.h"
#include "plugins/messages/window/NoticeContext.h"
#include "plugins/messages/window/QuelmResources.h"
#include "plugins/shared/dialogs/DialogCenterer.h"

#include <vector>

namespace {

std::string Text(const char* text)
{
    return text != nullptr ? text : "";
}

std::string ReadEdit(HWND dialog, int id)
{
    const HWND edit = GetDlgItem(dialog, id);
    const int length = GetWindowTextLengthA(edit);
    if (length <= 0) return std::string();
    std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
    const int read = GetWindowTextA(edit, text.data(), length + 1);
    return std::string(text.data(), static_cast<size_t>(read > 0 ? read : 0));
}

void FocusAll(HWND dialog, int id)
{
    const HWND edit = GetDlgItem(dialog, id);
    SetFocus(edit);
    SendMessageA(edit, EM_SETSEL, 0, -1);
}

}  // namespace

MailSettingsContext::MailSettingsContext(HINSTANCE instance, HWND owner, HWND centre,
                                         const char* goodText, const char* badText,
                                         const char* password, const char* sign, int interval)
    : instance_(instance), owner_(owner), centre_(centre), interval_(interval)
{
    values_.goodText = Text(goodText);
    values_.badText = Text(badText);
    values_.password = Text(password);
    values_.sign = Text(sign);
    if (owner_ != nullptr) SendMessageA(owner_, MainWindowMessage::UM_TIMERS_ENABLE, 0, 0);
}

MailSettingsContext::~MailSettingsContext()
{
    if (owner_ != nullptr) SendMessageA(owner_, MainWindowMessage::UM_TIMERS_ENABLE, 0, 1);
}

INT_PTR MailSettingsContext::Run()
{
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
    if (message == WM_INITDIALOG) {
        MailSettingsContext* context = reinterpret_cast<MailSettingsContext*>(lParam);
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        context->OnInit(dialog);
        return FALSE;  // the focus is set
    }
    MailSettingsContext* context =
        reinterpret_cast<MailSettingsContext*>(GetWindowLongPtrA(dialog, DWLP_USER));
    if (context == nullptr || message != WM_COMMAND) return FALSE;
    switch (LOWORD(wParam)) {
    case IDC_QUELM_SETTINGS_OK:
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
    SetDlgItemInt(dialog, IDC_QUELM_SETTINGS_INTERVAL, static_cast<UINT>(interval_), TRUE);
    SendDlgItemMessageA(dialog, IDC_QUELM_SETTINGS_INTERVAL, EM_LIMITTEXT, 2, 0);
    FocusAll(dialog, IDC_QUELM_SETTINGS_GOOD_TEXT);
}

int MailSettingsContext::OnOk(HWND dialog)
{
    MailSettingsForm form;
    form.goodText = ReadEdit(dialog, IDC_QUELM_SETTINGS_GOOD_TEXT);
    form.badText = ReadEdit(dialog, IDC_QUELM_SETTINGS_BAD_TEXT);
    form.password = ReadEdit(dialog, IDC_QUELM_SETTINGS_PASSWORD);
    form.sign = ReadEdit(dialog, IDC_QUELM_SETTINGS_SIGN);
    form.interval = ReadEdit(dialog, IDC_QUELM_SETTINGS_INTERVAL);
    const MailSettingsForm::Check check = form.Validate();
    NoticeContext notice(instance_, dialog);
    switch (check.fault) {
    case MailSettingsForm::kNone:
        values_ = form;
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
        if (!check.intervalText.empty())
            SetDlgItemTextA(dialog, IDC_QUELM_SETTINGS_INTERVAL, check.intervalText.c_str());
        FocusAll(dialog, IDC_QUELM_SETTINGS_INTERVAL);
        return 0;
    }
    return 0;
}
