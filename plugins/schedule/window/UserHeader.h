#pragma once

#include "plugins/schedule/window/ScheduleWindow.h"
#include "plugins/schedule/model/UserHeaderModel.h"

class ButtonBlock;
class ShownUserList;

// What the user header tells the schedule window after a drop.
class UserHeaderHost {
public:
    virtual ~UserHeaderHost() = default;
    // The column of shown user source now stands at target; the shown-user list has moved.
    virtual void ColumnMoved(int source, int target) = 0;
    // The number of shown columns (and maybe the first one) changed.
    virtual void ColumnsResized() = 0;
};

// The strip of class "UserWndClass" above the schedule's columns: 50 blocks (ButtonBlock),
// one per shown column, naming the shown users from the list's first shown one. Dragging a
// block sideways reorders the columns; dragging a boundary between two blocks sets the
// width of all columns at once. The rules are UserHeaderModel's.
class UserHeader : public ScheduleWindow {
public:
    // From the blocks: a left press (wParam the block), and a move (wParam the key flags) or
    // a right press or release (wParam 2). lParam is the cursor in the header's coordinates.
    // They are the header's own, not the host messages of the same numbers.
    static const UINT UM_COLUMN_DRAG = WM_USER + 10;
    static const UINT UM_COLUMN_HOVER = WM_USER + 20;
    // The schedule window's commands after it scrolled the columns: by one to the left or
    // right, or to the scroll bar's position. Each makes the blocks read their users again.
    enum Command { kColumnLeft = 20, kColumnRight = 21, kColumnsScrolled = 100 };

    // shownCount is the shown-user list's number of visible columns. Neither users nor host
    // is owned.
    UserHeader(HINSTANCE instance, double shownCount, ShownUserList& users, UserHeaderHost& host);
    ~UserHeader() override;

    UserHeader(const UserHeader&) = delete;
    UserHeader& operator=(const UserHeader&) = delete;

    // The header's window at x, y in parent; 1 when created.
    int Create(int x, int y, int width, int height, HWND parent, int id);
    // The blocks read their users again (after the shown users or the first one changed).
    void Refresh();
    int GetColumnWidth() const { return model_.GetWidth(); }
    double GetShownCount() const { return model_.GetShownCount(); }

protected:
    LRESULT OnCreate(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnSize(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnCommand(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnUserMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnMouseMove(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnLButtonDown(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnLButtonUp(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnRButtonDown(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnRButtonUp(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnCaptureChanged(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    ButtonBlock* BlockAt(int index) const;
    // The title and icon of shown user entry on block.
    void Label(ButtonBlock& block, int entry);
    void LabelAll();
    // Every block at its column, shown while it stands within the shown count; resize gives
    // each the column width and the header's height too.
    void PlaceBlocks(bool resize);
    void SetCursorTo(int id);
    POINT ScreenPoint(LPARAM lParam) const;

    void Hover(LPARAM lParam);
    void Press(const ButtonBlock* block, LPARAM lParam);
    void MoveDragged(int screenX);
    void MoveResizeGuide(int screenX);
    void DrawGuide(HDC dc, const RECT& client);
    void Drop(int screenX);

    HINSTANCE instance_;
    ShownUserList& users_;
    UserHeaderHost& host_;
    UserHeaderModel model_;
    HICON icon_ = nullptr;  // the read-only mark, 64 x 64
    HFONT font_ = nullptr;  // the stock GUI font
};
