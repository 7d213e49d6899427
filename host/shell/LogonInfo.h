#pragma once

#include "host/orgselect/OrgSelectResources.h"
#include "plugins/shared/orgselect/Vantor_SelectUser.h"
#include "host/shell/HostSeams.h"
#include "host/shell/LogonRules.h"
#include "host/shell/LogonSlotFile.h"
#include "host/shell/VantorResources.h"

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

class OrgData;
class OrgServer;
struct OrgCommandBlock;

// The session of this program: the logon dialog and the password-change dialog, the
// own slot of the shared slot file "LOGON" (folder mode) or the data server's session id
// (server mode), and the checks that tell the program it was logged off by an administrator.
class LogonInfo : public SessionSeam {
public:
    // The dialogs' own five-minute timer.
    static const UINT_PTR kIdleTimer = 1;
    static const UINT kIdleMilliseconds = 300000;
    // The periodic slot check of the main window; an id of its own, as timer 0 is taken.
    static const UINT_PTR kSlotCheckTimer = 9;
    static const UINT kSlotCheckMilliseconds = 900000;
    // Sent by the organisation selector with the chosen user id in lParam.
    static const UINT UM_SELECTION_CHANGED = SelectorAnchorMessage::UM_SELECTION_CHANGED;

    LogonInfo(HINSTANCE instance, LocalStoreFiles& files);
    ~LogonInfo() override;

    // Keeps them, builds the slot file path (".\DATA" without a data path) and reads the
    // last logon's "User", "UserID", "Section" and "SectionID".
    void Init(HWND owner, const std::string& dataPath, OrgData* orgData);
    // Server mode: the sessions are kept by the data server. Not owned.
    void SetServer(OrgServer* server) { server_ = server; }

    // SessionSeam: Logon runs the logon dialog; End releases the slot or the session.
    int Logon(HWND mainWindow) override;
    void End() override;
    int GetUserId() const override { return userId_; }
    int GetSectionId() const override { return sectionId_; }
    const char* GetUserName() const override { return userName_; }
    const char* GetSectionName() const override { return sectionName_; }
    int IsAdminMode() const override { return adminMode_; }

    // 1 logged on, 0 cancelled or failed.
    int RunDialog();

    int TakeSlot() { return slots_.Take(); }
    int RefreshSlot() { return slots_.Refresh(userId_); }
    int ReleaseSlot() { return slots_.Release(); }
    // 0, or a negative code after the error box.
    int SwitchSlot(int state);
    // Server mode: the administrator session replaces the normal one, and back (a failed
    // new normal logon closes the program). 1 or 0.
    int EnterServerAdminMode();
    int LeaveServerAdminMode();
    // What CheckSlot finds. kSlotsUnreadable: the slot file could not be read, which was told
    // (the data folder's box when the folder itself is gone).
    enum SlotCheck {
        kSlotFine = 0,
        kLoggedOff = 1,
        kDemoted = 2,  // from administrator, by another administrator's logon
        kLoggedOffAsAdministrator = 3,
        kSlotsUnreadable = 4,
    };
    // The given timer of the owner is killed; a fine check arms the periodic check.
    int CheckSlot(UINT_PTR timerId);
    // Starts the periodic slot check (folder mode).
    void ArmSlotCheck();
    // Frees the sessions of the user (0: all); 1/0.
    int ForceLogoff(int32_t userId);
    // The guard in front of the organisation commands that change it; -1 when the command
    // may go on to the organisation database, else the answer.
    int OrgCommand(int code, OrgCommandBlock* block);

    // The logon error box of code (task-modal, caption string 30).
    void ShowLogonError(int code, HWND owner) const;
    // Closes the notice boxes owned by owner.
    void CloseNoticeBoxes(HWND owner) const;

    int32_t GetSlot() const override { return IsServerMode() ? session_ : slots_.GetSlot(); }
    int GetUserFlag() const { return userFlag_; }
    const char* GetPassword() const { return password_; }
    LogonSlotFile& Slots() { return slots_; }

private:
    static INT_PTR CALLBACK LogonProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    static INT_PTR CALLBACK PasswordProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

    int IsServerMode() const;
    // The box for a slot file that could not be read (code 12 to 14).
    void TellUnreadableSlots(int code) const;
    void ReadLastLogon();
    void WriteLastLogon() const;
    void TakeIdentity(const LogonRules::Identity& identity);
    void ClearIdentity();
    void ShowIdentity(HWND dialog) const;

    BOOL OnLogonInit(HWND dialog);
    void OnLogonOk(HWND dialog);
    void OnChangePassword(HWND dialog);
    void OnSelectUser(HWND dialog, int32_t userId);
    // The organisation selector beside the dialog: created on first use, hidden when shown.
    void ToggleSelector(HWND dialog);
    void HideSelector();
    void CancelLogon(HWND dialog);
    // Checks the typed password; 1 accepted, 0 stays in the dialog, -1 ended the dialog.
    int CheckTypedPassword(HWND dialog, int checkActive);
    void EndLogon(HWND dialog, int result);

    BOOL OnPasswordInit(HWND dialog);
    void OnPasswordOk(HWND dialog);

    // The module with the dialogs and texts.
    HINSTANCE instance_;
    // The main window: owner of the dialogs and boxes, and of the slot check's timer.
    HWND owner_ = nullptr;
    // The data folder of the settings file; empty for ".\DATA".
    std::string dataPath_;
    // The organisation the users are looked up in; not owned.
    OrgData* orgData_ = nullptr;
    // Server mode's data server connection; null in folder mode. Not owned.
    OrgServer* server_ = nullptr;
    // Folder mode: the shared slot file "LOGON" and the own slot in it.
    LogonSlotFile slots_;
    // Server mode: the data server's session id (the administrator's in administrator mode);
    // 0 none.
    int32_t session_ = 0;
    // The user and his primary section: the last logon's until the logon, then his; -1 none.
    int32_t userId_ = -1;
    int32_t sectionId_ = -1;  // the primary section of userId_
    // The logged-on user's flag of his organisation record.
    int userFlag_ = 0;
    // 1 while the session is the administrator's.
    int adminMode_ = 0;
    // 1 once the logon dialog is ending: the commands that still reach it do nothing.
    int logonEnded_ = 0;
    // The names of userId_ and sectionId_, as the dialog shows them and the registry keeps.
    char userName_[LogonRules::kUserNameSize] = "";
    char sectionName_[LogonRules::kSectionNameSize] = "";  // the name of sectionId_
    // The password typed at the logon, or set in the password dialog.
    char password_[LogonRules::kPasswordSize] = "";
    // The organisation selector beside the logon dialog; made on first use, gone with the
    // dialog.
    std::unique_ptr<Vantor_SelectUser> selector_;
};
