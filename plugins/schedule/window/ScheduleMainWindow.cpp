/*
 * Runs the schedule window: it creates the header, ruler, area, buttons and scroll bar, and turns
 * mouse, keyboard, commands and the host's messages into changes of one shared view state, view_.
 * The columns and the area's painter are built on that same state. A handler therefore changes
 * view_ first, refreshes the sizes in it with SyncView where they matter, has the columns loaded
 * or laid out again, and ends in InvalidateArea. OnCreate builds the services in the order of
 * their dependencies, and the destructor ends them with the settings last.
 */
#include "plugins/schedule/window/ScheduleMainWindow.h"

#include "plugins/schedule/window/SchedulePrinter.h"

#include "foundation/ClipboardBytes.h"
#include "foundation/DateText.h"
#include "foundation/GdiOwners.h"
#include "foundation/MessageBoxSeam.h"
#include "foundation/RecordKind.h"
#include "foundation/protocol/MainWindowMessages.h"
#include "foundation/protocol/PluginMessages.h"
#include "foundation/protocol/DataItemName.h"
#include "plugins/schedule/window/DravikResources.h"
#include "plugins/schedule/window/ScheduleStrings.h"
#include "plugins/schedule/model/AppointmentStore.h"
#include "plugins/schedule/model/ClipboardText.h"
#include "foundation/LocalTime.h"
#include "plugins/schedule/model/ShownUserList.h"
#include "plugins/schedule/model/ViewRights.h"
#include "plugins/schedule/model/WriterNames.h"
#include "plugins/shared/progress/ProgressDialog.h"
#include "plugins/shared/usersettings/HostVersion.h"
#include "plugins/shared/usersettings/UserSettings.h"

#include <algorithm>
#include <cstring>
#include <ctime>

namespace {

const int kRulerWidth = 40;
const int kHeaderHeight = 20;
const int kBarHeight = 20;
const int kHeaderId = 1;
const int kRulerId = 2;
const int kAreaId = 3;
const int kScrollBarId = 6;
const int kTimerPeriodMs = 30000;
// Negative heights ask GDI for a character height instead of a cell height. UM_FONT_SIZE picks
// from the table by 1 to 5, so 3 gives -15, the default, and ReadViewSettings accepts a stored
// height only when it is in the table.
const int kFontHeights[5] = {-10, -12, -15, -18, -20};
const int kDefaultFontHeight = -15;

// Gives the fallback unless the entry is found with exactly four bytes, so an entry of another
// size is not taken for a number. The length goes in as the size of the buffer and is checked
// again after the call.
int ReadInt(UserSettings& settings, const char* key, int fallback)
{
    int32_t value = 0;
    uint32_t length = sizeof value;
    if (settings.Get(key, &length, &value) != 1 || length != sizeof value) return fallback;
    return value;
}

void WriteInt(UserSettings& settings, const char* key, int value)
{
    const int32_t stored = value;
    settings.Set(key, sizeof stored, &stored);
}

int32_t Now()
{
    return static_cast<int32_t>(std::time(nullptr));
}

// Today at 09:00 with the seconds of now: the ruler's first top.
int32_t MorningOfToday()
{
    std::tm fields = {};
    // When the time can't be split into fields, the ruler starts at the present moment instead.
    if (!LocalTime::Split(Now(), &fields)) return Now();
    fields.tm_hour = 9;
    fields.tm_min = 0;
    return LocalTime::Join(fields);
}

// The scales of hour rows (60 to 720 minutes a row), which keep their display limit apart from
// the scale of day rows (1440).
bool ShowsHourRows(int scale)
{
    return scale < TimeScale::kDayScale;
}

}  // namespace

// Needs nothing but the module's resources; whatever needs a window or the host waits for
// OnCreate. The selected time starts equal to the ruler's top, and the box font is the stock GUI
// font with only its weight and height replaced.
ScheduleMainWindow::ScheduleMainWindow(HINSTANCE instance)
    : instance_(instance), rulerCursors_(instance)
{
    view_.scale.top = MorningOfToday();
    view_.selTime = view_.scale.top;
    upBitmap_.Reset(LoadBitmapA(instance, MAKEINTRESOURCEA(IDB_DRAVIK_PAGE_UP)));
    downBitmap_.Reset(LoadBitmapA(instance, MAKEINTRESOURCEA(IDB_DRAVIK_PAGE_DOWN)));
    GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof font_, &font_);
    font_.lfWeight = FW_BOLD;
    font_.lfHeight = kDefaultFontHeight;
}

// The order matters: the child windows go first, then the columns, then the store, user list and
// rights they were built on. The settings stay to the end because the user list was built on them
// and the last view values are still written into them here. They are null when OnCreate never
// ran, and then nothing is written.
ScheduleMainWindow::~ScheduleMainWindow()
{
    header_.reset();
    ruler_.reset();
    upButton_.reset();
    downButton_.reset();
    area_.reset();
    columns_.reset();
    store_.reset();
    users_.reset();
    rights_.reset();
    if (settings_) {
        WriteInt(*settings_, "ResultView", view_.resultView);
        WriteInt(*settings_, "CheckDay", hourRowsLimitOn_);
        WriteInt(*settings_, "CheckMonth", dayRowsLimitOn_);
        WriteInt(*settings_, "HeightDay", hourRowsLimitSeconds_);
        WriteInt(*settings_, "HeightMonth", dayRowsLimitSeconds_);
        WriteInt(*settings_, "FontSize", font_.lfHeight);
        // These six keys mirror the list in ReadViewSettings; a value added on one side has to be
        // added on the other, or it is lost between two sessions.
        const TimeRuler::Saved ruler = timeRuler_.Save();
        WriteInt(*settings_, "ViewMode", ruler.viewMode);
        WriteInt(*settings_, "ViewModeB", ruler.viewModeB);
        WriteInt(*settings_, "TimePitchB", ruler.hourHeight);
        WriteInt(*settings_, "TimePitchC", ruler.dayHeight);
        WriteInt(*settings_, "TimePitchD", ruler.monthHeight);
        WriteInt(*settings_, "BeginTime", ruler.beginTime);
    }
    // Saves the whole item to the host.
    settings_.reset();
}

int ScheduleMainWindow::CreateInHost(HWND host, const RECT& rect, int owner)
{
    // Both members are set before Create, because WM_CREATE arrives while the window is still
    // being created and OnCreate already builds the settings, store and rights with owner_.
    owner_ = owner;
    host_ = host;
    WNDCLASSA cls = {};
    cls.hInstance = instance_;
    cls.hCursor = LoadCursor(nullptr, IDC_ARROW);
    cls.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    cls.lpszClassName = "RedWndClass";
    return Create("RedWndClass", nullptr, 0, rect.left, rect.top, rect.right, rect.bottom, host,
                  nullptr, instance_, nullptr, &cls);
}

// Builds from the bottom up: the senders, the data link, the settings, then store, rights, columns
// and user list, each constructed on objects made before it. The users are loaded and the view
// settings read before the children are created, because the header takes the visible count from
// the list. The first load of the columns comes near the end, when the area has a size from which
// the shown period can be worked out.
LRESULT ScheduleMainWindow::OnCreate(HWND hwnd, UINT, WPARAM, LPARAM lParam)
{
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    host_ = GetParent(hwnd);
    hostVersion_ = HostVersion::Read(host_);
    dataSender_.reset(new HostWindowSender(host_));
    link_.reset(new DataServiceLink(*dataSender_));
    org_.reset(new OrgWindowSender(host_));
    messenger_.reset(new HostWindowMessenger(host_));
    feedback_.reset(new WindowStoreFeedback(instance_, hwnd));
    const std::string baseName = LoadScheduleString(instance_, IDS_DRAVIK_SETTINGS_NAME);
    settings_.reset(
        new UserSettings(*link_, kRecordKindSchedule, baseName.c_str(), owner_, hostVersion_));
    settings_->Load();
    // The version packs two numbers of 16 bits: 0x00020005 is handed on as 2 and 5.
    const std::string tag = DataItemName::Build("Schedule", static_cast<int>(hostVersion_ >> 16),
                                                static_cast<int>(hostVersion_ & 0xFFFF));
    store_.reset(new AppointmentStore(*link_, tag, owner_, *feedback_));
    rights_.reset(new ViewRights(*org_, owner_));
    writerNames_.reset(new WriterNames(*org_));
    columns_.reset(new ScheduleColumns(*store_, *rights_, view_, *feedback_, owner_));
    columns_->SetWriterNames(writerNames_.get());
    users_.reset(new ShownUserList(*org_, *messenger_, *settings_, *rights_, owner_));
    users_->Load();
    // The ruler's window doesn't exist yet, so its height is computed: a window 500 high leaves
    // 460 between the header and the bottom bar.
    ReadViewSettings(create->cy - kHeaderHeight - kBarHeight);
    CreateChildren(hwnd, create->cx, create->cy);
    columns_->SetUsers(users_->GetUsers());
    if (users_->GetCount() > 0) view_.selColumn = 0;
    ReloadColumns();
    RegisterTimer();
    return 0;
}

// Both display limits default to on, with 604800 seconds (7 days) for hour rows and 2592000
// seconds (30 days) for day rows. The selected time and the limit are set after Restore, since
// they follow the ruler's top and scale.
void ScheduleMainWindow::ReadViewSettings(int rulerHeight)
{
    view_.resultView = ReadInt(*settings_, "ResultView", 0);
    hourRowsLimitOn_ = ReadInt(*settings_, "CheckDay", 1);
    dayRowsLimitOn_ = ReadInt(*settings_, "CheckMonth", 1);
    hourRowsLimitSeconds_ = ReadInt(*settings_, "HeightDay", 604800);
    dayRowsLimitSeconds_ = ReadInt(*settings_, "HeightMonth", 2592000);
    const TimeRuler::Saved saved = {
        ReadInt(*settings_, "ViewMode", 0),
        ReadInt(*settings_, "ViewModeB", 60),
        ReadInt(*settings_, "TimePitchB", TimeRuler::kDefaultRowHeight),
        ReadInt(*settings_, "TimePitchC", TimeRuler::kDefaultRowHeight),
        ReadInt(*settings_, "TimePitchD", TimeRuler::kDefaultRowHeight),
        ReadInt(*settings_, "BeginTime", 0),
    };
    timeRuler_.Restore(saved, Now(), rulerHeight);
    view_.selTime = view_.scale.top;
    // A stored height that isn't in the table leaves the default from the constructor in place.
    const int height = ReadInt(*settings_, "FontSize", kDefaultFontHeight);
    if (std::find(std::begin(kFontHeights), std::end(kFontHeights), height) !=
        std::end(kFontHeights))
        font_.lfHeight = height;
    ApplyLimitOfScale();
}

void ScheduleMainWindow::CreateChildren(HWND hwnd, int width, int height)
{
    header_.reset(new UserHeader(instance_, users_->GetVisibleCount(), *users_, *this));
    ruler_.reset(new ScheduleChild(*this, kRuler));
    area_.reset(new ScheduleArea(*this, instance_));
    upButton_.reset(new IconButton(kPageUp));
    downButton_.reset(new IconButton(kPageDown));
    const HBRUSH light = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    upButton_->SetBitmap(upBitmap_);
    downButton_->SetBitmap(downBitmap_);
    upButton_->Create(0, 0, kRulerWidth, kBarHeight, hwnd, instance_);
    downButton_->Create(0, height - kBarHeight, kRulerWidth, kBarHeight, hwnd, instance_);
    header_->Create(kRulerWidth, 0, width - kRulerWidth, kHeaderHeight, hwnd, kHeaderId);
    // The ruler's class has no cursor: the ruler sets the cursor of its part itself.
    ruler_->CreateChild("TimeWndClass", CS_DBLCLKS, nullptr, light, instance_, hwnd,
                        {0, kHeaderHeight, kRulerWidth, height - kBarHeight}, kRulerId);
    // The place is given by its edges, not by width and height as for the buttons: in a window of
    // 800 by 500 it is {40, 20, 800, 480}, an area 460 high.
    area_->CreateArea(hwnd, {kRulerWidth, kHeaderHeight, width, height - kBarHeight}, kAreaId);
    // A plain system control without a wrapper object, so Layout has to move it by its handle. For
    // a child window the menu argument carries the control's id.
    scrollBar_ = CreateWindowExA(0, "SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_HORZ, kRulerWidth,
                                 height - kBarHeight, width - kRulerWidth, kBarHeight, hwnd,
                                 reinterpret_cast<HMENU>(kScrollBarId), instance_, nullptr);
    ResetScrollBar();
}

// Asks the host for a timer once and sets it to 30 seconds. The value -1 means no timer yet; the
// key is cut to 16 bits and so can't be -1, which makes the later calls from hiding or
// deactivating the window return at once.
void ScheduleMainWindow::RegisterTimer()
{
    if (timerKey_ != -1 || host_ == nullptr) return;
    const LRESULT key = SendMessageA(host_, MainWindowMessage::UM_REGISTER_TIMER, 0,
                                     reinterpret_cast<LPARAM>(GetHwnd()));
    timerKey_ = static_cast<int>(key & 0xFFFF);
    SendMessageA(host_, MainWindowMessage::UM_SET_TIMER, static_cast<WPARAM>(timerKey_),
                 kTimerPeriodMs);
}

LRESULT ScheduleMainWindow::OnSize(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    DefWindowProcA(hwnd, msg, wParam, lParam);
    Layout(LOWORD(lParam), HIWORD(lParam));
    return 0;
}

// Fits the children to a new client size. The up button is left out because its place in the top
// left corner doesn't depend on the size. A child that is still missing or has no window is
// skipped, so this may run before CreateChildren is through.
void ScheduleMainWindow::Layout(int width, int height)
{
    const auto place = [](const auto& child, int x, int y, int w, int h) {
        if (child && child->GetHwnd() != nullptr) MoveWindow(child->GetHwnd(), x, y, w, h, TRUE);
    };
    place(header_, kRulerWidth, 0, width - kRulerWidth, kHeaderHeight);
    place(ruler_, 0, kHeaderHeight, kRulerWidth, height - kHeaderHeight - kBarHeight);
    place(downButton_, 0, height - kBarHeight, kRulerWidth, kBarHeight);
    place(area_, kRulerWidth, kHeaderHeight, width - kRulerWidth,
          height - kHeaderHeight - kBarHeight);
    if (scrollBar_ != nullptr) {
        MoveWindow(scrollBar_, kRulerWidth, height - kBarHeight, width - kRulerWidth, kBarHeight,
                   TRUE);
    }
    if (ruler_ && ruler_->GetHwnd() != nullptr) {
        InvalidateRect(ruler_->GetHwnd(), nullptr, TRUE);
        UpdateWindow(ruler_->GetHwnd());
    }
    // A new size reads the columns again only when it shows another period.
    SetShownPeriod();
    // SetShownPeriod has just refreshed the height and width in view_. If the first and last time
    // are still those of the last load, as when only the width changed, the boxes are merely laid
    // out again; otherwise the columns are loaded for the new period.
    if (columns_ && columns_->LastTime() == loadedLast_ && view_.scale.top == loadedFirst_) {
        columns_->Relayout();
    } else {
        ReloadColumns();
    }
    InvalidateArea();
    InvalidateRect(GetHwnd(), nullptr, TRUE);
}

// The page size limits how far the thumb goes: with 10 users and 4 visible the range is 0 to 9,
// the page 4 and the last position 6, the same maximum that ScrollColumns computes. The arrows are
// disabled when all columns fit.
void ScheduleMainWindow::ResetScrollBar()
{
    if (scrollBar_ == nullptr || !users_) return;
    const int count = users_->GetCount();
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = std::max(0, count - 1);
    info.nPage = static_cast<UINT>(users_->GetVisibleCount());
    info.nPos = users_->GetFirstVisible();
    SetScrollInfo(scrollBar_, SB_CTL, &info, TRUE);
    EnableScrollBar(scrollBar_, SB_CTL,
                    users_->GetVisibleCount() >= count ? ESB_DISABLE_BOTH : ESB_ENABLE_BOTH);
}

// Copies the sizes held by the windows and the user list into view_. It has to run before a hit
// test, a layout or a conversion between pixels and times, which would otherwise go by the old
// sizes. A child that doesn't exist yet counts as 0.
void ScheduleMainWindow::SyncView()
{
    RECT area = {};
    if (area_ && area_->GetHwnd() != nullptr) GetClientRect(area_->GetHwnd(), &area);
    view_.areaHeight = area.bottom;
    view_.columnWidth = ColumnWidth();
    view_.firstShown = users_ ? users_->GetFirstVisible() : 0;
    view_.shownCount = header_ ? static_cast<int>(header_->GetShownCount()) : 0;
}

// Tells the store which span is on the screen, from the ruler's top to the time at the area's
// lower edge, and moves the ruler's end along. SyncView comes first because that lower edge is
// taken from areaHeight.
void ScheduleMainWindow::SetShownPeriod()
{
    if (!store_) return;
    SyncView();
    store_->SetShownPeriod(view_.scale.top, view_.scale.YToTime(view_.areaHeight, 1, 0));
    timeRuler_.UpdateEnd(view_.areaHeight);
}

// Gives the store the new period before the load and afterwards keeps the loaded span, which
// Layout compares to see whether a new size needs another load.
void ScheduleMainWindow::ReloadColumns()
{
    if (!columns_) return;
    SetShownPeriod();
    columns_->LoadColumns(-1);
    loadedFirst_ = columns_->FirstTime();
    loadedLast_ = columns_->LastTime();
}

void ScheduleMainWindow::InvalidateArea()
{
    // Every change of the selection ends here: the area keeps the box it drags.
    if (area_ && area_->GetHwnd() != nullptr) {
        area_->SetSelectedBox(SelectedBox());
        InvalidateRect(area_->GetHwnd(), nullptr, TRUE);
    }
}

LRESULT ScheduleMainWindow::OnCommand(HWND, UINT, WPARAM wParam, LPARAM)
{
    const int command = LOWORD(wParam);
    switch (command) {
    case kPageUp:
    case kPageDown: Page(command); break;
    case kCut: Cut(); break;
    case kCopy: CopyToClipboard(); break;
    case kPaste: PasteFromClipboard(); break;
    // kDeleteResult stands for the result in any case, while kDelete goes by the part the
    // selection is in. The 1 asks the user first; Cut passes 0.
    case kDelete: DeleteSelected(command, 1); break;
    case kDeleteResult: DeleteSelected(command, 1); break;
    case kCreate:
    case kModify:
    case kCreateResult:
    case kModifyResult: EnterItem(command); break;
    case kResultView: ToggleResultView(); break;
    case kDisplayLimit: ToggleDisplayLimit(); break;
    case kColumnLeft: ScrollColumns(-1); break;
    case kColumnRight: ScrollColumns(1); break;
    case kHourScale:
    case kDayScale:
    case kMonthScale: SetScale(command); break;
    case kPrintSetup:
    case kPrint:
    case kPrintText: PrintCommand(command); break;
    default: break;
    }
    return 0;
}

// Copies the style, and for each column the name, the rectangle and the visible boxes that aren't
// empty. The rectangles are those of the last layout, so the caller has to lay out first. The copy
// starts at the first shown column or at column 0 and takes at most the visible count: from column
// 3, with 4 visible and 5 in all, it takes columns 3 and 4.
void ScheduleMainWindow::TakePrintView(int fromFirstShown, SchedulePrintView* print)
{
    print->resultView = view_.resultView;
    print->boxFont = font_;
    print->host = host_;
    print->ruler = view_.scale;
    print->eraBase = eraBase_;
    print->weekdays = LoadScheduleString(instance_, IDS_DRAVIK_WEEKDAYS);
    RECT client = {};
    GetClientRect(GetHwnd(), &client);
    print->screenWidth = client.right;
    print->screenHeight = client.bottom - 20;
    if (!users_ || !columns_) return;
    const std::string secret = LoadScheduleString(instance_, IDS_DRAVIK_SECRET_LABEL);
    const std::vector<std::string>& names = users_->GetNames();
    const int first = fromFirstShown ? users_->GetFirstVisible() : 0;
    const int last = std::min(columns_->GetCount(), first + users_->GetVisibleCount());
    for (int i = first; i < last; ++i) {
        const ScheduleColumn* column = columns_->GetColumn(i);
        if (column == nullptr) continue;
        PrintColumn printed;
        printed.screen = column->rect;
        if (i < static_cast<int>(names.size())) printed.name = names[static_cast<size_t>(i)];
        const int own = column->user == columns_->GetOwner();
        for (const auto& entry : column->layout.Entries()) {
            if (!entry->isBox || !entry->visible || entry->rect.IsEmpty()) continue;
            const char* text = entry->record.text;
            PrintBox box;
            // An entry whose own record has no start time is printed as a result. Its times then
            // come from the record found by the entry's id; the entry's own times are used only
            // when that lookup fails.
            box.isResult = entry->record.start == 0;
            AppointmentRecord base;
            const int haveBase = column->layout.GetRecord(entry->id, &base);
            box.start = haveBase ? base.start : entry->record.start;
            box.end = haveBase ? base.end : entry->record.end;
            box.screen = entry->rect;
            box.isPrivate = HasPrivateHeader(text);
            // A private text begins with a header of kPrivateHeaderSize bytes, and the colour is
            // taken from the text instead of the colour field. In the owner's column the text
            // after the header is printed, in another user's column only the secret label.
            box.colour = box.isPrivate ? PrivateColourOf(text) : entry->record.colour;
            box.label = !box.isPrivate ? std::string(text)
                        : own          ? std::string(text + kPrivateHeaderSize)
                                       : secret;
            printed.boxes.push_back(box);
        }
        print->columns.push_back(printed);
    }
}

// The setup dialog needs no columns and runs on an empty view. A print first brings sizes and box
// rectangles up to date, since TakePrintView copies them as they are; kPrint prints a picture from
// the first shown column on, kPrintText a text from column 0 on.
void ScheduleMainWindow::PrintCommand(int command)
{
    if (command == kPrintSetup) {
        SchedulePrintView empty;
        empty.host = host_;
        SchedulePrinter printer(empty, SchedulePrintJob::kPicture);
        if (printer.Init(instance_, GetHwnd()))
            printer.RunSettingsDialog(GetHwnd());
        else
            Notice(IDS_DRAVIK_PRINTER_MISSING, IDS_DRAVIK_PRINTER_CAPTION, 0);
        return;
    }
    SyncView();
    if (columns_) columns_->Relayout();
    SchedulePrintView print;
    TakePrintView(command == kPrint, &print);
    SchedulePrintJob job(instance_, GetHwnd(),
                         command == kPrint ? SchedulePrintJob::kPicture : SchedulePrintJob::kText,
                         print);
    job.Print(GetHwnd());
    InvalidateArea();
}

// Shared by paging, row steps, a change of scale and a date picked in the host. UpdateWindow
// paints the ruler before the columns are loaded, so it shows the new time without waiting for
// their data.
void ScheduleMainWindow::SetTop(int32_t top)
{
    view_.scale.top = top;
    if (ruler_ && ruler_->GetHwnd() != nullptr) {
        InvalidateRect(ruler_->GetHwnd(), nullptr, TRUE);
        UpdateWindow(ruler_->GetHwnd());
    }
    ReloadColumns();
    InvalidateArea();
}

void ScheduleMainWindow::Page(int command)
{
    RECT area = {};
    if (area_ && area_->GetHwnd() != nullptr) GetClientRect(area_->GetHwnd(), &area);
    int32_t top = 0;
    if (!view_.scale.PageTop(command == kPageUp ? -1 : 1, area.bottom, &top)) return;
    SetTop(top);
    // Setting the cursor to its own place doesn't move it, but makes Windows send a mouse move, so
    // that the window under a resting pointer notices the shifted contents.
    POINT cursor;
    if (GetCursorPos(&cursor)) SetCursorPos(cursor.x, cursor.y);
}

void ScheduleMainWindow::MoveRow(int direction)
{
    int32_t top = 0;
    if (view_.scale.RowTop(direction, &top)) SetTop(top);
}

// Copies the switch and length that belong to the current scale into view_; month rows have no
// limit and get zeros. It has to follow every change of the scale or of a switch, or a paste would
// still be measured by the previous limit.
void ScheduleMainWindow::ApplyLimitOfScale()
{
    if (ShowsHourRows(view_.scale.scale)) {
        view_.limitOn = hourRowsLimitOn_;
        view_.limitSeconds = hourRowsLimitSeconds_;
    } else if (view_.scale.scale == TimeScale::kDayScale) {
        view_.limitOn = dayRowsLimitOn_;
        view_.limitSeconds = dayRowsLimitSeconds_;
    } else {
        view_.limitOn = 0;
        view_.limitSeconds = 0;
    }
}

void ScheduleMainWindow::SetScale(int command)
{
    const int scale = command == kHourScale  ? 60
                      : command == kDayScale ? TimeScale::kDayScale
                                             : TimeScale::kMonthScale;
    // The ruler keeps the time at its middle in view.
    SyncView();
    // The middle time must be read while the old scale is still in force. ScrollTo then brings it
    // back to the middle under the new one, after the ruler's end has been recomputed. A scale the
    // ruler refuses leaves everything as it was.
    const int32_t middle = timeRuler_.GetMiddleTime(view_.areaHeight);
    if (!timeRuler_.SetScale(scale)) return;
    timeRuler_.UpdateEnd(view_.areaHeight);
    timeRuler_.ScrollTo(middle, view_.areaHeight);
    ApplyLimitOfScale();
    view_.DropSelection();
    // The top is already set; the call is made for the repaint and the reload that the new scale
    // needs.
    SetTop(view_.scale.top);
}

void ScheduleMainWindow::ToggleResultView()
{
    view_.resultView = view_.resultView ? 0 : 1;
    // With the results switched off, a selection in the result part would point at something no
    // longer shown, so it returns to the appointments without an item.
    if (!view_.resultView && !view_.inAppointments) {
        view_.selItem = -1;
        std::memset(view_.selKey, 0, sizeof view_.selKey);
        view_.inAppointments = 1;
    }
    InvalidateArea();
}

// Flips only the stored switch of the current scale, so hour rows and day rows keep separate
// settings; month rows have none and the command does nothing there.
void ScheduleMainWindow::ToggleDisplayLimit()
{
    if (ShowsHourRows(view_.scale.scale)) {
        hourRowsLimitOn_ = hourRowsLimitOn_ ? 0 : 1;
    } else if (view_.scale.scale == TimeScale::kDayScale) {
        dayRowsLimitOn_ = dayRowsLimitOn_ ? 0 : 1;
    } else {
        return;
    }
    ApplyLimitOfScale();
    InvalidateArea();
}

// Moves a selection that was scrolled out of view to the nearest visible column: with columns 2 to
// 5 shown, 0 becomes 2 and 7 becomes 5. The item is dropped because it belonged to another user's
// column; the selected time stays. A selection of -1 is left alone.
void ScheduleMainWindow::KeepSelectionVisible()
{
    if (!users_ || view_.selColumn < 0) return;
    const int first = users_->GetFirstVisible();
    const int last = std::min(users_->GetCount(), first + users_->GetVisibleCount()) - 1;
    if (view_.selColumn < first || view_.selColumn > last) {
        view_.selColumn = view_.selColumn < first ? first : last;
        view_.selItem = -1;
        std::memset(view_.selKey, 0, sizeof view_.selKey);
    }
}

void ScheduleMainWindow::ScrollColumns(int delta)
{
    if (!users_) return;
    const int maxFirst = std::max(0, users_->GetCount() - users_->GetVisibleCount());
    const int first = std::clamp(users_->GetFirstVisible() + delta, 0, maxFirst);
    // At either end the clamped value equals the present one, and nothing is repainted or sent.
    if (first == users_->GetFirstVisible()) return;
    users_->SetFirstVisible(first);
    KeepSelectionVisible();
    InvalidateArea();
    if (header_ && header_->GetHwnd() != nullptr) {
        // The list already holds the new first column when the header is told to follow.
        SendMessageA(header_->GetHwnd(), WM_COMMAND,
                     delta < 0 ? UserHeader::kColumnLeft : UserHeader::kColumnRight, 0);
    }
    POINT cursor;
    if (GetCursorPos(&cursor)) SetCursorPos(cursor.x, cursor.y);
    SetScrollPos(scrollBar_, SB_CTL, first, TRUE);
}

LRESULT ScheduleMainWindow::OnHScroll(HWND, UINT, WPARAM wParam, LPARAM)
{
    if (!users_ || scrollBar_ == nullptr) return 0;
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    GetScrollInfo(scrollBar_, SB_CTL, &info);
    int position = info.nPos;
    switch (LOWORD(wParam)) {
    case SB_LINELEFT: position -= 1; break;
    case SB_LINERIGHT: position += 1; break;
    case SB_PAGELEFT: position -= static_cast<int>(info.nPage); break;
    case SB_PAGERIGHT: position += static_cast<int>(info.nPage); break;
    case SB_LEFT: position = info.nMin; break;
    case SB_RIGHT: position = info.nMax; break;
    case SB_THUMBPOSITION:
    // The message carries the thumb's position while it is dragged; nPos still holds the position
    // before the drag.
    case SB_THUMBTRACK: position = HIWORD(wParam); break;
    default: break;
    }
    info.fMask = SIF_POS;
    info.nPos = position;
    SetScrollInfo(scrollBar_, SB_CTL, &info, TRUE);
    // The position is written and read back so that the scroll bar does the clamping: a page to
    // the right from 4, with range 0 to 9 and page 4, asks for 8 and gets 6.
    GetScrollInfo(scrollBar_, SB_CTL, &info);
    if (info.nPos == users_->GetFirstVisible()) return 0;
    users_->SetFirstVisible(info.nPos);
    KeepSelectionVisible();
    InvalidateArea();
    if (header_ && header_->GetHwnd() != nullptr)
        SendMessageA(header_->GetHwnd(), WM_COMMAND, UserHeader::kColumnsScrolled, 0);
    return 0;
}

// While a window of this thread holds the mouse capture, keys do nothing except Escape, which ends
// the drag by releasing it. That keeps a key from scrolling or deleting under a drag.
LRESULT ScheduleMainWindow::OnKeyDown(HWND, UINT, WPARAM wParam, LPARAM lParam)
{
    const HWND capture = GetCapture();
    if (capture != nullptr) {
        if (wParam == VK_ESCAPE) ReleaseCapture();
        return 0;
    }
    const bool control = (GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0;
    switch (wParam) {
    case VK_RETURN:
    case VK_SPACE:
        // Bit 30 is set when the key was already down, so only a fresh press arms the release and
        // autorepeat doesn't. OnKeyUp opens nothing without an armed press, for instance when
        // Enter went down in a dialog that it closed and comes up here.
        if ((lParam & (1 << 30)) == 0) keyArmed_ = 1;
        break;
    case VK_PRIOR: SendMessageA(GetHwnd(), WM_COMMAND, kPageUp, 0); break;
    case VK_NEXT: SendMessageA(GetHwnd(), WM_COMMAND, kPageDown, 0); break;
    case VK_LEFT: ScrollColumns(-1); break;
    case VK_RIGHT: ScrollColumns(1); break;
    case VK_UP: MoveRow(-1); break;
    case VK_DOWN: MoveRow(1); break;
    case VK_DELETE:
        if (view_.selItem >= 0) DeleteSelected(kDelete, 1);
        break;
    case 'C':
        if (control) CopyToClipboard();
        break;
    case 'X':
        if (control) Cut();
        break;
    case 'V':
        if (control) PasteFromClipboard();
        break;
    default: break;
    }
    return 0;
}

LRESULT ScheduleMainWindow::OnKeyUp(HWND, UINT, WPARAM wParam, LPARAM)
{
    if ((wParam == VK_RETURN || wParam == VK_SPACE) && keyArmed_ && GetCapture() == nullptr) {
        keyArmed_ = 0;
        OpenSelected();
    }
    return 0;
}

LRESULT ScheduleMainWindow::OnLButtonDblClk(HWND, UINT, WPARAM, LPARAM)
{
    OpenSelected();
    return 0;
}

// Picks one of four commands from two facts: the part the selection is in chooses between
// appointment and result, and a selected item between changing and creating.
void ScheduleMainWindow::OpenSelected()
{
    const bool item = view_.selItem >= 0;
    if (view_.inAppointments)
        EnterItem(item ? kModify : kCreate);
    else
        EnterItem(item ? kModifyResult : kCreateResult);
}

// Hands the selection to the columns and repaints only when something was written. A new
// appointment is requested with entry -1 even while an item is selected, so it doesn't refer to
// that item.
int ScheduleMainWindow::EnterItem(int command)
{
    if (!columns_) return 0;
    SyncView();
    const int entry = view_.selItem;
    const ScheduleColumns::AppointmentRequest appointment = {view_.selColumn, entry, 0, 0, -1,
                                                             nullptr};
    const ScheduleColumns::ResultRequest result = {view_.selColumn, entry, 0, 0};
    int written = 0;
    switch (command) {
    case kCreate:
        written = columns_->CreateAppointment({view_.selColumn, -1, 0, 0, -1, nullptr});
        break;
    case kModify: written = columns_->ChangeAppointment(appointment); break;
    case kCreateResult:
        if (view_.inAppointments || entry >= 0) written = columns_->CreateResult(result);
        break;
    case kModifyResult:
        if (!view_.inAppointments || entry >= 0) written = columns_->ChangeResult(result);
        break;
    default: break;
    }
    if (written) InvalidateArea();
    return written;
}

LRESULT ScheduleMainWindow::OnShowWindow(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!wParam) {
        if (area_) area_->HideTips();
        RegisterTimer();
        // A child's drag ends with the window hidden.
        const HWND capture = GetCapture();
        const SlotWindow* children[] = {ruler_.get(), area_.get(), header_.get()};
        // Only a capture held by one of these children is released; one held by another window is
        // left to it. The child then gets WM_CAPTURECHANGED, on which the ruler drops its drag.
        for (const SlotWindow* child : children) {
            if (child != nullptr && capture != nullptr && capture == child->GetHwnd())
                ReleaseCapture();
        }
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

LRESULT ScheduleMainWindow::OnActivate(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == WA_INACTIVE) RegisterTimer();
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Does nothing while the mouse is captured, so the columns aren't exchanged under a drag. Changed
// data repaints the whole area and the ruler; without any, only the line of the present time is
// looked after.
LRESULT ScheduleMainWindow::OnTimer(HWND, UINT, WPARAM, LPARAM)
{
    if (GetCapture() != nullptr || !columns_) return 0;
    SyncView();
    if (columns_->ApplyChanges()) {
        InvalidateArea();
        if (ruler_ && ruler_->GetHwnd() != nullptr)
            InvalidateRect(ruler_->GetHwnd(), nullptr, TRUE);
        return 0;
    }
    // The "now" line moves with the minutes.
    const int32_t now = Now();
    RECT area = {};
    if (!area_ || area_->GetHwnd() == nullptr) return 0;
    GetClientRect(area_->GetHwnd(), &area);
    const int32_t bottom = view_.scale.YToTime(area.bottom, 1, 1);
    if (now < view_.scale.top || now > bottom) return 0;
    const int y = view_.scale.TimeToY(now, 1);
    const int oldY = view_.scale.TimeToY(lastNow_ != 0 ? lastNow_ : now, 1);
    if (y == oldY && lastNow_ != 0) return 0;
    // Repaints just the strip between the old and new place of the line with 5 pixels around it:
    // from y 100 to 103 that is 95 to 108. lastNow_ is cut to the whole minute, so 125 is kept as
    // 120, and 0 means no line has been recorded yet.
    RECT band = {area.left, std::min(y, oldY) - 5, area.right, std::max(y, oldY) + 5};
    InvalidateRect(area_->GetHwnd(), &band, TRUE);
    lastNow_ = now - now % 60;
    return 0;
}

// Answers the host's messages. The known ones return 1 even when their values are out of range or
// change nothing; the others go on to the default procedure.
LRESULT ScheduleMainWindow::OnUserMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case PluginMessage::UM_DATE_FORMAT:
        if (DatePattern::Copy(reinterpret_cast<const char*>(lParam), dateFormat_)) {
            eraBase_ = static_cast<int>(wParam);
            if (ruler_ && ruler_->GetHwnd() != nullptr)
                InvalidateRect(ruler_->GetHwnd(), nullptr, TRUE);
        }
        return 1;
    case PluginMessage::UM_FONT_SIZE:
        if (wParam == 2 && lParam >= 1 && lParam <= 5) {
            font_.lfHeight = kFontHeights[lParam - 1];
            InvalidateArea();
        }
        return 1;
    case PluginMessage::UM_CALENDAR_RANGE_PICKED:
        // Zero, negative and unchanged times are passed over, which saves a reload of all columns.
        if (static_cast<int32_t>(wParam) > 0 && static_cast<int32_t>(wParam) != view_.scale.top)
            SetTop(static_cast<int32_t>(wParam));
        return 1;
    case PluginMessage::UM_SELECTION_CHANGED: {
        if (!users_) return 1;
        // The user's id is noted before the list changes, because the change can shift the
        // columns; Rebuild finds the column again by it. 0 stands for no selected user.
        const int32_t previous = view_.selColumn >= 0 && view_.selColumn < users_->GetCount()
                                     ? users_->GetUser(view_.selColumn)
                                     : 0;
        std::vector<int32_t> added;
        std::vector<int32_t> removed;
        users_->OnSelectionChanged(static_cast<int32_t>(lParam), static_cast<int>(wParam),
                                   view_.selColumn, &added, &removed);
        Rebuild(previous, added, removed);
        return 1;
    }
    case PluginMessage::UM_ACTIVATED:
        if (users_) users_->ReportSelection();
        return 1;
    case PluginMessage::UM_RELOGON: {
        if (!users_) return 1;
        // The rights are read again first, so that the list drops its users by the new ones.
        rights_->Reload();
        std::vector<int32_t> removed;
        users_->DropUnviewable(&removed);
        Rebuild(0, {}, removed);
        return 1;
    }
    default: return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

// Brings the window in line with a changed user list. The selection follows its user to the new
// column; with 0, or a user no longer listed, it restarts at the first column, at the ruler's top
// and without an item. SetUsers has to come before the added columns are loaded, because the
// columns are asked which of the added users are shown.
void ScheduleMainWindow::Rebuild(int32_t previousUser, const std::vector<int32_t>& added,
                                 const std::vector<int32_t>&)
{
    view_.selColumn = previousUser != 0 ? users_->IndexOf(previousUser) : -1;
    if (view_.selColumn < 0) {
        view_.selColumn = users_->GetCount() > 0 ? 0 : -1;
        view_.selTime = view_.scale.top;
        view_.selItem = -1;
        std::memset(view_.selKey, 0, sizeof view_.selKey);
    }
    ResetScrollBar();
    // Dropping a column releases its user's item.
    columns_->SetUsers(users_->GetUsers());
    SetShownPeriod();
    LoadAddedColumns(added);
    KeepSelectionVisible();
    if (header_) header_->Refresh();
    InvalidateArea();
}

// Only the added users' columns in view are read now; the others are read when they are
// scrolled into view (the area reads what it paints), so that a pick of a whole organisation
// shows its first columns at once. The progress still counts every added user: it steps with
// each column read and ends at their number.
void ScheduleMainWindow::LoadAddedColumns(const std::vector<int32_t>& added)
{
    if (added.empty()) return;
    const std::string caption = LoadScheduleString(instance_, IDS_DRAVIK_PROGRESS_CAPTION);
    const std::string prefix = LoadScheduleString(instance_, IDS_DRAVIK_PROGRESS_PREFIX);
    ProgressDialog progress(instance_, GetHwnd(), static_cast<int>(added.size()), caption.c_str(),
                            prefix.c_str());
    const HWND dialog = progress.Create(IDD_DRAVIK_PROGRESS);
    // The dialog may have failed to open; the columns are then loaded without a progress display.
    const auto step = [dialog](size_t done) {
        if (dialog != nullptr)
            SendMessageA(dialog, ProgressDialog::UM_PROGRESS_STEP, 0, static_cast<LPARAM>(done));
    };
    // The columns shifted by the added ones are laid out again even when none is read.
    columns_->LoadList(columns_->ShownUnloaded(added),
                       [&step](int done) { step(static_cast<size_t>(done)); });
    // Closes the count at the full number: with 50 added users and 6 of their columns read, the
    // progress jumps from 6 to 50.
    step(added.size());
    if (dialog != nullptr) DestroyWindow(dialog);
    progress.Release();
}

void ScheduleMainWindow::ColumnMoved(int source, int target)
{
    if (columns_) columns_->MoveColumn(source, target);
    // The move shifts the columns between source and target, so the selected index is computed
    // anew.
    view_.selColumn = UserHeaderModel::FollowSelection(view_.selColumn, source, target);
    InvalidateArea();
}

// The header set a new number of shown columns in the list: the scroll bar and the
// selection follow, and the area shows the columns at their new width.
void ScheduleMainWindow::ColumnsResized()
{
    ResetScrollBar();
    KeepSelectionVisible();
    SyncView();
    InvalidateArea();
}

// PaintArea calls this after painting. The flag is cleared before the first box opens, because a
// message box runs its own message loop and the area can be painted again during it, which would
// start the notices a second time.
void ScheduleMainWindow::ShowLostRightsNotice()
{
    if (!rightsNoticePending_ || !users_) return;
    rightsNoticePending_ = 0;
    const std::string tail = LoadScheduleString(instance_, IDS_DRAVIK_LOST_RIGHTS);
    const std::string caption = LoadScheduleString(instance_, IDS_DRAVIK_LOST_CAPTION);
    for (int32_t user : users_->GetLost()) {
        char name[33] = {};
        // The buffer is zeroed, and no more than 32 of its 33 bytes are read, so the name ends
        // even if it fills the field. Users whose name can't be had, and those who have rights
        // again, are skipped.
        OrgCommandBlock block = {user, 0, name, nullptr};
        if (org_->Send(ORG_GET_USER_NAME, &block) != 1) continue;
        if (rights_->Rights(user) > 0) continue;
        const std::string text = std::string(name, strnlen(name, 32)) + tail;
        ShowMessageBox(GetHwnd(), text.c_str(), caption.c_str(), MB_TASKMODAL | MB_ICONINFORMATION);
    }
}

void ScheduleMainWindow::SelectAt(int x, int y)
{
    if (!users_ || users_->GetCount() == 0 || !columns_) return;
    SyncView();
    int column = -1;
    int isAppointment = 1;
    int entry = -1;
    BoxRect box;
    if (!columns_->HitTest(x, y, &column, &box, &isAppointment, &entry)) return;
    view_.selColumn = column;
    view_.inAppointments = isAppointment;
    // A click on an empty place selects the start of its step, counted from the ruler's top. With
    // steps of 60 minutes, a click 5000 seconds below the top gives 5000 / 3600 = 1 whole step, so
    // the selected time is 3600 seconds below it.
    if (entry < 0) {
        const int64_t stepSeconds = view_.scale.Step() * 60LL;
        const int64_t fromTop =
            static_cast<int64_t>(view_.scale.YToTime(y, 1, 0)) - view_.scale.top;
        view_.selTime = static_cast<int32_t>(view_.scale.top + fromTop / stepSeconds * stepSeconds);
        view_.DropSelection();
    } else {
        AppointmentRecord record = {};
        if (!columns_->GetRecord(column, entry, &record)) return;
        view_.selItem = entry;
        view_.selKey[0] = record.key1;
        view_.selKey[1] = record.key2;
        view_.selKey[2] = record.key3;
        // An entry that began before the shown period is selected at the ruler's top, so the
        // selected time isn't above the visible part.
        view_.selTime =
            std::max(isAppointment ? record.start : record.resultStart, view_.scale.top);
    }
    InvalidateArea();
}

// Starts a drag on the ruler. The scale is copied into drag_, and the shown one stays untouched
// until the button comes up. Exactly one of timeY and zoomY gets the press's y and the other -1: a
// press within the strip scrolls, one to the right of it zooms. A double click starts a drag in
// the same way.
void ScheduleMainWindow::ClickChild(int role, int x, int y, int)
{
    switch (role) {
    case kRuler:
        if (ruler_ && ruler_->GetHwnd() != nullptr) {
            SetCapture(ruler_->GetHwnd());
            drag_.scale = view_.scale;
            drag_.timeY = x <= TimeRulerPainter::kStripWidth ? y : -1;
            drag_.zoomY = x <= TimeRulerPainter::kStripWidth ? -1 : y;
            rulerCursors_.Set(x, RulerDragKind());
        }
        break;
    default: break;
    }
}

// Gives 0 when no item is selected or its column doesn't exist. The user is optional and is
// written before the record is looked up, so it may be set even when the result is 0.
int ScheduleMainWindow::SelectedRecord(AppointmentRecord* out, int32_t* user)
{
    if (!columns_ || view_.selItem < 0 || columns_->GetColumn(view_.selColumn) == nullptr) return 0;
    if (user != nullptr) *user = columns_->GetUser(view_.selColumn);
    return columns_->GetRecord(view_.selColumn, view_.selItem, out);
}

// Gives 0 without a selected column. Paste, cut and delete demand at least 3.
int ScheduleMainWindow::RightsOverSelection() const
{
    if (!columns_ || columns_->GetColumn(view_.selColumn) == nullptr) return 0;
    return rights_->Rights(columns_->GetUser(view_.selColumn));
}

// A record in the frozen colour refuses cut and delete. The owner's own private entries are
// exempt, whatever their colour field holds.
bool ScheduleMainWindow::IsFrozenFor(const AppointmentRecord& record, int32_t user) const
{
    const bool ownPrivate = HasPrivateHeader(record.text) && user == owner_;
    return record.colour == kFrozenColour && !ownPrivate;
}

// Copies appointments only, and refuses another user's private one, so that the text hidden on the
// screen doesn't reach the clipboard. The return value matters to Cut, which deletes only after a
// successful copy.
int ScheduleMainWindow::CopyToClipboard()
{
    int32_t user = 0;
    AppointmentRecord record = {};
    if (!SelectedRecord(&record, &user) || !view_.inAppointments) return 0;
    if (HasPrivateHeader(record.text) && user != owner_) return 0;
    const std::vector<char> text = ClipboardText::Build(record);
    if (text.empty()) return 0;
    return ClipboardBytes::Put(GetHwnd(), text.data(), text.size());
}

int ScheduleMainWindow::PasteFromClipboard()
{
    if (RightsOverSelection() < 3) return 0;
    ClipboardText::Pasted pasted = {};
    if (!ReadClipboard(&pasted)) return 0;
    AppointmentRecord record = {};
    // The pasted appointment is placed at the selected time; when no valid start and end come out
    // of it, the user is told and nothing is written.
    if (!ClipboardText::Place(pasted, view_.selTime, &record.start, &record.end)) {
        Notice(IDS_DRAVIK_PASTE_REFUSED, IDS_DRAVIK_PASTE_CAPTION, MB_ICONINFORMATION);
        return 0;
    }
    // Exceeding the limit only brings up a notice, and the paste goes on: with a limit of 604800
    // seconds, an appointment of ten days (864000) is announced and still created.
    if (view_.limitOn && record.end - record.start > view_.limitSeconds)
        Notice(IDS_DRAVIK_LIMIT_NOTICE, IDS_DRAVIK_LIMIT_CAPTION, MB_ICONINFORMATION);
    const ScheduleColumns::AppointmentRequest request = {
        view_.selColumn, -1, record.start, record.end, pasted.colour, pasted.text};
    SyncView();
    const int written = columns_->CreateAppointment(request);
    InvalidateArea();
    return written;
}

int ScheduleMainWindow::ReadClipboard(ClipboardText::Pasted* pasted)
{
    std::vector<uint8_t> bytes;
    if (!ClipboardBytes::Get(GetHwnd(), &bytes)) return 0;
    return ClipboardText::Parse(reinterpret_cast<const char*>(bytes.data()), bytes.size(), pasted);
}

// The checks and the copy come before the deletion, so a refused or failed copy leaves the
// appointment in place. No question is asked, since the text can be pasted back.
int ScheduleMainWindow::Cut()
{
    int32_t user = 0;
    AppointmentRecord record = {};
    if (!SelectedRecord(&record, &user) || !view_.inAppointments || RightsOverSelection() < 3)
        return 0;
    if (IsFrozenFor(record, user)) {
        Notice(IDS_DRAVIK_FROZEN_CUT, IDS_DRAVIK_FROZEN_CAPTION, MB_ICONINFORMATION);
        return 0;
    }
    if (!CopyToClipboard()) return 0;
    return DeleteSelected(kDelete, 0);
}

int ScheduleMainWindow::DeleteSelected(int command, int ask)
{
    int32_t user = 0;
    AppointmentRecord record = {};
    if (!SelectedRecord(&record, &user) || RightsOverSelection() < 3) return 0;
    // With the selection in the result part, plain kDelete, as sent by the Delete key, removes the
    // result too.
    const bool result = command == kDeleteResult || !view_.inAppointments;
    if (IsFrozenFor(record, user)) {
        Notice(result ? IDS_DRAVIK_FROZEN_DELETE_RESULT : IDS_DRAVIK_FROZEN_DELETE,
               IDS_DRAVIK_FROZEN_CAPTION, MB_ICONINFORMATION);
        return 0;
    }
    // A result is deleted only after a question; ask = 0 silences the question for appointments
    // alone.
    if (result || ask) {
        if (!Confirm(result ? IDS_DRAVIK_CONFIRM_DELETE_RESULT : IDS_DRAVIK_CONFIRM_DELETE))
            return 0;
    }
    SyncView();
    const int deleted = result ? columns_->DeleteResult(view_.selColumn, view_.selItem)
                               : columns_->DeleteAppointment(view_.selColumn, view_.selItem);
    InvalidateArea();
    return deleted;
}

int ScheduleMainWindow::Confirm(UINT textId)
{
    const std::string text = LoadScheduleString(instance_, textId);
    const std::string caption = LoadScheduleString(instance_, IDS_DRAVIK_DELETE_CAPTION);
    // The structure holds bare pointers into text and caption, so both strings must live until the
    // box has closed.
    MSGBOXPARAMSA box = {};
    box.cbSize = sizeof box;
    box.hwndOwner = GetHwnd();
    box.hInstance = instance_;
    box.lpszText = text.c_str();
    box.lpszCaption = caption.c_str();
    // Cancel is the default: Enter deletes nothing.
    box.dwStyle = MB_OKCANCEL | MB_DEFBUTTON2 | MB_TASKMODAL | MB_USERICON;
    box.lpszIcon = MAKEINTRESOURCEA(IDI_DRAVIK);
    box.dwLanguageId = MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT);
    // The box runs its own message loop. The host's timers are held off meanwhile, so that OnTimer
    // doesn't exchange the columns while the user is being asked about the selected entry, and are
    // switched on again whatever the answer.
    SendMessageA(host_, MainWindowMessage::UM_TIMERS_ENABLE, 0, 0);
    const int answer = MessageBoxIndirectA(&box);
    SendMessageA(host_, MainWindowMessage::UM_TIMERS_ENABLE, 0, 1);
    return answer == IDOK ? 1 : 0;
}

void ScheduleMainWindow::Notice(UINT textId, UINT captionId, UINT icon)
{
    // The temporary strings live until the end of this statement and so outlast the box. An icon
    // of 0 shows the text without one.
    ShowMessageBox(GetHwnd(), LoadScheduleString(instance_, textId).c_str(),
                   LoadScheduleString(instance_, captionId).c_str(), MB_TASKMODAL | icon);
}

int ScheduleMainWindow::ColumnWidth() const
{
    return header_ ? header_->GetColumnWidth() : 0;
}

void ScheduleMainWindow::PaintChild(int role, HDC dc, const RECT& client)
{
    switch (role) {
    case kRuler: PaintRuler(dc, client); break;
    default: break;
    }
}

void ScheduleMainWindow::PaintRuler(HDC dc, const RECT& client)
{
    // Made at the first paint and kept, so the weekday names are loaded only once.
    if (!rulerPainter_) {
        rulerPainter_.reset(
            new TimeRulerPainter(LoadScheduleString(instance_, IDS_DRAVIK_WEEKDAYS), host_));
    }
    LOGFONTA bold = {};
    GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof bold, &bold);
    bold.lfHeight = TimeRuler::kFontHeight;
    bold.lfWeight = FW_BOLD;
    // The font is declared before its selection: locals are destroyed in reverse order, so the
    // selection ends before the font does. If the font can't be created, the stock font is used.
    const GdiFont font(CreateFontIndirectA(&bold));
    const SelectedObject selected(
        dc, font != nullptr ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
    const bool dragging = drag_.timeY >= 0 || drag_.zoomY >= 0;
    int32_t end = 0;
    // During a drag the ruler is painted with the dragged scale as a preview, while the columns
    // stay on view_.scale. For that reason the end time is stored only outside a drag; it would
    // otherwise describe a period that isn't shown yet.
    rulerPainter_->Paint(dc, client, dragging ? drag_.scale : view_.scale, eraBase_, Now(), &end);
    if (!dragging && end > 0) timeRuler_.end = end;
}

void ScheduleMainWindow::PaintArea(HDC dc, const RECT& client)
{
    if (!users_ || !columns_) return;
    SyncView();
    // During a capture the boxes stay as they are, so a drag in the area keeps the layout it began
    // with.
    if (GetCapture() == nullptr) columns_->Relayout();
    if (!areaPainter_) {
        areaPainter_.reset(new AreaPainter(view_, *columns_,
                                           LoadScheduleString(instance_, IDS_DRAVIK_SECRET_LABEL)));
    }
    const int32_t now = Now();
    lastNow_ = now - now % 60;
    {
        // The block ends the font's life before the notice below, which may open message boxes.
        const GdiFont font(CreateFontIndirectA(&font_));
        areaPainter_->Paint(dc, client, font, now, users_->GetCount());
    }
    ShowLostRightsNotice();
}

RulerCursors::Drag ScheduleMainWindow::RulerDragKind() const
{
    if (drag_.timeY >= 0) return RulerCursors::kScrolling;
    return drag_.zoomY >= 0 ? RulerCursors::kZooming : RulerCursors::kNone;
}

// Carries on the ruler drag that ClickChild began. Moves change only the copy in drag_; the
// release of the button takes it over into view_, and a lost capture throws it away.
void ScheduleMainWindow::DragChild(int role, UINT msg, int x, int y)
{
    if (role != kRuler || !ruler_ || ruler_->GetHwnd() == nullptr) return;
    const HWND ruler = ruler_->GetHwnd();
    // With both marks at -1 there is no drag to give up. Otherwise clearing them makes the next
    // paint use view_.scale again, which undoes the preview.
    if (msg == WM_CAPTURECHANGED) {
        if (drag_.timeY < 0 && drag_.zoomY < 0) return;
        drag_.timeY = drag_.zoomY = -1;
        InvalidateRect(ruler, nullptr, TRUE);
        return;
    }
    rulerCursors_.Set(x, GetCapture() == ruler ? RulerDragKind() : RulerCursors::kNone);
    if (GetCapture() != ruler) return;
    SyncView();
    if (msg == WM_MOUSEMOVE) {
        if (drag_.timeY >= 0) {
            // Scrolling is measured from the press and from the shown top, not from the last move,
            // so going back to the starting row restores the original time.
            const int rows = TimeRuler::DragRows(drag_.timeY, y, view_.scale.pitch);
            const int32_t top = TimeRuler::DragTop(view_.scale.top, view_.scale.scale, rows);
            if (top != 0 && top != drag_.scale.top) {
                drag_.scale.top = top;
                InvalidateRect(ruler, nullptr, TRUE);
            }
        } else if (drag_.zoomY >= 0) {
            // Zooming adds up from step to step: with a pitch of 20 and a press at y 100, a move
            // to 106 asks for 26, and if that changes the scale, 106 becomes the new starting
            // point. When AdjustZoom gives back the old values, zoomY stays, so that small moves
            // can add up. The top is aligned again because a row may now span another time.
            int height = drag_.scale.pitch + (y - drag_.zoomY);
            int scale = drag_.scale.scale;
            TimeRuler::AdjustZoom(&height, &scale, TimeRuler::kFontHeight, view_.areaHeight);
            if (height != drag_.scale.pitch || scale != drag_.scale.scale) {
                drag_.scale.pitch = height;
                drag_.scale.scale = scale;
                drag_.scale.top = TimeRuler::AlignToRow(drag_.scale.top, scale);
                drag_.zoomY = y;
                InvalidateRect(ruler, nullptr, TRUE);
            }
        }
        return;
    }
    // Button up: the dragged period becomes the shown one, with one reload of the columns.
    const TimeScale dragged = drag_.scale;
    // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED back into this method; with
    // both marks at -1 that call returns at once. The dragged scale was copied beforehand.
    drag_.timeY = drag_.zoomY = -1;
    ReleaseCapture();
    // A click without a drag leaves all three values equal and costs no reload. A zoom may have
    // ended on another scale, so the limit is chosen again before the columns are loaded.
    if (dragged.top != view_.scale.top || dragged.pitch != view_.scale.pitch ||
        dragged.scale != view_.scale.scale) {
        view_.scale.top = dragged.top;
        view_.scale.pitch = dragged.pitch;
        view_.scale.scale = dragged.scale;
        ApplyLimitOfScale();
        ReloadColumns();
    }
    InvalidateRect(ruler, nullptr, TRUE);
    InvalidateArea();
}

int ScheduleMainWindow::GetSetting(const char* name, unsigned* length, void* buffer)
{
    // Before OnCreate, or without a length, the answer is 0 and the buffer stays untouched.
    // Otherwise the length goes in as the buffer's size and comes back as the settings left it,
    // even when nothing was found.
    if (!settings_ || length == nullptr) return 0;
    uint32_t size = *length;
    const int found = settings_->Get(name, &size, buffer);
    *length = size;
    return found;
}

int ScheduleMainWindow::SetSetting(const char* name, int length, const void* data)
{
    return settings_ ? settings_->Set(name, length, data) : 0;
}
