#pragma once

#include <windows.h>

#include <vector>

#include "plugins/messages/view/HeaderModel.h"

class HeaderControl;

// One button of the header, subclassed: its mouse goes to the strip, it draws its sort mark.
// The button window's user data holds the record.
struct HeaderButton {
    HeaderControl* control;
    HWND window;
    WNDPROC buttonProc;  // the button class's procedure that the subclass replaced
    int column;
};

// The column header above the message list ("Quelm_HeaderControl"): a strip of push buttons,
// one per column of the rows' header line, laid out by weights. A boundary is dragged to
// resize its two columns or double-clicked to even them; a click makes a column the sort key
// (a second click reverses it), as does the sort menu on the right button. Each change goes to
// the parent as WM_NOTIFY (MessageWindowNotify). The rules are HeaderModel's.
class HeaderControl {
public:
    static const char kClassName[];

    // Registers the class (once) and creates the strip at (0, 0, width, height) in parent.
    HeaderControl(HINSTANCE module, HWND parent, int width, int height, int minimumWidth,
                  int notifyId);
    ~HeaderControl();
    HeaderControl(const HeaderControl&) = delete;
    HeaderControl& operator=(const HeaderControl&) = delete;

    // A weight below 1 is refused (false).
    bool AddColumn(const char* title, int weight, bool sortable);
    // Moves the strip to (0, y, width, height) and lays the columns out over the width.
    void Resize(int width, int y);
    int GetWeight(int column) const { return model_.Weight(column); }
    int GetColumnWidth(int column) const;
    int GetHeight() const;
    void SetFont(HFONT font);
    int SetSortColumn(int column, int state);
    void RedrawSortMarks();
    void Redraw();
    int HasCapture() const;
    int GetMouseMode() const { return model_.MouseModeNow(); }
    int ColumnCount() const { return model_.ColumnCount(); }
    HWND GetHwnd() const { return strip_; }
    HWND GetButton(int column) const;

private:
    static LRESULT CALLBACK StripProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT OnButtonMessage(HeaderButton& button, UINT message, WPARAM wParam,
                                   LPARAM lParam);
    LRESULT OnStripMessage(UINT message, WPARAM wParam, LPARAM lParam);

    LRESULT OnMouseMove(int column, LPARAM lParam);
    LRESULT OnLeftDown(int column);
    LRESULT OnLeftUp(int column, LPARAM lParam);
    LRESULT OnDoubleClick(int column);
    LRESULT OnRightUp(int column);
    LRESULT OnCommand(WPARAM command, int column);
    void Cancel();
    // Moves the buttons to the model's widths, repaints the marks it names and sends its
    // notifications.
    void Apply(const HeaderModel::Reply& reply, int column, LPARAM position);
    void Notify(unsigned code, WPARAM low, LPARAM lParam);
    void PlaceButtons();
    void DrawSortMark(const HeaderButton& button) const;
    bool IsPushed(int column) const;

    HINSTANCE module_;  // Quelm.DLL: the class, the cursors
    HWND parent_;       // the message window, told of the columns' changes
    // The strip's size.
    int width_;
    int height_;
    int notifyId_;                        // the strip's id in its notifications
    HeaderModel model_;                   // the columns' weights, widths, sorts and drags
    std::vector<HeaderButton*> buttons_;  // one per column, owned
    HWND strip_ = nullptr;                // "Quelm_HeaderControl"; null until made
    // Over a boundary, and while one is dragged.
    HCURSOR boundaryCursor_;
    HCURSOR draggingCursor_;
};
