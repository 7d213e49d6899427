/*
 * Runs the three modal dialogs of the calendar and carries their results into the view's table and
 * model. Each Open function passes the view as the dialog's init parameter, and the dialog
 * procedure gets it back through DialogContextOf before it fills the controls or acts on a button.
 * The two holiday dialogs edit the table in memory, save it as a whole, report a failed save
 * through the view and have the calendar window repainted. The month jump only moves the view and
 * leaves the repaint to its caller. The weekday dialog also keeps file-level state for its
 * subclassed radio buttons, which relies on one such dialog being open at a time.
 */
#include "plugins/calendar/window/CalendarDialogs.h"

#include "foundation/DateText.h"
#include "plugins/calendar/window/CalendarResources.h"
#include "plugins/calendar/window/CalendarView.h"
#include "foundation/DialogContextOf.h"
#include "foundation/EditByteLimit.h"
#include "foundation/ResourceText.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Shown as the text of a weekday radio button to point at the one last used.
const char kMarker[] = "←";
// Shorter than HolidayTable::kNameSize, so a full entry and its NUL fit the name buffers below.
const int kEntryNameLimit = 30;

// Radio buttons of the weekday types dialog, Sunday first: normal, holiday, other.
const int kWeekdayRadios[HolidayTable::kWeekdays][3] = {
    {IDC_CALENDAR_SUNDAY_NORMAL, IDC_CALENDAR_SUNDAY_HOLIDAY, IDC_CALENDAR_SUNDAY_OTHER},
    {IDC_CALENDAR_MONDAY_NORMAL, IDC_CALENDAR_MONDAY_HOLIDAY, IDC_CALENDAR_MONDAY_OTHER},
    {IDC_CALENDAR_TUESDAY_NORMAL, IDC_CALENDAR_TUESDAY_HOLIDAY, IDC_CALENDAR_TUESDAY_OTHER},
    {IDC_CALENDAR_WEDNESDAY_NORMAL, IDC_CALENDAR_WEDNESDAY_HOLIDAY, IDC_CALENDAR_WEDNESDAY_OTHER},
    {IDC_CALENDAR_THURSDAY_NORMAL, IDC_CALENDAR_THURSDAY_HOLIDAY, IDC_CALENDAR_THURSDAY_OTHER},
    {IDC_CALENDAR_FRIDAY_NORMAL, IDC_CALENDAR_FRIDAY_HOLIDAY, IDC_CALENDAR_FRIDAY_OTHER},
    {IDC_CALENDAR_SATURDAY_NORMAL, IDC_CALENDAR_SATURDAY_HOLIDAY, IDC_CALENDAR_SATURDAY_OTHER},
};

// The day the dialog edits: the pressed day.
LocalDate::Date PressedDay(CalendarView& view)
{
    // FromTime leaves the date alone when it fails, so this first supported day is then the one
    // edited.
    LocalDate::Date date = {CalendarDateModel::kFirstYear, 1, 1};
    LocalDate::FromTime(view.Model().RangeStart(), &date);
    return date;
}

// --- holiday entry ---

void InitHolidayEntry(HWND dialog, CalendarView& view)
{
    const LocalDate::Date day = PressedDay(view);
    EditByteLimit::ApplyToItem(dialog, IDC_CALENDAR_ENTRY_NAME, kEntryNameLimit);
    // This style does not check itself on a click; HolidayEntryProc toggles the box by hand.
    SendDlgItemMessageA(dialog, IDC_CALENDAR_ENTRY_DELETE, BM_SETSTYLE, BS_3STATE, TRUE);
    const std::string caption =
        std::to_string(day.month) + LoadText(view.Module(), IDS_CALENDAR_MONTH) +
        std::to_string(day.day) + LoadText(view.Module(), IDS_CALENDAR_DAY_ENTRY);
    SetWindowTextA(dialog, caption.c_str());
    char name[HolidayTable::kNameSize];
    // An unregistered date gives -1, which falls through to the normal radio button below. Its
    // Delete box is disabled, as there is nothing to remove.
    const int type = view.Table().TypeOf(day);
    if (view.Table().NameOf(day, name)) {
        SetDlgItemTextA(dialog, IDC_CALENDAR_ENTRY_NAME, name);
    } else {
        EnableWindow(GetDlgItem(dialog, IDC_CALENDAR_ENTRY_DELETE), FALSE);
    }
    const int radio = type == kDayHoliday ? IDC_CALENDAR_ENTRY_HOLIDAY
                      : type == kDayOther ? IDC_CALENDAR_ENTRY_OTHER
                                          : IDC_CALENDAR_ENTRY_NORMAL;
    CheckRadioButton(dialog, IDC_CALENDAR_ENTRY_NORMAL, IDC_CALENDAR_ENTRY_OTHER, radio);
    SetFocus(GetDlgItem(dialog, radio));
    CentreDialogOnWindow(dialog, view.Window());
}

// With neither of the other two buttons checked, the type is normal.
int CheckedType(HWND dialog)
{
    if (IsDlgButtonChecked(dialog, IDC_CALENDAR_ENTRY_HOLIDAY) == BST_CHECKED) return kDayHoliday;
    if (IsDlgButtonChecked(dialog, IDC_CALENDAR_ENTRY_OTHER) == BST_CHECKED) return kDayOther;
    return kDayNormal;
}

// Registers or removes the pressed day, this year only or every year; the table is saved
// once, and an edit that did not reach the shared folder is shown.
void ApplyHolidayEntry(HWND dialog, CalendarView& view, bool everyYear)
{
    const bool remove = IsDlgButtonChecked(dialog, IDC_CALENDAR_ENTRY_DELETE) == BST_CHECKED;
    char name[HolidayTable::kNameSize] = "";
    // Only a registration needs a name. With an empty one the dialog stays open and the focus goes
    // to the name field.
    if (!remove) {
        GetDlgItemTextA(dialog, IDC_CALENDAR_ENTRY_NAME, name, sizeof name);
        if (name[0] == '\0') {
            SetFocus(GetDlgItem(dialog, IDC_CALENDAR_ENTRY_NAME));
            return;
        }
    }
    // EndDialog only marks the dialog for closing; it is destroyed after the procedure returns, so
    // CheckedType can still read the radio buttons below.
    EndDialog(dialog, 1);
    const LocalDate::Date day = PressedDay(view);
    LocalDate::Date dates[HolidayTable::kEveryYearMax];
    int count = 1;
    dates[0] = day;
    // Replaces the single date in the array. For 29 February this gives the 10 leap years from
    // 1992 to 2028, for other days 40 dates.
    if (everyYear) count = HolidayTable::EveryYear(day.month, day.day, dates);
    const int type = CheckedType(dialog);
    HolidayTable& table = view.Table();
    int edited = 1;
    // Stops at the first edit that runs out of memory; the dates handled before it stay changed.
    for (int i = 0; i < count && edited; ++i) {
        if (remove) {
            edited = table.Remove(dates[i]);
            view.Model().ResetDateType(table, dates[i]);
        } else {
            edited = table.Put(name, type, dates[i]);
        }
    }
    // Saving once after the loop sends the block a single time even for 40 dates. It also runs
    // after a stopped loop, so the edits that did succeed are stored, while the user is still
    // warned.
    const int saved = table.Save();
    view.ReportSaved(edited && saved);
    InvalidateRect(view.Window(), nullptr, TRUE);
}

// Returns FALSE from WM_INITDIALOG so that the focus set by InitHolidayEntry stays where it is;
// TRUE would let the dialog manager move it.
INT_PTR CALLBACK HolidayEntryProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    CalendarView* view = DialogContextOf<CalendarView>(dialog, message, lParam);
    if (message == WM_INITDIALOG && view) {
        InitHolidayEntry(dialog, *view);
        return FALSE;
    }
    if (message != WM_COMMAND || !view) return FALSE;
    switch (LOWORD(wParam)) {
    case IDC_CALENDAR_ENTRY_DELETE: {
        const bool checked = IsDlgButtonChecked(dialog, IDC_CALENDAR_ENTRY_DELETE) == BST_CHECKED;
        CheckDlgButton(dialog, IDC_CALENDAR_ENTRY_DELETE, checked ? BST_UNCHECKED : BST_CHECKED);
        break;
    }
    case IDC_CALENDAR_ENTRY_THIS_YEAR: ApplyHolidayEntry(dialog, *view, false); break;
    case IDC_CALENDAR_ENTRY_EVERY_YEAR: ApplyHolidayEntry(dialog, *view, true); break;
    case IDCANCEL: EndDialog(dialog, 2); break;
    default: break;
    }
    return FALSE;
}

// --- weekday types ---

WNDPROC g_radioProc = nullptr;
// The radio button that last carried the marker, or null before the first one is marked.
HWND g_markedRadio = nullptr;

// Moves the marker: the former button is blanked first, so at most one button shows it.
void MarkRadio(HWND radio)
{
    if (g_markedRadio && g_markedRadio != radio) SetWindowTextA(g_markedRadio, "");
    SetWindowTextA(radio, kMarker);
    g_markedRadio = radio;
}

// Keeps the marker with the keyboard focus. When an arrow key moves the focus, the button left
// behind is blanked at once and the new one is marked when the key comes up. Each message still
// goes on to the button's own procedure, which does the real work.
LRESULT CALLBACK WeekdayRadioProc(HWND radio, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_KILLFOCUS) {
        SetWindowTextA(radio, "");
        g_markedRadio = radio;
    } else if (message == WM_KEYUP) {
        MarkRadio(radio);
    }
    return CallWindowProcA(g_radioProc, radio, message, wParam, lParam);
}

// Checks one button per weekday, then subclasses all 21 so that the marker can follow the focus.
// The column number is the DayType value itself, so the columns of kWeekdayRadios must keep the
// order of that enum.
void InitWeekdayTypes(HWND dialog, CalendarView& view)
{
    for (int weekday = 0; weekday < HolidayTable::kWeekdays; ++weekday) {
        const int type = view.Table().WeekdayType(weekday);
        for (int column = 0; column < 3; ++column) {
            CheckDlgButton(dialog, kWeekdayRadios[weekday][column],
                           column == type ? BST_CHECKED : BST_UNCHECKED);
        }
    }
    // A handle left from an earlier opening belongs to a destroyed window and must not be written
    // to.
    g_markedRadio = nullptr;
    for (const auto& radios : kWeekdayRadios) {
        for (int id : radios) {
            const HWND radio = GetDlgItem(dialog, id);
            const WNDPROC previous = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
                radio, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WeekdayRadioProc)));
            // One saved procedure serves all the buttons and later openings too, as they share a
            // window class.
            if (!g_radioProc) g_radioProc = previous;
        }
    }
    // The dialog starts on Sunday's checked button, with marker and focus together.
    const HWND sunday = GetDlgItem(dialog, kWeekdayRadios[0][view.Table().WeekdayType(0)]);
    MarkRadio(sunday);
    SetFocus(sunday);
    CentreDialogOnWindow(dialog, view.Window());
}

// Collects the seven choices, stores them and lets the model take them over before the repaint.
// The new types stay in the table and on the screen even when the save fails; the user is only
// warned.
void ApplyWeekdayTypes(HWND dialog, CalendarView& view)
{
    int types[HolidayTable::kWeekdays];
    for (int weekday = 0; weekday < HolidayTable::kWeekdays; ++weekday) {
        // Starting from the present type keeps a weekday unchanged if none of its buttons is
        // checked.
        types[weekday] = view.Table().WeekdayType(weekday);
        for (int column = 0; column < 3; ++column) {
            if (IsDlgButtonChecked(dialog, kWeekdayRadios[weekday][column]) == BST_CHECKED) {
                types[weekday] = column;
            }
        }
    }
    view.Table().SetWeekdayTypes(types);
    view.ReportSaved(view.Table().Save());
    view.Model().ApplyWeekdayTypes(view.Table());
    InvalidateRect(view.Window(), nullptr, TRUE);
    EndDialog(dialog, 1);
}

// OK stores the types and Cancel drops them. A click on a radio button changes nothing in the
// table yet; it only moves the marker.
INT_PTR CALLBACK WeekdayTypeProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    CalendarView* view = DialogContextOf<CalendarView>(dialog, message, lParam);
    if (message == WM_INITDIALOG && view) {
        InitWeekdayTypes(dialog, *view);
        return FALSE;
    }
    if (message != WM_COMMAND || !view) return FALSE;
    const int id = LOWORD(wParam);
    if (id == IDOK) {
        ApplyWeekdayTypes(dialog, *view);
    } else if (id == IDCANCEL) {
        EndDialog(dialog, 2);
    } else if (HIWORD(wParam) == BN_CLICKED && IsDlgButtonChecked(dialog, id) == BST_CHECKED) {
        MarkRadio(GetDlgItem(dialog, id));
    }
    return FALSE;
}

// --- month jump ---

void InitMonthJump(HWND dialog, CalendarView& view)
{
    const CalendarDateModel& model = view.Model();
    // The years are added in ascending order because MonthJumpProc turns the list index back into
    // a year by adding kFirstYear.
    for (int year = CalendarDateModel::kFirstYear; year <= CalendarDateModel::kLastYear; ++year) {
        // A year is named by the era in which it ends.
        const std::string text = model.YearLabel(year, 12);
        SendDlgItemMessageA(dialog, IDC_CALENDAR_JUMP_YEAR, CB_ADDSTRING, 0,
                            reinterpret_cast<LPARAM>(text.c_str()));
    }
    for (int month = 1; month <= 12; ++month) {
        const std::string text = std::to_string(month);
        SendDlgItemMessageA(dialog, IDC_CALENDAR_JUMP_MONTH, CB_ADDSTRING, 0,
                            reinterpret_cast<LPARAM>(text.c_str()));
    }
    const CalendarClock::Now now = view.Clock().LocalNow();
    // A clock outside the supported years is clamped, so that the preselected index exists in the
    // list.
    int year = now.year < CalendarDateModel::kFirstYear  ? CalendarDateModel::kFirstYear
               : now.year > CalendarDateModel::kLastYear ? CalendarDateModel::kLastYear
                                                         : now.year;
    SendDlgItemMessageA(dialog, IDC_CALENDAR_JUMP_YEAR, CB_SETCURSEL,
                        year - CalendarDateModel::kFirstYear, 0);
    SendDlgItemMessageA(dialog, IDC_CALENDAR_JUMP_MONTH, CB_SETCURSEL, now.month - 1, 0);
    CentreDialogOnWindow(dialog, view.Window());
    SetFocus(GetDlgItem(dialog, IDC_CALENDAR_JUMP_YEAR));
}

// Turns the two list indices into a year and a month for JumpTo. Without a selection in either
// list, OK closes the dialog and the month stays.
INT_PTR CALLBACK MonthJumpProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    CalendarView* view = DialogContextOf<CalendarView>(dialog, message, lParam);
    if (message == WM_INITDIALOG && view) {
        InitMonthJump(dialog, *view);
        return FALSE;
    }
    if (message != WM_COMMAND || !view) return FALSE;
    if (LOWORD(wParam) == IDOK) {
        const LRESULT year =
            SendDlgItemMessageA(dialog, IDC_CALENDAR_JUMP_YEAR, CB_GETCURSEL, 0, 0);
        const LRESULT month =
            SendDlgItemMessageA(dialog, IDC_CALENDAR_JUMP_MONTH, CB_GETCURSEL, 0, 0);
        if (year != CB_ERR && month != CB_ERR) {
            view->JumpTo(CalendarDateModel::kFirstYear + static_cast<int>(year),
                         static_cast<int>(month) + 1);
        }
        EndDialog(dialog, 1);
    } else if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, 0);
    }
    return FALSE;
}

}  // namespace

// Halves the difference in size on each axis: over a window from 0 to 100, a dialog 300 wide
// starts at -100, which is then moved to 0.
void CentreDialogOnWindow(HWND dialog, HWND window)
{
    RECT own, over;
    GetWindowRect(dialog, &own);
    GetWindowRect(window, &over);
    const int width = own.right - own.left;
    const int height = own.bottom - own.top;
    int left = over.left + ((over.right - over.left) - width) / 2;
    int top = over.top + ((over.bottom - over.top) - height) / 2;
    const int right = GetSystemMetrics(SM_CXFULLSCREEN);
    // SM_CYFULLSCREEN leaves out the caption of a maximised window, so its height is added back.
    const int bottom = GetSystemMetrics(SM_CYFULLSCREEN) + GetSystemMetrics(SM_CYCAPTION);
    if (left + width > right) left = right - width;
    if (top + height > bottom) top = bottom - height;
    // Checked last, so a dialog larger than the screen keeps its top left corner visible and runs
    // over at the right or bottom.
    if (left < 0) left = 0;
    if (top < 0) top = 0;
    MoveWindow(dialog, left, top, width, height, TRUE);
}

// DialogBoxParamA returns only after the dialog has closed, so the view's address stays valid for
// the procedure throughout.
INT_PTR OpenHolidayEntryDialog(CalendarView& view)
{
    return DialogBoxParamA(view.Module(), MAKEINTRESOURCEA(IDD_CALENDAR_HOLIDAY_ENTRY),
                           view.Window(), HolidayEntryProc, reinterpret_cast<LPARAM>(&view));
}

INT_PTR OpenWeekdayTypeDialog(CalendarView& view)
{
    return DialogBoxParamA(view.Module(), MAKEINTRESOURCEA(IDD_CALENDAR_WEEKDAY_TYPES),
                           view.Window(), WeekdayTypeProc, reinterpret_cast<LPARAM>(&view));
}

INT_PTR OpenMonthJumpDialog(CalendarView& view)
{
    return DialogBoxParamA(view.Module(), MAKEINTRESOURCEA(IDD_CALENDAR_MONTH_JUMP), view.Window(),
                           MonthJumpProc, reinterpret_cast<LPARAM>(&view));
}
