#pragma once

#include <windows.h>

#include "plugins/activity/model/ActivityCollection.h"
#include "plugins/activity/model/ActivitySettings.h"

// The pieces of the activity window that later work fills in, each behind a small interface
// with a stand-in until then:
//  - the list view: its rows painted, the mouse, the keys, the scroll bar, the row menu;
//  - the column header: its control, its font, the rows' order and its settings entries;
//  - the work on the selection and on single items: selection changes, the reload after a
//    re-logon, and the commands of the dialogs, the clipboard and printing.

class ActivityListPart : public ActivityListView {
public:
    // The window and its scroll-bar control, once both exist.
    virtual void Attach(HWND window, HWND scrollBar) = 0;
    virtual void Paint(HDC dc, const RECT& client) = 0;
    // WM_KEYDOWN and WM_KEYUP; the mouse messages over the list; WM_VSCROLL.
    virtual void Key(UINT message, WPARAM key) = 0;
    virtual void Mouse(UINT message, WPARAM flags, int x, int y) = 0;
    virtual void Scroll(WPARAM request) = 0;
    // The row popup menu at a point of the window.
    virtual void RowMenu(int x, int y) = 0;
    // A row-height drag in progress is cancelled.
    virtual void CancelDrag() = 0;
    // Whether the scroll bar shows (the list is longer than the window).
    virtual bool ScrollBarShown() const = 0;
    // The list font changed.
    virtual void SetFont(HFONT font) = 0;
};

class ActivityHeaderPart : public ActivityRowOrder, public HeaderSettings {
public:
    // The header control over rect; null when it cannot be made.
    virtual HWND Create(HWND parent, const RECT& rect) = 0;
    // The font size 1-5 of the host; the header's font height.
    virtual int SetFontLevel(int level) = 0;
};

class ActivityWork {
public:
    virtual ~ActivityWork() = default;
    // UM_SELECTION_CHANGED: an id picked (add 1) or dropped (0) in the organisation pane.
    virtual void SelectionChanged(WPARAM add, LPARAM id) = 0;
    // UM_RELOGON: the user's level, section and selection read again.
    virtual void Reload() = 0;
    // A command of the dialogs, the clipboard or printing (WM_COMMAND's id and lParam).
    virtual void Command(int command, LPARAM lParam) = 0;
};

// The stand-ins: a list that paints nothing and keeps the scroll bar's range, a header strip of
// the header's class and place, and work that leaves everything as it is.
class StandInList : public ActivityListPart {
public:
    void Attach(HWND window, HWND scrollBar) override;
    void SetScrollMax(int max) override;
    void Repaint() override;
    void Paint(HDC, const RECT&) override {}
    void Key(UINT, WPARAM) override {}
    void Mouse(UINT, WPARAM, int, int) override {}
    void Scroll(WPARAM) override {}
    void RowMenu(int, int) override {}
    void CancelDrag() override {}
    bool ScrollBarShown() const override { return true; }
    void SetFont(HFONT) override {}

private:
    HWND window_ = nullptr;
    HWND scrollBar_ = nullptr;
};

class StandInHeader : public ActivityHeaderPart {
public:
    explicit StandInHeader(HINSTANCE instance) : instance_(instance) {}
    HWND Create(HWND parent, const RECT& rect) override;
    int SetFontLevel(int level) override;
    int Compare(const ActivityItem&, const ActivityItem&) override { return 0; }
    void Load(const UserSettings&) override {}
    void Save(UserSettings*) const override {}

private:
    HINSTANCE instance_;
};

class StandInWork : public ActivityWork {
public:
    void SelectionChanged(WPARAM, LPARAM) override {}
    void Reload() override {}
    void Command(int, LPARAM) override {}
};
