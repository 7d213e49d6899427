/*
 * Runs the schedule window, which shows users as columns against a vertical time scale. OnCreate
 * builds the senders, settings, store, user list and columns in the order they depend on each
 * other; the child windows send their painting and clicks back here, and commands, keys and host
 * messages end in the same few methods. scale_ turns times into y positions and back for painting,
 * hit tests and the period loaded. The selection is a column, a record key and a time, and is
 * shared by painting, clipboard and delete. An edit goes to the store first, and only when that
 * succeeds into the columns and onto the screen.
 */
#include "plugins/schedule/frame/ScheduleMainWindow.h"

#include "foundation/DateText.h"
#include "foundation/MessageBoxSeam.h"
#include "foundation/protocol/MainWindowMessages.h"
#include "foundation/protocol/PluginMessages.h"
#include "host/data/DataItemName.h"
#include "plugins/schedule/frame/DravikResources.h"
#include "plugins/schedule/frame/ScheduleStrings.h"
#include "plugins/schedule/model/AppointmentStore.h"
#include "plugins/schedule/model/ClipboardText.h"
#include "plugins/schedule/model/LocalTime.h"
#include "plugins/schedule/model/ScheduleColumns.h"
#include "plugins/schedule/model/ShownUserList.h"
#include "plugins/schedule/model/ViewRights.h"
#include "plugins/schedule/progress/ProgressDialog.h"
#include "plugins/schedule/usersettings/HostVersion.h"
#include "plugins/schedule/usersettings/UserSettings.h"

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
const int kUpButtonId = 4;
const int kDownButtonId = 5;
const int kScrollBarId = 6;
// The header's own commands: the columns moved by one, or to the scroll bar's position.
const int kHeaderScrolled = 100;
const int kTimerPeriodMs = 30000;
// Negative heights ask GDI for the height of the characters, positive ones would mean the cell.
// UM_FONT_SIZE picks from this table by 1 to 5, and a stored FontSize is accepted only when it is
// one of these values.
const int kFontHeights[5] = {-10, -12, -15, -18, -20};
const int kDefaultFontHeight = -15;
const int kRecordKind = 1;
const COLORREF kItemColour = RGB(200, 220, 255);
// A COLORREF holds blue in its high byte, so this is a dark blue (red 0, green 0, blue 128).
const COLORREF kSelectionColour = 0x800000;

// The fallback covers a missing entry and also one whose stored length is not four bytes, so a
// value saved in another shape is not read as a number.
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
    if (!LocalTime::Split(Now(), &fields)) return Now();
    fields.tm_hour = 9;
    fields.tm_min = 0;
    return LocalTime::Join(fields);
}

// A scale is the minutes that one ruler row stands for, as PaintRuler steps by scale * 60 seconds.
// This is true for the scales finer than a day, and therefore false for kDayScale itself.
bool IsDayScale(int scale)
{
    return scale < TimeScale::kDayScale;
}

}  // namespace

// Gives the object usable values before a window exists: the selected slot starts at the top of
// the ruler, and the font is the system's GUI font made bold, so its face follows the system while
// weight and height are set here.
ScheduleMainWindow::ScheduleMainWindow(HINSTANCE instance) : instance_(instance)
{
    scale_.top = MorningOfToday();
    selTime_ = scale_.top;
    upBitmap_ = LoadBitmapA(instance, MAKEINTRESOURCEA(IDB_DRAVIK_PAGE_UP));
    downBitmap_ = LoadBitmapA(instance, MAKEINTRESOURCEA(IDB_DRAVIK_PAGE_DOWN));
    GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof font_, &font_);
    font_.lfWeight = FW_BOLD;
    font_.lfHeight = kDefaultFontHeight;
}

// Objects go before the ones they were built on: the children, which refer to this window, then
// the columns before the store and the user list before the rights. The settings go last, because
// the view values are still written into them.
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
    if (upBitmap_ != nullptr) DeleteObject(upBitmap_);
    if (downBitmap_ != nullptr) DeleteObject(downBitmap_);
    // Without OnCreate there are no settings, and nothing is written; otherwise the defaults of a
    // window that was not opened would replace the user's values.
    if (settings_) {
        WriteInt(*settings_, "ResultView", resultView_);
        WriteInt(*settings_, "CheckDay", checkDay_);
        WriteInt(*settings_, "CheckMonth", checkMonth_);
        WriteInt(*settings_, "HeightDay", heightDay_);
        WriteInt(*settings_, "HeightMonth", heightMonth_);
        WriteInt(*settings_, "FontSize", font_.lfHeight);
        WriteInt(*settings_, "ViewMode", scale_.scale);
        WriteInt(*settings_, "BeginTime", scale_.top);
    }
    // Saves the whole item to the host.
    settings_.reset();
}

// owner_ must be set before Create, because Windows sends WM_CREATE while the window is being made
// and OnCreate already hands the owner to the settings, the store and the rights.
int ScheduleMainWindow::CreateInHost(HWND host, const RECT& rect, int owner)
{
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

// The order matters throughout. The settings are loaded before the user list and the view values
// are read from them, the user list before the scroll bar takes its counts, and the child windows
// exist before the columns are loaded, since the end of the loaded period comes from the height of
// the area window.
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
    settings_.reset(new UserSettings(*link_, kRecordKind, baseName.c_str(), owner_, hostVersion_));
    settings_->Load();
    // The two halves of the host version go into the tag as separate numbers: 0x00020005 gives 2
    // and 5.
    const std::string tag = DataItemName::Build("Schedule", static_cast<int>(hostVersion_ >> 16),
                                                static_cast<int>(hostVersion_ & 0xFFFF));
    store_.reset(new AppointmentStore(*link_, tag, owner_, *feedback_));
    columns_.reset(new ScheduleColumns(*store_));
    rights_.reset(new ViewRights(*org_, owner_));
    users_.reset(new ShownUserList(*org_, *messenger_, *settings_, *rights_, owner_));
    users_->Load();
    ReadViewSettings();
    CreateChildren(hwnd, create->cx, create->cy);
    columns_->SetUsers(users_->GetUsers());
    ReloadColumns();
    if (users_->GetCount() > 0) selColumn_ = 0;
    RegisterTimer();
    return 0;
}

// Takes over the stored view values, each with a default for a user who has none. Scale and font
// height are checked against the values the window can work with; an unknown one leaves what the
// constructor or the class set.
void ScheduleMainWindow::ReadViewSettings()
{
    resultView_ = ReadInt(*settings_, "ResultView", 0);
    checkDay_ = ReadInt(*settings_, "CheckDay", 1);
    checkMonth_ = ReadInt(*settings_, "CheckMonth", 1);
    // Limits are in seconds: 604800 is 7 days and 2592000 is 30 days.
    heightDay_ = ReadInt(*settings_, "HeightDay", 604800);
    heightMonth_ = ReadInt(*settings_, "HeightMonth", 2592000);
    const int scale = ReadInt(*settings_, "ViewMode", 60);
    const int scales[] = {60, 120, 180, 360, 720, TimeScale::kDayScale, TimeScale::kMonthScale};
    if (std::find(std::begin(scales), std::end(scales), scale) != std::end(scales))
        scale_.scale = scale;
    const int height = ReadInt(*settings_, "FontSize", kDefaultFontHeight);
    if (std::find(std::begin(kFontHeights), std::end(kFontHeights), height) !=
        std::end(kFontHeights))
        font_.lfHeight = height;
    ApplyLimitOfScale();
}

// The places given to CreateChild are rectangles with right and bottom edges, while the scroll
// bar, made directly, takes a width and a height. Layout repeats this arrangement with widths and
// heights, so a change of one has to be made in both.
void ScheduleMainWindow::CreateChildren(HWND hwnd, int width, int height)
{
    header_.reset(new ScheduleChild(*this, kHeader));
    ruler_.reset(new ScheduleChild(*this, kRuler));
    area_.reset(new ScheduleChild(*this, kArea));
    upButton_.reset(new ScheduleChild(*this, kUpButton));
    downButton_.reset(new ScheduleChild(*this, kDownButton));
    const HBRUSH grey = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    const HBRUSH dark = static_cast<HBRUSH>(GetStockObject(DKGRAY_BRUSH));
    const HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    const HBRUSH light = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    upButton_->CreateChild("DWndButton", grey, hwnd, instance_, {0, 0, kRulerWidth, kBarHeight},
                           kUpButtonId);
    downButton_->CreateChild("DWndButton", grey, hwnd, instance_,
                             {0, height - kBarHeight, kRulerWidth, height}, kDownButtonId);
    header_->CreateChild("UserWndClass", dark, hwnd, instance_,
                         {kRulerWidth, 0, width, kHeaderHeight}, kHeaderId);
    ruler_->CreateChild("TimeWndClass", light, hwnd, instance_,
                        {0, kHeaderHeight, kRulerWidth, height - kBarHeight}, kRulerId);
    area_->CreateChild("ScheduleWndClass", white, hwnd, instance_,
                       {kRulerWidth, kHeaderHeight, width, height - kBarHeight}, kAreaId);
    // For a child window the menu parameter carries the control id, hence the cast.
    scrollBar_ = CreateWindowExA(0, "SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_HORZ, kRulerWidth,
                                 height - kBarHeight, width - kRulerWidth, kBarHeight, hwnd,
                                 reinterpret_cast<HMENU>(kScrollBarId), instance_, nullptr);
    ResetScrollBar();
}

// A key of -1 means not registered yet. The masked key lies between 0 and 65535 and so can't be
// -1, which makes the later calls from OnShowWindow and OnActivate return at once.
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

// Divides the client area between the children. In a window of 640 by 480 the area stands at 40,
// 20 and measures 600 by 440. The up button is left out because its corner and size don't depend
// on the window. Children not made yet are passed over, so a size message that comes early does no
// harm.
void ScheduleMainWindow::Layout(int width, int height)
{
    const auto place = [](const std::unique_ptr<ScheduleChild>& child, int x, int y, int w, int h) {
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
    // This must follow the moves above: the end of the period is read from the new height of the
    // area window.
    SetShownPeriod();
    InvalidateArea();
    InvalidateRect(GetHwnd(), nullptr, TRUE);
}

// Brings the bar in line with the user list; needed after a change in the number of users.
void ScheduleMainWindow::ResetScrollBar()
{
    if (scrollBar_ == nullptr || !users_) return;
    const int count = users_->GetCount();
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    // With a page size set, Windows stops the thumb at nMax - nPage + 1. Ten users with four
    // visible give nMax 9 and page 4, so the first column runs from 0 to 6 and the last page stays
    // full.
    info.nMax = std::max(0, count - 1);
    info.nPage = static_cast<UINT>(users_->GetVisibleCount());
    info.nPos = users_->GetFirstVisible();
    SetScrollInfo(scrollBar_, SB_CTL, &info, TRUE);
    // When the visible columns hold all users there is nowhere to scroll, and both arrows are
    // disabled.
    EnableScrollBar(scrollBar_, SB_CTL,
                    users_->GetVisibleCount() >= count ? ESB_DISABLE_BOTH : ESB_ENABLE_BOTH);
}

void ScheduleMainWindow::SetShownPeriod()
{
    if (!store_) return;
    RECT area = {};
    if (area_ && area_->GetHwnd() != nullptr) GetClientRect(area_->GetHwnd(), &area);
    store_->SetShownPeriod(scale_.top, scale_.YToTime(area.bottom, 1, 1));
}

// Loads the columns for the time from the ruler's top to the bottom edge of the area. The store is
// given the same period first, because the columns were built on it.
void ScheduleMainWindow::ReloadColumns()
{
    if (!columns_) return;
    SetShownPeriod();
    RECT area = {};
    if (area_ && area_->GetHwnd() != nullptr) GetClientRect(area_->GetHwnd(), &area);
    columns_->LoadAll(scale_.top, scale_.YToTime(area.bottom, 1, 1));
}

void ScheduleMainWindow::InvalidateArea()
{
    if (area_ && area_->GetHwnd() != nullptr) InvalidateRect(area_->GetHwnd(), nullptr, TRUE);
    if (header_ && header_->GetHwnd() != nullptr) InvalidateRect(header_->GetHwnd(), nullptr, TRUE);
}

// The page buttons and the Page Up and Page Down keys also arrive here, as WM_COMMAND sent to the
// window itself, so a change to paging reaches them too.
LRESULT ScheduleMainWindow::OnCommand(HWND, UINT, WPARAM wParam, LPARAM)
{
    const int command = LOWORD(wParam);
    switch (command) {
    case kPageUp:
    case kPageDown: Page(command); break;
    case kCut: Cut(); break;
    case kCopy: CopyToClipboard(); break;
    case kPaste: PasteFromClipboard(); break;
    case kDelete: DeleteSelected(command, 1); break;
    case kDeleteResult: DeleteSelected(command, 1); break;
    case kResultView: ToggleResultView(); break;
    case kDisplayLimit: ToggleDisplayLimit(); break;
    case kColumnLeft: ScrollColumns(-1); break;
    case kColumnRight: ScrollColumns(1); break;
    case kHourScale:
    case kDayScale:
    case kMonthScale: SetScale(command); break;
    default: break;
    }
    return 0;
}

// The way to move the ruler once the window stands: a new top needs other records, so setting
// scale_.top alone would leave the columns with those of the old period.
void ScheduleMainWindow::SetTop(int32_t top)
{
    scale_.top = top;
    if (ruler_ && ruler_->GetHwnd() != nullptr) {
        InvalidateRect(ruler_->GetHwnd(), nullptr, TRUE);
        // Painting the ruler at once lets it show the new times while the columns are still
        // loading.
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
    // PageTop refuses when there is no further page to go to; the view then stays untouched and
    // nothing is loaded again.
    if (!scale_.PageTop(command == kPageUp ? -1 : 1, area.bottom, &top)) return;
    SetTop(top);
    POINT cursor;
    // The cursor stays where it is; setting its position again makes Windows look anew at what
    // lies under it, since the contents have moved.
    if (GetCursorPos(&cursor)) SetCursorPos(cursor.x, cursor.y);
}

void ScheduleMainWindow::MoveRow(int direction)
{
    int32_t top = 0;
    if (scale_.RowTop(direction, &top)) SetTop(top);
}

// Derives the limit in force from the scale: the finer scales use the day pair, kDayScale the
// month pair, and the month scale has none. It has to run again after a change to the scale or to
// one of the check values, as limitOn_ and limitSeconds_ are copies.
void ScheduleMainWindow::ApplyLimitOfScale()
{
    if (IsDayScale(scale_.scale)) {
        limitOn_ = checkDay_;
        limitSeconds_ = heightDay_;
    } else if (scale_.scale == TimeScale::kDayScale) {
        limitOn_ = checkMonth_;
        limitSeconds_ = heightMonth_;
    } else {
        limitOn_ = 0;
        limitSeconds_ = 0;
    }
}

// Switches between the three kinds of scale; asking for the present kind does nothing. The hour
// command therefore keeps a finer scale such as 120 when one is set, and goes to 60 only when
// coming from days or months.
void ScheduleMainWindow::SetScale(int command)
{
    const int current = scale_.scale;
    int scale = 60;
    if (command == kHourScale) {
        if (IsDayScale(current)) return;
    } else if (command == kDayScale) {
        if (current == TimeScale::kDayScale) return;
        scale = TimeScale::kDayScale;
    } else {
        if (current == TimeScale::kMonthScale) return;
        scale = TimeScale::kMonthScale;
    }
    // The ruler keeps the time at its middle.
    RECT area = {};
    if (area_ && area_->GetHwnd() != nullptr) GetClientRect(area_->GetHwnd(), &area);
    // The middle time must be read in the old scale, before the next line replaces it. The half
    // height is then measured in the new scale and taken off: with 14:00 in the middle and five
    // hours in the upper half, the top becomes 09:00.
    const int32_t middle = scale_.YToTime(area.bottom / 2, 1, 0);
    scale_.scale = scale;
    const int32_t half = scale_.YToTime(area.bottom / 2, 1, 1) - scale_.top;
    // The top does not go below the start of 1990, even when the new upper half reaches further
    // back.
    scale_.top = std::max(LocalTime::Make(1990, 1, 1, 0, 0, 0), middle - half);
    ApplyLimitOfScale();
    selItem_ = -1;
    std::memset(selKey_, 0, sizeof selKey_);
    SetTop(scale_.top);
}

// When the results are switched off while one is selected, the selection would point into a part
// no longer shown. It is dropped, and the next actions apply to appointments again.
void ScheduleMainWindow::ToggleResultView()
{
    resultView_ = resultView_ ? 0 : 1;
    if (!resultView_ && !inAppointments_) {
        selItem_ = -1;
        std::memset(selKey_, 0, sizeof selKey_);
        inAppointments_ = 1;
    }
    InvalidateArea();
}

// Flips the check value that belongs to the present scale. The destructor saves it; the month
// scale has none and is left alone.
void ScheduleMainWindow::ToggleDisplayLimit()
{
    if (IsDayScale(scale_.scale)) {
        checkDay_ = checkDay_ ? 0 : 1;
    } else if (scale_.scale == TimeScale::kDayScale) {
        checkMonth_ = checkMonth_ ? 0 : 1;
    } else {
        return;
    }
    ApplyLimitOfScale();
    InvalidateArea();
}

// Moves a selected column that has scrolled out to the nearest visible one. With first 2 and three
// visible of ten users, last is 4, so a selection in column 6 goes to 4. The item is dropped with
// it, because its key belongs to the old column's user. With no users last is -1, which stands for
// no column.
void ScheduleMainWindow::KeepSelectionVisible()
{
    if (!users_ || selColumn_ < 0) return;
    const int first = users_->GetFirstVisible();
    const int last = std::min(users_->GetCount(), first + users_->GetVisibleCount()) - 1;
    if (selColumn_ < first || selColumn_ > last) {
        selColumn_ = selColumn_ < first ? first : last;
        selItem_ = -1;
        std::memset(selKey_, 0, sizeof selKey_);
    }
}

void ScheduleMainWindow::ScrollColumns(int delta)
{
    if (!users_) return;
    // Ten users with four visible give 6 as the highest first column, so the last page stays full;
    // with fewer users than places it is 0.
    const int maxFirst = std::max(0, users_->GetCount() - users_->GetVisibleCount());
    const int first = std::clamp(users_->GetFirstVisible() + delta, 0, maxFirst);
    if (first == users_->GetFirstVisible()) return;
    users_->SetFirstVisible(first);
    KeepSelectionVisible();
    InvalidateArea();
    if (header_ && header_->GetHwnd() != nullptr) {
        // The header is told of the move by a command of its own, here with the direction;
        // OnHScroll sends kHeaderScrolled instead.
        SendMessageA(header_->GetHwnd(), WM_COMMAND, delta < 0 ? kColumnLeft : kColumnRight, 0);
    }
    POINT cursor;
    if (GetCursorPos(&cursor)) SetCursorPos(cursor.x, cursor.y);
    // This path starts from a key or a command, not from the scroll bar, so the bar has to be
    // moved to match.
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
    // The message carries the thumb position in 16 bits, which is enough as long as the number of
    // columns stays below 65536.
    case SB_THUMBTRACK: position = HIWORD(wParam); break;
    default: break;
    }
    info.fMask = SIF_POS;
    info.nPos = position;
    // Positions are not limited by hand: Windows pulls the value into its range when it is set,
    // and reading it back gives the position that holds. With ten users and four visible, SB_RIGHT
    // asks for 9 and gets 6.
    SetScrollInfo(scrollBar_, SB_CTL, &info, TRUE);
    GetScrollInfo(scrollBar_, SB_CTL, &info);
    // A thumb drag sends many messages for the same column; these end here without a repaint.
    if (info.nPos == users_->GetFirstVisible()) return 0;
    users_->SetFirstVisible(info.nPos);
    KeepSelectionVisible();
    InvalidateArea();
    if (header_ && header_->GetHwnd() != nullptr)
        SendMessageA(header_->GetHwnd(), WM_COMMAND, kHeaderScrolled, 0);
    return 0;
}

LRESULT ScheduleMainWindow::OnKeyDown(HWND, UINT, WPARAM wParam, LPARAM lParam)
{
    const HWND capture = GetCapture();
    // While the mouse is captured a drag is under way, and keys would change the view beneath it.
    // Escape ends the drag by releasing the capture; other keys are dropped.
    if (capture != nullptr) {
        if (wParam == VK_ESCAPE) ReleaseCapture();
        return 0;
    }
    const bool control = (GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0;
    switch (wParam) {
    case VK_RETURN:
    case VK_SPACE:
        // Bit 30 tells that the key was down before, so the repeats of a key held down don't arm
        // it again.
        if ((lParam & (1 << 30)) == 0) keyArmed_ = 1;
        break;
    case VK_PRIOR: SendMessageA(GetHwnd(), WM_COMMAND, kPageUp, 0); break;
    case VK_NEXT: SendMessageA(GetHwnd(), WM_COMMAND, kPageDown, 0); break;
    case VK_LEFT: ScrollColumns(-1); break;
    case VK_RIGHT: ScrollColumns(1); break;
    case VK_UP: MoveRow(-1); break;
    case VK_DOWN: MoveRow(1); break;
    case VK_DELETE:
        if (selItem_ >= 0) DeleteSelected(kDelete, 1);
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
        // Opening an item runs the appointment and result dialogs, which come later.
    }
    return 0;
}

LRESULT ScheduleMainWindow::OnLButtonDblClk(HWND, UINT, WPARAM, LPARAM)
{
    return 0;
}

// A window that is being hidden must not keep the mouse, or a drag would go on in a child no
// longer visible. The capture is released only when it belongs to the ruler, the area or the
// header, not to a foreign window.
LRESULT ScheduleMainWindow::OnShowWindow(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!wParam) {
        RegisterTimer();
        const HWND capture = GetCapture();
        for (const auto* child : {ruler_.get(), area_.get(), header_.get()}) {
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

// Stands still during a drag, so that records don't change under the mouse. If the refresh reports
// a change, the area, the header and the ruler are repainted and the line for the present time
// comes with them; otherwise just a narrow band round that line is.
LRESULT ScheduleMainWindow::OnTimer(HWND, UINT, WPARAM, LPARAM)
{
    if (GetCapture() != nullptr || !columns_) return 0;
    if (columns_->Refresh()) {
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
    const int32_t bottom = scale_.YToTime(area.bottom, 1, 1);
    if (now < scale_.top || now > bottom) return 0;
    const int y = scale_.TimeToY(now, 1);
    // lastNow_ is 0 until the first tick with the line in view; old and new position are then the
    // same, and the next test lets this first tick through.
    const int oldY = scale_.TimeToY(lastNow_ != 0 ? lastNow_ : now, 1);
    if (y == oldY && lastNow_ != 0) return 0;
    // The band spans the old and the new line, with five pixels to spare on both sides for the
    // width of the pen.
    RECT band = {area.left, std::min(y, oldY) - 5, area.right, std::max(y, oldY) + 5};
    InvalidateRect(area_->GetHwnd(), &band, TRUE);
    // Cut down to the full minute: 10:07:42 is kept as 10:07:00.
    lastNow_ = now - now % 60;
    return 0;
}

// Handles the messages from the host and other plugins; those it knows return 1, even when their
// values were refused, and the rest go to the default procedure.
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
        // Size requests with another wParam are ignored. An lParam of 4 takes the fourth height,
        // -18; the range test keeps the index inside the table.
        if (wParam == 2 && lParam >= 1 && lParam <= 5) {
            font_.lfHeight = kFontHeights[lParam - 1];
            InvalidateArea();
        }
        return 1;
    case PluginMessage::UM_CALENDAR_RANGE_PICKED:
        if (static_cast<int32_t>(wParam) > 0 && static_cast<int32_t>(wParam) != scale_.top)
            SetTop(static_cast<int32_t>(wParam));
        return 1;
    case PluginMessage::UM_SELECTION_CHANGED: {
        if (!users_) return 1;
        // The selected user is remembered by id, because adding or removing users shifts the
        // column numbers. Rebuild looks up the new column from it.
        const int32_t previous =
            selColumn_ >= 0 && selColumn_ < users_->GetCount() ? users_->GetUser(selColumn_) : 0;
        std::vector<int32_t> added;
        std::vector<int32_t> removed;
        users_->OnSelectionChanged(static_cast<int32_t>(lParam), static_cast<int>(wParam),
                                   selColumn_, &added, &removed);
        Rebuild(previous, added, removed);
        return 1;
    }
    case PluginMessage::UM_ACTIVATED:
        if (users_) users_->ReportSelection();
        return 1;
    case PluginMessage::UM_RELOGON: {
        if (!users_) return 1;
        // The rights must be fresh before the users are checked, otherwise the list would be cut
        // by the rights of the previous logon.
        rights_->Reload();
        std::vector<int32_t> removed;
        users_->DropUnviewable(&removed);
        Rebuild(0, {}, removed);
        return 1;
    }
    default: return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

// Fits the window to a changed user list. The selection stays with its user if that user is still
// shown; otherwise, or with previousUser 0, it goes to the first column, or to -1 when the list is
// empty, and the item is dropped.
void ScheduleMainWindow::Rebuild(int32_t previousUser, const std::vector<int32_t>& added,
                                 const std::vector<int32_t>&)
{
    selColumn_ = previousUser != 0 ? users_->IndexOf(previousUser) : -1;
    if (selColumn_ < 0) {
        selColumn_ = users_->GetCount() > 0 ? 0 : -1;
        selTime_ = scale_.top;
        selItem_ = -1;
        std::memset(selKey_, 0, sizeof selKey_);
    }
    ResetScrollBar();
    // Dropping a column releases its user's item.
    columns_->SetUsers(users_->GetUsers());
    if (!added.empty()) {
        RECT area = {};
        if (area_ && area_->GetHwnd() != nullptr) GetClientRect(area_->GetHwnd(), &area);
        const int32_t bottom = scale_.YToTime(area.bottom, 1, 1);
        const std::string caption = LoadScheduleString(instance_, IDS_DRAVIK_PROGRESS_CAPTION);
        const std::string prefix = LoadScheduleString(instance_, IDS_DRAVIK_PROGRESS_PREFIX);
        ProgressDialog progress(instance_, GetHwnd(), static_cast<int>(added.size()),
                                caption.c_str(), prefix.c_str());
        // The progress dialog is a courtesy: if it can't be made, the loop loads the columns
        // without it.
        const HWND dialog = progress.Create(IDD_DRAVIK_PROGRESS);
        for (size_t j = 0; j < added.size(); ++j) {
            if (dialog != nullptr)
                SendMessageA(dialog, ProgressDialog::UM_PROGRESS_STEP, 0,
                             static_cast<LPARAM>(j + 1));
            const int index = users_->IndexOf(added[j]);
            // An added user may be absent from the list by now; IndexOf then gives a negative
            // index, and nothing is loaded.
            if (index >= 0) columns_->Load(index, scale_.top, bottom);
        }
        if (dialog != nullptr) DestroyWindow(dialog);
        progress.Release();
    }
    KeepSelectionVisible();
    InvalidateArea();
}

// Tells the user whose schedules can no longer be viewed, one box for each. PaintArea calls it at
// its end, so it waits until there is something on the screen.
void ScheduleMainWindow::ShowLostRightsNotice()
{
    if (!rightsNoticePending_ || !users_) return;
    // Cleared before the boxes open: a message box runs its own message loop, in which the area
    // can be painted again, and that would start the same notices a second time.
    rightsNoticePending_ = 0;
    const std::string tail = LoadScheduleString(instance_, IDS_DRAVIK_LOST_RIGHTS);
    const std::string caption = LoadScheduleString(instance_, IDS_DRAVIK_LOST_CAPTION);
    for (int32_t user : users_->GetLost()) {
        // Room for 32 characters and a closing null; the strnlen below keeps to the same bound.
        char name[33] = {};
        OrgCommandBlock block = {user, 0, name, nullptr};
        if (org_->Send(ORG_GET_USER_NAME, &block) != 1) continue;
        // A user whose rights are back by now needs no notice.
        if (rights_->Rights(user) > 0) continue;
        const std::string text = std::string(name, strnlen(name, 32)) + tail;
        ShowMessageBox(GetHwnd(), text.c_str(), caption.c_str(), MB_TASKMODAL | MB_ICONINFORMATION);
    }
}

// Turns a click into a selection. With columns 100 wide and column 2 shown first, x = 250 falls in
// column 4. A click beyond the last user changes nothing.
void ScheduleMainWindow::SelectAt(int x, int y)
{
    if (!users_ || users_->GetCount() == 0) return;
    const int width = ColumnWidth();
    if (width <= 0 || x < 0) return;
    const int column = users_->GetFirstVisible() + x / width;
    if (column >= users_->GetCount() || column >= columns_->GetCount()) return;
    selColumn_ = column;
    // With the results shown, the left six tenths of a column belong to the appointments and the
    // rest to the results. In a column of 100 pixels, 59 still selects the appointment and 60 the
    // result.
    inAppointments_ = !resultView_ || (x % width) < width * 6 / 10 ? 1 : 0;
    int32_t time = scale_.YToTime(y, 1, 0);
    const int item = columns_->ItemAt(column, time);
    if (item < 0) {
        const int32_t stepSeconds = scale_.Step() * 60;
        // An empty place selects the slot that holds it, counted from the ruler's top: with a step
        // of 30 minutes, 5000 seconds below the top become 2 * 1800 = 3600.
        selTime_ = scale_.top + (time - scale_.top) / stepSeconds * stepSeconds;
        selItem_ = -1;
        std::memset(selKey_, 0, sizeof selKey_);
    } else {
        const AppointmentRecord& record = columns_->GetColumn(column).records[item];
        selItem_ = item;
        // The key is kept beside the index because a refresh can change the order of the records,
        // while SelectedRecord finds the record again by its key.
        selKey_[0] = record.key1;
        selKey_[1] = record.key2;
        selKey_[2] = record.key3;
        // An item that began before the visible period would otherwise put the selected time,
        // which paste uses, above the top of the ruler.
        selTime_ = std::max(record.start, scale_.top);
    }
    InvalidateArea();
}

void ScheduleMainWindow::ClickChild(int role, int x, int y, int doubleClick)
{
    switch (role) {
    case kUpButton: SendMessageA(GetHwnd(), WM_COMMAND, kPageUp, 0); break;
    case kDownButton: SendMessageA(GetHwnd(), WM_COMMAND, kPageDown, 0); break;
    case kArea:
        SelectAt(x, y);
        if (doubleClick) SendMessageA(GetHwnd(), WM_LBUTTONDBLCLK, 0, MAKELPARAM(x, y));
        // The focus goes to the main window, not to the child clicked, because the keys are
        // handled in its OnKeyDown.
        SetFocus(GetHwnd());
        break;
    default: break;
    }
}

// Finds the selected record afresh by its key; selItem_ just says whether an item is selected at
// all. The user is filled in for a valid column even when null comes back. The pointer leads into
// the column's records and must not be used after these change, which is why DeleteSelected works
// on a copy.
const AppointmentRecord* ScheduleMainWindow::SelectedRecord(int32_t* user) const
{
    if (!columns_ || selColumn_ < 0 || selColumn_ >= columns_->GetCount()) return nullptr;
    const ScheduleColumns::Column& column = columns_->GetColumn(selColumn_);
    if (user != nullptr) *user = column.user;
    const int item = columns_->FindKey(selColumn_, selKey_[0], selKey_[1], selKey_[2]);
    if (selItem_ < 0 || item < 0) return nullptr;
    return &column.records[static_cast<size_t>(item)];
}

// No valid column counts as no rights (0). Cut, paste and delete ask for at least 3, so passing
// that test also proves that selColumn_ can be used as an index.
int ScheduleMainWindow::RightsOverSelection() const
{
    if (!columns_ || selColumn_ < 0 || selColumn_ >= columns_->GetCount()) return 0;
    return rights_->Rights(columns_->GetColumn(selColumn_).user);
}

// A private item carries the frozen colour too, as PasteFromClipboard gives it, so the colour
// alone would lock the owner out of their own private items. For other users' columns such an item
// stays frozen.
bool ScheduleMainWindow::IsFrozenFor(const AppointmentRecord& record, int32_t user) const
{
    const bool ownPrivate = record.text[0] == '\0' && IsPrivateText(record.text) && user == owner_;
    return record.colour == kFrozenColour && !ownPrivate;
}

int ScheduleMainWindow::CopyToClipboard()
{
    int32_t user = 0;
    const AppointmentRecord* record = SelectedRecord(&user);
    if (record == nullptr || !inAppointments_) return 0;
    const bool isPrivate = record->text[0] == '\0' && IsPrivateText(record->text);
    // Private text may be copied from the owner's own column only; otherwise the clipboard would
    // reveal what PaintArea leaves blank.
    if (isPrivate && user != owner_) return 0;
    const std::vector<char> text = ClipboardText::Build(*record);
    if (text.empty()) return 0;
    // The clipboard demands a movable block.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, text.size());
    if (block == nullptr) return 0;
    void* bytes = GlobalLock(block);
    if (bytes == nullptr) {
        GlobalFree(block);
        return 0;
    }
    std::memcpy(bytes, text.data(), text.size());
    GlobalUnlock(block);
    if (!OpenClipboard(GetHwnd())) {
        GlobalFree(block);
        return 0;
    }
    EmptyClipboard();
    const bool set = SetClipboardData(CF_TEXT, block) != nullptr;
    CloseClipboard();
    // After a successful SetClipboardData the system owns the block and it must not be freed here;
    // after a failure it is still ours.
    if (!set) GlobalFree(block);
    return set ? 1 : 0;
}

int ScheduleMainWindow::PasteFromClipboard()
{
    if (RightsOverSelection() < 3) return 0;
    ClipboardText::Pasted pasted = {};
    int parsed = 0;
    if (!OpenClipboard(GetHwnd())) return 0;
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        const char* bytes = static_cast<const char*>(GlobalLock(data));
        if (bytes != nullptr) {
            // The block belongs to the clipboard, so it is read while the clipboard is open and
            // not freed. Its size goes along as the bound for the parser.
            parsed = ClipboardText::Parse(bytes, GlobalSize(data), &pasted);
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    if (!parsed) return 0;
    AppointmentRecord record = {};
    // The pasted item is moved to the selected time; when Place can't fit it there, the user is
    // told and nothing is stored.
    if (!ClipboardText::Place(pasted, selTime_, &record.start, &record.end)) {
        Notice(IDS_DRAVIK_PASTE_REFUSED, IDS_DRAVIK_PASTE_CAPTION, MB_ICONINFORMATION);
        return 0;
    }
    // Going over the limit brings a notice but does not stop the paste. With the default of 604800
    // seconds, an item of eight days (691200) triggers it.
    if (limitOn_ && record.end - record.start > limitSeconds_)
        Notice(IDS_DRAVIK_LIMIT_NOTICE, IDS_DRAVIK_LIMIT_CAPTION, MB_ICONINFORMATION);
    record.op = kOpAdd;
    record.colour = IsPrivateText(pasted.text) ? kFrozenColour : pasted.colour;
    // The whole field is copied, not a string: private text starts with a null byte, at which a
    // string copy would stop.
    std::memcpy(record.text, pasted.text, sizeof record.text);
    const int32_t user = columns_->GetColumn(selColumn_).user;
    if (store_->Store(user, &record) != 0) return 0;
    columns_->Apply(selColumn_, record);
    // The place of the new record in the column is known only after Apply, and the key is read
    // after Store, which receives the record by pointer. The pasted item then becomes the
    // selection.
    selItem_ = columns_->FindKey(selColumn_, record.key1, record.key2, record.key3);
    selKey_[0] = record.key1;
    selKey_[1] = record.key2;
    selKey_[2] = record.key3;
    InvalidateArea();
    return 1;
}

// Deletes only after the copy has reached the clipboard, so a clipboard that can't be opened costs
// no data. No question is asked, since the item can be pasted again.
int ScheduleMainWindow::Cut()
{
    int32_t user = 0;
    const AppointmentRecord* record = SelectedRecord(&user);
    if (record == nullptr || !inAppointments_ || RightsOverSelection() < 3) return 0;
    if (IsFrozenFor(*record, user)) {
        Notice(IDS_DRAVIK_FROZEN_CUT, IDS_DRAVIK_FROZEN_CAPTION, MB_ICONINFORMATION);
        return 0;
    }
    if (!CopyToClipboard()) return 0;
    return DeleteSelected(kDelete, 0);
}

// Deletes either the appointment or just its result; the latter when the command says so or the
// selection lies in the result part. Needs rights of at least 3, and leaves the columns as they
// were when the item is frozen, the user declines or the store refuses.
int ScheduleMainWindow::DeleteSelected(int command, int ask)
{
    int32_t user = 0;
    const AppointmentRecord* selected = SelectedRecord(&user);
    if (selected == nullptr || RightsOverSelection() < 3) return 0;
    AppointmentRecord record = *selected;
    const bool result = command == kDeleteResult || !inAppointments_;
    if (IsFrozenFor(record, user)) {
        Notice(result ? IDS_DRAVIK_FROZEN_DELETE_RESULT : IDS_DRAVIK_FROZEN_DELETE,
               IDS_DRAVIK_FROZEN_CAPTION, MB_ICONINFORMATION);
        return 0;
    }
    // ask = 0, as Cut passes it, skips the question for an appointment but not for a result.
    if (result || ask) {
        if (!Confirm(result ? IDS_DRAVIK_CONFIRM_DELETE_RESULT : IDS_DRAVIK_CONFIRM_DELETE))
            return 0;
    }
    // A result has no record of its own: removing it is a change of the appointment with both
    // result times set to 0. The appointment remains, and so does its selection below.
    if (result) {
        record.op = kOpChange;
        record.resultStart = 0;
        record.resultEnd = 0;
    } else {
        record.op = kOpDelete;
    }
    if (store_->Store(user, &record) != 0) return 0;
    columns_->Apply(selColumn_, record);
    if (!result) {
        selItem_ = -1;
        std::memset(selKey_, 0, sizeof selKey_);
    }
    InvalidateArea();
    return 1;
}

int ScheduleMainWindow::Confirm(UINT textId)
{
    const std::string text = LoadScheduleString(instance_, textId);
    const std::string caption = LoadScheduleString(instance_, IDS_DRAVIK_DELETE_CAPTION);
    MSGBOXPARAMSA box = {};
    box.cbSize = sizeof box;
    box.hwndOwner = GetHwnd();
    box.hInstance = instance_;
    box.lpszText = text.c_str();
    box.lpszCaption = caption.c_str();
    box.dwStyle = MB_OKCANCEL | MB_TASKMODAL | MB_USERICON;
    // An icon from the module's own resources needs MB_USERICON together with hInstance, which the
    // plain MessageBox call has no place for.
    box.lpszIcon = MAKEINTRESOURCEA(IDI_DRAVIK);
    box.dwLanguageId = MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT);
    // The box runs a message loop that would deliver timer messages, so the host's timers are off
    // while it is open. The second call must be reached on each way out, which holds as there is
    // no return in between.
    SendMessageA(host_, MainWindowMessage::UM_TIMERS_ENABLE, 0, 0);
    const int answer = MessageBoxIndirectA(&box);
    SendMessageA(host_, MainWindowMessage::UM_TIMERS_ENABLE, 0, 1);
    // A box that could not be shown returns 0 and so counts as a refusal.
    return answer == IDOK ? 1 : 0;
}

void ScheduleMainWindow::Notice(UINT textId, UINT captionId, UINT icon)
{
    ShowMessageBox(GetHwnd(), LoadScheduleString(instance_, textId).c_str(),
                   LoadScheduleString(instance_, captionId).c_str(), MB_TASKMODAL | icon);
}

// The division drops the remainder: 1000 pixels for 3 columns give 333 each and leave one pixel at
// the right edge. The result is 0 while the area has no window or is narrower than its columns, so
// callers that divide or step by it must test for that.
int ScheduleMainWindow::ColumnWidth() const
{
    if (!area_ || area_->GetHwnd() == nullptr || !users_) return 0;
    RECT area = {};
    GetClientRect(area_->GetHwnd(), &area);
    const int visible = std::max(1, users_->GetVisibleCount());
    return area.right / visible;
}

void ScheduleMainWindow::PaintChild(int role, HDC dc, const RECT& client)
{
    switch (role) {
    case kArea: PaintArea(dc, client); break;
    case kHeader: PaintHeader(dc, client); break;
    case kRuler: PaintRuler(dc, client); break;
    case kUpButton:
    case kDownButton: {
        const HBITMAP bitmap = role == kUpButton ? upBitmap_ : downBitmap_;
        HDC memory = CreateCompatibleDC(dc);
        if (memory == nullptr || bitmap == nullptr) break;
        HGDIOBJ old = SelectObject(memory, bitmap);
        // Centres the picture of 16 by 12 pixels: in a button of 40 by 20 it starts at 12, 4.
        BitBlt(dc, (client.right - 16) / 2, (client.bottom - 12) / 2, 16, 12, memory, 0, 0,
               SRCCOPY);
        SelectObject(memory, old);
        DeleteDC(memory);
        break;
    }
    default: break;
    }
}

void ScheduleMainWindow::PaintHeader(HDC dc, const RECT& client)
{
    if (!users_) return;
    const int width = ColumnWidth();
    // The font is made anew for each painting, so a size picked meanwhile takes effect with the
    // next repaint. If it can't be made, the stock font steps in, which must not be deleted.
    HFONT font = CreateFontIndirectA(&font_);
    HGDIOBJ old = SelectObject(dc, font != nullptr ? font : GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    const std::vector<std::string>& names = users_->GetNames();
    for (int i = users_->GetFirstVisible(), x = 0;
         i < static_cast<int>(names.size()) && x < client.right; ++i, x += width) {
        RECT cell = {x, 0, x + width, client.bottom};
        DrawTextA(dc, names[static_cast<size_t>(i)].c_str(), -1, &cell,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    // The old font goes back first, because GDI does not delete an object properly while it is
    // selected in a device context.
    SelectObject(dc, old);
    if (font != nullptr) DeleteObject(font);
}

void ScheduleMainWindow::PaintRuler(HDC dc, const RECT& client)
{
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    for (int row = 0; row * scale_.pitch < client.bottom; ++row) {
        // Row times are counted from the ruler's top: from 09:00 with a scale of 60, the rows read
        // 9:00, 10:00 and 11:00.
        const int32_t time = scale_.top + row * scale_.scale * 60;
        std::tm fields = {};
        if (!LocalTime::Split(time, &fields)) break;
        // std::tm counts years from 1900 and months from 0, so both are shifted for the formatter.
        const DateText::Date date = {fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday,
                                     fields.tm_hour,        fields.tm_min,     fields.tm_sec};
        char label[128] = {};
        if (IsDayScale(scale_.scale)) {
            std::snprintf(label, sizeof label, "%d:%02d", fields.tm_hour, fields.tm_min);
        } else if (DateText::Format(dateFormat_, date, eraBase_, label, sizeof label) < 0) {
            label[0] = '\0';
        }
        RECT cell = {0, row * scale_.pitch, client.right, (row + 1) * scale_.pitch};
        DrawTextA(dc, label, -1, &cell, DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    }
    SelectObject(dc, old);
}

// Later layers cover earlier ones: grid lines, items, the selection, and on top the line for the
// present time.
void ScheduleMainWindow::PaintArea(HDC dc, const RECT& client)
{
    if (!users_ || !columns_) return;
    const int width = ColumnWidth();
    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    HPEN grid = CreatePen(PS_DOT, 1, RGB(128, 128, 128));
    HGDIOBJ oldPen = SelectObject(dc, grid);
    for (int y = scale_.pitch; y < client.bottom; y += scale_.pitch) {
        MoveToEx(dc, 0, y, nullptr);
        LineTo(dc, client.right, y);
    }
    SelectObject(dc, GetStockObject(BLACK_PEN));
    // The test for a positive width is needed because x would not advance with a width of 0 and
    // the loop would not end.
    for (int x = width; width > 0 && x <= client.right; x += width) {
        MoveToEx(dc, x, 0, nullptr);
        LineTo(dc, x, client.bottom);
    }
    const int first = users_->GetFirstVisible();
    HBRUSH itemBrush = CreateSolidBrush(kItemColour);
    for (int column = first, x = 0; column < columns_->GetCount() && x < client.right;
         ++column, x += width) {
        const ScheduleColumns::Column& data = columns_->GetColumn(column);
        for (const AppointmentRecord& record : data.records) {
            // A private item of another user is drawn as a box without text, so it shows that the
            // time is taken but not by what.
            const bool hidden = IsPrivateText(record.text) && data.user != owner_;
            RECT box = {x + 2, scale_.TimeToY(record.start, 1), x + width - 2,
                        scale_.TimeToY(record.end, 1)};
            // Items wholly above or below the view are skipped; one that reaches in from outside
            // is drawn in full and clipped by Windows.
            if (box.bottom < 0 || box.top > client.bottom) continue;
            FillRect(dc, &box, itemBrush);
            FrameRect(dc, &box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
            const char* text =
                IsPrivateText(record.text) ? record.text + kPrivateHeaderSize : record.text;
            RECT textBox = {box.left + 2, box.top + 1, box.right - 2, box.bottom};
            if (!hidden) DrawTextA(dc, text, -1, &textBox, DT_WORDBREAK | DT_NOPREFIX);
        }
    }
    DeleteObject(itemBrush);
    // The selection: a frame round the item, or the slot filled.
    if (selColumn_ >= first && selColumn_ < columns_->GetCount() && width > 0) {
        const int x = (selColumn_ - first) * width;
        HBRUSH mark = CreateSolidBrush(kSelectionColour);
        const AppointmentRecord* record = SelectedRecord(nullptr);
        if (record != nullptr) {
            RECT box = {x, scale_.TimeToY(record->start, 1) - 2, x + width,
                        scale_.TimeToY(record->end, 1) + 2};
            FrameRect(dc, &box, mark);
        } else {
            // With no item selected, the slot of one step from the selected time is filled, the
            // same slot SelectAt rounds to.
            RECT slot = {x + 1, scale_.TimeToY(selTime_, 1), x + width,
                         scale_.TimeToY(selTime_ + scale_.Step() * 60, 1)};
            FillRect(dc, &slot, mark);
        }
        DeleteObject(mark);
    }
    const int32_t now = Now();
    if (now >= scale_.top && now <= scale_.YToTime(client.bottom, 1, 1)) {
        HPEN line = CreatePen(PS_SOLID, 2, 0xFF0000);
        SelectObject(dc, line);
        const int y = scale_.TimeToY(now, 1);
        MoveToEx(dc, 0, y, nullptr);
        LineTo(dc, client.right, y);
        // Another pen has to be selected before this one is deleted; the grid pen is likewise
        // deleted only after oldPen is back.
        SelectObject(dc, GetStockObject(BLACK_PEN));
        DeleteObject(line);
    }
    SelectObject(dc, oldPen);
    SelectObject(dc, oldFont);
    DeleteObject(grid);
    ShowLostRightsNotice();
}

// length works both ways: the size of the buffer goes in, and the length that Get reports comes
// out, also when the name is not found. Before the settings exist, the answer is 0 and length
// stays as it was.
int ScheduleMainWindow::GetSetting(const char* name, unsigned* length, void* buffer)
{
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
