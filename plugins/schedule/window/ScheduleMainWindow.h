#pragma once

#include <windows.h>

#include "host/orgselect/OrgWindowSender.h"
#include "plugins/shared/datalink/DataServiceLink.h"
#include "plugins/shared/datalink/HostWindowSender.h"
#include "plugins/schedule/window/AreaPainter.h"
#include "plugins/schedule/window/HostWindowMessenger.h"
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

    HINSTANCE instance_;
    HWND host_ = nullptr;
    int owner_ = 0;
    int timerKey_ = -1;
    std::unique_ptr<HostWindowSender> dataSender_;
    std::unique_ptr<DataServiceLink> link_;
    std::unique_ptr<OrgWindowSender> org_;
    std::unique_ptr<HostWindowMessenger> messenger_;
    std::unique_ptr<WindowStoreFeedback> feedback_;
    std::unique_ptr<UserSettings> settings_;
    std::unique_ptr<ViewRights> rights_;
    std::unique_ptr<WriterNames> writerNames_;
    std::unique_ptr<ShownUserList> users_;
    std::unique_ptr<AppointmentStore> store_;
    std::unique_ptr<ScheduleColumns> columns_;
    std::unique_ptr<UserHeader> header_;
    std::unique_ptr<ScheduleChild> ruler_;
    std::unique_ptr<ScheduleArea> area_;
    std::unique_ptr<IconButton> upButton_;
    std::unique_ptr<IconButton> downButton_;
    HWND scrollBar_ = nullptr;
    LOGFONTA font_ = {};
    ScheduleView view_;
    TimeRuler timeRuler_{view_.scale};
    std::unique_ptr<AreaPainter> areaPainter_;
    std::unique_ptr<TimeRulerPainter> rulerPainter_;
    // A drag on the ruler: its start y in the time strip or the body (-1: none) and the
    // period it previews until the button is released.
    struct RulerDrag {
        int timeY = -1;
        int zoomY = -1;
        TimeScale scale;
    } drag_;
    RulerCursors rulerCursors_;
    int checkDay_ = 1;
    int checkMonth_ = 1;
    int heightDay_ = 604800;
    int heightMonth_ = 2592000;
    HBITMAP upBitmap_ = nullptr;
    HBITMAP downBitmap_ = nullptr;
    int32_t lastNow_ = 0;
    // The period the columns were last read for.
    int32_t loadedFirst_ = 0;
    int32_t loadedLast_ = 0;
    char dateFormat_[DatePattern::kSize] = "%m/%d";
    int eraBase_ = 0;
    uint32_t hostVersion_ = 0;
    int rightsNoticePending_ = 1;
    int keyArmed_ = 0;
};
