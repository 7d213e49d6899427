/*
 * Runs the modal administration dialogs for the update check, the date format, the permission
 * matrix and the logged-on users. Each public function hands the Application to its dialog through
 * Run, and the procedure fetches it back on every message. The first two store through Application
 * when OK is pressed; permissions go to the server or to the local organisation data, by access
 * mode. The users dialog refreshes on a timer and keeps its selection in the server's user list
 * and its widths and sort order in Application, from which each refill restores them.
 */
#include "host/shell/AdminDialogs.h"

#include "foundation/DateText.h"
#include "foundation/DialogContextOf.h"
#include "foundation/LocalTime.h"
#include "foundation/MessageBoxSeam.h"
#include "host/data/DataAccess.h"
#include "host/data/OrgData.h"
#include "host/shell/Application.h"
#include "host/shell/LogonUsersOrder.h"
#include "host/shell/MainWindowCommands.h"
#include "host/shell/ShellStrings.h"
#include "host/shell/VantorResources.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace {

// Both limits are themselves accepted.
const int kMinimumInterval = 10;
const int kMaximumInterval = 7200;
const int kFormatCount = 12;
// The permission matrix is kLevels by kLevels, stored row after row; the ids of its lists follow
// the same order.
const int kLevels = 5;

void ShowAdminError(Application& app, HWND owner, UINT textId)
{
    const std::string text = LoadText(app.GetInstance(), textId);
    const std::string caption = LoadText(app.GetInstance(), IDS_VANTOR_NOTICE_CAPTION);
    ShowMessageBox(owner, text.c_str(), caption.c_str(), MB_ICONERROR);
}

// The update check ---------------------------------------------------------------------------

void EnableInterval(HWND dialog, bool on)
{
    EnableWindow(GetDlgItem(dialog, IDC_VANTOR_INTERVAL), on);
}

// The radio buttons only enable or disable the interval field; nothing is stored before OK, so
// Cancel needs no undo.
INT_PTR CALLBACK UpdateCheckProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    Application* app = DialogContextOf<Application>(dialog, message, lParam);
    if (!app) return FALSE;
    if (message == WM_INITDIALOG) {
        const bool on = app->GetAutoCheckOff() == 0;
        SetDlgItemInt(dialog, IDC_VANTOR_INTERVAL, static_cast<UINT>(app->GetUpdateInterval()),
                      FALSE);
        // Fifteen characters and the terminator fill the 16-byte buffer that OK reads into.
        SendDlgItemMessageA(dialog, IDC_VANTOR_INTERVAL, EM_LIMITTEXT, 15, 0);
        CheckRadioButton(dialog, IDC_VANTOR_AUTO_CHECK_ON, IDC_VANTOR_AUTO_CHECK_OFF,
                         on ? IDC_VANTOR_AUTO_CHECK_ON : IDC_VANTOR_AUTO_CHECK_OFF);
        EnableInterval(dialog, on);
        AdminDialogs::CenterOverOwner(app->GetMainWindow(), dialog);
        // This has to follow the centring, which moves the focus to the dialog itself. Returning
        // FALSE then stops Windows from choosing a focus of its own.
        SetFocus(GetDlgItem(dialog, on ? IDC_VANTOR_INTERVAL : IDC_VANTOR_AUTO_CHECK_OFF));
        return FALSE;
    }
    if (message != WM_COMMAND) return FALSE;
    switch (LOWORD(wParam)) {
    case IDC_VANTOR_AUTO_CHECK_ON: EnableInterval(dialog, true); return TRUE;
    case IDC_VANTOR_AUTO_CHECK_OFF: EnableInterval(dialog, false); return TRUE;
    case IDCANCEL: EndDialog(dialog, IDCANCEL); return TRUE;
    case IDOK: {
        if (IsDlgButtonChecked(dialog, IDC_VANTOR_AUTO_CHECK_OFF) == BST_CHECKED) {
            // Switching the check off keeps the stored interval and ignores what the field holds,
            // so an invalid entry there does not block OK.
            app->SetUpdateSettings(app->GetUpdateInterval(), 1);
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        char text[16] = "";
        GetDlgItemTextA(dialog, IDC_VANTOR_INTERVAL, text, sizeof text);
        char* end = nullptr;
        const long interval = std::strtol(text, &end, 10);
        // An empty field leaves end at text, and "60s" leaves it on the s; both are refused. A
        // number too large for long is clamped by strtol to a value above the maximum and fails
        // the range test. The dialog stays open after the notice.
        if (end == text || *end != '\0' || interval < kMinimumInterval ||
            interval > kMaximumInterval) {
            ShellString::ShowNotice(app->GetInstance(), dialog, IDS_VANTOR_INTERVAL_RANGE,
                                    MB_ICONINFORMATION);
            return TRUE;
        }
        app->SetUpdateSettings(static_cast<int>(interval), 0);
        EndDialog(dialog, IDOK);
        return TRUE;
    }
    default: return FALSE;
    }
}

// The date format ----------------------------------------------------------------------------

// Today's date in the chosen format, written as every deliverable writes its dates.
void ShowSample(HWND dialog, Application& app, int format)
{
    std::tm local = {};
    // When the time cannot be split, the sample keeps its previous text.
    if (!LocalTime::Split(std::time(nullptr), &local)) return;
    // A std::tm counts years from 1900 and months from 0.
    const DateText::DateTime date = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                     local.tm_hour,        local.tm_min,     local.tm_sec};
    // Formats outside 2 to 12 fall back to 1. An empty selection arrives here as -1 + 1 = 0 and so
    // shows the first pattern.
    const int stored = format >= 2 && format <= kFormatCount ? format : 1;
    const std::string pattern =
        LoadText(app.GetInstance(), IDS_VANTOR_FIRST_DATE_PATTERN + stored - 1);
    char text[128] = "";
    DateText::Format(pattern.c_str(), date, format == kFormatCount ? 1988 : 0, text, sizeof text);
    SetDlgItemTextA(dialog, IDC_VANTOR_FORMAT_SAMPLE, text);
}

INT_PTR CALLBACK DateFormatProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    Application* app = DialogContextOf<Application>(dialog, message, lParam);
    if (!app) return FALSE;
    if (message == WM_INITDIALOG) {
        // Format n is added as the nth entry and later read back as list index n - 1, so the list
        // must keep the order of insertion; a sorted one would store the wrong format.
        for (int format = 1; format <= kFormatCount; ++format) {
            const std::string name = LoadText(
                app->GetInstance(), IDS_VANTOR_FIRST_DATE_NAME + static_cast<UINT>(format) - 1);
            SendDlgItemMessageA(dialog, IDC_VANTOR_FORMAT_LIST, CB_ADDSTRING, 0,
                                reinterpret_cast<LPARAM>(name.c_str()));
        }
        SendDlgItemMessageA(dialog, IDC_VANTOR_FORMAT_LIST, CB_SETCURSEL, app->GetDateFormat() - 1,
                            0);
        ShowSample(dialog, *app, app->GetDateFormat());
        AdminDialogs::CenterOverOwner(app->GetMainWindow(), dialog);
        return FALSE;
    }
    if (message != WM_COMMAND) return FALSE;
    // CB_GETCURSEL gives -1 when nothing is selected; OK then closes the dialog and leaves the
    // stored format alone.
    const int selected =
        static_cast<int>(SendDlgItemMessageA(dialog, IDC_VANTOR_FORMAT_LIST, CB_GETCURSEL, 0, 0));
    switch (LOWORD(wParam)) {
    case IDC_VANTOR_FORMAT_LIST:
        if (HIWORD(wParam) == CBN_SELCHANGE) ShowSample(dialog, *app, selected + 1);
        return TRUE;
    case IDCANCEL: EndDialog(dialog, IDCANCEL); return TRUE;
    case IDOK:
        if (selected >= 0) app->SetDateFormat(selected + 1);
        EndDialog(dialog, IDOK);
        return TRUE;
    default: return FALSE;
    }
}

// The permissions ----------------------------------------------------------------------------

const char* const kRightNames[] = {"N", "R", "RW"};

// Row 2, column 3 gives 2 * 5 + 3 = 13 past the first id. The ids of the 25 cells must therefore
// be consecutive, though the diagonal ones are not used.
int ListOf(int row, int column)
{
    return IDC_VANTOR_PERMISSIONS + kLevels * row + column;
}

// Collects the matrix from the lists and stores it, returning the dialog's result: 1 when stored,
// 2 when not. Server mode leaves the decision to the server; otherwise the logon slot is checked
// before the local data is written. The dialog ends in either case, so a refused change is not
// offered for correction.
INT_PTR StorePermissions(HWND dialog, Application& app)
{
    uint8_t matrix[OrgData::kAuthoritySize] = {};
    for (int row = 0; row < kLevels; ++row) {
        for (int column = 0; column < kLevels; ++column) {
            // The diagonal has no list to ask. It counts as entry 2 and is stored as 3, the value
            // of "RW".
            const LRESULT item = row == column ? 2
                                               : SendDlgItemMessageA(dialog, ListOf(row, column),
                                                                     CB_GETCURSEL, 0, 0);
            // Entries 0, 1 and 2 become 0, 1 and 3. A list without a selection reports -1 and is
            // stored as 0, the value of "N".
            matrix[row * kLevels + column] = item == 1 ? 1 : item == 2 ? 3 : 0;
        }
    }
    OrgData& data = app.Organisation().Data();
    if (app.GetAccessMode() == DataAccess::kServer) {
        OrgServer* server = app.Organisation().Server();
        // A missing server object takes the same path as a refusal.
        if (server && server->ServerSetAuthorities(matrix)) return 1;
        ShowAdminError(app, dialog, IDS_VANTOR_PERMISSIONS_REFUSED);
        // Posted and not sent, so the main window acts on it only after this procedure has
        // returned and the dialog has been told to end.
        PostMessageA(app.GetMainWindow(), MainWindowMessage::UM_RELOGON_REQUEST, 0, 0);
        return 2;
    }
    // Without a logon object there is no slot to check, and the matrix is written directly.
    const int check = app.Logon() ? app.Logon()->CheckSlot(0) : LogonInfo::kSlotFine;
    if (check == LogonInfo::kSlotFine) return data.SetAuthorities(matrix) ? 1 : 2;
    // A slot file that could not be read was told as such: no other cause is named.
    if (check != LogonInfo::kSlotsUnreadable)
        ShowAdminError(app, dialog, IDS_VANTOR_PERMISSIONS_REFUSED);
    // A demoted slot leads to a new logon; every other failed check closes the main window.
    PostMessageA(app.GetMainWindow(),
                 check == LogonInfo::kDemoted ? MainWindowMessage::UM_RELOGON_REQUEST : WM_CLOSE, 0,
                 0);
    return 2;
}

INT_PTR CALLBACK PermissionProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    Application* app = DialogContextOf<Application>(dialog, message, lParam);
    if (!app) return FALSE;
    if (message == WM_INITDIALOG) {
        uint8_t matrix[OrgData::kAuthoritySize] = {};
        app->Organisation().Data().GetAuthorities(matrix);
        for (int row = 0; row < kLevels; ++row) {
            for (int column = 0; column < kLevels; ++column) {
                if (row == column) continue;
                const HWND list = GetDlgItem(dialog, ListOf(row, column));
                for (const char* name : kRightNames) {
                    SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
                }
                const uint8_t value = matrix[row * kLevels + column];
                // The reverse of the mapping used when storing: 3 selects "RW", 1 selects "R", and
                // any other value shows as "N" and is stored as 0 if OK is pressed.
                SendMessageA(list, CB_SETCURSEL, value == 3 ? 2 : value == 1 ? 1 : 0, 0);
            }
        }
        AdminDialogs::CenterOverOwner(app->GetMainWindow(), dialog);
        return TRUE;
    }
    if (message != WM_COMMAND) return FALSE;
    if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, 0);
        return TRUE;
    }
    if (LOWORD(wParam) == IDOK) {
        // The result is 1 or 2 from the store, which keeps it apart from the 0 of Cancel.
        EndDialog(dialog, StorePermissions(dialog, *app));
        return TRUE;
    }
    return FALSE;
}

// The logged-on users ------------------------------------------------------------------------

const char* const kColumnTitles[] = {"名前", "ログオン日時", "接続IP"};

// The server's capacity only sizes the list's storage ahead; no reply makes it reserve more
// rows than this.
const int32_t kUsersListReserveMost = 1000;
// The window under the cursor when the users dialog last gave its list the focus.
HWND g_usersCursorWindow = nullptr;

// One row for each entry of the server's user list, at the same index. List items carry that index
// as lParam, so it stays valid however the list is sorted.
std::vector<LogonUsersOrder::Row> g_rows;
// Copies of the sort settings in Application for CompareRows; they must be set before each sort.
int g_sortColumn = 1;
int g_sortDirection = 1;

int CALLBACK CompareRows(LPARAM first, LPARAM second, LPARAM)
{
    return LogonUsersOrder::Compare(g_rows[static_cast<size_t>(first)],
                                    g_rows[static_cast<size_t>(second)], g_sortColumn,
                                    g_sortDirection);
}

// Gives an empty text when the time cannot be split.
std::string LogonTimeText(long long seconds)
{
    std::tm local = {};
    if (!LocalTime::Split(seconds, &local)) return "";
    char text[32];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

// Refilling deletes the columns, so the widths have to be saved before it. A width of 0, which is
// also what a failed query returns, does not replace the stored one.
void KeepWidths(HWND list, Application& app)
{
    for (int column = 0; column < 3; ++column) {
        const int width = ListView_GetColumnWidth(list, column);
        if (width > 0) app.UsersDialog().widths[column] = width;
    }
}

// Copies the selection from the list control into users, clearing the old marks first. The item's
// lParam and not its position names the user: if sorting put user 4 on top, selected item 0 marks
// user 4.
void MarkSelected(HWND dialog, LoggedOnUsers& users)
{
    const HWND list = GetDlgItem(dialog, IDC_VANTOR_USERS_LIST);
    for (int i = 0; i < users.Count(); ++i) users.SetSelected(i, 0);
    const int count = ListView_GetItemCount(list);
    for (int item = 0; item < count; ++item) {
        if (!(ListView_GetItemState(list, item, LVIS_SELECTED) & LVIS_SELECTED)) continue;
        LVITEMA row = {};
        row.mask = LVIF_PARAM;
        row.iItem = item;
        if (SendMessageA(list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&row))) {
            users.SetSelected(static_cast<int>(row.lParam), 1);
        }
    }
}

void FillUsers(HWND dialog, Application& app, LoggedOnUsers& users)
{
    const HWND list = GetDlgItem(dialog, IDC_VANTOR_USERS_LIST);
    ListView_DeleteAllItems(list);
    // Column 0 is deleted until that fails, which empties the header whatever number of columns it
    // had.
    while (ListView_DeleteColumn(list, 0)) {
    }
    char count[48];
    std::snprintf(count, sizeof count, "%ld / %ld", static_cast<long>(users.Count()),
                  static_cast<long>(users.Capacity()));
    SetDlgItemTextA(dialog, IDC_VANTOR_USERS_COUNT, count);
    for (int column = 0; column < 3; ++column) {
        LVCOLUMNA header = {};
        header.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
        header.fmt = LVCFMT_LEFT;
        header.cx = app.UsersDialog().widths[column];
        header.pszText = const_cast<char*>(kColumnTitles[column]);
        SendMessageA(list, LVM_INSERTCOLUMNA, column, reinterpret_cast<LPARAM>(&header));
    }
    g_rows.clear();
    OrgData& data = app.Organisation().Data();
    for (int i = 0; i < users.Count(); ++i) {
        const UserRecord* user = data.FindUser(users.User(i));
        // A user who is not in the organisation data gets an empty name, and a null address
        // becomes an empty text, since the row's strings cannot be built from null.
        LogonUsersOrder::Row row = {i, user ? user->name : "", users.Time(i),
                                    users.Address(i) ? users.Address(i) : ""};
        g_rows.push_back(row);
        // Entries with user 0 are not shown, but the row was added above all the same; skipping it
        // there would shift the later indexes away from their lParam.
        if (users.User(i) == 0) continue;
        LVITEMA item = {};
        item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_STATE;
        item.iItem = i;
        item.pszText = const_cast<char*>(g_rows.back().name.c_str());
        item.lParam = i;
        item.state = users.IsSelected(i) ? LVIS_SELECTED : 0;
        item.stateMask = LVIS_SELECTED;
        // The position returned is the one to use for the other columns: after a skipped entry i
        // runs ahead of the item count and the control appends the item instead.
        const int at = static_cast<int>(
            SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
        const std::string time = LogonTimeText(users.Time(i));
        const std::string& address = g_rows.back().address;
        ListView_SetItemText(list, at, 1, const_cast<char*>(time.c_str()));
        ListView_SetItemText(list, at, 2, const_cast<char*>(address.c_str()));
    }
    // The rows were inserted in server order; the saved column and direction are applied now.
    g_sortColumn = app.UsersDialog().sortColumn;
    g_sortDirection = app.UsersDialog().sortDirection;
    ListView_SortItems(list, CompareRows, 0);
    InvalidateRect(list, nullptr, TRUE);
    SetFocus(list);
}

// The selection is read while the list still exists, so its marks stay in users after the dialog.
// The handle in Application is cleared so that it does not outlive the window.
void EndUsersDialog(HWND dialog, Application& app, LoggedOnUsers& users)
{
    KillTimer(dialog, AdminDialogs::kUsersRefreshTimer);
    MarkSelected(dialog, users);
    app.UsersDialog().dialog = nullptr;
    EndDialog(dialog, 2);
}

// 1 done, 0 the refresh failed (the failure was posted).
int RefreshUsers(HWND dialog, Application& app, OrgServer& server)
{
    // The selection goes into users before the refresh, because refilling the list sets the
    // selected state from there.
    MarkSelected(dialog, server.LogonUsers());
    const int refreshed = server.RefreshLogonUsers();
    if (refreshed == 0) {
        PostMessageA(dialog, AdminDialogs::UM_USERS_DIALOG_FAILED, 0, 0);
        return 0;
    }
    // Only a result of 2 rebuilds the list; on other successful results it stays as it is, with
    // its scroll position.
    if (refreshed == 2) {
        KeepWidths(GetDlgItem(dialog, IDC_VANTOR_USERS_LIST), app);
        FillUsers(dialog, app, server.LogonUsers());
    }
    return 1;
}

INT_PTR CALLBACK UsersProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    Application* app = DialogContextOf<Application>(dialog, message, lParam);
    if (!app || !app->Organisation().Server()) return FALSE;
    OrgServer& server = *app->Organisation().Server();
    LoggedOnUsers& users = server.LogonUsers();
    const HWND list = GetDlgItem(dialog, IDC_VANTOR_USERS_LIST);
    switch (message) {
    case WM_INITDIALOG:
        app->UsersDialog().dialog = dialog;
        g_usersCursorWindow = nullptr;
        ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT);
        // A failed first refresh posts the failure and starts no timer. The dialog is still filled
        // and centred, and ends when the posted message arrives.
        if (!server.RefreshLogonUsers()) {
            PostMessageA(dialog, AdminDialogs::UM_USERS_DIALOG_FAILED, 0, 0);
        } else {
            // A capacity of 5000 reserves 1000 rows and a negative one reserves none.
            ListView_SetItemCount(
                list, std::max<int32_t>(0, std::min(users.Capacity(), kUsersListReserveMost)));
            SetTimer(dialog, AdminDialogs::kUsersRefreshTimer, AdminDialogs::kUsersRefreshMs,
                     nullptr);
        }
        FillUsers(dialog, *app, users);
        AdminDialogs::CenterOverOwner(app->GetMainWindow(), dialog);
        return FALSE;
    case WM_TIMER:
        if (wParam != AdminDialogs::kUsersRefreshTimer) return FALSE;
        // The timer works as a single shot: it stops before the refresh and starts again only
        // after success, so ticks neither pile up during a slow refresh nor follow a failed one.
        KillTimer(dialog, AdminDialogs::kUsersRefreshTimer);
        if (RefreshUsers(dialog, *app, server)) {
            SetTimer(dialog, AdminDialogs::kUsersRefreshTimer, AdminDialogs::kUsersRefreshMs,
                     nullptr);
        }
        return TRUE;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMLISTVIEW*>(lParam);
        if (header->hdr.idFrom != IDC_VANTOR_USERS_LIST || header->hdr.code != LVN_COLUMNCLICK)
            return FALSE;
        Application::UsersDialogState& state = app->UsersDialog();
        // A second click on the sorted column switches the direction between 1 and 2; another
        // column starts again at 1.
        if (header->iSubItem == state.sortColumn) {
            state.sortDirection = state.sortDirection == 1 ? 2 : 1;
        } else if (header->iSubItem >= 0 && header->iSubItem <= 2) {
            state.sortColumn = header->iSubItem;
            state.sortDirection = 1;
        }
        // The widths are saved here too, though sorting keeps the columns, so that Application
        // holds the widths last seen.
        KeepWidths(list, *app);
        g_sortColumn = state.sortColumn;
        g_sortDirection = state.sortDirection;
        ListView_SortItems(list, CompareRows, 0);
        return TRUE;
    }
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_VANTOR_LOGOFF: {
            KillTimer(dialog, AdminDialogs::kUsersRefreshTimer);
            MarkSelected(dialog, users);
            // A logoff the server refuses means this session is no administrator's any more.
            bool refused = false;
            for (int i = 0; i < users.Count(); ++i) {
                // A refusal does not end the loop: the remaining selected sessions are still
                // tried, and the failure is reported once afterwards. The timer then stays
                // stopped.
                if (users.IsSelected(i) && server.Logoff(users.Session(i)) != 1) refused = true;
            }
            if (refused) {
                PostMessageA(dialog, AdminDialogs::UM_USERS_DIALOG_FAILED, 0, 0);
                return TRUE;
            }
            if (RefreshUsers(dialog, *app, server)) {
                SetTimer(dialog, AdminDialogs::kUsersRefreshTimer, AdminDialogs::kUsersRefreshMs,
                         nullptr);
            }
            return TRUE;
        }
        case IDC_VANTOR_SELECT_ALL:
        case IDC_VANTOR_CLEAR:
            // The marks are changed in users and the list is rebuilt from them. The widths must be
            // saved in between, or the user's column sizes would be lost.
            for (int i = 0; i < users.Count(); ++i) {
                users.SetSelected(i, LOWORD(wParam) == IDC_VANTOR_SELECT_ALL ? 1 : 0);
            }
            KeepWidths(list, *app);
            FillUsers(dialog, *app, users);
            return TRUE;
        case IDC_VANTOR_END:
        // Both buttons go through WM_CLOSE, so the timer, the selection and the stored handle are
        // dealt with in one place.
        case IDCANCEL: PostMessageA(dialog, WM_CLOSE, 0, 0); return TRUE;
        default: return FALSE;
        }
    case WM_CLOSE: EndUsersDialog(dialog, *app, users); return TRUE;
    // The list keeps the focus: the cursor coming over another window, and every paint, give
    // it back.
    case WM_SETCURSOR:
        // WM_SETCURSOR comes with each mouse movement; comparing with the last window takes the
        // focus back once per window entered.
        if (reinterpret_cast<HWND>(wParam) != g_usersCursorWindow) {
            g_usersCursorWindow = reinterpret_cast<HWND>(wParam);
            SetFocus(list);
        }
        return FALSE;
    case WM_PAINT: SetFocus(list); return FALSE;
    default:
        // Failures of the first refresh, of a later one and of a logoff all arrive here. The timer
        // is stopped before the error box, whose own message loop would otherwise deliver further
        // ticks. The request to log on again is posted, then the dialog ends.
        if (message != AdminDialogs::UM_USERS_DIALOG_FAILED) return FALSE;
        KillTimer(dialog, AdminDialogs::kUsersRefreshTimer);
        ShowAdminError(*app, dialog, IDS_VANTOR_USERS_DIALOG_REFUSED);
        PostMessageA(app->GetMainWindow(), MainWindowMessage::UM_RELOGON_REQUEST, 0, 0);
        EndUsersDialog(dialog, *app, users);
        return TRUE;
    }
}

// The address of app travels as the dialog's init parameter. The call is modal, so the reference
// stays valid for as long as the procedure uses it.
INT_PTR Run(Application& app, int id, DLGPROC procedure)
{
    return DialogBoxParamA(app.GetInstance(), MAKEINTRESOURCEA(id), app.GetMainWindow(), procedure,
                           reinterpret_cast<LPARAM>(&app));
}

}  // namespace

namespace AdminDialogs {

// Centres the dialog over the owner and then moves it into the work area. An owner from 100 to 900
// and a dialog 400 wide give x = (100 + 900 - 400) / 2 = 300.
void CenterOverOwner(HWND owner, HWND dialog)
{
    RECT ownerRect = {}, own = {}, work = {};
    GetWindowRect(owner, &ownerRect);
    GetWindowRect(dialog, &own);
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    const int width = own.right - own.left;
    const int height = own.bottom - own.top;
    int x = (ownerRect.left + ownerRect.right - width) / 2;
    int y = (ownerRect.top + ownerRect.bottom - height) / 2;
    // The lower bound is applied last, so a dialog larger than the work area keeps its left and
    // top edges visible and overflows to the right and bottom.
    x = std::max<int>(work.left, std::min<int>(x, work.right - width));
    y = std::max<int>(work.top, std::min<int>(y, work.bottom - height));
    SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // This takes the focus from any control, so a caller that wants it elsewhere must set it
    // afterwards.
    SetFocus(dialog);
}

INT_PTR UpdateCheck(Application& application)
{
    return Run(application, IDD_VANTOR_UPDATE_CHECK, UpdateCheckProc);
}

INT_PTR DateFormat(Application& application)
{
    return Run(application, IDD_VANTOR_DATE_FORMAT, DateFormatProc);
}

INT_PTR Permissions(Application& application)
{
    return Run(application, IDD_VANTOR_PERMISSIONS, PermissionProc);
}

INT_PTR LoggedOnUsers(Application& application)
{
    // The list comes from the server, so without one no dialog opens and the result is 0.
    if (!application.Organisation().Server()) return 0;
    return Run(application, IDD_VANTOR_USERS, UsersProc);
}

}  // namespace AdminDialogs
