// ScheduleMainWindow's services to the appointment area (ScheduleArea): the selected box and
// record as the drag rules see them, the columns' geometry, the drop, the host's data timer
// held off during a drag, the tips' texts and the popup menu's states.
#include "plugins/schedule/window/ScheduleMainWindow.h"

#include "foundation/protocol/MainWindowMessages.h"
#include "plugins/schedule/window/DravikResources.h"
#include "plugins/schedule/model/HoverTip.h"
#include "plugins/schedule/model/ShownUserList.h"
#include "plugins/schedule/model/WriterNames.h"

#include <algorithm>
#include <ctime>

// Multiplies the column width by the index of the first visible user: at 120 pixels and a first
// index of 2 the offset is 240. Before the user list exists it is 0.
int ScheduleMainWindow::ColumnsOffset() const
{
    return users_ ? ColumnWidth() * users_->GetFirstVisible() : 0;
}

int ScheduleMainWindow::ShownColumnsRight() const
{
    if (!users_ || !header_) return 0;
    // The header's shown count, truncated, or fewer when the users end before.
    const int shown = std::min(users_->GetCount() - users_->GetFirstVisible(),
                               static_cast<int>(header_->GetShownCount()));
    // The scroll offset is not added here. With 5 users, the first visible at index 3 and 4.6
    // columns shown, min(2, 4) columns of 100 pixels give 200. A first index beyond the last user
    // would make the count negative, so it is cut off at 0.
    return std::max(0, shown) * ColumnWidth();
}

BoxRect ScheduleMainWindow::SelectedBox()
{
    if (!columns_ || columns_->GetColumn(view_.selColumn) == nullptr) return {};
    SyncView();
    if (view_.selItem >= 0) return columns_->GetBoxRect(view_.selItem, view_.selColumn);
    // The selected slot, as the painter marks it.
    BoxRect slot = columns_->GetColumnRect(view_.selColumn);
    // The step is in minutes and the times are in seconds: a step of 30 makes the slot 1800
    // seconds long.
    const int64_t stepSeconds = view_.scale.Step() * 60LL;
    slot.top = view_.scale.TimeToY(view_.selTime, 1);
    slot.bottom = view_.scale.TimeToY(static_cast<int32_t>(view_.selTime + stepSeconds), 1);
    if (view_.resultView) {
        // The result part is measured from the right edge. Were the share 0.4, a column from 100
        // to 200 would split at 160, with appointments to the left and results to the right.
        const int split = slot.right - static_cast<int>((slot.right - slot.left) *
                                                        AppointmentLayout::kResultShare);
        if (view_.inAppointments) {
            slot.right = split;
        } else {
            slot.left = split;
        }
    }
    return slot;
}

AreaDrag::Selection ScheduleMainWindow::SelectionFacts(AppointmentRecord* record)
{
    const int level = columns_ ? columns_->GetLevel(view_.selColumn) : 0;
    int32_t user = 0;
    if (!SelectedRecord(record, &user)) {
        // Without a selected record the part and the level are still filled in, so that MenuStates
        // can choose a menu for an empty slot.
        AreaDrag::Selection none;
        none.isAppointment = view_.inAppointments;
        none.level = level;
        return none;
    }
    return AreaDrag::Of(*record, view_.inAppointments, level, user == owner_);
}

AreaDrag::Geometry ScheduleMainWindow::DragGeometry()
{
    SyncView();
    AreaDrag::Geometry geometry;
    // Points into view_ instead of copying the scale, so the geometry must not outlive this
    // window.
    geometry.scale = &view_.scale;
    RECT area = {};
    if (area_ && area_->GetHwnd() != nullptr) GetClientRect(area_->GetHwnd(), &area);
    // A client rectangle starts at 0, 0, so right and bottom are its sizes; without an area window
    // both stay 0.
    geometry.clientWidth = area.right;
    geometry.clientHeight = area.bottom;
    geometry.columnWidth = view_.columnWidth;
    geometry.firstShown = view_.firstShown;
    const int count = columns_ ? columns_->GetCount() : 0;
    // An inclusive index: 5 columns, the first shown at 3 and 4 shown, give min(5, 7) - 1 = 4.
    // With no columns it falls below 0.
    geometry.lastShown = std::min(count, view_.firstShown + view_.shownCount) - 1;
    geometry.resultView = view_.resultView;
    geometry.selColumn = view_.selColumn;
    for (int i = 0; i < count; ++i) geometry.levels.push_back(columns_->GetLevel(i));
    return geometry;
}

int ScheduleMainWindow::ApplyDrag(int action, int column, int32_t start, int32_t end)
{
    int32_t user = 0;
    AppointmentRecord record = {};
    if (!SelectedRecord(&record, &user)) return 0;
    // The notice only informs and the drop goes on. At a limit of 604800 seconds (7 days), a drag
    // to 8 days (691200) brings it up. The difference is taken in 64 bits so that it cannot
    // overflow.
    if (view_.limitOn && static_cast<int64_t>(end) - start > view_.limitSeconds)
        Notice(IDS_DRAVIK_LIMIT_NOTICE, IDS_DRAVIK_LIMIT_CAPTION, MB_ICONINFORMATION);
    SyncView();
    const int selColumn = view_.selColumn;
    const int entry = view_.selItem;
    int written = 0;
    switch (action) {
    case AreaDrag::kChangeResult:
        written = columns_->ChangeResult({selColumn, entry, start, end});
        break;
    case AreaDrag::kCreateResult:
        written = columns_->CreateResult({selColumn, entry, start, end});
        break;
    // Colour and text are passed on from the record, so the drag alters the times. The target
    // column is used by the copy case alone; changes stay in the selected column.
    case AreaDrag::kChangeAppointment:
        written =
            columns_->ChangeAppointment({selColumn, entry, start, end, record.colour, record.text});
        break;
    case AreaDrag::kCopyAppointment:
        if (!AreaDrag::MayCopy(record, user == owner_)) return 0;
        written = columns_->CreateAppointment(
            {column, -1, start, end, AreaDrag::CopyColour(record), record.text});
        break;
    default: return 0;
    }
    InvalidateArea();
    return written;
}

void ScheduleMainWindow::HoldHostTimer()
{
    // A key of -1 also marks the timer as held, so a second call sends nothing.
    if (timerKey_ == -1 || host_ == nullptr) return;
    SendMessageA(host_, MainWindowMessage::UM_SET_TIMER, static_cast<WPARAM>(timerKey_), 0);
    timerKey_ = -1;
}

int ScheduleMainWindow::HoverText(int x, int y, std::string* text)
{
    if (!columns_ || !writerNames_) return 0;
    SyncView();
    int column = -1;
    int isAppointment = 1;
    int entry = -1;
    BoxRect box;
    // A hit with a negative entry is a place in a column without a box, which has no tip.
    if (!columns_->HitTest(x, y, &column, &box, &isAppointment, &entry) || entry < 0) return 0;
    AppointmentRecord record = {};
    if (!columns_->GetRecord(column, entry, &record)) return 0;
    const int32_t user = columns_->GetUser(column);
    const HoverTip::Box tip = {&record, !isAppointment, user == owner_,
                               writerNames_->TipLine(record.writer, user)};
    *text = HoverTip::Text(tip, dateFormat_, eraBase_, static_cast<int32_t>(std::time(nullptr)));
    return 1;
}

std::string ScheduleMainWindow::DragTimeText(int32_t time) const
{
    return HoverTip::DateTime(time, dateFormat_, eraBase_);
}

AreaMenu::States ScheduleMainWindow::MenuStates(AreaMenu::Kind* kind)
{
    AppointmentRecord record = {};
    const AreaDrag::Selection selection = SelectionFacts(&record);
    *kind = AreaMenu::KindOf(selection, view_.resultView);
    ClipboardText::Pasted pasted = {};
    int32_t start = 0;
    int32_t end = 0;
    // Place runs only when the clipboard holds an appointment. Its start and end are dropped; what
    // counts is whether it can be placed at the selected time.
    const int pasteable =
        ReadClipboard(&pasted) && ClipboardText::Place(pasted, view_.selTime, &start, &end);
    const int level = columns_ ? columns_->GetLevel(view_.selColumn) : 0;
    return AreaMenu::StatesOf(selection, level, pasteable, view_.resultView, view_.limitOn);
}
