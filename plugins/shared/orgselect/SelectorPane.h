#pragma once
// The panes of a selector: a column of 20-pixel rows, each a row button with an arrow button
// at its right end. A path pane shows the way from the root to the shown section, a list pane
// the shown section's entries with a scroll bar. Rows are only added, never removed, and are
// made hidden: placing a row shows it, in one move; rows the layout does not need are hidden.
// The buttons report to the pane's parent directly.
//
// SelectorPaneOf and ListPaneOf are one piece of code over whichever window-object variant and
// buttons the module's selector has: the program's SelectorSectionWnd and SelectorUserWnd below,
// the messages plug-in's six panes in plugins/shared/selector.

#include <windows.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/GdiOwners.h"
#include "foundation/WindowObject.h"
#include "plugins/shared/orgselect/ArrowButton.h"
#include "plugins/shared/orgselect/OrgTreeModel.h"
#include "plugins/shared/orgselect/ScrollPanel.h"
#include "plugins/shared/orgselect/SelectorDrawing.h"
#include "plugins/shared/orgselect/WndButton.h"

class OrgCommandSender;

// A row's ids and name on its two buttons, its open mark on the row button.
inline void BindRow(CommandItem& button, CommandItem& arrow, const RowPlacement& row)
{
    button.id = row.id;
    button.name = row.name;
    button.current = row.current;
    arrow.id = row.id;
    arrow.name = row.name;
}

// Moves a button or bar to {x, y, width, height} in its parent and shows it, unless it is
// shown there already: a scroll step keeps every row where it was, and under the window system
// each move is a round trip even when nothing moves.
inline void PlaceShown(HWND window, int x, int y, int width, int height)
{
    RECT now = {};
    GetWindowRect(window, &now);
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&now), 2);
    const bool shown = (GetWindowLongA(window, GWL_STYLE) & WS_VISIBLE) != 0;
    if (shown && now.left == x && now.top == y && now.right - now.left == width &&
        now.bottom - now.top == height) {
        return;
    }
    SetWindowPos(window, nullptr, x, y, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

template <class Window, class Row, class Arrow>
class SelectorPaneOf : public Window {
public:
    static const int kRowHeight = OrgTreeModel::kRowHeight;
    static const int kArrowWidth = OrgTreeModel::kButtonWidth;

    // Loads the pane's pictures; its buttons borrow them.
    SelectorPaneOf(HINSTANCE instance, const SelectorPictures& ids)
        : instance_(instance), ids_(ids), bitmaps_(instance, ids)
    {
    }

    // Registers the pane's class (the variant's default class) and creates the pane visible at
    // place. 1 when the window was created.
    int Create(const char* className, HWND parent, const RECT& place)
    {
        return Window::Create(className, className, WS_CHILD | WS_VISIBLE, place.left, place.top,
                              place.right - place.left, place.bottom - place.top, parent, nullptr,
                              instance_, nullptr, nullptr, 1);
    }

    int RowCount() const { return static_cast<int>(rows_.size()); }
    Row& RowButton(int row) { return *rows_[row]; }
    Arrow& RowArrow(int row) { return *arrows_[row]; }

    // Appends one row where the pane's kind puts it; 1 when both buttons were created.
    virtual int AddRow() = 0;
    // Adds rows until the pane has count of them.
    void AddRows(int count)
    {
        while (RowCount() < count && AddRow() == 1) {
        }
    }
    // Deletes both buttons of every row; each destroys its window.
    void DeleteRows()
    {
        rows_.clear();
        arrows_.clear();
    }
    // Both buttons of every row, erased.
    virtual void InvalidateRows()
    {
        for (int i = 0; i < RowCount(); ++i) {
            InvalidateRect(rows_[i]->GetHwnd(), nullptr, TRUE);
            InvalidateRect(arrows_[i]->GetHwnd(), nullptr, TRUE);
        }
    }

    // Binds, places and shows the rows the model laid out, as many as the pane has; hides the
    // rest. Both buttons of a row carry its id; the row button its name. Placement is
    // RowPlacement or a form's row that extends it, bound by that form's BindRow.
    template <class Placement>
    void PlaceRows(const std::vector<Placement>& rows)
    {
        const int placed = std::min(static_cast<int>(rows.size()), RowCount());
        for (int i = 0; i < placed; ++i) {
            PlaceRow(i, rows[i]);
        }
        for (int i = placed; i < RowCount(); ++i) {
            ShowWindow(rows_[i]->GetHwnd(), SW_HIDE);
            ShowWindow(arrows_[i]->GetHwnd(), SW_HIDE);
        }
    }
    // Row i is drawn pressed when marks[i] is set; rows past the marks are released.
    void SetMarks(const std::vector<char>& marks)
    {
        for (int i = 0; i < RowCount(); ++i) {
            rows_[i]->Item().pressed = i < static_cast<int>(marks.size()) ? marks[i] : 0;
        }
    }

protected:
    // A path pane's rows: y = 20 x row, one pixel lower after the first, under the frame of
    // the row above; the row button leaves room for the arrow.
    int AddPathRow(int rowCommand, int arrowCommand)
    {
        const int index = RowCount();
        const int y = kRowHeight * index + (index >= 1 ? 1 : 0);
        return AddRowAt(y, ClientWidth() - kArrowWidth, rowCommand, arrowCommand);
    }
    // A list pane's rows: y = 20 x row, the row button inset from the right edge.
    int AddListRow(int inset, int rowCommand, int arrowCommand)
    {
        return AddRowAt(kRowHeight * RowCount(), ClientWidth() - inset, rowCommand, arrowCommand);
    }

    virtual std::unique_ptr<Row> MakeRowButton() = 0;
    virtual std::unique_ptr<Arrow> MakeArrow() = 0;

    HINSTANCE instance_;
    SelectorPictures ids_;

private:
    int ClientWidth() const
    {
        RECT client;
        GetClientRect(this->GetHwnd(), &client);
        return client.right;
    }

    int AddRowAt(int y, int width, int rowCommand, int arrowCommand)
    {
        std::unique_ptr<Row> row = MakeRowButton();
        std::unique_ptr<Arrow> arrow = MakeArrow();
        WndButtonAction::Pictures pictures;
        pictures.user = bitmaps_.user;
        pictures.currentSection = bitmaps_.currentSection;
        pictures.section = bitmaps_.section;
        pictures.ids = ids_;
        pictures.pane = &bitmaps_;
        if (row->Create(this->GetHwnd(), 0, y, width, kRowHeight, rowCommand, pictures) == 0 ||
            arrow->Create(this->GetHwnd(), ClientWidth() - kArrowWidth, y, kArrowWidth, kRowHeight,
                          arrowCommand, bitmaps_.arrowPressed, bitmaps_.arrow, &bitmaps_) == 0) {
            return 0;
        }
        rows_.push_back(std::move(row));
        arrows_.push_back(std::move(arrow));
        return 1;
    }

    template <class Placement>
    void PlaceRow(int index, const Placement& row)
    {
        BindRow(rows_[index]->Item(), arrows_[index]->Item(), row);
        PlaceShown(rows_[index]->GetHwnd(), 0, row.y, row.buttonWidth, kRowHeight);
        if (row.arrowShown) {
            PlaceShown(arrows_[index]->GetHwnd(), row.arrowX, row.y, kArrowWidth, kRowHeight);
        } else {
            ShowWindow(arrows_[index]->GetHwnd(), SW_HIDE);
        }
    }

    // Declared before the rows: the buttons go first, then the pictures they borrow.
    PaneBitmaps bitmaps_;
    std::vector<std::unique_ptr<Row>> rows_;
    std::vector<std::unique_ptr<Arrow>> arrows_;
};

// A list pane: the pane with its scroll bar at the right edge, made with the pane. A scroll
// request moves the bar, tells the owner (which lays the rows out again for the new position)
// and repaints its rows.
template <class Pane>
class ListPaneOf : public Pane {
public:
    template <class... PaneArguments>
    explicit ListPaneOf(std::function<void()> onScrolled, PaneArguments&&... arguments)
        : Pane(std::forward<PaneArguments>(arguments)...),
          scroll_(this->instance_),
          onScrolled_(std::move(onScrolled))
    {
    }

    ScrollPanel& Scroll() { return scroll_; }

    // The empty area below the rows erased, the rows repainted without erasing, the scroll bar
    // erased.
    void Refresh()
    {
        RECT below;
        GetClientRect(this->GetHwnd(), &below);
        below.top = Pane::kRowHeight * this->RowCount();
        if (below.top < below.bottom) {
            InvalidateRect(this->GetHwnd(), &below, TRUE);
        }
        for (int i = 0; i < this->RowCount(); ++i) {
            InvalidateRect(this->RowButton(i).GetHwnd(), nullptr, FALSE);
            InvalidateRect(this->RowArrow(i).GetHwnd(), nullptr, FALSE);
        }
        InvalidateRect(scroll_.GetHwnd(), nullptr, TRUE);
    }
    void InvalidateRows() override { Refresh(); }

    // Shows the rows the model laid out, and the scroll bar where they do not all fit; hides
    // the pane when the model shows none.
    template <class Placement>
    void PlaceList(const PanePlacement<Placement>& pane)
    {
        if (!pane.shown) {
            ShowWindow(this->GetHwnd(), SW_HIDE);
            return;
        }
        ShowWindow(this->GetHwnd(), SW_SHOW);
        this->PlaceRows(pane.rows);
        if (!pane.scrollShown) {
            ShowWindow(scroll_.GetHwnd(), SW_HIDE);
            return;
        }
        PlaceShown(scroll_.GetHwnd(), pane.scrollX, 0, Pane::kArrowWidth, pane.scrollHeight);
    }

protected:
    LRESULT OnCreate(HWND hwnd, UINT, WPARAM, LPARAM) override
    {
        // The pane is bound already: the scroll bar is placed from its client area.
        return scroll_.Create(hwnd) == 1 ? 0 : -1;
    }
    // Only the row buttons are repainted: the bar redrew itself as it moved, and an arrow
    // looks the same whichever row it serves. A step of fewer rows than the pane shows moves
    // the rows' pixels with their entries and repaints only the rows whose pixels did not come
    // from a row that looked as they do now: under the window system every row's paint is
    // several round trips to its server, which a loaded machine makes slow.
    LRESULT OnVScroll(HWND, UINT, WPARAM wParam, LPARAM) override
    {
        const int before = scroll_.State().position;
        if (scroll_.OnVScroll(wParam) != 1) {
            return 0;
        }
        const int moved = scroll_.State().position - before;
        const std::vector<Look> looks = MoveRowPixels(moved);
        if (onScrolled_) {
            onScrolled_();
        }
        for (int i = 0; i < this->RowCount(); ++i) {
            if (KeepsMovedPixels(looks, i, moved)) {
                continue;
            }
            InvalidateRect(this->RowButton(i).GetHwnd(), nullptr, FALSE);
            if (!looks.empty()) {
                InvalidateRect(this->RowArrow(i).GetHwnd(), nullptr, FALSE);
            }
        }
        return 0;
    }

private:
    using Item = std::decay_t<decltype(std::declval<Pane&>().RowButton(0).Item())>;
    // What a row draws from: its entry and marks, its width and whether its arrow shows; and
    // whether its place missed the moved pixels (they came from outside the rows or from a
    // covered part of the screen).
    struct Look {
        Item item;
        int width = 0;
        int shown = 0;
        int arrow = 0;
        int missed = 0;
    };

    Look LookOf(int row)
    {
        Look look;
        const HWND button = this->RowButton(row).GetHwnd();
        RECT place = {};
        GetWindowRect(button, &place);
        look.item = this->RowButton(row).Item();
        look.width = place.right - place.left;
        look.shown = IsWindowVisible(button) ? 1 : 0;
        look.arrow = IsWindowVisible(this->RowArrow(row).GetHwnd()) ? 1 : 0;
        return look;
    }

    int ShownRows()
    {
        int shown = 0;
        while (shown < this->RowCount() && IsWindowVisible(this->RowButton(shown).GetHwnd())) {
            ++shown;
        }
        return shown;
    }

    // A row held down draws sunken whatever entry it shows: its pixels must not move.
    bool RowHoldsCapture()
    {
        const HWND captured = GetCapture();
        for (int i = 0; captured != nullptr && i < this->RowCount(); ++i) {
            if (this->RowButton(i).GetHwnd() == captured) {
                return true;
            }
        }
        return false;
    }

    // Moves the shown rows' pixels (buttons and arrows, left of the bar) up by moved rows, or
    // down for a negative step, after any pending paint, and gives the rows' looks before the
    // scroll; nothing when the step is not smaller than the rows shown or no bar shows.
    std::vector<Look> MoveRowPixels(int moved)
    {
        const int shown = ShownRows();
        if (moved == 0 || std::abs(moved) >= shown || !IsWindowVisible(scroll_.GetHwnd()) ||
            RowHoldsCapture()) {
            return {};
        }
        const HWND pane = this->GetHwnd();
        RedrawWindow(pane, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        RECT bar = {};
        GetWindowRect(scroll_.GetHwnd(), &bar);
        MapWindowPoints(nullptr, pane, reinterpret_cast<POINT*>(&bar), 2);
        const RECT area = {0, 0, bar.left, shown * Pane::kRowHeight};
        const GdiRegion missed(CreateRectRgn(0, 0, 0, 0));
        if (missed == nullptr) {
            return {};
        }
        std::vector<Look> looks;
        for (int i = 0; i < shown; ++i) {
            looks.push_back(LookOf(i));
        }
        if (ScrollWindowEx(pane, 0, -moved * Pane::kRowHeight, &area, &area, missed, nullptr, 0) ==
            ERROR) {
            // Nothing is known of the pixels: every row is painted.
            for (Look& look : looks) {
                look.missed = 1;
            }
        }
        for (int i = 0; i < shown; ++i) {
            const RECT place = {0, i * Pane::kRowHeight, area.right, (i + 1) * Pane::kRowHeight};
            looks[i].missed = looks[i].missed || RectInRegion(missed, &place) ? 1 : 0;
        }
        return looks;
    }

    // 1 when row i now shows what the row whose pixels moved into it showed.
    int KeepsMovedPixels(const std::vector<Look>& looks, int i, int moved)
    {
        const int from = i + moved;
        const int count = static_cast<int>(looks.size());
        if (i >= count || from < 0 || from >= count || looks[i].missed || !looks[from].shown) {
            return 0;
        }
        const Look now = LookOf(i);
        const Look& was = looks[from];
        return now.shown && now.width == was.width && now.arrow == was.arrow &&
                       SameRowLook(now.item, was.item)
                   ? 1
                   : 0;
    }

    ScrollPanel scroll_;
    std::function<void()> onScrolled_;
};

// The program's panes. enabled: the selector's on flag, which the row buttons read at every
// paint; null where the selector is always on.
class SelectorPane : public SelectorPaneOf<WindowObject, WndButton, ArrowButton> {
public:
    SelectorPane(HINSTANCE instance, OrgCommandSender& sender, SelectorForm form,
                 const int* enabled = nullptr);

protected:
    LRESULT OnCommand(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnSize(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnCreate(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    std::unique_ptr<WndButton> MakeRowButton() override;
    std::unique_ptr<ArrowButton> MakeArrow() override;

    OrgCommandSender& sender_;
    SelectorForm form_;
    const int* enabled_;
};

// The path from the root to the shown section.
class SelectorSectionWnd : public SelectorPane {
public:
    using SelectorPane::SelectorPane;
    int Create(HWND parent, const RECT& place)
    {
        return SelectorPane::Create("Lunnet_SectionWnd", parent, place);
    }
    int AddRow() override;
};

// The shown section's users and child sections.
class SelectorUserWnd : public ListPaneOf<SelectorPane> {
public:
    SelectorUserWnd(HINSTANCE instance, OrgCommandSender& sender, SelectorForm form,
                    std::function<void()> onScrolled, const int* enabled = nullptr)
        : ListPaneOf<SelectorPane>(std::move(onScrolled), instance, sender, form, enabled)
    {
    }
    int Create(HWND parent, const RECT& place)
    {
        return SelectorPane::Create("Lunnet_UserWnd", parent, place);
    }
    int AddRow() override;
};
