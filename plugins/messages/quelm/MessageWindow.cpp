#include "plugins/messages/quelm/MessageWindow.h"

#include "foundation/GdiOwners.h"
#include "foundation/RecordKind.h"
#include "foundation/protocol/MainWindowMessages.h"
#include "foundation/protocol/PluginMessages.h"
#include "plugins/messages/model/MessageRecord.h"
#include "plugins/messages/model/MessageStore.h"
#include "plugins/messages/view/HeaderModel.h"
#include "plugins/messages/view/ListHitTest.h"
#include "plugins/messages/view/NoticeTexts.h"
#include "plugins/messages/view/ScrollRules.h"
#include "plugins/messages/view/MessageWindowCommands.h"
#include "plugins/messages/view/ToolTipRules.h"
#include "plugins/messages/window/ListPrintJob.h"
#include "plugins/messages/window/MailSettingsContext.h"
#include "plugins/messages/window/NoticeContext.h"
#include "plugins/messages/window/QuelmResources.h"
#include "plugins/shared/usersettings/HostVersion.h"
#include "foundation/ResourceText.h"
#include "foundation/WindowContextOf.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

const char MessageWindowState::kClassName[] = "MessageWindow";

namespace {

using namespace MainWindowMessage;

MessageWindowState* g_current = nullptr;

const UINT kColumnTitles[] = {IDS_QUELM_COLUMN_SEND_DATE, IDS_QUELM_COLUMN_SENDER,
                              IDS_QUELM_COLUMN_REPLY_DATE, IDS_QUELM_COLUMN_REPLIER};
const int kFewestLines = 2;
const int kMostLines = 6;
const int kMillisecondsPerSecond = 1000;
// The window's own timer of the refresh's steps: beyond the host's 16-bit keys. A timer's
// message waits until no input or paint does, so the desktop answers between steps.
const UINT_PTR kStepTimer = 0x10001;
const UINT kStepPeriodMs = 10;
// The work of one step; a pick's first step and its paint stay well within a second.
const std::chrono::milliseconds kStepBudget(150);

}  // namespace

int MessageWindowState::RegisterWindowClass(HINSTANCE instance)
{
    WNDCLASSA windowClass = {};
    windowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_PARENTDC;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.cbWndExtra = sizeof(LONG_PTR);
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = kClassName;
    return RegisterClassA(&windowClass) != 0 ? 1 : 0;
}

void MessageWindowState::UnregisterWindowClass(HINSTANCE instance)
{
    UnregisterClassA(kClassName, instance);
}

MessageWindowState* MessageWindowState::Current()
{
    return g_current;
}

MessageWindowState::MessageWindowState(HINSTANCE instance, HWND host, int32_t userId)
    : instance_(instance),
      host_(host),
      userId_(userId),
      version_(HostVersion::Read(host)),
      data_(host),
      link_(data_),
      org_(host),
      queries_(org_),
      names_(queries_),
      settingsItem_(MessageSettings::Item(link_, userId, version_)),
      model_(link_, queries_, userId, 8, 0, static_cast<int32_t>(version_)),
      rows_(model_),
      painter_(instance, rows_, names_, userId),
      bar_(instance),
      notices_(instance, host, &firingTimers_),
      writes_(link_, model_, userId, notices_),
      mail_(instance)
{
    g_current = this;
}

MessageWindowState::~MessageWindowState()
{
    header_.reset();
    if (g_current == this) g_current = nullptr;
}

HWND MessageWindowState::Create()
{
    RECT client = {};
    GetClientRect(host_, &client);
    const HWND created = CreateWindowExA(
        0, kClassName, kClassName, WS_CHILD | WS_CLIPCHILDREN, client.left, client.top,
        client.right - client.left, client.bottom - client.top, host_, nullptr, instance_, this);
    if (created == nullptr) return nullptr;
    window_ = created;
    notices_.SetWindow(window_);
    created_ = true;
    CreateHeader();
    selectedSide_ = 0;
    selectedRow_ = 0;
    Layout();
    StartTimer();
    return window_;
}

LRESULT CALLBACK MessageWindowState::WindowProc(HWND hwnd, UINT message, WPARAM wParam,
                                                LPARAM lParam)
{
    auto* self = WindowContextOf<MessageWindowState>(hwnd, message, lParam);
    if (self == nullptr) return DefWindowProcA(hwnd, message, wParam, lParam);
    return self->Handle(hwnd, message, wParam, lParam);
}

LRESULT MessageWindowState::Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    const int x = static_cast<short>(LOWORD(lParam));
    const int y = static_cast<short>(HIWORD(lParam));
    switch (message) {
    case WM_CREATE: window_ = hwnd; return OnCreate();
    case WM_DESTROY: tip_.Destroy(); return 0;
    case WM_SIZE: OnSize(); return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            if (GetCapture() == window_) ReleaseCapture();
            buttonDown_ = false;
            EndDragHold();
            Layout();
            tip_.SetText("");
        }
        return 0;
    case WM_PAINT: OnPaint(); return 0;
    case WM_SHOWWINDOW:
        Layout();
        if (!wParam) CancelDrag();
        tip_.SetText("");
        return 0;
    case WM_NOTIFY: OnNotify(wParam, lParam); return 0;
    case WM_KEYDOWN: OnKeyDown(wParam, lParam); return 0;
    case WM_KEYUP: OnKeyUp(wParam); return 0;
    case WM_COMMAND: OnCommand(LOWORD(wParam)); return 1;
    case WM_TIMER: OnTimer(wParam); return 0;
    case WM_VSCROLL: OnVScroll(wParam); return 0;
    case WM_MOUSEWHEEL: OnWheel(GET_WHEEL_DELTA_WPARAM(wParam)); return 0;
    case WM_MOUSEMOVE: OnMouseMove(x, y); return 0;
    case WM_LBUTTONDOWN: OnLeftDown(x, y); return 0;
    case WM_LBUTTONUP: OnLeftUp(); return 0;
    case WM_LBUTTONDBLCLK:
        mouseX_ = x;
        mouseY_ = y;
        if (!onBoundary_) OpenSelected();
        return 0;
    case WM_RBUTTONDOWN: OnRightDown(x, y); return 0;
    case WM_RBUTTONUP: tip_.Cancel(); return 0;
    case PluginMessage::UM_REFRESH_NOW: OnRefreshNow(); return 1;
    case PluginMessage::UM_DATE_FORMAT: OnDateFormat(wParam, lParam); return 1;
    case PluginMessage::UM_FONT_SIZE: OnFontSize(wParam, lParam); return 1;
    case PluginMessage::UM_SELECTION_CHANGED: OnSelectionChanged(); return 1;
    case PluginMessage::UM_ACTIVATED: model_.SendSelection(); return 1;
    case PluginMessage::UM_RELOGON:
        HoldTimer();
        model_.LoadAuthorities();
        ApplyMailRecord();
        OnSelectionChanged();
        ResumeTimer();
        return 1;
    case PluginMessage::UM_ORG_LINKS_CHANGED: model_.LoadLinkUsers(); return 1;
    case PluginMessage::UM_HOST_CLOSING: mail_.OfferToSend(host_, window_); return 1;
    case PluginMessage::UM_USER_ACTIVE:
    case PluginMessage::UM_ASSISTANT_RESERVED: return 1;
    case PluginMessage::UM_COMPLAINT_MAIL: OnComplaintMail(); return 1;
    case PluginMessage::UM_MAIL_REQUEST_ENDED: StoreFetchedMail(); return 0;
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

// The settings (only through MessageSettings, which reads every value into its range), the
// list model over every user's store with the saved selection, and the parts.
LRESULT MessageWindowState::OnCreate()
{
    settingsItem_.Load();
    settings_.Read(settingsItem_, LoadText(instance_, IDS_QUELM_GOOD_TEXT).c_str(),
                   LoadText(instance_, IDS_QUELM_BAD_TEXT).c_str());
    model_.SetDisplayDays(settings_.displayDays);
    model_.SetSortState(settings_.sortState);
    lines_ = savedLines_ = settings_.rowHeight;
    ApplyMailRecord();
    model_.CreateStores();
    model_.SetSelectionIds(settings_.organization, false);
    painter_.ApplyFontSize();
    RECT client = {};
    GetClientRect(window_, &client);
    bar_.Create(window_, 0, client.right - 16, 0, client.right, client.bottom);
    tip_.Create(instance_, window_);
    LOGFONTA font = {};
    GetObjectA(painter_.GetFont(), sizeof font, &font);
    tip_.SetFont(&font);
    keyReleased_ = true;
    return 0;
}

void MessageWindowState::CreateHeader()
{
    RECT client = {};
    GetClientRect(window_, &client);
    header_.reset(
        new HeaderControl(instance_, window_, client.right, kHeaderHeight, kMinimumColumn, 0));
    for (int c = 0; c < MessageSettings::kColumnCount; ++c) {
        header_->AddColumn(LoadText(instance_, kColumnTitles[c]).c_str(), settings_.columnWidths[c],
                           true);
    }
    const int state = model_.GetSortState();
    header_->SetSortColumn(state / 2,
                           state % 2 ? HeaderModel::kDescending : HeaderModel::kAscending);
    header_->SetFont(painter_.GetFont());
}

void MessageWindowState::SaveSettings()
{
    if (!created_) return;
    if (header_) {
        for (int c = 0; c < MessageSettings::kColumnCount; ++c)
            settings_.columnWidths[c] = header_->GetWeight(c);
    }
    settings_.rowHeight = lines_;
    settings_.displayDays = model_.GetDisplayDays();
    settings_.sortState = model_.GetSortState();
    const ValueArray& picked = model_.Selection();
    settings_.organization.clear();
    for (int i = 0; i < picked.GetCount(); ++i) settings_.organization.push_back(picked.GetAt(i));
    settings_.Write(&settingsItem_);
    settingsItem_.Save();
}

// The menu commands the window runs itself: the mail commands, printing and the mail
// settings. The host timer is stopped while the last two's dialogs are open.
void MessageWindowState::OnCommand(unsigned id)
{
    if (mailCommands_.Run(id)) return;
    if (id != MessageWindowCommand::kPrint && id != MessageWindowCommand::kPrintSetup &&
        id != MessageWindowCommand::kMailSettings) {
        if (commands_) commands_->Command(id);
        return;
    }
    HoldTimer();
    if (id == MessageWindowCommand::kMailSettings)
        EditMailSettings();
    else
        Print(id == MessageWindowCommand::kPrintSetup);
    ResumeTimer();
}

// The list on the default printer with the header's column widths, or the print settings
// alone; a missing printer gets its notice.
void MessageWindowState::Print(bool settingsOnly)
{
    int32_t weights[MessageSettings::kColumnCount];
    for (int c = 0; c < MessageSettings::kColumnCount; ++c)
        weights[c] = header_ ? header_->GetWeight(c) : settings_.columnWidths[c];
    ListPrintJob job(window_, instance_, rows_, model_.GetSortState(), painter_, names_, lines_);
    const int result = settingsOnly ? job.EditSettings() : job.Print(weights);
    NoticeContext notice(instance_, window_);
    if (result == ListPrintJob::kPrinterFailed && !settingsOnly) notice.ShowPrinterError1();
    if (result == ListPrintJob::kNoPrinter) notice.ShowPrinterError2();
}

// The fixed answers, signature, password and fetch interval, kept and saved at once after OK.
void MessageWindowState::EditMailSettings()
{
    MailSettingsContext context(instance_, host_, window_, settings_.goodText.c_str(),
                                settings_.badText.c_str(), settings_.password.c_str(),
                                settings_.sign.c_str(), settings_.dispatch);
    if (context.Run() != IDOK) return;
    int interval = settings_.dispatch;
    context.GetValues(&settings_.goodText, &settings_.badText, &settings_.password, &settings_.sign,
                      &interval);
    settings_.dispatch = interval;
    SaveMailSettings();
}

// A new registration at every start: the host removes a key's registrations when it stops.
// The refresh's steps go and wait with the host's timer (around dialogs and reloads).
void MessageWindowState::StartTimer()
{
    timerKey_ = static_cast<WPARAM>(
        SendMessageA(host_, UM_REGISTER_TIMER, 0, reinterpret_cast<LPARAM>(window_)) & 0xFFFF);
    SendMessageA(host_, UM_SET_TIMER, timerKey_, settings_.reloadTime * kMillisecondsPerSecond);
    timerOn_ = true;
    if (model_.PassOpen()) SetTimer(window_, kStepTimer, kStepPeriodMs, nullptr);
}

void MessageWindowState::StopTimer()
{
    SendMessageA(host_, UM_SET_TIMER, timerKey_, 0);
    timerOn_ = false;
    KillTimer(window_, kStepTimer);
}

void MessageWindowState::HoldTimer()
{
    if (timerHolds_++ == 0) StopTimer();
}

void MessageWindowState::ResumeTimer()
{
    if (timerHolds_ > 0 && --timerHolds_ == 0) StartTimer();
}

void MessageWindowState::OnTimer(WPARAM key)
{
    if (key == kStepTimer) {
        OnStep();
        return;
    }
    if (key != timerKey_) {
        SendMessageA(host_, UM_SET_TIMER, key, 0);
        return;
    }
    // A notice of this tick lets the host's timer through to here again: that tick is
    // dropped, so that no two notices stack.
    if (ticking_) return;
    ticking_ = true;
    mail_.Tick(window_);
    ticking_ = false;
    if (Captured()) return;
    if (!keyReleased_) {
        keyReleased_ = true;
        return;
    }
    if (buttonDown_) return;
    ticking_ = true;
    Tick();
    ticking_ = false;
}

// A pass still going (a pick's) is this tick's reload.
int MessageWindowState::Tick()
{
    if (mail_.IsOn() && writes_.StoreReceivedMail())
        SendMessageA(host_, UM_FETCH_UPDATES, kRecordKindMessage, 0);
    if (model_.PassOpen()) return 0;
    BeginPass(false);
    return StepPass();
}

void MessageWindowState::BeginPass(bool pick)
{
    model_.BeginRefresh();
    passChanges_ = 0;
    passFromPick_ = pick;
}

// Steps wait, as ticks do, while the user holds a key or the mouse in the list.
void MessageWindowState::OnStep()
{
    if (!model_.PassOpen()) {
        KillTimer(window_, kStepTimer);
        return;
    }
    if (ticking_ || Captured() || !keyReleased_ || buttonDown_) return;
    ticking_ = true;
    StepPass();
    ticking_ = false;
}

int MessageWindowState::StepPass()
{
    const int oldRows = RowCount();
    MessageRecord remembered;
    const bool hasEntry = Remember(&remembered);
    const auto deadline = std::chrono::steady_clock::now() + kStepBudget;
    const int loaded =
        model_.RefreshStep([deadline] { return std::chrono::steady_clock::now() < deadline; });
    if (loaded > 0) passChanges_ += loaded;
    if (!model_.PassOpen()) {
        KillTimer(window_, kStepTimer);
        return FinishPass(oldRows, hasEntry, remembered);
    }
    if (PickAtTop()) {
        ShowTop();
    } else if (loaded > 0 || RowCount() != oldRows) {
        FollowSelection(oldRows, hasEntry, remembered);
    }
    if (timerOn_) SetTimer(window_, kStepTimer, kStepPeriodMs, nullptr);
    return 0;
}

// A pick's list shows from its top while the user has not moved in it.
bool MessageWindowState::PickAtTop() const
{
    return passFromPick_ && selectedRow_ == 0 && Position() == 0;
}

void MessageWindowState::ShowTop()
{
    RefreshScrollBar(0);
    Layout();
    InvalidateList();
}

// A pick's end builds its rows afresh with their names read again, as a pick always did;
// a tick's end is as a tick always was: expiry, a new day, and notices when anything came.
int MessageWindowState::FinishPass(int oldRows, bool hasEntry, const MessageRecord& remembered)
{
    if (passFromPick_) {
        const bool top = PickAtTop();
        model_.RebuildList(true);
        if (top)
            ShowTop();
        else
            FollowSelection(oldRows, hasEntry, remembered);
        return 1;
    }
    int changes = passChanges_;
    if (expiryPending_) changes += DeleteExpired();
    const bool newDay = days_.DayChanged() != 0;
    if (changes <= 0 && !newDay) {
        if (RowCount() != oldRows) FollowSelection(oldRows, hasEntry, remembered);
        return 0;
    }
    model_.RebuildList(true);
    HoldTimer();
    FollowSelection(oldRows, hasEntry, remembered);
    ShowUrgentNotices();
    ResumeTimer();
    RefreshTip();
    return 1;
}

bool MessageWindowState::Remember(MessageRecord* remembered) const
{
    return selectedRow_ < RowCount() && model_.CopyListRecord(selectedRow_, remembered);
}

// After a reload: the selection on its entry's new row (or as the rows changed when it is
// gone), the scroll bar and the layout refreshed.
void MessageWindowState::FollowSelection(int oldRows, bool hasEntry,
                                         const MessageRecord& remembered)
{
    int entryRow = ListSelection::kNone;
    if (hasEntry) {
        entryRow = model_.FindListPosition(&remembered, MessageListModel::kFindPosition);
        if (entryRow < 0) entryRow = ListSelection::kGone;
    }
    KeepSelection(oldRows, entryRow);
    RefreshScrollBar(1);
    Layout();
    InvalidateList();
}

void MessageWindowState::KeepSelection(int oldRows, int entryRow)
{
    ListSelection::View before = View();
    before.rows = oldRows;
    const ListSelection::View after = ListSelection::AfterReload(before, RowCount(), entryRow);
    selectedRow_ = after.selected;
    bar_.SetPos(after.position, FALSE);
}

// Each mark is set before its notice, so that a later tick never shows it again.
void MessageWindowState::ShowUrgentNotices()
{
    MessageStore* own = model_.FindStore(userId_);
    if (own == nullptr) return;
    for (int position = 0; position < own->GetCount(); ++position) {
        MessageRecord* record = own->GetRecord(own->GetOrdered(position));
        if (record == nullptr) continue;
        if (record->GetUrgent() == 1 && record->GetReplyTime().GetValue() == 0 &&
            record->GetReceiverId() == userId_ && model_.FindStore(record->GetSenderId())) {
            record->SetUrgent(2);
            MessageRecord copy;
            record->CopyTo(&copy);
            const int answer = NoticeContext(instance_, window_).AskReplyNow(copy, names_);
            if (answer == IDYES && commands_) commands_->AnswerUrgent(copy);
        } else if (record->GetReplyUrgent() == 1 && record->GetSenderId() == userId_) {
            record->SetReplyUrgent(2);
            MessageRecord copy;
            record->CopyTo(&copy);
            NoticeContext(instance_, window_).ShowReplyArrived(copy, names_);
            own->Write(copy, MessageStore::kAnswerPart, kRecordChange);
        }
    }
}

void MessageWindowState::OnDateFormat(WPARAM eraBase, LPARAM pattern)
{
    painter_.SetDateFormat(static_cast<int>(eraBase), reinterpret_cast<const char*>(pattern));
    InvalidateList();
}

void MessageWindowState::OnFontSize(WPARAM kind, LPARAM size)
{
    if (kind == 1) {
        OnDateFormat(0, size);
        return;
    }
    if (kind != 2) return;
    if (!painter_.SetFontSize(static_cast<int>(size))) return;
    painter_.ApplyFontSize();
    header_->SetFont(painter_.GetFont());
    LOGFONTA font = {};
    GetObjectA(painter_.GetFont(), sizeof font, &font);
    tip_.SetFont(&font);
    RefreshScrollBar(1);
    Layout();
    const int visible = VisibleRows();
    if (visible > 0 && selectedRow_ - Position() >= visible)
        selectedRow_ = Position() + visible - 1;
    InvalidateList();
}

void MessageWindowState::OnSelectionChanged()
{
    HoldTimer();
    model_.ClearList();
    const intptr_t count = SendMessageA(host_, UM_GET_SELECTION_COUNT, 0, 0);
    std::vector<int32_t> ids(count > 0 ? static_cast<size_t>(count) : 0);
    if (!ids.empty())
        SendMessageA(host_, UM_COPY_SELECTION, 0, reinterpret_cast<LPARAM>(ids.data()));
    model_.TakeSelection(ids, false);
    bar_.SetPos(0, FALSE);
    selectedRow_ = 0;
    BeginPass(true);
    StepPass();
    RefreshScrollBar(0);
    Layout();
    InvalidateList();
    ResumeTimer();
}

void MessageWindowState::OnNotify(WPARAM wParam, LPARAM lParam)
{
    const unsigned code = HIWORD(wParam);
    if (code == MessageWindowNotify::kColumnsResized) {
        InvalidateList();
        return;
    }
    if (code != MessageWindowNotify::kSortChanged) return;
    const int column = LOWORD(wParam);
    const int state = static_cast<int>(lParam);
    if (column > 3 || (state != HeaderModel::kAscending && state != HeaderModel::kDescending))
        return;
    MessageRecord selected;
    const bool hasEntry = Remember(&selected);
    const int offset = selectedRow_ - Position();
    model_.SetSortState(HeaderModel::SortCode(column, state));
    Reselect(hasEntry ? &selected : nullptr, offset);
}

void MessageWindowState::OnSize()
{
    if (!header_) return;
    RECT client = {};
    GetClientRect(window_, &client);
    bar_.Place(0, client.right, client.bottom);
    RefreshScrollBar(0);
    Layout();
    const int visible = VisibleRows();
    if (selectedRow_ - Position() >= visible)
        selectedRow_ = visible > 0 ? Position() + visible - 1 : Position();
    InvalidateList();
}

void MessageWindowState::Layout()
{
    if (!header_) return;
    RECT client = {};
    GetClientRect(window_, &client);
    const int header = HeaderHeight();
    bool shown = RowCount() >= VisibleRows() || Position() != 0;
    if (RowCount() == 0 && client.bottom < header + RowPixels()) shown = false;
    if (client.bottom < header) shown = false;
    bar_.Show(shown);
    header_->Resize(client.right - (shown ? bar_.GetWidth() : 0), 0);
}

void MessageWindowState::RefreshScrollBar(int keepPosition)
{
    const ListSelection::Bar bar = ListSelection::Refresh(View(), keepPosition);
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = bar.max;
    info.nPage = static_cast<UINT>(bar.page);
    info.nPos = bar.position;
    bar_.SetInfo(&info, TRUE);
}

void MessageWindowState::OnPaint()
{
    // Only the damaged part: a scroll moves the pixels and leaves the uncovered strip, a
    // selection move its two cells. The header and the bar are child windows the list's DC
    // leaves out: they keep their pixels and draw themselves when they change.
    RepaintHeader();
    PAINTSTRUCT paint = {};
    const HDC dc = BeginPaint(window_, &paint);
    RECT area = {};
    GetClientRect(window_, &area);
    area.top = HeaderHeight();
    if (bar_.IsVisible()) area.right -= bar_.GetWidth();
    const int first = Position();
    painter_.Paint(dc, area, Edges(), lines_, first, first + VisibleRows() + 1, selectedSide_,
                   selectedRow_);
    EndPaint(window_, &paint);
    // The host paints its client over the bar as over the header (RepaintHeader); a bar the
    // user drags paints itself.
    if (bar_.IsVisible() && !bar_.HasCapture()) bar_.Redraw();
}

// The host paints its client over its panes' children, the header among them, and then
// invalidates this window but not its children (this window clips them): where the damage
// reaches the header, the header is repainted too (the strip lies at this window's origin, so
// the damage serves it as it is).
void MessageWindowState::RepaintHeader()
{
    if (!header_) return;
    const GdiRegion damage(CreateRectRgn(0, 0, 0, 0));
    if (damage == nullptr) return;
    RECT strip = {};
    GetClientRect(header_->GetHwnd(), &strip);
    if (GetUpdateRgn(window_, damage, FALSE) > NULLREGION && RectInRegion(damage, &strip))
        RedrawWindow(header_->GetHwnd(), nullptr, damage,
                     RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void MessageWindowState::OnKeyDown(WPARAM key, LPARAM flags)
{
    keyReleased_ = false;
    if (key == VK_ESCAPE &&
        (GetCapture() == window_ || (header_ && header_->GetMouseMode() == 2000))) {
        CancelDrag();
        return;
    }
    if (Captured() || buttonDown_) return;
    const bool shift = (GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0;
    switch (key) {
    case VK_RETURN:
        if (!(flags & (1 << 30))) enterDown_ = true;
        return;
    case VK_SHIFT: SetCursor(LoadCursorA(nullptr, IDC_ARROW)); return;
    case VK_PRIOR: SendMessageA(window_, WM_VSCROLL, SB_PAGEUP, 0); return;
    case VK_NEXT: SendMessageA(window_, WM_VSCROLL, SB_PAGEDOWN, 0); return;
    case VK_HOME:
        bar_.SetPos(0, TRUE);
        selectedRow_ = 0;
        RefreshScrollBar(1);
        Layout();
        InvalidateList();
        break;
    case VK_END:
        selectedRow_ = RowCount();
        RefreshScrollBar(0);
        Layout();
        InvalidateList();
        break;
    case VK_LEFT:
    case VK_RIGHT: SelectCell(selectedRow_, key == VK_RIGHT ? 1 : 0); return;
    case VK_UP:
        if (shift) {
            SetLines(lines_ - 1);
            savedLines_ = lines_;
        } else {
            MoveSelection(selectedRow_ - 1);
        }
        break;
    case VK_DOWN:
        if (shift) {
            SetLines(lines_ + 1);
            savedLines_ = lines_;
        } else {
            MoveSelection(selectedRow_ + 1);
        }
        break;
    case VK_DELETE:
        if (selectedRow_ < RowCount() && commands_) commands_->Delete(selectedRow_, selectedSide_);
        return;
    default: return;
    }
    RefreshTip();
}

void MessageWindowState::OnKeyUp(WPARAM key)
{
    keyReleased_ = true;
    if (!Captured() && !buttonDown_) {
        if ((key == VK_RETURN && enterDown_) || key == VK_SPACE) OpenSelected();
        if (key == VK_SHIFT && onBoundary_)
            SetCursor(LoadCursorA(instance_, MAKEINTRESOURCEA(IDC_QUELM_ROW_BOUNDARY)));
    }
    enterDown_ = false;
}

void MessageWindowState::OnMouseMove(int x, int y)
{
    mouseX_ = x;
    mouseY_ = y;
    if (buttonDown_) {
        SetCursor(LoadCursorA(instance_, MAKEINTRESOURCEA(IDC_QUELM_ROW_DRAGGING)));
        SetLines(ListHitTest::DraggedLines(lines_, y, &dragY_));
    } else {
        RECT client = {};
        GetClientRect(window_, &client);
        const int boundary = ListHitTest::BoundaryAt(y, HeaderHeight(), RowPixels(), client.bottom);
        onBoundary_ = boundary >= 0;
        if (onBoundary_) {
            dragY_ = boundary;
            SetCursor(LoadCursorA(instance_, MAKEINTRESOURCEA(IDC_QUELM_ROW_BOUNDARY)));
        }
    }
    RefreshTip();
    tip_.OnMouseMove();
}

// A press that picks or opens a cell holds the timer only while it works: the dialog it opens
// takes the release. A press on a row boundary holds it until the drag ends.
void MessageWindowState::OnLeftDown(int x, int y)
{
    buttonDown_ = true;
    mouseX_ = x;
    mouseY_ = y;
    if (!onBoundary_) {
        HoldTimer();
        const int side = ListHitTest::SideAt(x, Edges().x[2]);
        const int row = RowAt(y);
        if (side == selectedSide_ && row == selectedRow_)
            OpenSelected();
        else
            SelectCell(row, side);
        buttonDown_ = false;
        ResumeTimer();
    } else {
        if (!dragHold_) HoldTimer();
        dragHold_ = true;
        SetCapture(window_);
        SetCursor(LoadCursorA(instance_, MAKEINTRESOURCEA(IDC_QUELM_ROW_DRAGGING)));
        savedLines_ = lines_;
        savedRow_ = selectedRow_;
    }
    tip_.Hide();
}

void MessageWindowState::OnLeftUp()
{
    EndDragHold();
    buttonDown_ = false;
    savedLines_ = lines_;
    if (GetCapture() == window_ || bar_.HasCapture()) ReleaseCapture();
    tip_.Cancel();
}

void MessageWindowState::OnRightDown(int x, int y)
{
    if (buttonDown_) {
        SetCursor(LoadCursorA(instance_, MAKEINTRESOURCEA(IDC_QUELM_ROW_DRAGGING)));
    } else if (!Captured()) {
        tip_.SetText("");
        onBoundary_ = false;
        mouseX_ = x;
        mouseY_ = y;
        HoldTimer();
        const int row = RowAt(y);
        SelectCell(row, ListHitTest::SideAt(x, Edges().x[2]));
        ResumeTimer();
        if (commands_) commands_->ContextMenu(x, y, row < RowCount());
    }
    tip_.Cancel();
}

void MessageWindowState::SelectRecord(const MessageRecord& record)
{
    const int row = model_.FindListPosition(&record, MessageListModel::kFindPosition);
    selectedRow_ = row >= 0 ? row : RowCount();
    const int visible = VisibleRows();
    if (selectedRow_ < Position() || selectedRow_ >= Position() + visible)
        bar_.SetPos(std::max(0, selectedRow_ - visible + 1), FALSE);
    RefreshView();
}

void MessageWindowState::ShowDisplayDays(int32_t days)
{
    if (model_.SetDisplayDays(days) != 1) return;
    settings_.displayDays = days;
    model_.ClearList();
    model_.RebuildList(true);
    SelectTop();
}

// A reload that lost the record shifted the selection by the rows lost, which is where the
// user's eye is; the empty row would throw the view to the list's end.
void MessageWindowState::FollowRecord(const MessageRecord& record)
{
    if (model_.FindListPosition(&record, MessageListModel::kFindPosition) < 0) return;
    SelectRecord(record);
}

void MessageWindowState::SelectTop()
{
    bar_.SetPos(0, FALSE);
    selectedRow_ = 0;
    RefreshView();
}

void MessageWindowState::RefreshView()
{
    RefreshScrollBar(1);
    Layout();
    InvalidateList();
    RefreshTip();
}

void MessageWindowState::OnVScroll(WPARAM request)
{
    const int code = MessageScrollBar::CodeOf(request);
    if (LOWORD(request) == SB_ENDSCROLL || code < 0) {
        RefreshScrollBar(1);
        Layout();
        if (LOWORD(request) == SB_ENDSCROLL) UpdateWindow(window_);
        return;
    }
    // The thumb's own 32-bit position: the word of the request ends at 65,535 rows.
    ScrollTo(code, code == ScrollRules::kThumb ? bar_.GetTrackPos() : 0);
}

// The wheel scrolls as the bar's arrows do, the system's lines a notch.
void MessageWindowState::OnWheel(int delta)
{
    UINT lines = 3;
    SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    // "A page a notch" is larger than any list's line count.
    if (lines == WHEEL_PAGESCROLL) lines = static_cast<UINT>(std::max(VisibleRows(), 1));
    wheelDelta_ += delta;
    for (; wheelDelta_ >= WHEEL_DELTA; wheelDelta_ -= WHEEL_DELTA)
        for (UINT i = 0; i < lines; ++i) SendMessageA(window_, WM_VSCROLL, SB_LINEUP, 0);
    for (; wheelDelta_ <= -WHEEL_DELTA; wheelDelta_ += WHEEL_DELTA)
        for (UINT i = 0; i < lines; ++i) SendMessageA(window_, WM_VSCROLL, SB_LINEDOWN, 0);
}

void MessageWindowState::ScrollTo(int code, int thumb)
{
    const int before = Position();
    bar_.Scroll(window_, code, thumb, HeaderHeight(), RowPixels());
    // The list's top line is the list's own, not a row's: drawn anew where it belongs and
    // where the moved pixels took it.
    const int moved = Position() - before;
    RECT topLine = {};
    GetClientRect(window_, &topLine);
    topLine.top = HeaderHeight();
    topLine.bottom = topLine.top + 1;
    if (moved != 0) InvalidateRect(window_, &topLine, TRUE);
    if (moved < 0) {
        OffsetRect(&topLine, 0, -moved * RowPixels());
        InvalidateRect(window_, &topLine, TRUE);
    }
    const int kept = ListSelection::KeepInView(View());
    const bool line = code == ScrollRules::kLineUp || code == ScrollRules::kLineDown;
    if (kept != selectedRow_ && line) {
        // The selection steps with the rows: only its two cells change.
        InvalidateCell(selectedRow_, selectedSide_);
        selectedRow_ = kept;
        InvalidateCell(selectedRow_, selectedSide_);
    } else if (kept != selectedRow_) {
        selectedRow_ = kept;
        InvalidateList();
    }
    if (line) UpdateWindow(window_);
}

void MessageWindowState::CancelDrag()
{
    if (header_ && header_->HasCapture()) {
        ReleaseCapture();
        Layout();
    }
    if (GetCapture() == window_) {
        ReleaseCapture();
        buttonDown_ = false;
        EndDragHold();
    }
    if (savedLines_ != lines_) {
        selectedRow_ = savedRow_;
        buttonDown_ = false;
        SetLines(savedLines_);
    }
}

void MessageWindowState::EndDragHold()
{
    if (!dragHold_) return;
    dragHold_ = false;
    ResumeTimer();
}

// Lines per row, 2 to 6; anything else changes nothing.
void MessageWindowState::SetLines(int lines)
{
    if (lines < kFewestLines || lines > kMostLines || lines == lines_) return;
    lines_ = lines;
    RefreshScrollBar(1);
    Layout();
    InvalidateList();
}

void MessageWindowState::SelectCell(int row, int side)
{
    row = std::min(std::max(row, 0), RowCount());
    if (row == selectedRow_ && side == selectedSide_) return;
    InvalidateCell(selectedRow_, selectedSide_);
    selectedRow_ = row;
    selectedSide_ = side;
    InvalidateCell(selectedRow_, selectedSide_);
    if (row == Position() + VisibleRows()) ScrollTo(ScrollRules::kLineDown, 0);
}

void MessageWindowState::MoveSelection(int row)
{
    row = std::min(std::max(row, 0), RowCount());
    if (row == selectedRow_) return;
    InvalidateCell(selectedRow_, selectedSide_);
    selectedRow_ = row;
    InvalidateCell(selectedRow_, selectedSide_);
    if (row < Position())
        ScrollTo(ScrollRules::kLineUp, 0);
    else if (row >= Position() + VisibleRows())
        ScrollTo(ScrollRules::kLineDown, 0);
}

void MessageWindowState::OpenSelected()
{
    if (mailCommands_.Open(selectedRow_, selectedSide_)) return;
    if (commands_) commands_->Open(selectedRow_, selectedSide_);
}

// The whole text of the cell under the pointer, and where the painter draws it, so that the
// tip shows only for a text that does not fit.
void MessageWindowState::RefreshTip()
{
    RECT area = {};
    GetClientRect(window_, &area);
    area.top = HeaderHeight();
    const RowGeometry::Layout layout({area.left, area.top, area.right, area.bottom}, Edges(),
                                     painter_.TextHeight(), lines_);
    const int shown = mouseY_ >= area.top ? (mouseY_ - area.top) / RowPixels() : -1;
    const MessageRecord* record = shown >= 0 ? rows_.Row(Position() + shown) : nullptr;
    if (record) {
        const int lineTop = layout.LineTop(shown);
        const RowGeometry::Box boxes[] = {layout.MessageText(lineTop), layout.ReplyText(lineTop)};
        for (int half = 0; half < 2; ++half) {
            const RowGeometry::Box& box = boxes[half];
            if (mouseX_ < box.left || mouseX_ >= box.right || mouseY_ < box.top ||
                mouseY_ >= box.bottom)
                continue;
            const RECT rect = {box.left, box.top, box.right, box.bottom};
            tip_.SetText(TipText(*record, half).c_str());
            tip_.SetTextRect(&rect);
            return;
        }
    }
    tip_.SetText("");
    tip_.SetTextRect(nullptr);
}

void MessageWindowState::InvalidateList()
{
    RECT area = {};
    GetClientRect(window_, &area);
    area.top = HeaderHeight();
    InvalidateRect(window_, &area, TRUE);
}

void MessageWindowState::InvalidateCell(int row, int side)
{
    const RowGeometry::Edges edges = Edges();
    const int top = HeaderHeight() + RowPixels() * (row - Position());
    RECT cell = {side ? edges.x[2] : edges.x[0], top, side ? edges.x[4] : edges.x[2],
                 top + RowPixels()};
    // The focus frame reaches a few pixels past the cell.
    InflateRect(&cell, 4, 4);
    InvalidateRect(window_, &cell, TRUE);
}

bool MessageWindowState::Captured() const
{
    return (header_ && header_->HasCapture()) || bar_.HasCapture();
}

int MessageWindowState::HeaderHeight() const
{
    return header_ ? header_->GetHeight() : kHeaderHeight;
}

int MessageWindowState::VisibleRows() const
{
    RECT client = {};
    GetClientRect(window_, &client);
    return ScrollRules::RowsPerPage(client.bottom - HeaderHeight(), RowPixels());
}

int MessageWindowState::Position() const
{
    return bar_.GetPos();
}

ListSelection::View MessageWindowState::View() const
{
    ListSelection::View view;
    view.rows = RowCount();
    view.visible = VisibleRows();
    view.position = Position();
    view.selected = selectedRow_;
    return view;
}

RowGeometry::Edges MessageWindowState::Edges() const
{
    if (!header_) return RowGeometry::Edges::FromWidths(0, 0, 0, 0);
    return RowGeometry::Edges::FromWidths(header_->GetColumnWidth(0), header_->GetColumnWidth(1),
                                          header_->GetColumnWidth(2), header_->GetColumnWidth(3));
}

int MessageWindowState::RowAt(int y) const
{
    return ListHitTest::RowAt(y, HeaderHeight(), RowPixels(), Position(), RowCount());
}

// The check runs until the own store had entries to look at; the question's box lets ticks
// through, which the tick's guard drops.
int MessageWindowState::DeleteExpired()
{
    int deleted = 0;
    if (writes_.DeleteExpired(static_cast<int32_t>(time(nullptr)), &deleted) == 1)
        expiryPending_ = false;
    return deleted > 0 ? model_.Refresh(nullptr) : 0;
}

int MessageWindowState::SaveMailSettings()
{
    UserSettings item = MessageSettings::Item(link_, userId_, version_);
    item.Load();
    settings_.WriteMailPart(&item, LoadText(instance_, IDS_QUELM_GOOD_TEXT).c_str(),
                            LoadText(instance_, IDS_QUELM_BAD_TEXT).c_str());
    // The mail goes on with the new password and dispatch.
    ApplyMailRecord();
    return item.Save() != 0 ? 1 : 0;
}

int MessageWindowState::IsSecretary(int32_t id) const
{
    const std::vector<int32_t>& served = model_.LinkUsers();
    return std::find(served.begin(), served.end(), id) != served.end() ? 1 : 0;
}

int MessageWindowState::MayEdit(int32_t senderId) const
{
    if (model_.FindStore(senderId) == nullptr) return 0;
    return senderId == userId_ || IsSecretary(senderId) ? 1 : 0;
}

void MessageWindowState::Reselect(const MessageRecord* record, int offset)
{
    const int row = record ? model_.FindListPosition(record, MessageListModel::kFindPosition) : -1;
    if (row >= 0) {
        selectedRow_ = row;
        bar_.SetPos(std::max(0, row - offset), FALSE);
        RefreshScrollBar(1);
    } else {
        selectedRow_ = RowCount();
        RefreshScrollBar(0);
    }
    Layout();
    InvalidateList();
}

void MessageWindowState::Follow(int oldRow, const MessageRecord& entry)
{
    const int row = model_.FindListPosition(&entry, MessageListModel::kFindPosition);
    if (row < 0) {
        const int last = std::max(0, RowCount() - VisibleRows() + 1);
        if (Position() > last) bar_.SetPos(last, FALSE);
    } else {
        bar_.SetPos(std::max(0, Position() + row - oldRow), FALSE);
    }
    RefreshScrollBar(1);
    Layout();
}

void MessageWindowState::Reload()
{
    const int oldRows = RowCount();
    MessageRecord remembered;
    const bool hasEntry = Remember(&remembered);
    if (model_.Refresh(nullptr) > 0) model_.RebuildList(true);
    FollowSelection(oldRows, hasEntry, remembered);
}

std::string MessageWindowState::TextPreview(const char* text)
{
    return NoticeTexts::Excerpt(text);
}

std::string MessageWindowState::TipText(const MessageRecord& record, int side) const
{
    const ToolTipRules::CellTags tags = {LoadText(instance_, IDS_QUELM_TAG_URGENT),
                                         LoadText(instance_, IDS_QUELM_TAG_SECRET)};
    return ToolTipRules::CellText(record, side, tags);
}

// Mail follows the user's organisation record: on with its mail flag, off without an answer.
void MessageWindowState::ApplyMailRecord()
{
    std::unique_ptr<UserInfo> info(new UserInfo());
    const int status = queries_.GetUserInfo(userId_, info.get());
    mail_.Apply(userId_, status != 2 ? info.get() : nullptr, settings_.password, settings_.dispatch,
                host_, window_);
    writes_.SetMail(mail_.IsOn() ? &mail_ : nullptr);
}

// The update button. Not during this window's own firing of the host's timers, and not
// while a tick shows a notice.
void MessageWindowState::OnRefreshNow()
{
    if (!mail_.IsOn() || firingTimers_ || ticking_) return;
    ticking_ = true;
    mail_.SendAndReceiveNow(window_);
    ticking_ = false;
    StoreFetchedMail();
}

// The mail the update button's sessions fetched, stored when they end; while a tick shows a
// notice, that tick's next round stores it.
void MessageWindowState::StoreFetchedMail()
{
    if (!mail_.IsOn() || firingTimers_ || ticking_) return;
    ticking_ = true;
    const int stored = writes_.StoreReceivedMail();
    ticking_ = false;
    if (stored) notices_.FetchAndFire();
}

void MessageWindowState::OnComplaintMail()
{
    if (mail_.IsOn()) {
        mailCommands_.ComplaintMail();
        return;
    }
    NoticeContext(instance_, window_).ShowNoMailForComplaint();
}
