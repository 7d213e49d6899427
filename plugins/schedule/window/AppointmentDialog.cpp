/*
 * Moves an item's period, text, colour and private flag between a form object and the controls of
 * two dialogs. Opening lets the form prepare its fields and copies them to the controls; OK reads
 * the controls back, has the form check them, shows the normalised period and closes if the check
 * accepts. Meanwhile edit changes are filtered, and the private box and the white colour adjust
 * each other because they exclude one another. The host's timers are held at opening, so cancel
 * and an accepted check both have to resume them.
 */
#include "plugins/schedule/window/AppointmentDialog.h"

#include "foundation/LocalTime.h"
#include "foundation/MessageBoxSeam.h"
#include "foundation/protocol/MainWindowMessages.h"
#include "plugins/shared/dialogs/DateTimeFields.h"
#include "plugins/schedule/window/DravikResources.h"
#include "plugins/schedule/window/ScheduleStrings.h"
#include "foundation/ShiftJisCut.h"

#include <algorithm>
#include <ctime>
#include <string>

namespace {

struct ColourButton {
    int control;
    int icon;
    uint32_t colour;  // red in the low byte, as the records keep it
};

// Rgb(255, 168, 0) gives 0x00A8FF, the byte order of a Windows COLORREF.
constexpr uint32_t Rgb(uint32_t red, uint32_t green, uint32_t blue)
{
    return red | green << 8 | blue << 16;
}

// In the order of the template: two rows of eight.
const ColourButton kColours[16] = {
    {IDC_DRAVIK_GREEN, IDI_DRAVIK_GREEN, Rgb(0, 255, 0)},
    {IDC_DRAVIK_YELLOW_GREEN, IDI_DRAVIK_YELLOW_GREEN, Rgb(180, 255, 0)},
    {IDC_DRAVIK_LIGHT_GREEN, IDI_DRAVIK_LIGHT_GREEN, Rgb(172, 255, 160)},
    {IDC_DRAVIK_LIGHT_YELLOW, IDI_DRAVIK_LIGHT_YELLOW, Rgb(255, 255, 171)},
    {IDC_DRAVIK_YELLOW, IDI_DRAVIK_YELLOW, Rgb(255, 255, 0)},
    {IDC_DRAVIK_ORANGE, IDI_DRAVIK_ORANGE, Rgb(255, 168, 0)},
    {IDC_DRAVIK_BROWN, IDI_DRAVIK_BROWN, Rgb(128, 84, 0)},
    {IDC_DRAVIK_WHITE, IDI_DRAVIK_WHITE, Rgb(255, 255, 255)},
    {IDC_DRAVIK_RED, IDI_DRAVIK_RED, Rgb(255, 0, 115)},
    {IDC_DRAVIK_PURPLE, IDI_DRAVIK_PURPLE, Rgb(255, 0, 255)},
    {IDC_DRAVIK_PINK, IDI_DRAVIK_PINK, Rgb(255, 128, 255)},
    {IDC_DRAVIK_SKY_BLUE, IDI_DRAVIK_SKY_BLUE, Rgb(173, 255, 255)},
    {IDC_DRAVIK_AQUA, IDI_DRAVIK_AQUA, Rgb(0, 255, 214)},
    {IDC_DRAVIK_TEAL, IDI_DRAVIK_TEAL, Rgb(0, 200, 200)},
    {IDC_DRAVIK_LIGHT_PURPLE, IDI_DRAVIK_LIGHT_PURPLE, Rgb(156, 156, 255)},
    {IDC_DRAVIK_GREY, IDI_DRAVIK_GREY, Rgb(192, 192, 192)},
};

// FillPeriod pairs these with its list of form fields by position, so both must keep the order
// start date, start time, end date, end time.
const int kPeriodEdits[4] = {IDC_DRAVIK_START_DATE, IDC_DRAVIK_START_TIME, IDC_DRAVIK_END_DATE,
                             IDC_DRAVIK_END_TIME};
// The dialogs read at most 160 characters of an edit.
const int kFieldMax = 160;
const int kTextLimit = static_cast<int>(AppointmentForm::kTextLimit);
const int kTitleMax = 255;

// Null tells OnCommand that a control is not a colour button, and tells OnOK that no colour is
// checked.
const ColourButton* ButtonOf(int control)
{
    for (const ColourButton& button : kColours) {
        if (button.control == control) return &button;
    }
    return nullptr;
}

std::string EditText(HWND hwnd, int control)
{
    char text[kFieldMax + 1] = {};
    GetDlgItemTextA(hwnd, control, text, sizeof text);
    return text;
}

// The whole text of an edit in the system code page.
std::string WholeEditText(HWND edit)
{
    // The reported length can be larger than the real one, so the buffer is sized by it and then
    // cut to the number of bytes actually copied. An empty edit gives an empty string.
    const int length = GetWindowTextLengthA(edit);
    std::string text(static_cast<size_t>(std::max(length, 0)) + 1, '\0');
    const int copied = GetWindowTextA(edit, &text[0], static_cast<int>(text.size()));
    text.resize(static_cast<size_t>(std::max(copied, 0)));
    return text;
}

// Caret positions of an edit count characters: these turn them into bytes of the text in
// the system code page and back.
size_t BytesOfCharacters(const std::string& text, size_t characters)
{
    // Each step skips one character, of one or two bytes. For a two-byte character followed by a
    // one-byte one, 2 characters give 3 bytes. A lead byte that ends the text counts as a single
    // byte, so the result never passes the end of the text.
    size_t at = 0;
    for (size_t counted = 0; counted < characters && at < text.size(); ++counted)
        at += ShiftJisCut::IsLeadByte(static_cast<unsigned char>(text[at])) && at + 1 < text.size()
                  ? 2
                  : 1;
    return at;
}

size_t CharactersOfBytes(const std::string& text, size_t bytes)
{
    // The reverse walk: in a text of a two-byte and a one-byte character, 3 bytes give 2
    // characters.
    size_t characters = 0;
    for (size_t at = 0; at < bytes && at < text.size(); ++characters)
        at += ShiftJisCut::IsLeadByte(static_cast<unsigned char>(text[at])) ? 2 : 1;
    return characters;
}

int ControlOf(AppointmentForm::Field field)
{
    switch (field) {
    case AppointmentForm::kStartDate: return IDC_DRAVIK_START_DATE;
    case AppointmentForm::kStartTime: return IDC_DRAVIK_START_TIME;
    case AppointmentForm::kEndDate: return IDC_DRAVIK_END_DATE;
    case AppointmentForm::kEndTime: return IDC_DRAVIK_END_TIME;
    case AppointmentForm::kText: return IDC_DRAVIK_TEXT;
    default: return 0;
    }
}

AppointmentForm::Clock ClockNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local = {};
    // When the time cannot be split, the date falls back to 1 January of the first supported year
    // while the seconds still hold the present time. Otherwise tm_year counts from 1900 and tm_mon
    // from 0, hence the additions.
    if (!LocalTime::Split(now, &local))
        return {{LocalTime::kFirstYear, 1, 1}, static_cast<int32_t>(now)};
    return {{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday}, static_cast<int32_t>(now)};
}

void Enable(HWND hwnd, int control, bool enable)
{
    EnableWindow(GetDlgItem(hwnd, control), enable ? TRUE : FALSE);
}

bool IsChecked(HWND hwnd, int control)
{
    return IsDlgButtonChecked(hwnd, control) == BST_CHECKED;
}

}  // namespace

PeriodDialog::PeriodDialog(int templateId, HINSTANCE instance, HWND owner, HWND host,
                           AppointmentForm& form)
    : DialogObject(templateId, instance, owner), host_(host), form_(form)
{
}

INT_PTR PeriodDialog::OnEditChange(HWND hwnd, UINT, WPARAM wParam, LPARAM)
{
    // The low word of wParam is the control that changed. Edits other than the four period fields
    // are left alone, as the filter is meant for dates and times.
    const int control = LOWORD(wParam);
    if (control != IDC_DRAVIK_START_DATE && control != IDC_DRAVIK_START_TIME &&
        control != IDC_DRAVIK_END_DATE && control != IDC_DRAVIK_END_TIME)
        return 0;
    const std::string typed = EditText(hwnd, control);
    // The buffer has room for as many bytes as were typed plus the terminating zero, so the filter
    // may shorten the text but must not lengthen it.
    std::string filtered(typed.size() + 1, '\0');
    DateTimeFields::FilterDateTimeInput(typed.c_str(), &filtered[0]);
    filtered.resize(std::char_traits<char>::length(filtered.c_str()));
    // Leaving an unchanged text alone keeps the caret where it is. It also ends the chain of
    // change notifications, since setting the text below can raise another one for the same edit.
    if (filtered == typed) return 0;
    // The selection is read before the text is replaced, because replacing it loses the caret. It
    // is put back one character to the left, for the one character the filter took out: a caret at
    // 5 after a rejected key returns to 4, and one at 0 stays at 0.
    DWORD start = 0, end = 0;
    SendDlgItemMessageA(hwnd, control, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                        reinterpret_cast<LPARAM>(&end));
    SetDlgItemTextA(hwnd, control, filtered.c_str());
    SendDlgItemMessageA(hwnd, control, EM_SETSEL, start > 0 ? start - 1 : 0, end > 0 ? end - 1 : 0);
    return 0;
}

INT_PTR PeriodDialog::OnCancel(HWND, UINT, WPARAM, LPARAM)
{
    // The last argument is 1 to resume the timers and 0 to hold them, as FinishOpening does.
    // Cancel has to send it because it does not pass through Conclude.
    SendMessageA(host_, MainWindowMessage::UM_TIMERS_ENABLE, 0, 1);
    return 1;
}

void PeriodDialog::FillPeriod(HWND hwnd) const
{
    const std::string* fields[4] = {&form_.startDate, &form_.startTime, &form_.endDate,
                                    &form_.endTime};
    for (int i = 0; i < 4; ++i) SetDlgItemTextA(hwnd, kPeriodEdits[i], fields[i]->c_str());
}

// Only the form's four strings change here; whether they make a valid period is decided by the
// check that OnOK calls next.
void PeriodDialog::ReadPeriod(HWND hwnd)
{
    form_.startDate = EditText(hwnd, IDC_DRAVIK_START_DATE);
    form_.startTime = EditText(hwnd, IDC_DRAVIK_START_TIME);
    form_.endDate = EditText(hwnd, IDC_DRAVIK_END_DATE);
    form_.endTime = EditText(hwnd, IDC_DRAVIK_END_TIME);
}

void PeriodDialog::FinishOpening(HWND hwnd) const
{
    // The whole start time is selected, so the first key typed replaces it. Both OnInitDialog
    // methods return FALSE after this, which stops the dialog manager from moving the focus
    // elsewhere.
    const HWND startTime = GetDlgItem(hwnd, IDC_DRAVIK_START_TIME);
    SetFocus(startTime);
    SendMessageA(startTime, EM_SETSEL, 0, -1);
    SendMessageA(host_, MainWindowMessage::UM_TIMERS_ENABLE, 0, 0);
    if (form_.titleSuffix.empty()) return;
    char title[kTitleMax + 1] = {};
    GetWindowTextA(hwnd, title, sizeof title);
    // The suffix is added to the title from the dialog template, and the sum is cut to 255 bytes.
    // An empty suffix leaves the title untouched.
    std::string full = std::string(title) + form_.titleSuffix;
    if (full.size() > kTitleMax) full.resize(kTitleMax);
    SetWindowTextA(hwnd, full.c_str());
}

int PeriodDialog::Conclude(HWND hwnd, const AppointmentForm::Check& check) const
{
    // A refused check keeps the dialog open, so the timers stay held and the user is taken to the
    // field at fault.
    if (!check.accepted) {
        const HWND edit = GetDlgItem(hwnd, ControlOf(check.focus));
        SetFocus(edit);
        if (check.selectAll) SendMessageA(edit, EM_SETSEL, 0, -1);
        return 0;
    }
    // Both notices may appear, one after the other. They are shown before the timers resume, so
    // the host's timers stay held while a message box is open.
    if (check.startsLater) Notice(hwnd, IDS_DRAVIK_RESULT_LATER);
    if (check.overLimit) Notice(hwnd, IDS_DRAVIK_LIMIT_NOTICE);
    SendMessageA(host_, MainWindowMessage::UM_TIMERS_ENABLE, 0, 1);
    return 1;
}

void PeriodDialog::Notice(HWND hwnd, UINT textId) const
{
    ShowMessageBox(hwnd, LoadScheduleString(instance_, textId).c_str(),
                   LoadScheduleString(instance_, IDS_DRAVIK_LIMIT_CAPTION).c_str(),
                   MB_ICONINFORMATION | MB_TASKMODAL);
}

AppointmentDialog::AppointmentDialog(HINSTANCE instance, HWND owner, HWND host,
                                     AppointmentForm& form)
    : PeriodDialog(IDD_DRAVIK_APPOINTMENT, instance, owner, host, form)
{
    // Icon i belongs to kColours[i]; OnInitDialog relies on the same index. The icons are loaded
    // without LR_SHARED, so this object owns them and has to destroy them. An icon that fails to
    // load stays null.
    for (int i = 0; i < 16; ++i) {
        icons_[i] = static_cast<HICON>(
            LoadImageA(instance, MAKEINTRESOURCEA(kColours[i].icon), IMAGE_ICON, 16, 16, 0));
    }
}

AppointmentDialog::~AppointmentDialog()
{
    // A button does not take over an icon set with BM_SETIMAGE, so the icons are freed here.
    for (HICON icon : icons_) {
        if (icon != nullptr) DestroyIcon(icon);
    }
}

INT_PTR AppointmentDialog::OnInitDialog(HWND hwnd, UINT, WPARAM, LPARAM)
{
    // The form prepares its fields first, since everything below reads them. The text and private
    // flag are then kept as they were at opening, for comparison in OnTextChange.
    form_.OpenAppointment();
    originalText_ = form_.text;
    wasPrivate_ = form_.isPrivate;
    // This limit counts characters, while the form's limit is in bytes; FitText enforces the
    // latter on each change.
    SendDlgItemMessageA(hwnd, IDC_DRAVIK_TEXT, EM_LIMITTEXT, kTextLimit, 0);
    FillPeriod(hwnd);
    // Set before the text goes into the edit, because that can raise a change notification and
    // FitText would then compare with a stale length.
    textBytes_ = form_.text.size();
    SetDlgItemTextA(hwnd, IDC_DRAVIK_TEXT, form_.text.c_str());
    for (int i = 0; i < 16; ++i) {
        SendDlgItemMessageA(hwnd, kColours[i].control, BM_SETIMAGE, IMAGE_ICON,
                            reinterpret_cast<LPARAM>(icons_[i]));
    }
    // Green stands in for a stored colour that matches none of the sixteen.
    int current = IDC_DRAVIK_GREEN;
    for (const ColourButton& button : kColours) {
        if (button.colour == form_.colour) current = button.control;
    }
    SelectColour(hwnd, current);
    // Applies the rule between white and the private box for the initial colour. It runs before
    // the box gets its own state, because choosing white clears the box.
    OnColourButton(hwnd, current);
    CheckDlgButton(hwnd, IDC_DRAVIK_PRIVATE, form_.isPrivate ? BST_CHECKED : BST_UNCHECKED);
    // An item that opens with a text and is not private starts with the box disabled, as does
    // every item in another user's column.
    const bool keepsPublicText = !originalText_.empty() && !form_.isPrivate;
    if (!form_.ownColumn || keepsPublicText) Enable(hwnd, IDC_DRAVIK_PRIVATE, false);
    // White is offered only with full rights and only while the item is not private.
    ShowWindow(GetDlgItem(hwnd, IDC_DRAVIK_WHITE),
               form_.fullRight && !form_.isPrivate ? SW_SHOW : SW_HIDE);
    FinishOpening(hwnd);
    return FALSE;  // the focus is set
}

INT_PTR AppointmentDialog::OnEditChange(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == IDC_DRAVIK_TEXT) {
        OnTextChange(hwnd);
        return 0;
    }
    return PeriodDialog::OnEditChange(hwnd, msg, wParam, lParam);
}

INT_PTR AppointmentDialog::OnOK(HWND hwnd, UINT, WPARAM, LPARAM)
{
    ReadPeriod(hwnd);
    form_.text = WholeEditText(GetDlgItem(hwnd, IDC_DRAVIK_TEXT));
    // The first colour, green, is the fallback when no button is checked.
    form_.colour = kColours[0].colour;
    if (const ColourButton* button = ButtonOf(CheckedColour(hwnd))) form_.colour = button->colour;
    form_.isPrivate = IsChecked(hwnd, IDC_DRAVIK_PRIVATE) ? 1 : 0;
    const AppointmentForm::Check check = form_.CheckAppointment(ClockNow());
    // Runs for a refused check too, so the user corrects the same values the form has judged.
    FillPeriod(hwnd);  // the fields as the check normalised them
    return Conclude(hwnd, check);
}

INT_PTR AppointmentDialog::OnCommand(HWND hwnd, UINT, WPARAM wParam, LPARAM)
{
    const int control = LOWORD(wParam);
    if (control == IDC_DRAVIK_PRIVATE)
        OnPrivateBox(hwnd);
    else if (ButtonOf(control) != nullptr)
        OnColourButton(hwnd, control);
    return 0;
}

void AppointmentDialog::SelectColour(HWND hwnd, int control) const
{
    // Sets every button itself, so exactly one stays checked whatever was checked before.
    for (const ColourButton& button : kColours) {
        CheckDlgButton(hwnd, button.control,
                       button.control == control ? BST_CHECKED : BST_UNCHECKED);
    }
}

int AppointmentDialog::CheckedColour(HWND hwnd) const
{
    for (const ColourButton& button : kColours) {
        if (IsChecked(hwnd, button.control)) return button.control;
    }
    return 0;
}

void AppointmentDialog::OnColourButton(HWND hwnd, int control) const
{
    // White cannot be private: choosing it clears the box and disables it. Another colour enables
    // the box again, but only in the user's own column. A box that is already checked is left as
    // it is.
    if (control == IDC_DRAVIK_WHITE) {
        CheckDlgButton(hwnd, IDC_DRAVIK_PRIVATE, BST_UNCHECKED);
        Enable(hwnd, IDC_DRAVIK_PRIVATE, false);
        return;
    }
    if (!IsChecked(hwnd, IDC_DRAVIK_PRIVATE))
        Enable(hwnd, IDC_DRAVIK_PRIVATE, form_.ownColumn != 0);
}

void AppointmentDialog::OnPrivateBox(HWND hwnd) const
{
    // The other half of the white rule: a private item hides the white button, and clearing the
    // box brings it back only with full rights.
    const HWND white = GetDlgItem(hwnd, IDC_DRAVIK_WHITE);
    if (!IsChecked(hwnd, IDC_DRAVIK_PRIVATE)) {
        if (form_.fullRight) ShowWindow(white, SW_SHOW);
        return;
    }
    ShowWindow(white, SW_HIDE);
    // White may have been the choice when the box was checked. Its button is now hidden, so the
    // selection moves to green.
    if (CheckedColour(hwnd) == IDC_DRAVIK_WHITE) SelectColour(hwnd, IDC_DRAVIK_GREEN);
}

void AppointmentDialog::FitText(HWND hwnd)
{
    const HWND edit = GetDlgItem(hwnd, IDC_DRAVIK_TEXT);
    std::string text = WholeEditText(edit);
    DWORD caretCharacters = 0;
    // Only the end of the selection is asked for, which is the caret after typing. The position
    // counts characters, whereas the form's FitText works on bytes.
    SendMessageW(edit, EM_GETSEL, 0, reinterpret_cast<LPARAM>(&caretCharacters));
    size_t caret = BytesOfCharacters(text, caretCharacters);
    if (AppointmentForm::FitText(&text, &caret, textBytes_)) {
        // Stored before the edit is changed, so that a notification raised by the replacement
        // finds the new length.
        textBytes_ = text.size();
        SetWindowTextA(edit, text.c_str());
        // Converted against the fitted text, since the form may have changed both the text and the
        // caret.
        const WPARAM at = CharactersOfBytes(text, caret);
        SendMessageW(edit, EM_SETSEL, at, static_cast<LPARAM>(at));
        MessageBeep(MB_OK);
    }
    // The next change is measured against this length, so it is stored even when nothing had to be
    // cut.
    textBytes_ = text.size();
}

void AppointmentDialog::OnTextChange(HWND hwnd)
{
    FitText(hwnd);
    // An item that opened without a text has no earlier text to compare with, so its private box
    // is not touched here.
    if (originalText_.empty()) return;
    if (EditText(hwnd, IDC_DRAVIK_TEXT) != originalText_) {
        Enable(hwnd, IDC_DRAVIK_PRIVATE,
               form_.ownColumn && CheckedColour(hwnd) != IDC_DRAVIK_WHITE);
    } else if (!wasPrivate_) {
        Enable(hwnd, IDC_DRAVIK_PRIVATE, false);
    }
}

ResultDialog::ResultDialog(HINSTANCE instance, HWND owner, HWND host, AppointmentForm& form)
    : PeriodDialog(IDD_DRAVIK_RESULT, instance, owner, host, form)
{
}

INT_PTR ResultDialog::OnInitDialog(HWND hwnd, UINT, WPARAM, LPARAM)
{
    form_.OpenResult();
    FillPeriod(hwnd);
    // The planned period and the item's text are shown for reference only; OnOK reads back just
    // the four period fields.
    const std::string shown = form_.planFrom + " ～ " + form_.planTo + "\r\n" + form_.text;
    SetDlgItemTextA(hwnd, IDC_DRAVIK_TEXT, shown.c_str());
    FinishOpening(hwnd);
    return FALSE;  // the focus is set
}

INT_PTR ResultDialog::OnOK(HWND hwnd, UINT, WPARAM, LPARAM)
{
    ReadPeriod(hwnd);
    const AppointmentForm::Check check = form_.CheckResult(ClockNow());
    FillPeriod(hwnd);  // the fields as the check normalised them
    return Conclude(hwnd, check);
}
