#include "plugins/messages/dialogs/MessageDialogContext.h"

#include "plugins/shared/orgselect/OrgQueryProxy.h"
#include "plugins/messages/model/MessageRecord.h"
#include "plugins/messages/dialogs/DeadlineChoices.h"
#include "plugins/messages/dialogs/DialogResources.h"
#include "plugins/messages/dialogs/RecipientExpansion.h"
#include "plugins/messages/window/NoticeContext.h"
#include "plugins/shared/dialogs/DialogCenterer.h"
#include "foundation/DialogContextOf.h"

using MessageDialogMessage::UM_DROP_RECIPIENTS;

namespace {

const int kNameSize = 33;

std::string LoadString8(HINSTANCE module, UINT id)
{
    char text[8] = {};
    LoadStringA(module, id, text, sizeof text);
    return text;
}

}  // namespace

MessageDialogContext::MessageDialogContext(HINSTANCE module, HWND host, HWND centre,
                                           MessageRecord& record, std::vector<int32_t>& receivers,
                                           int32_t userId, int deadline)
    : module_(module),
      host_(host),
      centre_(centre),
      record_(record),
      receivers_(receivers),
      everyone_(LoadString8(module, IDS_QUELM_EVERYONE)),
      deadlineChoice_(deadline),
      querySender_(host),
      queries_(querySender_)
{
    selected_.reserve(10);
    created_ = selector_.Create(host, module, userId, 2) == 1;
    if (created_) hold_ = std::make_unique<HostTimerHold>(host);
}

MessageDialogContext::~MessageDialogContext() = default;

INT_PTR MessageDialogContext::Run(HWND parent)
{
    if (!created_) return -1;
    return DialogParts::Run(module_, IDD_QUELM_MESSAGE, parent, DialogProc, this);
}

INT_PTR CALLBACK MessageDialogContext::DialogProc(HWND dialog, UINT message, WPARAM wParam,
                                                  LPARAM lParam)
{
    MessageDialogContext* self = DialogContextOf<MessageDialogContext>(dialog, message, lParam);
    if (self == nullptr) return 0;
    switch (message) {
    case WM_INITDIALOG: self->OnInitDialog(dialog); break;
    case WM_COMMAND: self->OnCommand(wParam); break;
    case WM_MOUSEMOVE: self->OnMouseMove(); break;
    case SelectorAnchorMessage::UM_SELECTION_CHANGED: self->OnSelectionChanged(); break;
    case UM_DROP_RECIPIENTS: self->OnDropRecipients(); break;
    default: break;
    }
    return 0;
}

void MessageDialogContext::OnInitDialog(HWND dialog)
{
    dialog_ = dialog;
    DialogCenterer::CenterInWorkArea(dialog, centre_);
    DialogParts::FillChoices(dialog, IDC_QUELM_DEADLINE, module_, deadlineChoice_);
    selector_.BindToControl(dialog, IDC_QUELM_SELECTOR);
    selector_.OnCreate(GetDlgItem(dialog, IDC_QUELM_SELECTOR));
    selector_.SetOwner(dialog);
    SetFocus(GetDlgItem(dialog, IDC_QUELM_TEXT));
    dropped_ = false;
}

std::string MessageDialogContext::RecipientLine(int32_t id)
{
    char name[kNameSize] = {};
    if (queries_.IsSection(id)) {
        queries_.GetSectionName(id, name, sizeof name);
        return std::string(name) + " " + everyone_;
    }
    return DialogParts::UserLine(querySender_, id);
}

void MessageDialogContext::OnSelectionChanged()
{
    HWND box = GetDlgItem(dialog_, IDC_QUELM_RECIPIENTS);
    SendMessageA(box, CB_RESETCONTENT, 0, 0);
    selected_.clear();
    const int count = selector_.SelectionCount();
    std::vector<int32_t> ids(static_cast<size_t>(count > 0 ? count : 0));
    if (!ids.empty()) selector_.CopySelection(ids.data());
    selected_.insert(selected_.end(), ids.begin(), ids.end());
    for (int32_t id : selected_) {
        const std::string line = RecipientLine(id);
        SendMessageA(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    }
    SendMessageA(box, CB_SETCURSEL, 0, 0);
    PostMessageA(dialog_, UM_DROP_RECIPIENTS, 0, 0);
}

void MessageDialogContext::OnDropRecipients()
{
    HWND box = GetDlgItem(dialog_, IDC_QUELM_RECIPIENTS);
    const LRESULT lines = SendMessageA(box, CB_GETCOUNT, 0, 0);
    if (lines <= 1) return;
    SendMessageA(box, CB_SHOWDROPDOWN, TRUE, 0);
    SendMessageA(box, CB_SETCURSEL, static_cast<WPARAM>(lines - 1), 0);
    dropped_ = true;
}

void MessageDialogContext::CloseDroppedList()
{
    // Closed here, the list was closed by no click: there is none to forward.
    dropped_ = false;
    SendDlgItemMessageA(dialog_, IDC_QUELM_RECIPIENTS, CB_SHOWDROPDOWN, FALSE, 0);
}

void MessageDialogContext::OnMouseMove()
{
    if (dropped_) CloseDroppedList();
}

// The click that closed the dropped list would be lost: it reaches the window under the
// pointer as if the list had not been there. When the button is already up its release went
// to the list, so the window is given the release too: else it keeps the pointer captured and
// goes on tracking it (a text field's selection following the pointer, a button held down).
// A list closed as another window took the activation was closed by no click of the user's,
// and a click is only ever forwarded to the dialog's own windows.
void MessageDialogContext::ForwardClosingClick()
{
    if (GetActiveWindow() != dialog_) return;
    POINT cursor;
    RECT frame;
    if (!GetCursorPos(&cursor) || !GetWindowRect(dialog_, &frame)) return;
    if (!PtInRect(&frame, cursor)) return;
    HWND target = WindowFromPoint(cursor);
    if (target == nullptr || (target != dialog_ && !IsChild(dialog_, target))) return;
    POINT client = cursor;
    ScreenToClient(target, &client);
    const LPARAM at = MAKELPARAM(client.x, client.y);
    SendMessageA(target, WM_LBUTTONDOWN, 0, at);
    if (!IsWindow(target) || (GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0) return;
    SendMessageA(target, WM_LBUTTONUP, 0, at);
}

bool MessageDialogContext::IsFocusNotice(int id, int code)
{
    if (id == IDC_QUELM_TEXT) return code == EN_SETFOCUS || code == EN_KILLFOCUS;
    if (id == IDC_QUELM_RECIPIENTS || id == IDC_QUELM_DEADLINE)
        return code == CBN_SETFOCUS || code == CBN_KILLFOCUS;
    return false;
}

void MessageDialogContext::OnCommand(WPARAM wParam)
{
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    if (id == IDC_QUELM_TEXT && code == EN_CHANGE) {
        if (SendDlgItemMessageA(dialog_, IDC_QUELM_RECIPIENTS, CB_GETDROPPEDSTATE, 0, 0))
            CloseDroppedList();
        dropped_ = false;
        return;
    }
    if (id == IDC_QUELM_RECIPIENTS && code == CBN_SELENDCANCEL && dropped_) {
        dropped_ = false;
        ForwardClosingClick();
        return;
    }
    // The focus passing among the fields (as when another program's window takes the
    // activation and gives it back) is no act of the user's: the list dropped stays ours.
    if (IsFocusNotice(id, code)) return;
    dropped_ = false;
    if (id == IDC_QUELM_SEND) OnSend();
    if (id == IDCANCEL) EndDialog(dialog_, 2);
}

void MessageDialogContext::OnSend()
{
    const LRESULT choice = SendDlgItemMessageA(dialog_, IDC_QUELM_DEADLINE, CB_GETCURSEL, 0, 0);
    deadlineChoice_ = static_cast<int>(choice);
    record_.SetValidity(DeadlineChoices::Validity(deadlineChoice_, record_.GetValidity()));
    if (selected_.empty()) {
        SetFocus(GetDlgItem(dialog_, IDC_QUELM_RECIPIENTS));
        return;
    }
    if (!DialogParts::ReadWritten(dialog_, &record_)) return;
    const int32_t now = DialogParts::Now();
    record_.SetWriteTime(TimeValue(now));
    if (record_.GetSentTime().GetValue() == 0) {
        record_.SetSentTime(TimeValue(now));
        record_.SetSendTick(DialogParts::Tick());
    }
    record_.SetMailSender("");
    record_.SetSubject("");

    OrgQueryProxy org(querySender_);
    const RecipientExpansion expansion = ExpandRecipients(org, selected_);
    if (expansion.failed) return;
    receivers_ = expansion.receivers;
    if (!receivers_.empty()) {
        EndDialog(dialog_, 1);
        return;
    }
    if (expansion.emptySection >= 0)
        NoticeContext(module_, host_).ShowNoUsersNotice(queries_, expansion.emptySection);
    receivers_.clear();
    SetFocus(GetDlgItem(dialog_, IDC_QUELM_RECIPIENTS));
}
