/*
 * Runs the modal dialogs that add or change a section or a user of the organisation chart. Add or
 * Change fills info_, then Run opens the template and Proc passes its messages to OnInit,
 * OnCommand and OnPicked of the dialog at hand. A section picked in the separate chooser changes
 * info_ and the shown parent, but nothing is sent until a confirming button is pressed. OnCommand
 * then reads the fields into info_ and calls ChartEdits, and EndWith turns the outcome into the
 * result that Run returns.
 */
#include "plugins/orgadmin/chart/EntryDialogs.h"

#include <cstring>
#include <string>

#include "plugins/orgadmin/chart/ChartNotices.h"
#include "plugins/orgadmin/chart/ChartResources.h"
#include "plugins/orgadmin/model/ChartEdits.h"
#include "plugins/orgadmin/model/OrgEntryForms.h"
#include "plugins/orgadmin/model/OrgLink.h"
#include "plugins/orgadmin/window/OrgChartResources.h"
#include "plugins/orgadmin/window/ParentCheck.h"
#include "plugins/orgadmin/window/SectionPickerWnd.h"
#include "plugins/shared/dialogs/CentredPlace.h"
#include "foundation/DialogContextOf.h"
#include "foundation/EditByteLimit.h"
#include "foundation/FieldFocus.h"
#include "foundation/ShiftJisCut.h"

namespace Lunnet {

namespace {

// The fields that follow the mail check box: they share one length limit and are locked and
// unlocked together.
const int kMailFields[] = {IDC_LUNNET_ADDRESS, IDC_LUNNET_SMTP, IDC_LUNNET_POP3,
                           IDC_LUNNET_ACCOUNT};

CentredPlace::Box BoxOf(const RECT& rect)
{
    return {rect.left, rect.top, rect.right, rect.bottom};
}

// The size must be that of the very field written to, as the record's fields are fixed arrays.
void CopyText(char* field, size_t size, const std::string& text)
{
    ShiftJisCut::Copy(field, size, text.c_str());
}

// Whatever is not listed falls to the account field, kNoField included, so a caller must rule that
// out first, as ReadForm does.
int FieldControl(int field)
{
    switch (field) {
    case OrgEntryForms::kName: return IDC_LUNNET_USER_NAME;
    case OrgEntryForms::kPassword: return IDC_LUNNET_PASSWORD;
    case OrgEntryForms::kAddress: return IDC_LUNNET_ADDRESS;
    case OrgEntryForms::kSmtp: return IDC_LUNNET_SMTP;
    case OrgEntryForms::kPop3: return IDC_LUNNET_POP3;
    default: return IDC_LUNNET_ACCOUNT;
    }
}

}  // namespace

// ---- EntryDialog ---------------------------------------------------------------------------

EntryDialog::EntryDialog(HINSTANCE module, HWND host, OrgLink& link)
    : module_(module), host_(host), link_(link)
{
}

// The chooser goes with its dialog.
EntryDialog::~EntryDialog() = default;

INT_PTR EntryDialog::Run(HWND owner, int templateId)
{
    // Set before the dialog opens, because OnInit runs inside DialogBoxParamA and Place needs the
    // owner there.
    owner_ = owner;
    const INT_PTR result = DialogBoxParamA(module_, MAKEINTRESOURCEA(templateId), owner, Proc,
                                           reinterpret_cast<LPARAM>(this));
    chooser_.reset();
    dialog_ = nullptr;
    // DialogBoxParamA gives -1 when the dialog cannot be made; the caller sees that as a cancel.
    return result < 0 ? static_cast<INT_PTR>(kDialogCancelled) : result;
}

INT_PTR CALLBACK EntryDialog::Proc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    EntryDialog* self = DialogContextOf<EntryDialog>(dialog, msg, lParam);
    if (self == nullptr) return FALSE;
    if (msg == WM_INITDIALOG) {
        self->dialog_ = dialog;
        self->OnInit();
        // FALSE keeps the focus OnInit has set; TRUE would let the dialog manager move it to the
        // first control.
        return FALSE;
    }
    switch (msg) {
    // The notification code in the high word is not looked at, so an edit field's change notices
    // arrive here too; OnCommand returns 0 for those controls.
    case WM_COMMAND: return self->OnCommand(LOWORD(wParam)) ? TRUE : FALSE;
    case WM_MOVE:
        // Place moves the window as well, so the opening position is recorded even if the user
        // never drags the dialog. The change dialogs leave kept_ null and record nothing.
        if (self->kept_ != nullptr) self->KeepPlace(self->kept_);
        return FALSE;
    case ChooserTargetMessage::UM_SELECTION_CHANGED: {
        int32_t* answer = reinterpret_cast<int32_t*>(wParam);
        const int taken = self->OnPicked(static_cast<int32_t>(lParam));
        // The verdict travels through the sender's pointer, which must stay valid until the
        // message is handled; the TRUE below says only that it was handled.
        if (answer != nullptr) *answer = taken;
        return TRUE;
    }
    case WM_CLOSE: EndDialog(dialog, kDialogCancelled); return TRUE;
    default: return FALSE;
    }
}

// A dialog that does not override this refuses any picked section.
int EntryDialog::OnPicked(int32_t)
{
    return 0;
}

void EntryDialog::Place(const DialogPlace* kept)
{
    // A width of 0 marks a place never recorded, since KeepPlace stores a real window's width. The
    // position alone is reused; the size stays the template's.
    if (kept != nullptr && kept->width > 0) {
        SetWindowPos(dialog_, nullptr, kept->x, kept->y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    } else {
        RECT window, owner, area;
        GetWindowRect(dialog_, &window);
        // Without a usable owner the dialog is centred on its own rectangle.
        if (GetWindowRect(owner_, &owner) == 0) owner = window;
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
        const CentredPlace::Box box =
            CentredPlace::Centre(BoxOf(window), BoxOf(owner), BoxOf(area));
        SetWindowPos(dialog_, nullptr, box.left, box.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    SetFocus(dialog_);
}

void EntryDialog::KeepPlace(DialogPlace* kept)
{
    RECT rect;
    // On failure the place kept earlier stays untouched. Otherwise a window from (100, 80) to
    // (500, 380) is kept as x 100, y 80, width 400, height 300.
    if (GetWindowRect(dialog_, &rect) == 0) return;
    *kept = DialogPlace{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

void EntryDialog::SetText(int control, const char* text)
{
    SetDlgItemTextA(dialog_, control, text);
}

std::string EntryDialog::Read(int control, size_t limit)
{
    // At most 2047 bytes and the closing null are taken from the control, before the caller's
    // limit is applied.
    char text[2048] = "";
    GetDlgItemTextA(dialog_, control, text, sizeof text);
    return OrgEntryForms::CutText(text, limit);
}

std::string EntryDialog::ReadKept(int control, const char* stored, size_t limit)
{
    char text[2048] = "";
    GetDlgItemTextA(dialog_, control, text, sizeof text);
    // A text left as it was stored is returned whole, even beyond the limit, so pressing OK does
    // not shorten a long name nobody edited. Only a changed text is cut.
    if (std::strcmp(text, stored) == 0) return text;
    return OrgEntryForms::CutText(text, limit);
}

// Serves both to set the first focus in OnInit and to send the user back to a field that was not
// accepted.
void EntryDialog::Stay(int control)
{
    FieldFocus::Refuse(dialog_, control);
}

// The first press makes the chooser beside the dialog; later ones hide or show it.
void EntryDialog::ToggleChooser()
{
    if (chooser_ && IsWindowVisible(chooser_->GetHwnd())) {
        ShowWindow(chooser_->GetHwnd(), SW_HIDE);
        return;
    }
    // An existing chooser is only shown again; it was hidden, not destroyed, and lives until Run
    // ends.
    const int action = chooser_ ? SectionPickerWnd::kShowOnly : 1;
    if (!chooser_) chooser_ = std::make_unique<SectionPickerWnd>();
    chooser_->Create(host_, dialog_, module_, action);
}

void EntryDialog::EndWith(int outcome, int done)
{
    if (outcome != ChartEdits::kDone) {
        // Shown before EndDialog, while the dialog can still own the box. A failed change closes
        // the dialog too, so what was typed is not offered again.
        ChartNotices::ShowOutcome(dialog_, module_, outcome);
        EndDialog(dialog_, kDialogFailed);
        return;
    }
    EndDialog(dialog_, done);
}

// ---- SectionDialog -------------------------------------------------------------------------

INT_PTR SectionDialog::Add(HWND owner, int32_t parent, DialogPlace* kept)
{
    adding_ = true;
    kept_ = kept;
    info_ = SectionInfo{};
    info_.parentId = parent;
    return Run(owner, IDD_LUNNET_ADD_SECTION);
}

INT_PTR SectionDialog::Change(HWND owner, const SectionInfo& section)
{
    adding_ = false;
    kept_ = nullptr;
    info_ = section;
    // Kept apart because OnPicked overwrites info_.parentId, and ChangeSection needs the old
    // parent as well as the new.
    oldParent_ = section.parentId;
    return Run(owner, IDD_LUNNET_CHANGE_SECTION);
}

void SectionDialog::OnInit()
{
    Place(kept_);
    SetText(IDC_LUNNET_PARENT, static_cast<const char*>(link_.GetName(info_.parentId)));
    EditByteLimit::ApplyToItem(dialog_, IDC_LUNNET_SECTION_NAME, OrgEntryForms::kMaxName);
    if (adding_) {
        Stay(IDC_LUNNET_SECTION_NAME);
        return;
    }
    SendDlgItemMessageA(
        dialog_, IDC_LUNNET_CHOOSER, BM_SETIMAGE, IMAGE_ICON,
        reinterpret_cast<LPARAM>(LoadIconA(module_, MAKEINTRESOURCEA(IDI_ORGCHART))));
    // The root section has no parent to exchange, so its chooser button is disabled.
    EnableWindow(GetDlgItem(dialog_, IDC_LUNNET_CHOOSER),
                 info_.sectionId != ORG_ROOT_SECTION ? TRUE : FALSE);
    SetText(IDC_LUNNET_SECTION_NAME, info_.name);
    Stay(IDC_LUNNET_CHOOSER);
}

int SectionDialog::OnCommand(int control)
{
    if (control == IDCANCEL) {
        EndDialog(dialog_, kDialogCancelled);
        return 1;
    }
    if (!adding_ && control == IDC_LUNNET_CHOOSER) {
        ToggleChooser();
        return 1;
    }
    // Only OK, and the add-more button while adding, go on to save; other controls are left
    // unhandled.
    if (control != IDOK && !(adding_ && control == IDC_LUNNET_ADD_MORE)) return 0;
    const std::string name =
        ReadKept(IDC_LUNNET_SECTION_NAME, adding_ ? "" : info_.name, OrgEntryForms::kMaxName);
    if (name.empty()) {
        Stay(IDC_LUNNET_SECTION_NAME);
        return 1;
    }
    CopyText(info_.name, sizeof info_.name, name);
    OrgQueryProxy& query = link_.Query();
    if (adding_) {
        // Add more closes the dialog just as OK does and differs only in the result, so opening
        // another is up to the caller. The place in kept_ lets that one appear at the same spot.
        EndWith(ChartEdits::AddSection(query, &info_),
                control == IDC_LUNNET_ADD_MORE ? kDialogAddAnother : kDialogDone);
    } else {
        EndWith(ChartEdits::ChangeSection(query, oldParent_, &info_), kDialogDone);
    }
    return 1;
}

int SectionDialog::OnPicked(int32_t section)
{
    // Any answer but 1 leaves info_ and the shown parent unchanged, and the 0 goes back to the
    // chooser.
    if (AcceptNewParent(dialog_, module_, link_, info_.sectionId, section) != 1) return 0;
    info_.parentId = section;
    SetText(IDC_LUNNET_PARENT, static_cast<const char*>(link_.GetName(section)));
    return 1;
}

// ---- UserDialog ----------------------------------------------------------------------------

UserDialog::~UserDialog() = default;

INT_PTR UserDialog::Add(HWND owner, int32_t section, DialogPlace* kept)
{
    adding_ = true;
    kept_ = kept;
    info_ = std::make_unique<UserInfo>();
    // Fields the form never fills are sent as zero.
    std::memset(info_.get(), 0, sizeof(UserInfo));
    info_->sectionId = section;
    return Run(owner, IDD_LUNNET_ADD_USER);
}

INT_PTR UserDialog::Change(HWND owner, const UserInfo& user)
{
    adding_ = false;
    kept_ = nullptr;
    // Working on a copy leaves the caller's user untouched on cancel, and fields the form does not
    // show keep their stored values.
    info_ = std::make_unique<UserInfo>(user);
    oldUser_ = user.userId;
    oldSection_ = user.sectionId;
    return Run(owner, IDD_LUNNET_CHANGE_USER);
}

void UserDialog::OnInit()
{
    Place(kept_);
    SetText(IDC_LUNNET_PARENT, static_cast<const char*>(link_.GetName(info_->sectionId)));
    EditByteLimit::ApplyToItem(dialog_, IDC_LUNNET_USER_NAME, OrgEntryForms::kMaxName);
    for (int control : kMailFields) {
        EditByteLimit::ApplyToItem(dialog_, control, OrgEntryForms::kMaxMailField);
    }
    const std::string prefix = adding_ ? "level" : LoadText(module_, IDS_LUNNET_LEVEL);
    // The entries go in from 1 to 5, so a level's index in the list is the level less one.
    for (int level = 1; level <= 5; ++level) {
        const std::string text = prefix + std::to_string(level);
        SendDlgItemMessageA(dialog_, IDC_LUNNET_LEVEL, CB_ADDSTRING, 0,
                            reinterpret_cast<LPARAM>(text.c_str()));
    }
    if (adding_) {
        EditByteLimit::ApplyToItem(dialog_, IDC_LUNNET_PASSWORD, OrgEntryForms::kMaxPassword);
        // Index 4 is level 5, the preset for a new user.
        SendDlgItemMessageA(dialog_, IDC_LUNNET_LEVEL, CB_SETCURSEL, 4, 0);
        Stay(IDC_LUNNET_USER_NAME);
        return;
    }
    SendDlgItemMessageA(
        dialog_, IDC_LUNNET_CHOOSER, BM_SETIMAGE, IMAGE_ICON,
        reinterpret_cast<LPARAM>(LoadIconA(module_, MAKEINTRESOURCEA(IDI_ORGCHART))));
    SetText(IDC_LUNNET_USER_NAME, info_->name);
    const bool self = info_->userId == link_.Viewer();
    if (self) {
        SendDlgItemMessageA(dialog_, IDC_LUNNET_USER_NAME, EM_SETREADONLY, TRUE, 0);
        HWND admin = GetDlgItem(dialog_, IDC_LUNNET_ADMIN);
        // BS_3STATE does not change by itself when clicked, so the viewer cannot alter his own
        // administrator mark. The style comes first because a two-state box has no indeterminate
        // state.
        SendMessageA(admin, BM_SETSTYLE, BS_3STATE, TRUE);
        SendMessageA(admin, BM_SETCHECK, BST_INDETERMINATE, 0);
    } else {
        CheckDlgButton(dialog_, IDC_LUNNET_ADMIN, info_->flag == 1 ? BST_CHECKED : BST_UNCHECKED);
    }
    // A stored level outside 1 to 5 selects nothing here, and ReadForm then saves it as 5.
    if (info_->level >= 1 && info_->level <= 5) {
        SendDlgItemMessageA(dialog_, IDC_LUNNET_LEVEL, CB_SETCURSEL, info_->level - 1, 0);
    }
    CheckDlgButton(dialog_, IDC_LUNNET_MAIL, info_->value ? BST_CHECKED : BST_UNCHECKED);
    ShowMailFields(info_->value ? 1 : 0);
    SetText(IDC_LUNNET_ADDRESS, info_->text1);
    SetText(IDC_LUNNET_SMTP, info_->text2);
    SetText(IDC_LUNNET_POP3, info_->text3);
    SetText(IDC_LUNNET_ACCOUNT, info_->text4);
    Stay(IDC_LUNNET_CHOOSER);
}

// Read-only rather than disabled fields keep their text readable and selectable. Without
// WS_TABSTOP the Tab key passes over them.
void UserDialog::ShowMailFields(int editable)
{
    for (int control : kMailFields) {
        HWND field = GetDlgItem(dialog_, control);
        SendMessageA(field, EM_SETREADONLY, editable ? FALSE : TRUE, 0);
        LONG_PTR style = GetWindowLongPtrA(field, GWL_STYLE);
        style = editable ? (style | WS_TABSTOP) : (style & ~static_cast<LONG_PTR>(WS_TABSTOP));
        SetWindowLongPtrA(field, GWL_STYLE, style);
    }
}

int UserDialog::ReadForm(int checkPassword)
{
    OrgEntryForms::UserForm form;
    form.name = ReadKept(IDC_LUNNET_USER_NAME, info_->name, OrgEntryForms::kMaxName);
    // Read whole, so that a password too long is refused rather than cut.
    if (checkPassword) form.password = Read(IDC_LUNNET_PASSWORD, 64);
    form.mail = IsDlgButtonChecked(dialog_, IDC_LUNNET_MAIL) == BST_CHECKED ? 1 : 0;
    form.address = Read(IDC_LUNNET_ADDRESS, 1024);
    form.smtp = Read(IDC_LUNNET_SMTP, OrgEntryForms::kMaxMailField);
    form.pop3 = Read(IDC_LUNNET_POP3, OrgEntryForms::kMaxMailField);
    form.account = Read(IDC_LUNNET_ACCOUNT, OrgEntryForms::kMaxMailField);
    const OrgEntryForms::FormFault fault = OrgEntryForms::CheckUserForm(form, checkPassword);
    // Up to here info_ is unchanged, so after a refusal the next ReadKept still compares with the
    // stored name. The record is filled only once the whole form has passed.
    if (fault.field != OrgEntryForms::kNoField) {
        // A fault without a notice just moves the focus to its field.
        if (fault.notice != 0) {
            ChartNotices::Show(dialog_, module_, fault.notice, IDS_LUNNET_ADDRESS_CAPTION,
                               MB_ICONINFORMATION);
        }
        Stay(FieldControl(fault.field));
        return 0;
    }
    CopyText(info_->name, sizeof info_->name, form.name);
    // When changing a user, the password copied in by Change stays in the record.
    if (checkPassword) CopyText(info_->password, sizeof info_->password, form.password);
    const LRESULT level = SendDlgItemMessageA(dialog_, IDC_LUNNET_LEVEL, CB_GETCURSEL, 0, 0);
    // Index 2 becomes level 3; no selection, which CB_GETCURSEL reports as -1, becomes 5.
    info_->level = level >= 0 && level < 5 ? static_cast<int32_t>(level) + 1 : 5;
    // The current user's indeterminate box counts as checked: he stays an administrator.
    info_->flag = IsDlgButtonChecked(dialog_, IDC_LUNNET_ADMIN) != BST_UNCHECKED ? 1 : 0;
    info_->value = form.mail;
    CopyText(info_->text1, sizeof info_->text1, form.address);
    CopyText(info_->text2, sizeof info_->text2, form.smtp);
    CopyText(info_->text3, sizeof info_->text3, form.pop3);
    CopyText(info_->text4, sizeof info_->text4, form.account);
    return 1;
}

int UserDialog::OnCommand(int control)
{
    switch (control) {
    case IDCANCEL: EndDialog(dialog_, kDialogCancelled); return 1;
    case IDC_LUNNET_MAIL:
        ShowMailFields(IsDlgButtonChecked(dialog_, IDC_LUNNET_MAIL) == BST_CHECKED ? 1 : 0);
        return 1;
    default: break;
    }
    if (!adding_ && control == IDC_LUNNET_CHOOSER) {
        ToggleChooser();
        return 1;
    }
    const bool more = adding_ && control == IDC_LUNNET_ADD_MORE_USER;
    if (control != IDOK && !more) return 0;
    // Returning 1 after a refusal means the press was handled; the dialog stays open for a
    // correction.
    if (ReadForm(adding_ ? 1 : 0) == 0) return 1;
    OrgQueryProxy& query = link_.Query();
    if (adding_) {
        // A new user's last text is empty.
        info_->text5[0] = '\0';
        EndWith(ChartEdits::AddUser(query, info_.get()), more ? kDialogAddAnother : kDialogDone);
        return 1;
    }
    info_->userId = oldUser_;
    // This must follow ReadForm and precede ChangeUser, which is given the record with the
    // password either kept or emptied.
    if (IsDlgButtonChecked(dialog_, IDC_LUNNET_CLEAR_PASSWORD) == BST_CHECKED) {
        info_->password[0] = '\0';
    }
    EndWith(ChartEdits::ChangeUser(query, oldUser_, oldSection_, info_.get()), kDialogDone);
    return 1;
}

// Users have no depth: any section will do.
int UserDialog::OnPicked(int32_t section)
{
    info_->sectionId = section;
    SetText(IDC_LUNNET_PARENT, static_cast<const char*>(link_.GetName(section)));
    return 1;
}

}  // namespace Lunnet
