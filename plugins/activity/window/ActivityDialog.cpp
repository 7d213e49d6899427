/*
 * Runs the modal dialog that edits one activity. Each party, requester or worker, is either an
 * entry of the organisation chart, held by its ids, or free text typed over the names; a pick in
 * the selector turns the party last in focus back into a chart entry. OnInit fills the fields,
 * OnCommand sorts the edits, and OnOK checks everything before it writes the item, so a refused or
 * cancelled dialog leaves the item as it was. While filling_ is set, changes the dialog makes to
 * its own fields are not taken for typing.
 */
#include "plugins/activity/window/ActivityDialog.h"

#include "foundation/DialogContextOf.h"
#include "foundation/MessageBoxSeam.h"
#include "foundation/protocol/OrgLibraryMessages.h"
#include "plugins/shared/orgselect/OrgQueryProxy.h"
#include "plugins/shared/orgselect/SelectUserControl.h"
#include "plugins/activity/model/ActivityClock.h"
#include "plugins/activity/model/ActivityDate.h"
#include "plugins/activity/window/ActivityDialogFields.h"
#include "plugins/activity/window/MirrelResources.h"
#include "plugins/shared/dialogs/DateTimeFields.h"
#include "plugins/shared/dialogs/DialogCenterer.h"
#include "foundation/FieldFocus.h"
#include "foundation/ResourceText.h"

#include <cstring>

namespace {

const COLORREF kFreeTextColour = 0x80FFFF;
const int kRequester = 1;
const int kWorker = 2;

// The requester's fields, then the worker's: section name and user name.
const int kNameFields[] = {IDC_MIRREL_REQUESTER_SECTION, IDC_MIRREL_REQUESTER_USER,
                           IDC_MIRREL_WORKER_SECTION, IDC_MIRREL_WORKER_USER};

// Gives 0 for a control that is no name field, which callers use as a plain no.
int PartyOf(int id)
{
    if (id == IDC_MIRREL_REQUESTER_SECTION || id == IDC_MIRREL_REQUESTER_USER) return kRequester;
    if (id == IDC_MIRREL_WORKER_SECTION || id == IDC_MIRREL_WORKER_USER) return kWorker;
    return 0;
}

bool IsSectionField(int id)
{
    return id == IDC_MIRREL_REQUESTER_SECTION || id == IDC_MIRREL_WORKER_SECTION;
}

}  // namespace

ActivityDialog::ActivityDialog(HINSTANCE instance, HWND owner, HWND organisation,
                               OrgQueryProxy& org, const ActivityClock& clock)
    : instance_(instance), owner_(owner), organisation_(organisation), org_(org), clock_(clock)
{
}

ActivityDialog::~ActivityDialog()
{
    selector_.reset();
}

INT_PTR ActivityDialog::Run(ActivityItem* item, const Setup& setup)
{
    item_ = item;
    setup_ = setup;
    ids_ = setup.ids;
    // An existing activity brings its own ids; in other modes the setup's ids are the starting
    // parties.
    if (setup.mode == kChange) {
        const ActivityItem::Values& values = item->Data();
        ids_ = {values.requester.section, values.requester.user, values.worker.section,
                values.worker.user};
    }
    toDesktop_ = setup.toDesktop;
    // The selector's class lives while the dialog does: it goes with the selector.
    selector_.reset(new SelectUserControl());
    // The same value DialogBoxParamA gives when it fails, so the caller sees one code for a dialog
    // that could not open.
    if (selector_->Create(organisation_, instance_) != 1) return -1;
    // Made once and kept for later runs. The edit fields paint with it, so it must outlive the
    // dialog window.
    if (freeTextBrush_ == nullptr) freeTextBrush_.Reset(CreateSolidBrush(kFreeTextColour));
    const INT_PTR result = DialogBoxParamA(instance_, MAKEINTRESOURCEA(IDD_MIRREL_ACTIVITY), owner_,
                                           Proc, reinterpret_cast<LPARAM>(this));
    // Done only after the dialog has closed and its selector control is gone, since a window class
    // cannot be removed while a window of it exists.
    selector_.reset();
    return result;
}

INT_PTR CALLBACK ActivityDialog::Proc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* self = DialogContextOf<ActivityDialog>(dialog, msg, lParam);
    // Windows sends some messages, such as WM_SETFONT, before WM_INITDIALOG hands over the object.
    if (self == nullptr) return FALSE;
    // Set before Handle, as OnInit already works on dialog_.
    if (msg == WM_INITDIALOG) self->dialog_ = dialog;
    return self->Handle(msg, wParam, lParam);
}

INT_PTR ActivityDialog::Handle(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    // FALSE keeps the focus that OnInit set; TRUE would let Windows move it to the first control.
    case WM_INITDIALOG: OnInit(); return FALSE;
    case WM_COMMAND: OnCommand(LOWORD(wParam), HIWORD(wParam)); return TRUE;
    case WM_CTLCOLOREDIT:
        return OnColour(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    // The result is 2 for closing or cancelling and 1 for OK.
    case WM_CLOSE: EndDialog(dialog_, 2); return TRUE;
    case SelectorAnchorMessage::UM_SELECTION_CHANGED:
        OnPick(static_cast<int32_t>(lParam));
        return TRUE;
    default: return FALSE;
    }
}

void ActivityDialog::OnInit()
{
    // Setting a field's text raises EN_CHANGE, which OnCommand would otherwise handle as the
    // user's typing.
    filling_ = true;
    ActivityDialogFields::Centre(dialog_, owner_);
    const HWND control = GetDlgItem(dialog_, IDC_MIRREL_SELECTOR);
    // When the bind fails, the dialog still opens and names can be typed.
    if (selector_->Bind(dialog_, IDC_MIRREL_SELECTOR) == 1) {
        selector_->SetAnchor(dialog_);
        selector_->OnCreate(control);
    }
    // The selector stays disabled until a name field gets the focus.
    EnableWindow(control, FALSE);
    const ActivityItem::Values& values = item_->Data();
    CheckDlgButton(dialog_, IDC_MIRREL_IMPORTANT, values.important ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog_, IDC_MIRREL_COMPLETED, values.completed ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog_, IDC_MIRREL_TO_DESKTOP, toDesktop_ ? BST_CHECKED : BST_UNCHECKED);
    // Free text flags count only for an existing activity; in other modes both parties start from
    // the chart, whatever the item holds.
    requesterFreeText_ = setup_.mode == kChange ? (values.requesterFreeText != 0) : 0;
    workerFreeText_ = setup_.mode == kChange ? (values.workerFreeText != 0) : 0;
    ActivityDialogFields::LimitTexts(dialog_);
    // Typed names exist only in the item, so they are shown from there; chart names are looked up
    // by id.
    if (requesterFreeText_) {
        SetDlgItemTextA(dialog_, IDC_MIRREL_REQUESTER_SECTION, values.requester.sectionName);
        SetDlgItemTextA(dialog_, IDC_MIRREL_REQUESTER_USER, values.requester.userName);
    } else {
        ShowParty(kRequester);
    }
    if (workerFreeText_) {
        SetDlgItemTextA(dialog_, IDC_MIRREL_WORKER_SECTION, values.worker.sectionName);
        SetDlgItemTextA(dialog_, IDC_MIRREL_WORKER_USER, values.worker.userName);
    } else {
        ShowParty(kWorker);
    }
    ShowHint();
    ActivityDialogFields::ShowTexts(dialog_, *item_, clock_);
    // Comes after the completed box and the free text flags are set, because the rule reads both.
    ApplyPasteRule();
    filling_ = false;
    // The focus raises EN_SETFOCUS, through which OnFocus makes the requester the current party
    // and enables the selector.
    SetFocus(GetDlgItem(dialog_, IDC_MIRREL_REQUESTER_SECTION));
}

void ActivityDialog::OnCommand(int id, int code)
{
    switch (id) {
    case IDOK: OnOK(); return;
    case IDCANCEL: EndDialog(dialog_, 2); return;
    case IDC_MIRREL_COMPLETED:
        if (code == BN_CLICKED) ApplyPasteRule();
        return;
    default: break;
    }
    // Handled ahead of the filling_ test, so focus changes are followed even while fields are
    // being filled.
    if (code == EN_SETFOCUS || code == EN_KILLFOCUS) {
        OnFocus(id, code == EN_SETFOCUS);
        return;
    }
    if (code != EN_CHANGE || filling_) return;
    if (PartyOf(id) != 0) OnNameChanged(id);
    if (id == IDC_MIRREL_START || id == IDC_MIRREL_END) OnDateChanged(id);
    // A typed name can turn a party into free text, which may change whether the label box is
    // allowed.
    ApplyPasteRule();
}

INT_PTR ActivityDialog::OnColour(HDC dc, HWND edit)
{
    const int party = PartyOf(GetDlgCtrlID(edit));
    const bool freeText =
        (party == kRequester && requesterFreeText_) || (party == kWorker && workerFreeText_);
    // FALSE leaves the field its usual colours.
    if (!freeText) return FALSE;
    // This colours the ground behind the characters and the returned brush the rest of the field,
    // so both need the same colour.
    SetBkColor(dc, kFreeTextColour);
    return reinterpret_cast<INT_PTR>(freeTextBrush_.Get());
}

// The party whose field has the focus takes the pick, with the names the chart gives it.
void ActivityDialog::OnPick(int32_t user)
{
    int32_t section = -1;
    // A pick is ignored when no name field is current, or when the chart gives no section for the
    // user.
    if (party_ == 0 || org_.GetParent(user, &section) != 1 || section < 0) return;
    if (party_ == kRequester) {
        ids_.requesterSection = section;
        ids_.requester = user;
        // Cleared before ShowParty repaints the fields, so that OnColour no longer tints them.
        requesterFreeText_ = 0;
    } else {
        ids_.workerSection = section;
        ids_.worker = user;
        workerFreeText_ = 0;
    }
    filling_ = true;
    ShowParty(party_);
    filling_ = false;
    ShowHint();
    ApplyPasteRule();
}

// A name typed over the chart's makes its party free text.
void ActivityDialog::OnNameChanged(int id)
{
    const int party = PartyOf(id);
    int& freeText = party == kRequester ? requesterFreeText_ : workerFreeText_;
    // Once a party is free text, further typing changes nothing; only a pick from the chart clears
    // it.
    if (freeText) return;
    const int32_t entry = IsSectionField(id)
                              ? (party == kRequester ? ids_.requesterSection : ids_.workerSection)
                              : (party == kRequester ? ids_.requester : ids_.worker);
    // The limit matches OrgName's buffer, so a long chart name is not mistaken for an edit. A
    // change that leaves the chart's name in the field keeps the party's ids in force.
    if (Text(id, ActivityParty::kNameSize - 1) == OrgName(entry, IsSectionField(id) ? 1 : 0))
        return;
    freeText = 1;
    ShowHint();
    // kNameFields holds the requester's pair at 0 and 1 and the worker's at 2 and 3. Both fields
    // are repainted, as the colour belongs to the party and not to the one field typed in.
    const int first = party == kRequester ? 0 : 2;
    InvalidateRect(GetDlgItem(dialog_, kNameFields[first]), nullptr, TRUE);
    InvalidateRect(GetDlgItem(dialog_, kNameFields[first + 1]), nullptr, TRUE);
}

void ActivityDialog::OnDateChanged(int id)
{
    char typed[64] = {};
    GetDlgItemTextA(dialog_, id, typed, sizeof typed);
    char filtered[64] = {};
    DateTimeFields::FilterDateTimeInput(typed, filtered);
    // With nothing filtered out, the text is not rewritten and the caret stays where it is.
    if (std::strcmp(typed, filtered) == 0) return;
    const HWND edit = GetDlgItem(dialog_, id);
    DWORD start = 0;
    // Read before the text is replaced, since SetWindowTextA loses the caret's place.
    SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
    // Without this the new text's EN_CHANGE would lead back into this method.
    filling_ = true;
    SetWindowTextA(edit, filtered);
    filling_ = false;
    // The caret stood behind the character that was dropped, so it goes back by one: a refused
    // fifth character leaves it at 5, and it is set to 4.
    const LPARAM at = start > 0 ? static_cast<LPARAM>(start - 1) : 0;
    SendMessageA(edit, EM_SETSEL, static_cast<WPARAM>(at), at);
}

void ActivityDialog::OnFocus(int id, bool gained)
{
    const HWND control = GetDlgItem(dialog_, IDC_MIRREL_SELECTOR);
    if (gained) {
        // A field such as the title gives party 0, which disables the selector and makes OnPick
        // ignore picks.
        party_ = PartyOf(id);
        SendMessageA(control, SelectorControlMessage::UM_SELECTOR_ENABLE, 0, party_ != 0 ? 1 : 0);
        EnableWindow(control, party_ != 0);
        return;
    }
    const int focused = GetDlgCtrlID(GetFocus());
    // Moving from one name field to another keeps the selector enabled. The parent is checked too,
    // so a control with the same id in another window does not count. On a loss party_ is kept, so
    // OnPick still knows which party was current.
    if (GetParent(GetFocus()) == dialog_ && PartyOf(focused) != 0) return;
    SendMessageA(control, SelectorControlMessage::UM_SELECTOR_ENABLE, 0, 0);
    EnableWindow(control, FALSE);
}

void ActivityDialog::OnOK()
{
    // A typed-in party carries the other party's ids.
    if (requesterFreeText_) {
        // With both parties typed in, the requester takes the worker's ids here, and the second
        // copy then changes nothing.
        ids_.requesterSection = ids_.workerSection;
        ids_.requester = ids_.worker;
    }
    if (workerFreeText_) {
        ids_.workerSection = ids_.requesterSection;
        ids_.worker = ids_.requester;
    }
    std::string names[4];
    for (int i = 0; i < 4; ++i) {
        names[i] = Text(kNameFields[i], ActivityParty::kNameSize - 1);
        // All four names are required; the first empty one gets the focus and the dialog stays
        // open.
        if (names[i].empty()) {
            FieldFocus::Refuse(dialog_, kNameFields[i]);
            return;
        }
    }
    // Built after the ids above are settled, so the check sees what would be stored.
    const ActivityParties parties = {ids_.requester, requesterFreeText_, ids_.worker,
                                     workerFreeText_};
    if (!ActivityEditRules::PassesPartyCheck(parties, setup_.user, setup_.actsFor)) {
        ShowMessageBox(dialog_, LoadText(instance_, IDS_MIRREL_PARTY).c_str(),
                       LoadText(instance_, IDS_MIRREL_PARTY_CAPTION).c_str(),
                       MB_OK | MB_ICONINFORMATION);
        FieldFocus::Refuse(dialog_, IDC_MIRREL_REQUESTER_SECTION);
        return;
    }
    // A working copy: the checks below can still return without having touched the item.
    ActivityItem::Values values = item_->Data();
    values.title = Text(IDC_MIRREL_TITLE, ActivityDialogFields::kTitleBytes);
    if (values.title.empty()) {
        FieldFocus::Refuse(dialog_, IDC_MIRREL_TITLE);
        return;
    }
    values.details = Text(IDC_MIRREL_DETAILS, ActivityDialogFields::kDetailsBytes);
    values.completed = IsDlgButtonChecked(dialog_, IDC_MIRREL_COMPLETED) == BST_CHECKED ? 1 : 0;
    values.important = IsDlgButtonChecked(dialog_, IDC_MIRREL_IMPORTANT) == BST_CHECKED ? 1 : 0;
    const int toDesktop = IsDlgButtonChecked(dialog_, IDC_MIRREL_TO_DESKTOP) == BST_CHECKED;
    const int64_t start = ActivityDate::Parse(Text(IDC_MIRREL_START, 64), clock_);
    if (start == ActivityDate::kNone) {
        FieldFocus::Refuse(dialog_, IDC_MIRREL_START);
        return;
    }
    // An empty end is allowed and stays kNone.
    int64_t end = ActivityDate::kNone;
    const std::string endText = Text(IDC_MIRREL_END, 64);
    if (!endText.empty()) {
        end = ActivityDate::Parse(endText, clock_);
        // An end equal to the start passes; an earlier or unreadable one is refused.
        if (end == ActivityDate::kNone || end < start) {
            FieldFocus::Refuse(dialog_, IDC_MIRREL_END);
            return;
        }
    }
    // Taken over only once every check has passed.
    toDesktop_ = toDesktop;
    // The mode is stored as the item's state, so the two sets of values have to agree.
    values.state = setup_.mode;
    values.lastUpdate = 0;
    values.updatedBy = setup_.user;
    values.requester.section = ids_.requesterSection;
    values.requester.user = ids_.requester;
    // The names are in the order of kNameFields: 0 and 1 are the requester's section and user, 2
    // and 3 the worker's.
    values.requester.SetNames(names[0].c_str(), names[1].c_str());
    values.worker.section = ids_.workerSection;
    values.worker.user = ids_.worker;
    values.worker.SetNames(names[2].c_str(), names[3].c_str());
    values.requesterFreeText = requesterFreeText_;
    values.workerFreeText = workerFreeText_;
    values.start = static_cast<int32_t>(start);
    values.end = static_cast<int32_t>(end);
    // The item is filled before the dialog ends, so a caller that gets 1 finds the new values in
    // it.
    item_->Set(nullptr, values, clock_.Now());
    EndDialog(dialog_, 1);
}

// Callers set filling_ around this, as writing the names raises EN_CHANGE. The fields are
// repainted even when a name stays the same, because their colour may have changed.
void ActivityDialog::ShowParty(int party)
{
    const int32_t section = party == kRequester ? ids_.requesterSection : ids_.workerSection;
    const int32_t user = party == kRequester ? ids_.requester : ids_.worker;
    const int first = party == kRequester ? 0 : 2;
    SetDlgItemTextA(dialog_, kNameFields[first], OrgName(section, 1).c_str());
    SetDlgItemTextA(dialog_, kNameFields[first + 1], OrgName(user, 0).c_str());
    InvalidateRect(GetDlgItem(dialog_, kNameFields[first]), nullptr, TRUE);
    InvalidateRect(GetDlgItem(dialog_, kNameFields[first + 1]), nullptr, TRUE);
}

void ActivityDialog::ShowHint()
{
    ShowWindow(GetDlgItem(dialog_, IDC_MIRREL_FREE_TEXT_HINT),
               requesterFreeText_ || workerFreeText_ ? SW_SHOW : SW_HIDE);
}

void ActivityDialog::ApplyPasteRule()
{
    // The rule depends on the ids, both free text flags and the completed box, which is why OnPick
    // and OnCommand run this again after changes to them.
    const ActivityParties parties = {ids_.requester, requesterFreeText_, ids_.worker,
                                     workerFreeText_};
    const int completed = IsDlgButtonChecked(dialog_, IDC_MIRREL_COMPLETED) == BST_CHECKED;
    EnableWindow(GetDlgItem(dialog_, IDC_MIRREL_TO_DESKTOP),
                 ActivityEditRules::MayPasteToDesktop(completed, parties, setup_.user));
}

std::string ActivityDialog::Text(int id, size_t limit) const
{
    return ActivityDialogFields::Read(dialog_, id, limit);
}

// The name as the field shows it: cut to the field's 20 bytes.
std::string ActivityDialog::OrgName(int32_t id, int isSection) const
{
    // Zeroed, so the result is an empty string when no name is written into it.
    char name[ActivityParty::kNameSize] = {};
    org_.GetNameText(id, isSection, name, sizeof name);
    return name;
}
