#pragma once
// The two panes of the selector container: a column of 20-pixel rows, each a WndButton with
// an ArrowButton at its right end. SectionWnd shows the path, UserWnd the shown section's
// entries with a scroll bar. Rows are only added, never removed; unused rows are hidden.
// The panes hand their form to the buttons they make.

#include <windows.h>

#include <functional>
#include <memory>
#include <vector>

#include "foundation/WindowObject.h"
#include "host/orgselect/ArrowButton.h"
#include "host/orgselect/ScrollPanel.h"
#include "host/orgselect/WndButton.h"

class OrgCommandSender;

class SelectorPane : public WindowObject {
public:
    SelectorPane(HINSTANCE instance, OrgCommandSender& sender, SelectorForm form);
    ~SelectorPane() override;

    // 1 when the window was created.
    int Create(const char* className, HWND parent, const RECT& place);

    int RowCount() const { return static_cast<int>(rows_.size()); }
    WndButton& RowButton(int row) { return *rows_[row]; }
    ArrowButton& RowArrow(int row) { return *arrows_[row]; }
    // Appends one row; 1 when both buttons were created.
    virtual int AddRow() = 0;
    virtual void InvalidateRows();

protected:
    LRESULT OnCommand(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnSize(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnCreate(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

    int AddRowAt(int y, int width, int rowCommand, int arrowCommand);

    HINSTANCE instance_;
    OrgCommandSender& sender_;
    SelectorForm form_;

private:
    HBITMAP LoadPaneBitmap(int id) const;

    HBITMAP user_;
    HBITMAP arrow_;
    HBITMAP arrowPressed_;
    HBITMAP section_;
    HBITMAP currentSection_;
    std::vector<std::unique_ptr<WndButton>> rows_;
    std::vector<std::unique_ptr<ArrowButton>> arrows_;
};

// The path from the root to the shown section.
class SectionWnd : public SelectorPane {
public:
    using SelectorPane::SelectorPane;
    int Create(HWND parent, const RECT& place)
    {
        return SelectorPane::Create("Lunnet_SectionWnd", parent, place);
    }
    int AddRow() override;
};

// The shown section's users and child sections.
class UserWnd : public SelectorPane {
public:
    UserWnd(HINSTANCE instance, OrgCommandSender& sender, SelectorForm form,
            std::function<void()> onScrolled);
    int Create(HWND parent, const RECT& place)
    {
        return SelectorPane::Create("Lunnet_UserWnd", parent, place);
    }
    int AddRow() override;
    void InvalidateRows() override;
    ScrollPanel& Scroll() { return scroll_; }

protected:
    LRESULT OnCreate(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnVScroll(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    ScrollPanel scroll_;
    std::function<void()> onScrolled_;
};
