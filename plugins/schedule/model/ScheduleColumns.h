#pragma once

#include "plugins/schedule/model/AppointmentForm.h"
#include "plugins/schedule/model/AppointmentLayout.h"
#include "plugins/schedule/model/AppointmentRecord.h"
#include "plugins/schedule/model/TimeScale.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class AppointmentStore;
class ViewRights;
class WriterNames;

// The view state that the column model reads and the main window keeps: the period, the
// columns' width and the shown ones, the selection, the result view and the display limit.
struct ScheduleView {
    TimeScale scale;
    int areaHeight = 0;   // the appointment area's client height
    int columnWidth = 0;  // pixels per column
    int firstShown = 0;   // the first shown column and the number shown
    int shownCount = 0;
    int selColumn = -1;
    int selItem = -1;        // the selected box's entry id
    int32_t selKey[3] = {};  // all zero: none
    int inAppointments = 1;  // 1 appointment part, 0 result part
    int32_t selTime = 0;     // where a new appointment starts by default
    int resultView = 0;
    int limitOn = 0;
    int limitSeconds = 0;

    void DropSelection();
    bool IsSelected(const AppointmentRecord& record) const;
};

// What the model asks and tells the user: the window shows message boxes, tests answer.
class ColumnsFeedback {
public:
    enum Notice { kFrozenChange, kFrozenCreateResult, kFrozenChangeResult };
    enum Failure {
        kCreateFailed,
        kChangeFailed,
        kDeleteFailed,
        kResultCreateFailed,
        kResultChangeFailed,
        kResultDeleteFailed
    };

    virtual ~ColumnsFeedback() = default;
    virtual void SetBusy(int busy) = 0;
    // Who refused a store: the data server (or any failure but the folder's), or the shared
    // data folder, which could not be written.
    enum Cause { kServerRefused, kFolderRefused };

    virtual void Tell(Notice notice) = 0;
    // A store was refused: 1 to send it again (Retry), 0 to give up (Cancel).
    virtual int AskRetry(Failure failure, Cause cause) = 0;
    // A private item copied into another user's column becomes public: 1 OK, 0 Cancel.
    virtual int AskMakePublic() = 0;
    // The area re-evaluates the hover and cursor shape after a change.
    virtual void NudgeCursor() = 0;
    // The appointment and result dialogs over form: 1 when closed with OK (form then holds
    // the checked fields). Without dialogs nothing is entered.
    virtual int EditAppointment(AppointmentForm& /*form*/) { return 0; }
    virtual int EditResult(AppointmentForm& /*form*/) { return 0; }
};

// One shown user's column.
struct ScheduleColumn {
    AppointmentLayout layout;
    BoxRect rect;
    int loaded = 0;
    int level = 0;  // the viewer's right over the user: 3 may change, 4 also frozen items
    int32_t user = 0;
};

// The model behind the appointment area: one column per shown user in the header's order,
// each with the layout of that user's records over the shown period. It loads the period
// (one query per day and one for the items that span days), keeps it current on the host's
// ticks, and is the one place that writes schedule records, under the viewing rights and the
// frozen and private rules.
class ScheduleColumns {
public:
    // The change requests: zero times, a colour of -1 and a null text mean not given.
    struct AppointmentRequest {
        int column;
        int entry;  // -1 for a create
        int32_t start, end;
        int64_t colour;
        const char* text;
    };
    struct ResultRequest {
        int column;
        int entry;
        int32_t resultStart, resultEnd;
    };

    // None of the arguments is owned; view is the main window's.
    ScheduleColumns(AppointmentStore& store, ViewRights& rights, ScheduleView& view,
                    ColumnsFeedback& feedback, int32_t owner);
    ~ScheduleColumns();

    ScheduleColumns(const ScheduleColumns&) = delete;
    ScheduleColumns& operator=(const ScheduleColumns&) = delete;

    // The change dialogs name another writer than the column's user in their title through
    // names (not owned); without it they name nobody.
    void SetWriterNames(const WriterNames* names) { writerNames_ = names; }

    // Columns for these users in this order: kept columns keep their records, dropped users'
    // items are released; new columns are read by LoadColumns or when they are drawn.
    void SetUsers(const std::vector<int32_t>& users);
    // -1: every column again (after a change of period, scale or shown users); else that
    // column when it is not loaded. Columns out of the shown range (and one past it) wait.
    // 1, or 0 when a query failed (the records read so far stay).
    int LoadColumns(int column);
    // The shown columns of these users that are not loaded yet, in column order.
    std::vector<int> ShownUnloaded(const std::vector<int32_t>& users) const;
    // Loads these columns (indexes), telling step before each the count so far (from 1), and
    // lays the area out once; 1, or 0 when a query failed.
    int LoadList(const std::vector<int>& columns, const std::function<void(int)>& step);
    // Gives every column its rectangle and arranges its boxes.
    void Relayout();
    // Reads each loaded column's changes since the last call; 1 when any column changed.
    int ApplyChanges();
    // The shown column and box at an area point: 1 and the column, else 0 and column -1.
    // Without a box, entry is -1 and box holds the part of the column under the point.
    int HitTest(int x, int y, int* column, BoxRect* box, int* isAppointment, int* entry);

    int GetRecord(int column, int entry, AppointmentRecord* out);
    BoxRect GetBoxRect(int entry, int column);
    BoxRect GetColumnRect(int column) const;
    int GetLevel(int column) const;
    int32_t GetUser(int column) const;
    int GetCount() const { return static_cast<int>(columns_.size()); }
    const ScheduleColumn* GetColumn(int column) const;
    int GetOwner() const { return owner_; }
    void MoveColumn(int from, int to);
    void RefreshLevels();
    // The shown period: from the ruler's top to the time at the area's bottom.
    int32_t FirstTime() const;
    int32_t LastTime() const;

    // Each 1 when a record was written, else 0.
    int CreateAppointment(const AppointmentRequest& request);
    int ChangeAppointment(const AppointmentRequest& request);
    int DeleteAppointment(int column, int entry);
    int CreateResult(const ResultRequest& request);
    int ChangeResult(const ResultRequest& request);
    int DeleteResult(int column, int entry);

private:
    ScheduleColumn* Find(int column);
    int IsShown(int column) const;
    int LoadOne(int index);
    int AddRecord(int index, const AppointmentRecord& record);
    LayoutView LayoutViewNow() const;
    // Sends record until it is stored or the user cancels; 1 when stored.
    int StoreWithRetry(int32_t user, AppointmentRecord* record, ColumnsFeedback::Failure failure);
    // The column and the record behind a result request, when the rights allow a change.
    ScheduleColumn* ResultTarget(const ResultRequest& request, AppointmentRecord* record);
    // Stores the record with the result period start..end (end 0: running until now) and
    // selects the result; 0 for a period of less than a minute or a store not done.
    int StoreResult(const ScheduleColumn& column, AppointmentRecord* record, int32_t start,
                    int32_t end, ColumnsFeedback::Failure failure);
    // The text (and colour) of a copy into column: 1, or 0 when the user cancelled.
    int TakeCopiedText(const ScheduleColumn& column, const char* text, uint32_t colour,
                       AppointmentRecord* record);
    bool IsFrozenFor(const ScheduleColumn& column, const AppointmentRecord& record) const;
    // Whether the column's user may write a result on the record: a frozen item needs full
    // rights (else frozenNotice is told) and, with firstOnly, no result yet; another's private
    // item is never his to write.
    bool MayWriteResult(const ScheduleColumn& column, const AppointmentRecord& record,
                        ColumnsFeedback::Notice frozenNotice, bool firstOnly);
    // The dialog's part of a create or change: record's times, colour and text from what the
    // user entered over form; 1, or 0 when the dialog was cancelled or chose white below 4.
    int AskAppointment(const ScheduleColumn& column, AppointmentForm& form,
                       AppointmentRecord* record);
    // The result dialog over the appointment record: 1 and the result times, or 0.
    int AskResult(const ScheduleColumn& column, const AppointmentRecord& record,
                  int32_t resultStart, int32_t resultEnd, const std::string& titleSuffix,
                  int32_t* startOut, int32_t* endOut);
    // The change dialogs' title suffix for a record of column.
    std::string WriterSuffix(const ScheduleColumn& column, const AppointmentRecord& record) const;
    AppointmentForm FormFor(const ScheduleColumn& column) const;
    void DropSelectionOverLimit();

    AppointmentStore& store_;    // the shown users' appointments
    ViewRights& rights_;         // what the viewer may see and change of each user
    ScheduleView& view_;         // the period, widths, selection and limits the window keeps
    ColumnsFeedback& feedback_;  // the boxes the model shows
    int32_t owner_;              // the logged-on user
    const WriterNames* writerNames_ = nullptr;  // the writers' names for the titles; null none
    std::vector<std::unique_ptr<ScheduleColumn>> columns_;  // one per shown user, in order
};
