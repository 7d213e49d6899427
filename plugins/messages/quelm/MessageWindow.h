#pragma once

#include <windows.h>

#include "plugins/messages/model/HostQueries.h"
#include "plugins/messages/window/HostWindowQuerySender.h"
#include "plugins/messages/model/MessageListModel.h"
#include "plugins/messages/model/MessageSettings.h"
#include "plugins/messages/model/MessageWrites.h"
#include "plugins/messages/model/NameCache.h"
#include "plugins/messages/view/ListSelection.h"
#include "plugins/messages/view/MessageRows.h"
#include "plugins/messages/view/RowDates.h"
#include "plugins/messages/view/RowGeometry.h"
#include "plugins/messages/window/HeaderControl.h"
#include "plugins/messages/window/MessageScrollBar.h"
#include "plugins/messages/window/RowPainter.h"
#include "plugins/messages/window/ToolTipWindow.h"
#include "plugins/messages/quelm/MailCommands.h"
#include "plugins/messages/quelm/MailLink.h"
#include "plugins/messages/quelm/WriteNotices.h"
#include "plugins/messages/quelm/WriteOperations.h"
#include "plugins/shared/datalink/DataServiceLink.h"
#include "plugins/shared/datalink/HostWindowSender.h"
#include "plugins/shared/usersettings/UserSettings.h"

#include <cstdint>
#include <memory>

// What the message window hands on to the commands of its menus and dialogs: opening a cell
// and deleting on a side. The window works without them (nothing happens).
class MessageCommands {
public:
    virtual ~MessageCommands() = default;
    // The selected cell (row count: the empty row) on side 0 (message) or 1 (answer).
    virtual void Open(int row, int side) = 0;
    virtual void Delete(int row, int side) = 0;
    // Yes to the notice of an urgent message: answer a copy of it.
    virtual void AnswerUrgent(const MessageRecord& record) = 0;
    // A command of the window's menus (WM_COMMAND's low word).
    virtual void Command(unsigned id) = 0;
    // The right-button menu at the client point, over the selected cell or below the rows.
    virtual void ContextMenu(int x, int y, bool overRow) = 0;
};

// The messages plug-in's state with its one window, "MessageWindow", filling the host's plug-in
// pane: the messages and answers of the users picked in the organisation pane, one row a message
// with its answer, under the column header and beside the scroll bar. It follows the host's timer
// (every tick reloads the stores and keeps the selected entry in view), the host's date and
// font, and keeps its settings in the user's settings item. There is one at a time.
class MessageWindowState : public MailCommandWindow {
public:
    static const char kClassName[];
    static const int kHeaderHeight = 24;
    static const int kMinimumColumn = 10;

    // Registers the window class; 1, or 0 when it could not be registered.
    static int RegisterWindowClass(HINSTANCE instance);
    static void UnregisterWindowClass(HINSTANCE instance);
    static MessageWindowState* Current();

    MessageWindowState(HINSTANCE instance, HWND host, int32_t userId);
    // Frees the parts; the window is destroyed already (FinishChildWindow) or never made.
    ~MessageWindowState() override;
    MessageWindowState(const MessageWindowState&) = delete;
    MessageWindowState& operator=(const MessageWindowState&) = delete;

    // Creates the hidden window over the host's client area, its header, and starts the host
    // timer; the window, or null.
    HWND Create();
    // Writes the window's settings into the user's settings item and saves it (only for a
    // window that was created).
    void SaveSettings();
    HWND GetHwnd() const { return window_; }
    void SetCommands(MessageCommands* commands) { commands_ = commands; }

    LRESULT Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    // What the commands work on.
    HINSTANCE Instance() const { return instance_; }
    HWND Host() const { return host_; }
    int32_t UserId() const { return userId_; }
    MessageListModel& Model() { return model_; }
    MessageSettings& Settings() { return settings_; }
    const RowPainter& Painter() const { return painter_; }
    int SelectedRow() const { return selectedRow_; }
    int SelectedSide() const { return selectedSide_; }
    // The host's timer held while a dialog, a reload or a press works, however they nest: the
    // first hold stops it, the last resume starts it again.
    void HoldTimer() override;
    void ResumeTimer() override;
    // Reloads the stores and, when anything changed, the rows, keeping the selected entry.
    void Reload();
    // Selects the record's row (the empty row when it is gone) and brings it into view.
    void SelectRecord(const MessageRecord& record);
    void FollowRecord(const MessageRecord& record) override;
    // The first row selected and the list scrolled to its top.
    void SelectTop();
    // The list from its top with answers of the last days days.
    void ShowDisplayDays(int32_t days);
    // Scroll bar, layout, the list repainted, the tooltip.
    void RefreshView();
    // The main program's version: major in the high 16 bits, minor in the low 16 bits.
    uint32_t GetVersion() const { return version_; }
    NameCache& Names() { return names_; }
    // The stores' and attachment items' writes, with their notices and progress box.
    MessageWrites& Writes() { return writes_; }
    // The same writes as the commands' store operations.
    MessageOperations& Operations() { return operations_; }
    // After the mail settings dialog changed Settings(): only the mail values are written
    // into the stored item, which is loaded afresh, and the mail is configured again with
    // them. 1 saved, 0 not.
    int SaveMailSettings();
    // 1 when this user is the secretary of id.
    int IsSecretary(int32_t id) const;
    // 1 when this user may change what senderId wrote: the user's own, or as secretary.
    int MayEdit(int32_t senderId) const;
    bool MailOn() const override { return mail_.IsOn(); }
    void ShowUrgentNotices() override;
    // The record's row selected again, offset rows below the top; the empty last row when
    // it is gone (or null).
    void Reselect(const MessageRecord* record, int offset);
    // The view follows an entry that was at oldRow before a reload.
    void Follow(int oldRow, const MessageRecord& entry);
    // The text of a notice or list line: 256 bytes of whole characters, two lines at most.
    static std::string TextPreview(const char* text);
    // The tip of a cell (side 0 message, 1 answer).
    std::string TipText(const MessageRecord& record, int side) const;
    void InvalidateList();

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    LRESULT OnCreate();
    void CreateHeader();
    void StartTimer();
    void StopTimer();
    void OnTimer(WPARAM key);
    void OnCommand(unsigned id);
    void Print(bool settingsOnly);
    void EditMailSettings();
    int Tick();
    // The stores' refresh in bounded steps, so that a pick or a tick over thousands of users
    // never holds the desktop: a step now, the others at the step timer, the pass's end as a
    // tick's (expiry, a new day, notices).
    void BeginPass(bool pick);
    int StepPass();
    int FinishPass(int oldRows, bool hasEntry, const MessageRecord& remembered);
    bool PickAtTop() const;
    void ShowTop();
    void OnStep();
    bool Remember(MessageRecord* remembered) const;
    void FollowSelection(int oldRows, bool hasEntry, const MessageRecord& remembered);
    int DeleteExpired();
    void ApplyMailRecord();
    void OnRefreshNow();
    void StoreFetchedMail();
    void OnComplaintMail();
    void KeepSelection(int oldRows, int entryRow);
    void OnDateFormat(WPARAM eraBase, LPARAM pattern);
    void OnFontSize(WPARAM kind, LPARAM size);
    void OnSelectionChanged();
    void OnNotify(WPARAM wParam, LPARAM lParam);
    void OnSize();
    void Layout();
    void RefreshScrollBar(int keepPosition);
    void OnPaint();
    void RepaintHeader();
    void OnKeyDown(WPARAM key, LPARAM flags);
    void OnKeyUp(WPARAM key);
    void OnMouseMove(int x, int y);
    void OnLeftDown(int x, int y);
    void OnLeftUp();
    void OnRightDown(int x, int y);
    void OnVScroll(WPARAM request);
    void OnWheel(int delta);
    void CancelDrag();
    void EndDragHold();
    void SetLines(int lines);
    void SelectCell(int row, int side);
    void MoveSelection(int row);
    void ScrollTo(int code, int thumb);
    void OpenSelected();
    void RefreshTip();
    void InvalidateCell(int row, int side);

    bool Captured() const;
    int RowCount() const { return model_.GetListCount(); }
    int RowPixels() const { return painter_.RowHeight(lines_); }
    int HeaderHeight() const;
    int VisibleRows() const;
    int Position() const;
    ListSelection::View View() const;
    RowGeometry::Edges Edges() const;
    int RowAt(int y) const;
    int BoundaryAt(int y) const;

    // Quelm.DLL, the host's main window and the message window itself.
    HINSTANCE instance_;
    HWND host_;
    HWND window_ = nullptr;
    // The logged-on user and the host's version (part of the stored items' names).
    int32_t userId_;
    uint32_t version_;
    // The data messages to the host and the data service reached through them; the
    // organisation commands and the queries made of them; the users' names, kept.
    HostWindowSender data_;
    DataServiceLink link_;
    HostWindowQuerySender org_;
    HostQueries queries_;
    NameCache names_;
    // The stored settings item "Quelm" and the values read from it.
    UserSettings settingsItem_;
    MessageSettings settings_;
    // The shown users' messages and answers, sorted, and the rows they make.
    MessageListModel model_;
    ListModelRows rows_;
    // The parts: the row painter, the column header, the scroll bar and the tooltip.
    RowPainter painter_;
    std::unique_ptr<HeaderControl> header_;
    MessageScrollBar bar_;
    ToolTipWindow tip_;
    // Notices a new day, when the rows' dates are drawn again.
    DayTracker days_;
    // Quelm's commands (menus, dialogs), set once the plug-in made them; null before.
    MessageCommands* commands_ = nullptr;
    // The window has the host fire its timers after a write: it does not answer its own
    // refresh meanwhile.
    bool firingTimers_ = false;
    // The writes and their notices to the user, and the write commands built on them.
    WriteNotices notices_;
    MessageWrites writes_;
    WriteOperations operations_{writes_};
    // The mail worker and the mail menu's commands.
    MailLink mail_;
    MailCommands mailCommands_{*this};
    // Expired messages are looked for at each tick until the own store had entries to look at.
    bool expiryPending_ = true;

    // The key of the host timer that ticks the window.
    WPARAM timerKey_ = 0;
    // The entries the refresh's pass loaded so far, and whether a pick began it (its rows
    // then show from the top while the user has not moved, and are built afresh at its end).
    int passChanges_ = 0;
    bool passFromPick_ = false;
    // The host's timer is registered (between StartTimer and StopTimer), and the holds on it
    // that are not resumed yet; a drag of a row boundary holds it from its press to its end.
    bool timerOn_ = false;
    int timerHolds_ = 0;
    bool dragHold_ = false;
    // Text lines per row (the row height), and the height a drag or Shift+arrow started from,
    // given back when the drag is cancelled with the row selected then.
    int lines_ = 3;
    int savedLines_ = 3;
    int savedRow_ = 0;
    // The selected cell: its half (0 message, 1 answer) and its row.
    int selectedSide_ = 0;
    int selectedRow_ = 0;
    // A drag of a row boundary: the y it last took the height from.
    int dragY_ = 0;
    // The pointer's last place in the window, for the tooltip.
    int mouseX_ = 0;
    int mouseY_ = 0;
    // The wheel's turn not yet scrolled: a fine wheel sends parts of a notch.
    int wheelDelta_ = 0;
    // Enter went down in this window: only its release here opens the selected cell.
    bool enterDown_ = false;
    // No key is held: a tick while one is held is skipped, so the list does not change under
    // a repeating key.
    bool keyReleased_ = true;
    // The press was on a row boundary (a height drag), not on a cell.
    bool onBoundary_ = false;
    // A mouse button is held in the list: ticks wait until it is let go.
    bool buttonDown_ = false;
    // A tick runs: a host timer that a notice of it lets through is dropped.
    bool ticking_ = false;
    // The window was made and the settings read: only then are they saved.
    bool created_ = false;
};
