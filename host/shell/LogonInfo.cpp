/*
 * Runs the logon dialog and the change-password dialog nested in it, and keeps the logged-on
 * user's identity for the main window. Access is held in one of two ways, chosen by IsServerMode:
 * a session at the server, or a slot in a file under the data folder that is taken when the dialog
 * opens and released when the logon fails or ends. Init has to come before Logon, as it sets the
 * slot paths and reads the remembered user. After a logon without a server, CheckSlot finds out
 * whether the slot is still held, both on a timer and before changes to the organisation.
 */
#include "host/shell/LogonInfo.h"

#include "foundation/DialogContextOf.h"
#include "foundation/MessageBoxSeam.h"
#include "foundation/RegistryKey.h"
#include "foundation/protocol/OrgCommandBlock.h"
#include "host/data/DataAccess.h"
#include "host/data/OrgData.h"
#include "host/data/OrgServer.h"
#include "plugins/shared/orgselect/Vantor_SelectUser.h"
#include "host/shell/DataFolder.h"
#include "host/shell/MainWindowCommands.h"
#include "host/shell/ShellStrings.h"
#include "host/shell/SjisText.h"
#include "host/shell/ThisPc.h"
#include "foundation/EditByteLimit.h"
#include "foundation/FieldFocus.h"

#include <cstdio>
#include <cstring>

namespace {

const char kRegistrySubKey[] = "Vantor";
const char kAbendFile[] = "ABENDINF";
const char kErrorCodeLine[] = "\nErrCode:Logon/";
// Longer than any password, so that an over-long one is seen as such.
const int kTypedSize = 64;

// How one error code is told: its text, its icon, and whether the code itself is printed below the
// text.
struct LogonError {
    int code;
    UINT textId;
    UINT icon;
    bool withCode;
};

// A code without a row here falls back to the general text in ShowLogonError, so a new code needs
// a row only if it is to have its own wording.
const LogonError kLogonErrors[] = {
    {LogonRules::kErrorAdministratorBusy, IDS_VANTOR_ADMINISTRATOR_BUSY, MB_ICONINFORMATION, true},
    {LogonRules::kErrorWrongPassword, IDS_VANTOR_WRONG_PASSWORD, MB_ICONINFORMATION, false},
    {LogonRules::kErrorPasswordLength, IDS_VANTOR_PASSWORD_LENGTH, MB_ICONINFORMATION, false},
    {LogonRules::kErrorPasswordCharacters, IDS_VANTOR_PASSWORD_CHARACTERS, MB_ICONINFORMATION,
     true},
    {LogonRules::kErrorPasswordNotChanged, IDS_VANTOR_PASSWORD_NOT_CHANGED, MB_ICONERROR, true},
    {LogonRules::kErrorChooseUser, IDS_VANTOR_CHOOSE_USER, MB_ICONINFORMATION, false},
    {LogonRules::kErrorForcedByAdministrator, IDS_VANTOR_FORCED_BY_ADMINISTRATOR,
     MB_ICONINFORMATION, false},
    {LogonRules::kErrorDeletedUser, IDS_VANTOR_DELETED_USER, MB_ICONINFORMATION, true},
};

// Packs local date and time into decimal digits: 14:07:09 becomes 14 * 10000 + 7 * 100 + 9 =
// 140709. The values compare in the right order, but their difference is not a duration.
void LocalClock(int32_t* today, int32_t* now)
{
    SYSTEMTIME time;
    GetLocalTime(&time);
    *today = time.wYear * 10000 + time.wMonth * 100 + time.wDay;
    *now = time.wHour * 10000 + time.wMinute * 100 + time.wSecond;
}

// Centres within the work area, which leaves out the taskbar. In a work area from 0 to 1280 a
// dialog 400 wide gets its left edge at (1280 - 400) / 2 = 440.
void CentreOnDesktop(HWND dialog)
{
    RECT box;
    RECT desktop;
    GetWindowRect(dialog, &box);
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &desktop, 0);
    const int width = box.right - box.left;
    const int height = box.bottom - box.top;
    SetWindowPos(dialog, nullptr, desktop.left + (desktop.right - desktop.left - width) / 2,
                 desktop.top + (desktop.bottom - desktop.top - height) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// text must have room for kTypedSize bytes. It is emptied first, so a control that cannot be read
// counts as an empty entry, and a longer entry is cut to 63 bytes and the terminator.
void ReadTyped(HWND dialog, int control, char* text)
{
    text[0] = '\0';
    GetDlgItemTextA(dialog, control, text, kTypedSize);
}

void PreparePasswordEdit(HWND dialog, int control)
{
    SetDlgItemTextA(dialog, control, "");
    EditByteLimit::ApplyToItem(dialog, control, LogonRules::kMaxPasswordLength);
}

// Handed to CloseIfNotice by address. It can live on the caller's stack because EnumWindows
// returns only after its last callback.
struct NoticeSearch {
    HWND owner;
    std::string caption;
};

BOOL CALLBACK CloseIfNotice(HWND window, LPARAM lParam)
{
    const NoticeSearch& search = *reinterpret_cast<const NoticeSearch*>(lParam);
    char title[128] = "";
    GetWindowTextA(window, title, sizeof title);
    // The window has to belong to the given owner and carry exactly the searched caption, so boxes
    // of other windows or programs are left alone.
    if ((GetWindowLongA(window, GWL_STYLE) & 0x80) && GetParent(window) == search.owner &&
        search.caption == title) {
        // Posted rather than sent, so the enumeration does not wait for the box to close.
        PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    }
    // Goes on after a match, so that several open boxes are closed in one pass.
    return TRUE;
}

}  // namespace

// The slot code gets its time from LocalClock, so it works in local time, and its waits block the
// thread that calls it.
LogonInfo::LogonInfo(HINSTANCE instance, LocalStoreFiles& files)
    : instance_(instance), slots_(files, LocalClock, [](int milliseconds) { Sleep(milliseconds); })
{
}

LogonInfo::~LogonInfo() = default;

// orgData is kept as a pointer and must outlive its use here; it may be null. An empty dataPath
// puts the slots under .\DATA, relative to the current directory.
void LogonInfo::Init(HWND owner, const std::string& dataPath, OrgData* orgData)
{
    owner_ = owner;
    orgData_ = orgData;
    dataPath_ = dataPath;
    slots_.SetPaths((dataPath.empty() ? std::string(".\\DATA") : dataPath) + "\\LOGON", kAbendFile);
    slots_.SetSession(ThisPc::Session());
    ReadLastLogon();
}

// Asked afresh at each use rather than stored. Without organisation data the answer is no, and the
// slot file is used.
int LogonInfo::IsServerMode() const
{
    return orgData_ && orgData_->GetAccessMode() == DataAccess::kServer;
}

// Restores the user of the last successful logon. A missing name becomes empty and a missing id
// becomes -1, which stands for no user throughout this class.
void LogonInfo::ReadLastLogon()
{
    RegistryKey registry;
    DWORD size = sizeof userName_;
    if (!registry.ReadString(kRegistrySubKey, "User", userName_, &size)) userName_[0] = '\0';
    // A registry string may be stored without its terminator, so one is forced into the last byte.
    userName_[sizeof userName_ - 1] = '\0';
    // size is passed by address and may come back changed, so it is set again before each read.
    size = sizeof sectionName_;
    if (!registry.ReadString(kRegistrySubKey, "Section", sectionName_, &size))
        sectionName_[0] = '\0';
    sectionName_[sizeof sectionName_ - 1] = '\0';
    int32_t* ids[2] = {&userId_, &sectionId_};
    const char* names[2] = {"UserID", "SectionID"};
    for (int i = 0; i < 2; ++i) {
        DWORD value = 0;
        size = sizeof value;
        // The id counts only if the value is exactly four bytes long; a shorter one would leave
        // part of value at zero and name a wrong user.
        const int read = registry.ReadBinary(kRegistrySubKey, names[i], &value, &size);
        *ids[i] = read && size == sizeof value ? static_cast<int32_t>(value) : -1;
    }
}

// Called from OnLogonOk after the last check, so a cancelled or refused logon leaves the previous
// user in the registry.
void LogonInfo::WriteLastLogon() const
{
    RegistryKey registry;
    registry.WriteString(kRegistrySubKey, "User", userName_);
    registry.WriteString(kRegistrySubKey, "Section", sectionName_);
    const DWORD userId = static_cast<DWORD>(userId_);
    const DWORD sectionId = static_cast<DWORD>(sectionId_);
    registry.WriteBinary(kRegistrySubKey, "UserID", &userId, sizeof userId);
    registry.WriteBinary(kRegistrySubKey, "SectionID", &sectionId, sizeof sectionId);
}

// owner_ is set before the dialog runs, because the dialog's parent and the error boxes are taken
// from it. The result is 1 only if the dialog was confirmed and a user is set.
int LogonInfo::Logon(HWND mainWindow)
{
    owner_ = mainWindow;
    return RunDialog() == 1 && userId_ != -1 ? 1 : 0;
}

// Gives back whatever the logon holds: the administrator or ordinary session at the server,
// otherwise the slot.
void LogonInfo::End()
{
    if (IsServerMode()) {
        if (!server_) return;
        if (adminMode_) {
            server_->AdminLogoff();
        } else {
            server_->Logoff(0);
        }
        session_ = 0;
        return;
    }
    ReleaseSlot();
}

// DialogBoxParam reports its own failure as 0 or -1; both become 0 here, the same as a cancelled
// logon.
int LogonInfo::RunDialog()
{
    return static_cast<int>(DialogBoxParamA(instance_, MAKEINTRESOURCEA(IDD_VANTOR_LOGON), owner_,
                                            LogonProc, reinterpret_cast<LPARAM>(this))) == 1
               ? 1
               : 0;
}

// Shows nothing once the main window is gone. A null owner means the main window; the dialogs pass
// themselves so that the box belongs to them and CloseNoticeBoxes can find it.
void LogonInfo::ShowLogonError(int code, HWND owner) const
{
    if (!owner_ || !IsWindow(owner_)) return;
    if (!owner) owner = owner_;
    LogonError error = {code, IDS_VANTOR_ORGANISATION_INIT_FAILED, MB_ICONERROR, true};
    for (const LogonError& known : kLogonErrors) {
        if (known.code == code) error = known;
    }
    char codeLine[32] = "";
    // For code 12 this appends a new line with "ErrCode:Logon/12" to the text.
    if (error.withCode) std::snprintf(codeLine, sizeof codeLine, "%s%d", kErrorCodeLine, code);
    ShellString::ShowNotice(instance_, owner, error.textId, error.icon | MB_TASKMODAL, codeLine);
}

// Closes the notices that belong to owner. They are found by caption, so a box with another title
// stays open.
void LogonInfo::CloseNoticeBoxes(HWND owner) const
{
    NoticeSearch search{owner, LoadText(instance_, IDS_VANTOR_NOTICE_CAPTION)};
    EnumWindows(CloseIfNotice, reinterpret_cast<LPARAM>(&search));
}

// Tells the user of three failures itself and leaves the other results to the caller. adminMode_
// changes only when the switch succeeded, so it keeps matching the slot really held.
int LogonInfo::SwitchSlot(int state)
{
    const int result = slots_.Switch(state);
    if (result == LogonSlotFile::kOwnSlotFreed || result == LogonSlotFile::kCheckReadFailed ||
        result == LogonSlotFile::kCheckWriteFailed) {
        ShowLogonError(-result, nullptr);
    }
    if (result == 0) adminMode_ = state == LogonSlotFile::kAdministrator ? 1 : 0;
    return result;
}

// The administrator session is opened before the ordinary one is given up, so a refusal leaves the
// user logged on as before.
int LogonInfo::EnterServerAdminMode()
{
    if (!server_) return 0;
    const int32_t adminSession = server_->AdminLogon();
    if (adminSession == 0) return 0;
    server_->Logoff(0);
    session_ = adminSession;
    adminMode_ = 1;
    return 1;
}

// A refused AdminLogoff leaves the administrator mode as it is.
int LogonInfo::LeaveServerAdminMode()
{
    if (!server_ || !server_->AdminLogoff()) return 0;
    adminMode_ = 0;
    session_ = server_->Logon(0, owner_);
    if (session_ != 0) return 1;
    // At this point neither session is left, so the main window is asked to close.
    PostMessageA(owner_, WM_CLOSE, 0, 0);
    return 0;
}

// timerId is 0 when the call does not come from the timer. The timer is stopped first and armed
// again only if the slot is fine, so that it cannot fire again while a notice about a lost slot is
// open.
int LogonInfo::CheckSlot(UINT_PTR timerId)
{
    if (IsServerMode()) return kSlotFine;
    if (timerId != 0 && owner_) KillTimer(owner_, timerId);
    const int result = slots_.Check(adminMode_);
    if (result == LogonSlotFile::kOwnSlotFine) {
        ArmSlotCheck();
        return kSlotFine;
    }
    if (result == LogonSlotFile::kOwnSlotDemoted) return kDemoted;
    // Negative results are failures to read or write the slots. What remains after this test means
    // the slot is lost, and adminMode_ decides which of the two answers the caller gets.
    if (result < 0) {
        TellUnreadableSlots(-result);
        return kSlotsUnreadable;
    }
    return adminMode_ ? kLoggedOffAsAdministrator : kLoggedOff;
}

// A data folder that is gone (renamed, or its share no longer there) takes the slot file
// with it: the box names the folder, not the slot file.
void LogonInfo::TellUnreadableSlots(int code) const
{
    if (code != -LogonSlotFile::kCheckNotOpened || DataFolder::Exists(dataPath_)) {
        ShowLogonError(code, nullptr);
        return;
    }
    if (owner_ && IsWindow(owner_))
        ShellString::ShowNotice(instance_, owner_, IDS_VANTOR_DATA_FOLDER_MISSING,
                                MB_ICONWARNING | MB_TASKMODAL);
}

// Setting a timer again with the same window and id replaces the old one, so a check made outside
// the timer just restarts the interval.
void LogonInfo::ArmSlotCheck()
{
    if (owner_ && !IsServerMode())
        SetTimer(owner_, kSlotCheckTimer, kSlotCheckMilliseconds, nullptr);
}

// With a server there is no slot to free, so this counts as done.
int LogonInfo::ForceLogoff(int32_t userId)
{
    if (IsServerMode()) return 1;
    const int result = slots_.ForceLogoff(userId);
    if (result == 1) return 1;
    ShowLogonError(-result, nullptr);
    return 0;
}

// Guards changes to the organisation: -1 means no objection, 0 means the command is stopped.
// Reading commands, and any command in server mode, pass without a check.
int LogonInfo::OrgCommand(int code, OrgCommandBlock* block)
{
    // Both tests rely on the numeric order of the codes; a new code placed inside either range is
    // treated as a change.
    const bool changing = (code >= ORG_ADD_SECTION && code <= ORG_CHANGE_USER) ||
                          (code >= ORG_SAVE_SECTION_FILE && code <= ORG_SAVE_RELATION_FILE);
    if (!changing || IsServerMode()) return -1;
    switch (CheckSlot(0)) {
    case kSlotFine:
        // A user about to be deleted is logged off first, and if that fails the deletion is
        // stopped.
        if (code == ORG_DELETE_USER && block && !ForceLogoff(block->id)) return 0;
        return -1;
    case kDemoted:
        ShellString::ShowNotice(instance_, owner_, IDS_VANTOR_DEMOTED_BY_ADMINISTRATOR,
                                MB_ICONINFORMATION);
        // Posted, so the new logon starts after this command has returned and not in the middle of
        // it.
        PostMessageA(owner_, MainWindowMessage::UM_RELOGON_REQUEST, 0, 0);
        return 0;
    case kSlotsUnreadable: PostMessageA(owner_, WM_CLOSE, 0, 0); return 0;
    default:
        ShellString::ShowNotice(instance_, owner_, IDS_VANTOR_FORCED_BY_ADMINISTRATOR,
                                MB_ICONINFORMATION);
        PostMessageA(owner_, WM_CLOSE, 0, 0);
        return 0;
    }
}

// Passes the ids on to the organisation data too, so both sides name the same user. An identity of
// -1 clears the user in both.
void LogonInfo::TakeIdentity(const LogonRules::Identity& identity)
{
    userId_ = identity.userId;
    sectionId_ = identity.sectionId;
    SjisText::CopyBounded(userName_, sizeof userName_, identity.userName);
    SjisText::CopyBounded(sectionName_, sizeof sectionName_, identity.sectionName);
    if (orgData_) {
        orgData_->SetUserId(userId_);
        orgData_->SetSectionId(sectionId_);
    }
}

void LogonInfo::ClearIdentity()
{
    userId_ = -1;
    sectionId_ = -1;
    userName_[0] = '\0';
    sectionName_[0] = '\0';
}

void LogonInfo::ShowIdentity(HWND dialog) const
{
    SetDlgItemTextA(dialog, IDC_VANTOR_SECTION_NAME, sectionName_);
    SetDlgItemTextA(dialog, IDC_VANTOR_USER_NAME, userName_);
}

// Until the dialog has its LogonInfo attached, messages get the default handling.
INT_PTR CALLBACK LogonInfo::LogonProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    LogonInfo* self = DialogContextOf<LogonInfo>(dialog, message, lParam);
    if (!self) return FALSE;
    switch (message) {
    case WM_INITDIALOG: return self->OnLogonInit(dialog);
    case WM_COMMAND:
        // A dialog that failed to open may still be activated before it goes.
        if (self->logonEnded_) return TRUE;
        switch (LOWORD(wParam)) {
        case IDOK: self->OnLogonOk(dialog); return TRUE;
        case IDCANCEL: self->CancelLogon(dialog); return TRUE;
        case IDC_VANTOR_CHANGE_PASSWORD: self->OnChangePassword(dialog); return TRUE;
        case IDC_VANTOR_ORGANISATION: self->ToggleSelector(dialog); return TRUE;
        default: return FALSE;
        }
    case UM_SELECTION_CHANGED:
        self->OnSelectUser(dialog, static_cast<int32_t>(lParam));
        return TRUE;
    case WM_TIMER:
        if (wParam != kIdleTimer) return FALSE;
        // An open notice runs its own message loop inside a handler of this dialog, so it is
        // closed before the dialog is ended. The timer runs from the dialog's opening or from the
        // return of the password dialog; the handlers here do not restart it on typing.
        self->CloseNoticeBoxes(dialog);
        self->CancelLogon(dialog);
        return TRUE;
    case WM_DESTROY:
        KillTimer(dialog, kIdleTimer);
        self->selector_.reset();
        return FALSE;
    default: return FALSE;
    }
}

// Fills in the remembered user and, without a server, takes a slot before the dialog can be used.
// It returns FALSE because it places the focus itself.
BOOL LogonInfo::OnLogonInit(HWND dialog)
{
    logonEnded_ = 0;
    PreparePasswordEdit(dialog, IDC_VANTOR_PASSWORD);
    const HANDLE icon = LoadImageA(instance_, MAKEINTRESOURCEA(IDI_ORGSELECT_ORGANISATION),
                                   IMAGE_ICON, 32, 32, LR_SHARED);
    SendDlgItemMessageA(dialog, IDC_VANTOR_ORGANISATION, BM_SETIMAGE, IMAGE_ICON,
                        reinterpret_cast<LPARAM>(icon));
    // Starts as no user, so without a remembered id or organisation data the dialog opens with
    // empty names.
    LogonRules::Identity identity = {-1, -1, "", ""};
    if (userId_ != -1 && orgData_) LogonRules::LookUpUser(*orgData_, userId_, &identity);
    TakeIdentity(identity);
    ShowIdentity(dialog);
    CentreOnDesktop(dialog);
    if (!IsServerMode()) {
        const int taken = TakeSlot();
        if (taken != 0) {
            // Commands that reach the dialog while the box is up find it ended.
            logonEnded_ = 1;
            // The case of no free slot has its own error code; other results are slot codes, shown
            // with their sign turned.
            ShowLogonError(
                taken == LogonSlotFile::kAllSlotsHeld ? LogonRules::kErrorAllSlotsHeld : -taken,
                dialog);
            EndLogon(dialog, 0);
            return FALSE;
        }
    }
    SetTimer(dialog, kIdleTimer, kIdleMilliseconds, nullptr);
    // The focus activates the dialog, so it comes once the slot is taken.
    SetFocus(GetDlgItem(dialog, userId_ != -1 ? IDC_VANTOR_PASSWORD : IDC_VANTOR_ORGANISATION));
    return FALSE;
}

// A user picked in the selector replaces the whole identity, and the focus moves on to the
// password, the next thing needed.
void LogonInfo::OnSelectUser(HWND dialog, int32_t userId)
{
    LogonRules::Identity identity = {-1, -1, "", ""};
    if (orgData_) LogonRules::LookUpUser(*orgData_, userId, &identity);
    TakeIdentity(identity);
    ShowIdentity(dialog);
    HideSelector();
    SetFocus(GetDlgItem(dialog, IDC_VANTOR_PASSWORD));
}

// The selector asks the main window for the organisation.
void LogonInfo::ToggleSelector(HWND dialog)
{
    // A visible selector is only hidden, so the next click can reuse its window.
    if (selector_ && selector_->GetHwnd() && IsWindowVisible(selector_->GetHwnd())) {
        HideSelector();
        return;
    }
    // Tells Create whether the window is there already from an earlier click.
    const int exists = selector_ && selector_->GetHwnd() ? 1 : 0;
    if (!selector_) selector_.reset(new Vantor_SelectUser);
    if (!selector_->Create(owner_, dialog, instance_, exists,
                           Vantor_SelectUser::kPlaceBesideAnchor)) {
        // A failed Create drops the object, so the next click starts with a new one.
        selector_.reset();
    }
}

void LogonInfo::HideSelector()
{
    if (selector_ && selector_->GetHwnd()) ShowWindow(selector_->GetHwnd(), SW_HIDE);
}

// The common way out of the logon dialog. Any result but 1 forgets the user and gives back the
// slot.
void LogonInfo::EndLogon(HWND dialog, int result)
{
    if (result != 1) {
        ClearIdentity();
        if (!IsServerMode()) ReleaseSlot();
    }
    KillTimer(dialog, kIdleTimer);
    // Set before EndDialog, which only marks the dialog for closing; LogonProc ignores commands
    // that still arrive after this.
    logonEnded_ = 1;
    EndDialog(dialog, result);
}

void LogonInfo::CancelLogon(HWND dialog)
{
    EndLogon(dialog, 0);
}

// Needs orgData_, which both callers test first. Returns 1 when the password is right, 0 when the
// user may try again, and -1 when the dialog has been ended, after which the caller must not go on
// with it.
int LogonInfo::CheckTypedPassword(HWND dialog, int checkActive)
{
    char typed[kTypedSize];
    ReadTyped(dialog, IDC_VANTOR_PASSWORD, typed);
    if (std::strlen(typed) > static_cast<size_t>(LogonRules::kMaxPasswordLength)) {
        ShowLogonError(LogonRules::kErrorPasswordLength, dialog);
        return 0;
    }
    // Handed over before the server's Logon, whose arguments do not carry the password.
    orgData_->SetPassword(typed);
    if (IsServerMode()) {
        session_ = server_ ? server_->Logon(0, dialog) : 0;
        if (session_ != 0) return 1;
        // A refused password's box was shown already.
        if (server_ && server_->GetLastStatus() == SRV_STATUS_WRONG_PASSWORD) return 0;
        EndLogon(dialog, 0);
        return -1;
    }
    // Another PC may have changed the file since it was read, so the user and password are checked
    // against fresh data.
    if (orgData_->ReloadIfChanged() != 1) {
        ShowLogonError(LogonRules::kErrorGeneral, dialog);
        EndLogon(dialog, 0);
        return -1;
    }
    // Asked for by the logon but not by the password change, which is followed by a logon with
    // this check.
    if (checkActive && !orgData_->IsActiveUser(userId_)) {
        ShowLogonError(LogonRules::kErrorDeletedUser, dialog);
        EndLogon(dialog, 0);
        return -1;
    }
    if (LogonRules::CheckPassword(*orgData_, userId_, typed) != 0) {
        ShowLogonError(LogonRules::kErrorWrongPassword, dialog);
        return 0;
    }
    return 1;
}

// Confirms the logon in a fixed order: user chosen, password right, slot still held, and only then
// the registry written and the dialog ended with 1.
void LogonInfo::OnLogonOk(HWND dialog)
{
    if (userName_[0] == '\0' || userId_ == -1 || !orgData_) {
        ShowLogonError(LogonRules::kErrorChooseUser, dialog);
        return;
    }
    LogonRules::Identity identity = {-1, -1, "", ""};
    LogonRules::LookUpUser(*orgData_, userId_, &identity);
    orgData_->SetUserId(userId_);
    orgData_->SetSectionId(sectionId_);
    // A failed lookup keeps the section name shown so far; refusing the user is left to
    // CheckTypedPassword.
    if (identity.userId != -1) {
        SjisText::CopyBounded(sectionName_, sizeof sectionName_, identity.sectionName);
    }
    const int checked = CheckTypedPassword(dialog, 1);
    if (checked == 0) FieldFocus::Refuse(dialog, IDC_VANTOR_PASSWORD);
    // After 0 the dialog stays open for another try; after -1 it has already ended.
    if (checked != 1) return;
    userFlag_ = orgData_->GetUserFlag(userId_);
    if (!IsServerMode()) {
        // The slot was taken when the dialog opened and may have been freed by an administrator
        // since, which gets its own message instead of a number.
        const int refreshed = RefreshSlot();
        if (refreshed != 0) {
            ShowLogonError(refreshed == LogonSlotFile::kOwnSlotFreed
                               ? LogonRules::kErrorForcedByAdministrator
                               : -refreshed,
                           dialog);
            EndLogon(dialog, 0);
            return;
        }
    }
    WriteLastLogon();
    char typed[kTypedSize];
    ReadTyped(dialog, IDC_VANTOR_PASSWORD, typed);
    SjisText::CopyBounded(password_, sizeof password_, typed);
    EndLogon(dialog, 1);
}

// The current password must be right before a new one can be entered. Changing it does not log on;
// the user still has to confirm the logon dialog.
void LogonInfo::OnChangePassword(HWND dialog)
{
    if (userId_ == -1 || !orgData_) return;
    if (CheckTypedPassword(dialog, 0) != 1) return;
    HideSelector();
    char typed[kTypedSize];
    ReadTyped(dialog, IDC_VANTOR_PASSWORD, typed);
    SjisText::CopyBounded(password_, sizeof password_, typed);
    // The password dialog has its own idle timer. If this one kept running, it could end the logon
    // dialog underneath the open password dialog.
    KillTimer(dialog, kIdleTimer);
    const INT_PTR changed = DialogBoxParamA(instance_, MAKEINTRESOURCEA(IDD_VANTOR_PASSWORD),
                                            dialog, PasswordProc, reinterpret_cast<LPARAM>(this));
    if (changed == 1) {
        orgData_->SaveFile(OrgData::kUserFile);
        // Puts the new password into the field, so that confirming the logon works without typing
        // it again.
        SetDlgItemTextA(dialog, IDC_VANTOR_PASSWORD, password_);
    }
    // Started again whether or not the password was changed, with the full time.
    SetTimer(dialog, kIdleTimer, kIdleMilliseconds, nullptr);
}

// Ends with 1 if the password was changed and 0 if it was cancelled, failed or timed out;
// OnChangePassword acts only on 1.
INT_PTR CALLBACK LogonInfo::PasswordProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    LogonInfo* self = DialogContextOf<LogonInfo>(dialog, message, lParam);
    if (!self) return FALSE;
    switch (message) {
    case WM_INITDIALOG: return self->OnPasswordInit(dialog);
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            self->OnPasswordOk(dialog);
            return TRUE;
        }
        if (LOWORD(wParam) != IDCANCEL) return FALSE;
        KillTimer(dialog, kIdleTimer);
        EndDialog(dialog, 0);
        return TRUE;
    case WM_TIMER:
        if (wParam != kIdleTimer) return FALSE;
        self->CloseNoticeBoxes(dialog);
        KillTimer(dialog, kIdleTimer);
        EndDialog(dialog, 0);
        return TRUE;
    case WM_DESTROY:
        KillTimer(dialog, kIdleTimer);
        // The check of the current password opened a server session for the change.
        if (self->IsServerMode() && self->server_) self->server_->Logoff(0);
        return FALSE;
    default: return FALSE;
    }
}

BOOL LogonInfo::OnPasswordInit(HWND dialog)
{
    PreparePasswordEdit(dialog, IDC_VANTOR_NEW_PASSWORD);
    PreparePasswordEdit(dialog, IDC_VANTOR_CONFIRM_PASSWORD);
    CentreOnDesktop(dialog);
    SetTimer(dialog, kIdleTimer, kIdleMilliseconds, nullptr);
    SetFocus(GetDlgItem(dialog, IDC_VANTOR_NEW_PASSWORD));
    return FALSE;
}

// An entry that breaks the rules keeps the dialog open with the focus on the field at fault. A
// change that fails in storage or at the server ends the dialog with 0.
void LogonInfo::OnPasswordOk(HWND dialog)
{
    char text[kTypedSize];
    char confirmation[kTypedSize];
    ReadTyped(dialog, IDC_VANTOR_NEW_PASSWORD, text);
    ReadTyped(dialog, IDC_VANTOR_CONFIRM_PASSWORD, confirmation);
    int badField = 0;
    const int checked = LogonRules::CheckNewPassword(text, confirmation, &badField);
    if (checked != 0) {
        ShowLogonError(checked, dialog);
        SetFocus(
            GetDlgItem(dialog, badField ? IDC_VANTOR_CONFIRM_PASSWORD : IDC_VANTOR_NEW_PASSWORD));
        return;
    }
    if (IsServerMode()) {
        if (!server_ || !server_->ChangePassword(text)) {
            EndDialog(dialog, 0);
            return;
        }
    } else if (orgData_->ChangeLocalPassword(userId_, text) != 1) {
        ShowLogonError(LogonRules::kErrorPasswordNotChanged, dialog);
        EndDialog(dialog, 0);
        return;
    }
    // The copies kept here follow only after the change has been accepted, so after a failure they
    // still hold the old password.
    orgData_->SetPassword(text);
    SjisText::CopyBounded(password_, sizeof password_, text);
    KillTimer(dialog, kIdleTimer);
    EndDialog(dialog, 1);
}
