#pragma once

#include <windows.h>

#include "foundation/GdiOwners.h"
#include "plugins/shared/orgselect/OrgWindowSender.h"
#include "plugins/shared/datalink/DataServiceLink.h"
#include "plugins/shared/datalink/HostWindowMessenger.h"
#include "plugins/shared/datalink/HostWindowSender.h"
#include "plugins/schedule/window/AreaPainter.h"
#include "plugins/schedule/window/WindowStoreFeedback.h"
#include "plugins/schedule/window/IconButton.h"
#include "plugins/schedule/window/RulerCursors.h"
#include "plugins/schedule/window/TimeRulerPainter.h"
#include "plugins/schedule/window/ScheduleArea.h"
#include "plugins/schedule/window/ScheduleChild.h"
#include "plugins/schedule/window/ScheduleWindow.h"
#include "plugins/schedule/window/UserHeader.h"
#include "plugins/schedule/model/AreaMenu.h"
#include "plugins/schedule/model/ClipboardText.h"
#include "plugins/schedule/model/DatePattern.h"
#include "plugins/schedule/model/TimeRuler.h"
#include "plugins/schedule/model/ScheduleColumns.h"

#include <memory>
#include <string>
#include <vector>

class AppointmentStore;
struct SchedulePrintView;
class ShownUserList;
class UserSettings;
class ViewRights;
class WriterNames;
struct AppointmentRecord;

// The schedule's one top object and its window of class "RedWndClass" in the host's plug-in
// pane: it lays out the user header, the time ruler, the appointment area, the page buttons
// and the column scroll bar, holds the view state (selection, result view, display limit),
// and turns commands, keys, scrolling, host ticks and host messages into work on the model.
class ScheduleMainWindow : public ScheduleWindow, public ScheduleChildHost, public UserHeaderHost {
public:
    // The commands of the window (WM_COMMAND, low word).
    enum Command {
        kPageUp = 5,
        kPageDown = 6,
        kCut = 7,
        kCopy = 8,
        kPaste = 9,
        kDelete = 10,
        kCreate = 11,
        kModify = 12,
        kCreateResult = 13,
        kModifyResult = 14,
        kDeleteResult = 15,
        kResultView = 16,
        kDisplayLimit = 17,
        kColumnLeft = 20,
        kColumnRight = 21,
        kHourScale = 25,
        kDayScale = 26,
        kMonthScale = 27,
        kPrintSetup = 10021,
        kPrint = 10022,
        kPrintText = 10023,
    };

    explicit ScheduleMainWindow(HINSTANCE instance);
    ~ScheduleMainWindow() override;

    // Creates the window as a hidden child of host over rect; 1 when created.
    int CreateInHost(HWND host, const RECT& rect, int owner);

    // The selection: the column among the shown users, the item in it (-1 none), whether it
    // lies in the appointment part, and the time of the selected slot.
    int GetSelectedColumn() const { return view_.selColumn; }
    int GetSelectedItem() const { return view_.selItem; }
    int32_t GetSelectedTime() const { return view_.selTime; }
    // A click in the appointment area at (x, y): selects the column, and the item or slot.
    void SelectAt(int x, int y);

    // PasteFromClipboard and the copy's text; both 1 when done.
    int CopyToClipboard();
    int PasteFromClipboard();
    // The clipboard's appointment: 1 and *pasted, or 0 when it holds none of ours.
    int ReadClipboard(ClipboardText::Pasted* pasted);

    int GetSetting(const char* name, unsigned* length, void* buffer);
    int SetSetting(const char* name, int length, const void* data);

    // For the appointment area (ScheduleMainWindowArea.cpp). Its painting, the x scroll
    // offset of the shown columns and the right edge of the last one.
    void PaintArea(HDC dc, const RECT& client);
    int ColumnsOffset() const;
    int ShownColumnsRight() const;
    // The selected item's box, or the selected slot's, in area coordinates.
    BoxRect SelectedBox();
    // The selection as the drag rules see it, and *record the selected item's.
    AreaDrag::Selection SelectionFacts(AppointmentRecord* record);
    AreaDrag::Geometry DragGeometry();
    // A finished drag of the selected item: action (AreaDrag::Action) into column with the new
    // times; 1 when a record was written.
    int ApplyDrag(int action, int column, int32_t start, int32_t end);
    // A drag holds the host's data timer off (UM_SET_TIMER with 0) until RegisterTimer.
    void HoldHostTimer();
    int HostTimerHeld() const { return timerKey_ == -1; }
    void RegisterTimer();
    // The hover tip's text for the box at an area point: 1 and *text, or 0 when none is there.
    int HoverText(int x, int y, std::string* text);
    // A drag tip's date and time.
    std::string DragTimeText(int32_t time) const;
    // Which popup menu opens over the selection, and its items' states.
    AreaMenu::States MenuStates(AreaMenu::Kind* kind);

protected:
    LRESULT OnCreate(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnSize(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnCommand(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnKeyDown(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnKeyUp(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnLButtonDblClk(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnShowWindow(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnActivate(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnTimer(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnHScroll(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnUserMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

    void PaintChild(int role, HDC dc, const RECT& client) override;
    void ClickChild(int role, int x, int y, int doubleClick) override;
    void DragChild(int role, UINT msg, int x, int y) override;

    void ColumnMoved(int source, int target) override;
    void ColumnsResized() override;

private:
    void CreateChildren(HWND hwnd, int width, int height);
    void ReadViewSettings(int rulerHeight);
    void Layout(int width, int height);
    void ResetScrollBar();

    // The shown period and the columns' records over it.
    void SetShownPeriod();
    void ReloadColumns();
    void SetTop(int32_t top);
    void Page(int command);
    void MoveRow(int direction);
    void SetScale(int command);
    void ToggleResultView();
    void ToggleDisplayLimit();
    void ApplyLimitOfScale();
    void ScrollColumns(int delta);
    void KeepSelectionVisible();
    void Rebuild(int32_t previousUser, const std::vector<int32_t>& added,
                 const std::vector<int32_t>& removed);
    void LoadAddedColumns(const std::vector<int32_t>& added);
    void ShowLostRightsNotice();
    // The print commands: the settings dialog, and a print job as a picture or a text list.
    void PrintCommand(int command);
    // The ruler's drag in progress, for its cursor.
    RulerCursors::Drag RulerDragKind() const;
    void TakePrintView(int fromFirstShown, SchedulePrintView* view);

    // The selected record: 1 and *out with *user its column's user, or 0.
    int SelectedRecord(AppointmentRecord* out, int32_t* user);
    // The view's sizes and shown columns as the windows stand now.
    void SyncView();
    int RightsOverSelection() const;
    bool IsFrozenFor(const AppointmentRecord& record, int32_t user) const;
    int Cut();
    // The appointment and result dialogs for the selection: command kCreate, kModify,
    // kCreateResult or kModifyResult; 1 when a record was written.
    int EnterItem(int command);
    // A double click, Enter or Space: create or modify by the selection and its part.
    void OpenSelected();
    int DeleteSelected(int command, int ask);
    int Confirm(UINT textId);
    void Notice(UINT textId, UINT captionId, UINT icon);
    void InvalidateArea();

    void PaintRuler(HDC dc, const RECT& client);
    int ColumnWidth() const;

    HINSTANCE instance_;  // Dravik.DLL: its texts, pictures, cursors and dialogs
    // The host's main window, which answers data, organisation and timer messages.
    HWND host_ = nullptr;
    // The logged-on user, owner of the settings item and the viewer of the rights.
    int owner_ = 0;
    // The key of the host timer that ticks the schedule; -1 while none is set.
    int timerKey_ = -1;
    // The data messages to the host, and the data service reached through them.
    std::unique_ptr<HostWindowSender> dataSender_;
    std::unique_ptr<DataServiceLink> link_;
    // The organisation commands to the host.
    std::unique_ptr<OrgWindowSender> org_;
    // The host messages the shown user list sends (the organisation pane's selection).
    std::unique_ptr<HostWindowMessenger> messenger_;
    // The message boxes and dialogs the store and the columns ask for.
    std::unique_ptr<WindowStoreFeedback> feedback_;
    // The user's stored settings item of the schedule.
    std::unique_ptr<UserSettings> settings_;
    // Who may see and write whose appointments (levels, matrix, secretaries).
    std::unique_ptr<ViewRights> rights_;
    // The names of the appointments' writers, for the hover tip.
    std::unique_ptr<WriterNames> writerNames_;
    // The users shown as columns, in their order.
    std::unique_ptr<ShownUserList> users_;
    // The appointment records, read and written through the host.
    std::unique_ptr<AppointmentStore> store_;
    // Each shown user's appointments laid out for the visible period.
    std::unique_ptr<ScheduleColumns> columns_;
    // The child windows: the user header, the time ruler, the appointment area, the page
    // buttons and the column scroll bar.
    std::unique_ptr<UserHeader> header_;
    std::unique_ptr<ScheduleChild> ruler_;
    std::unique_ptr<ScheduleArea> area_;
    std::unique_ptr<IconButton> upButton_;
    std::unique_ptr<IconButton> downButton_;
    HWND scrollBar_ = nullptr;
    // The font of the ruler and the boxes (its height is stored as "FontSize").
    LOGFONTA font_ = {};
    // The visible period, the selection and the display options the painters read.
    ScheduleView view_;
    // The ruler's scale steps and zoom, saved in the settings item.
    TimeRuler timeRuler_{view_.scale};
    // The painters of the area and of the ruler, and the ruler's drag cursors.
    std::unique_ptr<AreaPainter> areaPainter_;
    std::unique_ptr<TimeRulerPainter> rulerPainter_;
    // A drag on the ruler: its start y in the time strip or the body (-1: none) and the
    // period it previews until the button is released.
    struct RulerDrag {
        int timeY = -1;
        int zoomY = -1;
        TimeScale scale;
    } drag_;
    RulerCursors rulerCursors_;  // the ruler's zoom and scroll cursors
    // The display limit of the scales of hour rows ("CheckDay", "HeightDay") and of the day
    // rows' scale ("CheckMonth", "HeightMonth"): on or off, and the longest box shown, in
    // seconds.
    int hourRowsLimitOn_ = 1;
    int dayRowsLimitOn_ = 1;
    int hourRowsLimitSeconds_ = 604800;
    int dayRowsLimitSeconds_ = 2592000;
    // The page buttons' pictures, owned.
    GdiBitmap upBitmap_;
    GdiBitmap downBitmap_;
    // The minute at which the "now" line was last drawn (0: not yet).
    int32_t lastNow_ = 0;
    // The period the columns were last read for.
    int32_t loadedFirst_ = 0;
    int32_t loadedLast_ = 0;
    // The host's date pattern and era base, for the tips and the ruler.
    char dateFormat_[DatePattern::kSize] = "%m/%d";
    int eraBase_ = 0;
    // The host's version, part of the settings item's and the records' names.
    uint32_t hostVersion_ = 0;
    // The notice of users whose rights were lost is shown once.
    int rightsNoticePending_ = 1;
    // Enter or Space went down in this window: only its release here opens the dialog.
    int keyArmed_ = 0;
};
