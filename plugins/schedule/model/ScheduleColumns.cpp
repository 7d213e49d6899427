/*
 * Keeps one column per listed user, fills the columns' layouts from the store and carries out the
 * edits of appointments and results. An edit checks the column's level, completes the record from
 * the request or a dialog, and sends it through StoreWithRetry. The layouts are not edited
 * directly: ApplyChanges then fetches the stored change and rebuilds the boxes. The selection
 * lives in the shared view as a key and an item id; ids change when records are added again, so
 * AddRecord finds the id anew from the key. Edits therefore set up the view before they call
 * ApplyChanges.
 */
#include "plugins/schedule/model/ScheduleColumns.h"

#include "foundation/protocol/MainWindowMessages.h"
#include "plugins/schedule/model/AppointmentStore.h"
#include "foundation/LocalTime.h"
#include "plugins/schedule/model/ViewRights.h"
#include "plugins/schedule/model/WriterNames.h"
#include "foundation/ShiftJisCut.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace {

// The private header and this much text together fill kAppointmentTextMax, so a private item has
// less room for its visible text than a public one.
const int kVisibleTextMax = kAppointmentTextMax - kPrivateHeaderSize;

int32_t Now()
{
    return static_cast<int32_t>(std::time(nullptr));
}

// A local second: the time moved by the zone's offset at that time, so that whole days of
// it are local days.
int64_t LocalSecond(int32_t time)
{
    std::tm utc = {};
    if (!LocalTime::SplitUniversal(time, &utc)) return time;
    // The universal fields read as local time lie the zone's offset behind.
    const int32_t back = LocalTime::Join(utc);
    if (back < 0) return time;
    // Nine hours ahead of universal time, back is time - 32400 and the result is time + 32400.
    // Where the zone's offset cannot be found, the functions above return the time unmoved.
    return static_cast<int64_t>(time) + (static_cast<int64_t>(time) - back);
}

bool KeyIsZero(const AppointmentRecord& record)
{
    return record.key1 == 0 && record.key2 == 0 && record.key3 == 0;
}

// Every text a record takes is cut between characters, never after a lead byte.
void CopyText(char* out, const char* text, size_t limit)
{
    // strnlen bounds the read, so text needs no NUL within limit bytes. The NUL written behind the
    // copy means that out must have room for limit + 1 bytes.
    const size_t length = ShiftJisCut::WholeLength(text, strnlen(text, limit), limit);
    std::memcpy(out, text, length);
    out[length] = '\0';
}

// A request that carries everything a record needs: a copy, no dialog.
bool IsComplete(const ScheduleColumns::AppointmentRequest& request)
{
    // A time of 0, a negative colour and a null text each mean "not given". An empty but non-null
    // text counts as given and does not open a dialog.
    return request.start != 0 && request.end != 0 && request.colour >= 0 && request.text != nullptr;
}

// The text a dialog shows: a private item's text behind its header.
std::string VisibleText(const AppointmentRecord& record)
{
    const char* text =
        HasPrivateHeader(record.text) ? record.text + kPrivateHeaderSize : record.text;
    const char* end = record.text + sizeof record.text;
    return std::string(text, std::find(text, end, '\0'));
}

}  // namespace

// Clears the key along with the id. If the key stayed, the next AddRecord with that record would
// select it again.
void ScheduleView::DropSelection()
{
    selItem = -1;
    std::memset(selKey, 0, sizeof selKey);
}

// A key of three zeros means that nothing is selected, so it matches no record, not even one whose
// own key is still zero.
bool ScheduleView::IsSelected(const AppointmentRecord& record) const
{
    return (selKey[0] != 0 || selKey[1] != 0 || selKey[2] != 0) && record.key1 == selKey[0] &&
           record.key2 == selKey[1] && record.key3 == selKey[2];
}

ScheduleColumns::ScheduleColumns(AppointmentStore& store, ViewRights& rights, ScheduleView& view,
                                 ColumnsFeedback& feedback, int32_t owner)
    : store_(store), rights_(rights), view_(view), feedback_(feedback), owner_(owner)
{
}

ScheduleColumns::~ScheduleColumns() = default;

// Users that stay in the list keep their column object with its layout and loaded flag, in the new
// order, so they need no reload. New users get a fresh column whose level is looked up here. The
// columns nobody took over are released in the store last.
void ScheduleColumns::SetUsers(const std::vector<int32_t>& users)
{
    // The old columns by user: a pick of a whole organisation meets thousands of them.
    std::unordered_map<int32_t, size_t> old;
    for (size_t i = 0; i < columns_.size(); ++i) old[columns_[i]->user] = i;
    std::vector<std::unique_ptr<ScheduleColumn>> columns;
    for (int32_t user : users) {
        std::unique_ptr<ScheduleColumn> column;
        const auto found = old.find(user);
        // Taking a column leaves a null pointer in columns_, so a user listed twice gets a new
        // column the second time. The same null tells the release loop below which columns were
        // kept.
        if (found != old.end()) column = std::move(columns_[found->second]);
        if (!column) {
            column.reset(new ScheduleColumn);
            column->user = user;
            column->level = rights_.Rights(user);
        }
        columns.push_back(std::move(column));
    }
    for (const auto& old : columns_) {
        if (old) store_.Release(old->user);
    }
    columns_.swap(columns);
}

int32_t ScheduleColumns::FirstTime() const
{
    return view_.scale.top;
}

int32_t ScheduleColumns::LastTime() const
{
    return view_.scale.YToTime(view_.areaHeight, 1, 0);
}

// The range includes one column beyond shownCount: with firstShown 2 and shownCount 3, columns 2
// to 5 count as shown and get loaded, while HitTest stops after column 4.
int ScheduleColumns::IsShown(int column) const
{
    return column >= view_.firstShown && column <= view_.firstShown + view_.shownCount ? 1 : 0;
}

// With -1, clears all columns and loads the shown ones again; the others stay unloaded until a
// load finds them shown. With an index, loads that column if it is shown and not yet loaded.
int ScheduleColumns::LoadColumns(int column)
{
    if (column == -1) {
        // The id belongs to the layouts cleared below. The key is kept, so that AddRecord can find
        // the same record again during the load.
        view_.selItem = -1;
        for (auto& each : columns_) {
            each->layout.Clear();
            each->loaded = 0;
        }
    }
    std::vector<int> wanted;
    for (int i = 0; i < GetCount(); ++i) {
        if (columns_[static_cast<size_t>(i)]->loaded || !IsShown(i)) continue;
        if (column >= 0 && column != i) continue;
        wanted.push_back(i);
    }
    return LoadList(wanted, nullptr);
}

// Picks the columns of the given users that still need loading, as indexes in the form LoadList
// takes. The bounds are clamped, because the shown range may reach past the last column.
std::vector<int> ScheduleColumns::ShownUnloaded(const std::vector<int32_t>& users) const
{
    const std::unordered_set<int32_t> wanted(users.begin(), users.end());
    std::vector<int> columns;
    const int last = std::min(GetCount() - 1, view_.firstShown + view_.shownCount);
    for (int i = std::max(0, view_.firstShown); i <= last; ++i) {
        const ScheduleColumn& column = *columns_[static_cast<size_t>(i)];
        if (!column.loaded && wanted.count(column.user) != 0) columns.push_back(i);
    }
    return columns;
}

// Loads the listed columns and arranges all of them once at the end. A failed column does not stop
// the rest; it only turns the result to 0. The step callback, if there is one, hears the position
// in the list counted from 1, before that column's load begins.
int ScheduleColumns::LoadList(const std::vector<int>& columns, const std::function<void(int)>& step)
{
    const int32_t first = FirstTime();
    const int32_t last = LastTime();
    const int32_t stepSeconds = view_.scale.Step() * 60;
    // The selected time is pulled into the shown period first. The sum is made in 64 bits, because
    // a time near the end of the 32-bit range plus a step would overflow.
    if (view_.selTime < first) view_.selTime = first;
    if (static_cast<int64_t>(last) < static_cast<int64_t>(view_.selTime) + stepSeconds)
        view_.selTime = view_.scale.YToTime(view_.areaHeight, 0, 0) - stepSeconds;
    store_.SetShownPeriod(first, last);
    feedback_.SetBusy(1);
    int result = 1;
    for (size_t j = 0; j < columns.size(); ++j) {
        if (step) step(static_cast<int>(j + 1));
        if (!LoadOne(columns[j])) result = 0;
    }
    // No loaded record matched the key, so the selected item is gone from view and its key must
    // not select anything later.
    if (view_.selItem == -1) std::memset(view_.selKey, 0, sizeof view_.selKey);
    feedback_.SetBusy(0);
    Relayout();
    return result;
}

// Queries the store for each local day the shown period touches, then once more with time 0, and
// adds whatever comes back. Returns 0 if a query failed, but keeps the records of the others.
int ScheduleColumns::LoadOne(int index)
{
    ScheduleColumn& column = *columns_[static_cast<size_t>(index)];
    // Set before the queries, so a column whose load failed is not queried again at each access;
    // LoadColumns(-1) resets it.
    column.loaded = 1;
    const int32_t first = FirstTime();
    // Counts the midnights between the two times: 22:00 to 02:00 of the next day gives 1, and the
    // loop below then runs for two days.
    const int64_t days = LocalSecond(LastTime()) / 86400 - LocalSecond(first) / 86400;
    std::tm day = {};
    if (!LocalTime::Split(first, &day)) return 0;
    day.tm_hour = day.tm_min = day.tm_sec = 0;
    int result = 1;
    for (int64_t d = 0; d <= days; ++d) {
        // Each midnight is made from calendar fields rather than by adding 86400 seconds, since a
        // day with a summer time change has 23 or 25 hours. Join has to carry a day past the
        // month's end into the next month.
        std::tm date = day;
        date.tm_mday += static_cast<int>(d);
        const int32_t midnight = LocalTime::Join(date);
        if (midnight < 0) break;
        if (!store_.QueryDay(column.user, midnight)) result = 0;
        for (const AppointmentRecord& record : store_.Records()) AddRecord(index, record);
    }
    if (!store_.QueryDay(column.user, 0)) result = 0;
    for (const AppointmentRecord& record : store_.Records()) AddRecord(index, record);
    return result;
}

// Adds a record without placing its box; callers run Relayout afterwards. If the record carries
// the selected key in the selected column, its new id becomes the selection, which is how a
// selection survives a reload or a change.
int ScheduleColumns::AddRecord(int index, const AppointmentRecord& record)
{
    const int id =
        columns_[static_cast<size_t>(index)]->layout.Add(record, store_, view_.inAppointments);
    if (index == view_.selColumn && view_.IsSelected(record)) view_.selItem = id;
    return id;
}

LayoutView ScheduleColumns::LayoutViewNow() const
{
    return {&view_.scale, view_.resultView, view_.limitOn, view_.limitSeconds, Now()};
}

void ScheduleColumns::Relayout()
{
    // Taken once for all columns, so that results still running are measured against the same
    // moment throughout.
    const LayoutView layoutView = LayoutViewNow();
    for (int i = 0; i < GetCount(); ++i) {
        ScheduleColumn& column = *columns_[static_cast<size_t>(i)];
        // Rectangles count from column 0, not from the first shown one. With a width of 120,
        // column 3 spans 360 to 480 however far the view is scrolled; HitTest adds the scroll
        // offset to match.
        column.rect = {i * view_.columnWidth, 0, (i + 1) * view_.columnWidth, view_.areaHeight};
        column.layout.Arrange(column.rect, layoutView);
    }
}

// Brings the loaded columns up to date with the store and arranges them again if anything changed.
// Returns 1 in that case, else 0. Columns not yet loaded are passed over, since their load will
// query the store anyway.
int ScheduleColumns::ApplyChanges()
{
    store_.SetShownPeriod(FirstTime(), LastTime());
    int changed = 0;
    for (int i = 0; i < GetCount(); ++i) {
        ScheduleColumn& column = *columns_[static_cast<size_t>(i)];
        if (!column.loaded) continue;
        store_.QueryChanges(column.user);
        // A copy, so that nothing the loop does with store_ can alter the list it is walking.
        const std::vector<AppointmentRecord> records = store_.Records();
        for (const AppointmentRecord& record : records) {
            const bool selected = i == view_.selColumn && view_.IsSelected(record);
            if (record.op == kOpAdd || record.op == kOpChange) {
                // Additions also remove first, so an added record that is already in the layout
                // does not appear twice.
                column.layout.RemoveByKey(record.key1, record.key2, record.key3);
                AddRecord(i, record);
                if (selected) DropSelectionOverLimit();
            } else if (record.op == kOpDelete) {
                column.layout.RemoveByKey(record.key1, record.key2, record.key3);
                if (selected) {
                    // The selected time moves to where the deleted box began, in whichever half
                    // was selected, so the user keeps their place.
                    view_.selTime = view_.inAppointments ? record.start : record.resultStart;
                    view_.DropSelection();
                }
            } else {
                continue;
            }
            changed = 1;
        }
    }
    if (changed) Relayout();
    return changed;
}

// Drops the selection when a change has left the selected item without a visible box. An item
// exactly as long as limitSeconds stays; one second more drops it.
void ScheduleColumns::DropSelectionOverLimit()
{
    AppointmentRecord record = {};
    if (view_.selItem < 0 || !GetRecord(view_.selColumn, view_.selItem, &record)) return;
    const int32_t now = Now();
    int64_t length = static_cast<int64_t>(record.end) - record.start;
    if (!view_.inAppointments) {
        // A result without an end is measured up to now. If it has not begun yet, it has no length
        // to show, so the selection goes whether or not the limit is on.
        length = static_cast<int64_t>(record.resultEnd != 0 ? record.resultEnd : now) -
                 record.resultStart;
        if (record.resultEnd == 0 && record.resultStart >= now) {
            view_.DropSelection();
            return;
        }
    }
    if (view_.limitOn && length > view_.limitSeconds) view_.DropSelection();
}

int ScheduleColumns::HitTest(int x, int y, int* column, BoxRect* box, int* isAppointment,
                             int* entry)
{
    // Turns the window's x into the coordinates of the column rectangles: with a width of 120 and
    // firstShown 2, x = 130 becomes 370, which lies in column 3.
    const int areaX = x + view_.columnWidth * view_.firstShown;
    *column = -1;
    *entry = -1;
    *isAppointment = 1;
    *box = {};
    const int last = std::min(GetCount(), view_.firstShown + view_.shownCount);
    for (int i = std::max(0, view_.firstShown); i < last; ++i) {
        const ScheduleColumn& candidate = *columns_[static_cast<size_t>(i)];
        if (!candidate.loaded || !candidate.rect.Holds(areaX, y)) continue;
        *column = i;
        if (candidate.layout.HitTest(areaX, y, view_.resultView, box, isAppointment, entry))
            return 1;
        const BoxRect& rect = candidate.rect;
        if (view_.resultView) {
            // No box was hit, but the column was. In the result view the caller still learns which
            // half it was: results take kResultShare of the width at the right, and box gets that
            // half's left and right edges.
            const int split = rect.right - static_cast<int>((rect.right - rect.left) *
                                                            AppointmentLayout::kResultShare);
            *isAppointment = areaX >= split ? 0 : 1;
            box->left = *isAppointment ? rect.left : split;
            box->right = *isAppointment ? split : rect.right;
        }
        return 1;
    }
    return 0;
}

// Returns null for an index out of range. The pointer is borrowed: it survives MoveColumn, which
// moves only the owning pointers, but not a SetUsers call that leaves the user out.
ScheduleColumn* ScheduleColumns::Find(int column)
{
    if (column < 0 || column >= GetCount()) return nullptr;
    return columns_[static_cast<size_t>(column)].get();
}

const ScheduleColumn* ScheduleColumns::GetColumn(int column) const
{
    if (column < 0 || column >= GetCount()) return nullptr;
    return columns_[static_cast<size_t>(column)].get();
}

int ScheduleColumns::GetRecord(int column, int entry, AppointmentRecord* out)
{
    ScheduleColumn* found = Find(column);
    if (found == nullptr) return 0;
    // Loads on demand, but LoadColumns skips a column that is not shown, so the layout may still
    // be empty when it is asked.
    if (!found->loaded) LoadColumns(column);
    return found->layout.GetRecord(entry, out);
}

BoxRect ScheduleColumns::GetBoxRect(int entry, int column)
{
    ScheduleColumn* found = Find(column);
    if (found == nullptr) return {};
    if (!found->loaded) LoadColumns(column);
    return found->layout.GetBoxRect(entry);
}

BoxRect ScheduleColumns::GetColumnRect(int column) const
{
    const ScheduleColumn* found = GetColumn(column);
    return found != nullptr ? found->rect : BoxRect{};
}

int ScheduleColumns::GetLevel(int column) const
{
    const ScheduleColumn* found = GetColumn(column);
    return found != nullptr ? found->level : 0;
}

int32_t ScheduleColumns::GetUser(int column) const
{
    const ScheduleColumn* found = GetColumn(column);
    return found != nullptr ? found->user : 0;
}

// The target index counts after the column has been taken out: moving 1 to 3 in A B C D gives A C
// D B. The rectangles keep the old order until Relayout runs.
void ScheduleColumns::MoveColumn(int from, int to)
{
    if (Find(from) == nullptr || to < 0 || to >= GetCount()) return;
    std::unique_ptr<ScheduleColumn> moved = std::move(columns_[static_cast<size_t>(from)]);
    columns_.erase(columns_.begin() + from);
    columns_.insert(columns_.begin() + to, std::move(moved));
}

// Levels are looked up when a column is created and then kept, so changed rights take effect only
// through this call.
void ScheduleColumns::RefreshLevels()
{
    for (auto& column : columns_) column->level = rights_.Rights(column->user);
}

int ScheduleColumns::StoreWithRetry(int32_t user, AppointmentRecord* record,
                                    ColumnsFeedback::Failure failure)
{
    for (;;) {
        // Each try works on a copy, so a failed one leaves the caller's record as it was for the
        // next. On success the copy goes back, and with it the key that CreateAppointment reads.
        AppointmentRecord attempt = *record;
        const intptr_t result = store_.Store(user, &attempt);
        // 10 and 20: the record was deleted on another PC meanwhile; the store told the user.
        if (result >= 0) {
            *record = attempt;
            return 1;
        }
        const ColumnsFeedback::Cause cause = result == MainWindowMessage::kStoreFolderWriteFailed
                                                 ? ColumnsFeedback::kFolderRefused
                                                 : ColumnsFeedback::kServerRefused;
        if (!feedback_.AskRetry(failure, cause)) return 0;
    }
}

// Takes over a given text in one of three ways. A public text is copied with the given colour. A
// private one stays private in the owner's column, header included. In another user's column it
// becomes public with the colour from its header, if the user agrees; otherwise 0 is returned and
// the caller gives up the edit.
int ScheduleColumns::TakeCopiedText(const ScheduleColumn& column, const char* text, uint32_t colour,
                                    AppointmentRecord* record)
{
    // Clearing the whole field keeps the tail of a longer old text from being stored behind the
    // new one.
    std::memset(record->text, 0, sizeof record->text);
    if (!HasPrivateHeader(text)) {
        record->colour = colour;
        CopyText(record->text, text, kAppointmentTextMax);
        return 1;
    }
    if (column.user == owner_) {
        record->colour = kFrozenColour;
        std::memcpy(record->text, text, kPrivateHeaderSize);
        CopyText(record->text + kPrivateHeaderSize, text + kPrivateHeaderSize, kVisibleTextMax);
        return 1;
    }
    if (!feedback_.AskMakePublic()) return 0;
    record->colour = PrivateColourOf(text);
    CopyText(record->text, text + kPrivateHeaderSize, kVisibleTextMax);
    return 1;
}

bool ScheduleColumns::IsFrozenFor(const ScheduleColumn& column,
                                  const AppointmentRecord& record) const
{
    // The private header is tested first: such an item is closed to everyone but its owner, even
    // with full rights. A public item in the frozen colour is closed only below kFull.
    if (HasPrivateHeader(record.text)) return column.user != owner_;
    return record.colour == kFrozenColour && column.level != ViewRights::kFull;
}

// Decides whether a result may be written and tells the user why not. The owner's private items
// pass, although they carry the frozen colour too. With firstOnly, a frozen public item that
// already has a result is refused without a notice.
bool ScheduleColumns::MayWriteResult(const ScheduleColumn& column, const AppointmentRecord& record,
                                     ColumnsFeedback::Notice frozenNotice, bool firstOnly)
{
    const bool isPrivate = HasPrivateHeader(record.text);
    if (record.colour == kFrozenColour && !(isPrivate && column.user == owner_)) {
        if (column.level < ViewRights::kFull) {
            feedback_.Tell(frozenNotice);
            return false;
        }
        if (firstOnly && record.resultStart != 0) return false;
    }
    if (isPrivate && column.user != owner_) {
        feedback_.Tell(ColumnsFeedback::kFrozenChange);
        return false;
    }
    return true;
}

// Fills in what depends on the column and the view alone; period, text and colour are left to the
// caller.
AppointmentForm ScheduleColumns::FormFor(const ScheduleColumn& column) const
{
    AppointmentForm form;
    form.ownColumn = column.user == owner_ ? 1 : 0;
    form.fullRight = column.level == ViewRights::kFull ? 1 : 0;
    form.scale = view_.scale.scale;
    form.itemSelected = view_.selItem != -1 ? 1 : 0;
    form.limitOn = view_.limitOn;
    form.limitSeconds = view_.limitSeconds;
    return form;
}

int ScheduleColumns::AskAppointment(const ScheduleColumn& column, AppointmentForm& form,
                                    AppointmentRecord* record)
{
    if (!feedback_.EditAppointment(form)) return 0;
    // The private choice counts only in the owner's column; elsewhere the item is treated as
    // public.
    const bool makePrivate = form.isPrivate && column.user == owner_;
    // The frozen colour needs full rights. Private items are exempt, because their colour field is
    // frozen by rule and the chosen colour goes into the header.
    if (!makePrivate && form.colour == kFrozenColour && column.level < ViewRights::kFull) return 0;
    if (!form.Times(&record->start, &record->end) || record->end == 0) return 0;
    std::memset(record->text, 0, sizeof record->text);
    if (!makePrivate) {
        record->colour = form.colour;
        CopyText(record->text, form.text.c_str(), kAppointmentTextMax);
        return 1;
    }
    record->colour = kFrozenColour;
    record->text[1] = '\t';
    // The chosen colour goes into bytes 4 to 7, lowest byte first: 0x00FF8040 is stored as 40 80
    // FF 00. PrivateColourOf gets it back when the item is edited or made public.
    for (int i = 0; i < 4; ++i) record->text[4 + i] = static_cast<char>(form.colour >> (8 * i));
    CopyText(record->text + kPrivateHeaderSize, form.text.c_str(), kVisibleTextMax);
    return 1;
}

std::string ScheduleColumns::WriterSuffix(const ScheduleColumn& column,
                                          const AppointmentRecord& record) const
{
    return writerNames_ != nullptr ? writerNames_->TitleSuffix(record.writer, column.user)
                                   : std::string();
}

// Asks for a result's times, with the given ones as the proposal. The outputs stay untouched on
// cancel. Unlike AskAppointment this lets an end of 0 through, which stands for a result still
// running.
int ScheduleColumns::AskResult(const ScheduleColumn& column, const AppointmentRecord& record,
                               int32_t resultStart, int32_t resultEnd,
                               const std::string& titleSuffix, int32_t* startOut, int32_t* endOut)
{
    AppointmentForm form = FormFor(column);
    form.titleSuffix = titleSuffix;
    form.SetPeriod(resultStart, resultEnd, 1);
    // This second form serves only to turn the planned times into date and time texts.
    AppointmentForm plan;
    plan.SetPeriod(record.start, record.end, 1);
    form.planFrom = plan.startDate + " " + plan.startTime;
    form.planTo = plan.endDate + " " + plan.endTime;
    form.text = VisibleText(record).substr(0, 120);
    if (!feedback_.EditResult(form)) return 0;
    return form.Times(startOut, endOut);
}

// A complete request is stored without a dialog; otherwise the dialog opens with the given parts
// filled in, and missing times come from the selected time and one step after it.
int ScheduleColumns::CreateAppointment(const AppointmentRequest& request)
{
    ScheduleColumn* column = Find(request.column);
    if (column == nullptr || column->level < ViewRights::kChange) return 0;
    AppointmentRecord record = {};
    record.op = kOpAdd;
    if (IsComplete(request)) {
        record.start = request.start;
        record.end = request.end;
        if (!TakeCopiedText(*column, request.text, static_cast<uint32_t>(request.colour), &record))
            return 0;
    } else {
        AppointmentForm form = FormFor(*column);
        const int32_t start = request.start != 0 ? request.start : view_.selTime;
        const int32_t end =
            request.end != 0 ? request.end : view_.selTime + view_.scale.Step() * 60;
        const int wholeDays = view_.scale.scale == TimeScale::kDayScale ||
                              view_.scale.scale == TimeScale::kMonthScale;
        form.SetPeriod(start, end, request.start != 0 || !wholeDays);
        if (request.colour >= 0) form.colour = static_cast<uint32_t>(request.colour);
        if (request.text != nullptr) form.text = request.text;
        if (!AskAppointment(*column, form, &record)) return 0;
    }
    // Refuses a period of less than a full minute or one that runs backwards: 59 seconds divide to
    // 0, 60 pass.
    if ((static_cast<int64_t>(record.end) - record.start) / 60 <= 0) return 0;
    if (!StoreWithRetry(column->user, &record, ColumnsFeedback::kCreateFailed)) return 0;
    // The key the store gave the new record is set as the selection before ApplyChanges, so that
    // AddRecord can select the new box when it arrives.
    view_.selColumn = request.column;
    view_.selKey[0] = record.key1;
    view_.selKey[1] = record.key2;
    view_.selKey[2] = record.key3;
    view_.inAppointments = 1;
    view_.selItem = -1;
    view_.selTime = record.start;
    ApplyChanges();
    // The new item did not end up selected, for example because it is longer than the limit, so no
    // key may stay behind.
    if (view_.selItem == -1) std::memset(view_.selKey, 0, sizeof view_.selKey);
    feedback_.NudgeCursor();
    return 1;
}

// Starts from the stored record, so its key and result times are kept and only period, colour and
// text change. Parts given in an incomplete request replace the record's own in the dialog.
int ScheduleColumns::ChangeAppointment(const AppointmentRequest& request)
{
    ScheduleColumn* column = Find(request.column);
    if (request.entry == -1 || column == nullptr || column->level < ViewRights::kChange) return 0;
    AppointmentRecord record = {};
    if (!GetRecord(request.column, request.entry, &record)) return 0;
    if (IsFrozenFor(*column, record)) {
        feedback_.Tell(ColumnsFeedback::kFrozenChange);
        return 0;
    }
    record.op = kOpChange;
    if (IsComplete(request)) {
        record.start = request.start;
        record.end = request.end;
        if (!TakeCopiedText(*column, request.text, static_cast<uint32_t>(request.colour), &record))
            return 0;
    } else {
        AppointmentForm form = FormFor(*column);
        form.SetPeriod(request.start != 0 ? request.start : record.start,
                       request.end != 0 ? request.end : record.end, 1);
        form.isPrivate = HasPrivateHeader(record.text) ? 1 : 0;
        // A private item's colour field holds only the frozen colour; the one the user chose is in
        // its header.
        form.colour = form.isPrivate ? PrivateColourOf(record.text) : record.colour;
        form.text = VisibleText(record);
        form.titleSuffix = WriterSuffix(*column, record);
        if (request.colour >= 0) form.colour = static_cast<uint32_t>(request.colour);
        if (request.text != nullptr) form.text = request.text;
        if (!AskAppointment(*column, form, &record)) return 0;
    }
    if ((static_cast<int64_t>(record.end) - record.start) / 60 <= 0) return 0;
    if (!StoreWithRetry(column->user, &record, ColumnsFeedback::kChangeFailed)) return 0;
    // Only the id is reset. The key stays, so a selected item is found again under its new id when
    // ApplyChanges adds the changed record.
    view_.selItem = -1;
    view_.selTime = record.start;
    ApplyChanges();
    feedback_.NudgeCursor();
    return 1;
}

int ScheduleColumns::DeleteAppointment(int columnIndex, int entry)
{
    ScheduleColumn* column = Find(columnIndex);
    if (entry == -1 || column == nullptr || column->level < ViewRights::kChange) return 0;
    AppointmentRecord record = {};
    if (!GetRecord(columnIndex, entry, &record)) return 0;
    record.op = kOpDelete;
    if (!StoreWithRetry(column->user, &record, ColumnsFeedback::kDeleteFailed)) return 0;
    view_.selTime = record.start;
    ApplyChanges();
    // Dropped after ApplyChanges as well, so no key remains even if the deletion was not among the
    // changes fetched.
    view_.DropSelection();
    feedback_.NudgeCursor();
    return 1;
}

// Finds the column and record a result is to be written to, or returns null when the level is
// below kChange, the entry does not exist or the record has no key yet.
ScheduleColumn* ScheduleColumns::ResultTarget(const ResultRequest& request,
                                              AppointmentRecord* record)
{
    ScheduleColumn* column = Find(request.column);
    if (column == nullptr || column->level < ViewRights::kChange) return nullptr;
    if (request.entry == -1 || !GetRecord(request.column, request.entry, record) ||
        KeyIsZero(*record))
        return nullptr;
    return column;
}

int ScheduleColumns::StoreResult(const ScheduleColumn& column, AppointmentRecord* record,
                                 int32_t start, int32_t end, ColumnsFeedback::Failure failure)
{
    // An end of 0 skips the length test, since a running result has no length yet; otherwise at
    // least a full minute is needed.
    if (end != 0 && (static_cast<int64_t>(end) - start) / 60 <= 0) return 0;
    record->op = kOpChange;
    record->resultStart = start;
    record->resultEnd = end;
    if (!StoreWithRetry(column.user, record, failure)) return 0;
    // Switched to the result half before ApplyChanges, because adding the record and checking it
    // against the limit both depend on it.
    view_.inAppointments = 0;
    view_.selItem = -1;
    view_.selTime = record->resultStart;
    ApplyChanges();
    feedback_.NudgeCursor();
    return 1;
}

int ScheduleColumns::CreateResult(const ResultRequest& request)
{
    AppointmentRecord record = {};
    ScheduleColumn* column = ResultTarget(request, &record);
    if (column == nullptr) return 0;
    if (!MayWriteResult(*column, record, ColumnsFeedback::kFrozenCreateResult, true)) return 0;
    int32_t resultStart = request.resultStart;
    int32_t resultEnd = request.resultEnd;
    // One missing time is enough to open the dialog, with the planned time proposed in its place.
    // A running result can therefore only come from the dialog.
    if ((resultStart == 0 || resultEnd == 0) &&
        !AskResult(*column, record, resultStart != 0 ? resultStart : record.start,
                   resultEnd != 0 ? resultEnd : record.end, std::string(), &resultStart,
                   &resultEnd))
        return 0;
    if (!StoreResult(*column, &record, resultStart, resultEnd,
                     ColumnsFeedback::kResultCreateFailed))
        return 0;
    // A result that starts later and runs until now has no box to select.
    if (record.resultEnd == 0 && record.resultStart >= Now()) view_.DropSelection();
    return 1;
}

int ScheduleColumns::ChangeResult(const ResultRequest& request)
{
    AppointmentRecord record = {};
    ScheduleColumn* column = ResultTarget(request, &record);
    if (column == nullptr) return 0;
    if (!MayWriteResult(*column, record, ColumnsFeedback::kFrozenChangeResult, false)) return 0;
    int32_t resultStart = request.resultStart;
    int32_t resultEnd = request.resultEnd;
    // A running result has no end to show, so the dialog proposes the planned end.
    const int32_t shownEnd = record.resultEnd != 0 ? record.resultEnd : record.end;
    if ((resultStart == 0 || resultEnd == 0) &&
        !AskResult(*column, record, resultStart != 0 ? resultStart : record.resultStart,
                   resultEnd != 0 ? resultEnd : shownEnd, WriterSuffix(*column, record),
                   &resultStart, &resultEnd))
        return 0;
    return StoreResult(*column, &record, resultStart, resultEnd,
                       ColumnsFeedback::kResultChangeFailed);
}

int ScheduleColumns::DeleteResult(int columnIndex, int entry)
{
    ScheduleColumn* column = Find(columnIndex);
    if (entry == -1 || column == nullptr || column->level < ViewRights::kChange) return 0;
    AppointmentRecord record = {};
    if (!GetRecord(columnIndex, entry, &record)) return 0;
    // Kept because the record's result times are zeroed before the store call, while the selected
    // time should return to where the result began.
    const int32_t oldStart = record.resultStart;
    record.op = kOpChange;
    record.resultStart = 0;
    record.resultEnd = 0;
    if (!StoreWithRetry(column->user, &record, ColumnsFeedback::kResultDeleteFailed)) return 0;
    view_.selItem = -1;
    view_.selTime = oldStart;
    ApplyChanges();
    // In the result half the selected box no longer exists. In the appointment half the
    // appointment itself remains and may stay selected.
    if (!view_.inAppointments) view_.DropSelection();
    feedback_.NudgeCursor();
    return 1;
}
