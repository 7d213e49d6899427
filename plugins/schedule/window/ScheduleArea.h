#pragma once

#include "plugins/schedule/window/ScheduleWindow.h"
#include "plugins/schedule/model/AreaDrag.h"

#include <memory>

class ScheduleMainWindow;
class TipWindow;

// The appointment area, the window of class "ScheduleWndClass" under the user header: the
// main window paints its columns; the area turns the mouse into selection, drags that move,
// resize and copy boxes (AreaDrag's rules), the popup menus whose commands the main window
// carries out, and the balloon tips.
class ScheduleArea : public ScheduleWindow {
public:
    // The timer that starts a drag and shows the hover tip.
    static const UINT_PTR kTimer = 1;

    ScheduleArea(ScheduleMainWindow& main, HINSTANCE instance);
    ~ScheduleArea() override;

    ScheduleArea(const ScheduleArea&) = delete;
    ScheduleArea& operator=(const ScheduleArea&) = delete;

    int CreateArea(HWND parent, const RECT& place, int id);
    // The selected box in area coordinates (the scroll offset included); the main window
    // tells it after the selection changed.
    void SetSelectedBox(const BoxRect& box) { selectedBox_ = box; }
    void HideTips();

protected:
    LRESULT OnCreate(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnPaint(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnLButtonDown(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnLButtonUp(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnRButtonDown(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnMouseMove(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnTimer(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnCaptureChanged(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void CreateMenus();
    void CreateTips(HWND hwnd);
    // Selects under a client point when it is not on the selected box; 1 when the box changed.
    int SelectUnder(int x, int y);
    void StartDrag();
    void DragTo(int x, int y);
    void ShowDragTips(const AreaDrag::Target& target);
    void Drop(int x, int y);
    void ShowHoverTip(POINT screen);
    void EndDrag();
    void SetCursorFor(int cursor);
    int CursorOver(int x, int y, int captured);
    // Draws (or, drawn again, erases) the focus frame, clamped as it is drawn.
    void XorFrame(const BoxRect& frame);
    RECT FrameRect(const BoxRect& frame) const;
    void OpenMenu(int x, int y);

    ScheduleMainWindow& main_;       // paints the columns and carries the commands out
    HINSTANCE instance_;             // Dravik.DLL: the menus' texts and the cursors
    BoxRect selectedBox_;            // the selected box, as the main window last told it
    AreaDrag::Selection selection_;  // the selected record at the press
    AreaDrag::Press press_;          // its edge is the drag mode (kOutside: none chosen yet)
    AreaDrag::Target target_;        // the frame drawn last
    int selectionChanged_ = 0;       // the press selected another box, or a frame was drawn
    int dragging_ = 0;               // the drag holds the host's data timer off
    int pressed_ = 0;                // the mouse is captured by a press on the selected box
    int frameDrawn_ = 0;             // the drag's frame is on the screen: drawn again, it goes
    int tipsVisible_ = 0;            // the drag's start and end tips show
    int tipsPending_ = 0;            // the frame moved since the tips were placed
    int hoverMoved_ = 0;             // the pointer moved since the hover tip was placed
    int downX_ = -1;                 // the press's client x
    POINT hoverPoint_ = {-1, -1};    // screen point of the last tick
    POINT lastPoint_ = {-1, -1};     // client point of the last move or press
    HMENU menus_[3] = {};            // the popup menus, by AreaMenu::Kind
    // The balloon tips: a drag's start and end times, and the box under the pointer.
    std::unique_ptr<TipWindow> startTip_;
    std::unique_ptr<TipWindow> endTip_;
    std::unique_ptr<TipWindow> hoverTip_;
};
