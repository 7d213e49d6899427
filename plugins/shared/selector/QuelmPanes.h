#pragma once
// The six panes of the messages plug-in's two selector controls, on the 15-slot window objects:
// rows of 20 pixels, each a row button with a 16-pixel arrow button at the right, and for the
// list panes a scroll bar. Path panes put a row after the first one pixel lower; list panes
// inset their row buttons for the arrow. Every pane loads bitmaps 2001, 2002, 2005 and 2007.
//
// Each pane's class name, rows, commands, inset and handling of WM_SIZE and WM_COMMAND are
// one row of the kinds' table in QuelmPanes.cpp:
//   QuelmCustomSectionWnd, QuelmCustomUserWnd: the recipient selector's favourites path and list
//     ("Lunnet_CustomSectionWnd", "Lunnet_CustomUserWnd"; rows 5 and 6);
//   AddressSectionWnd, AddressUserWnd: its organisation path and list
//     ("Lunnet_AddressSectionWnd", "Lunnet_AddressUserWnd"; rows 1 and 3);
//   BookSectionWnd, BookUserWnd: the address book's path and list, under the same class
//     names as the two before (rows 1 and 3).
//
// The recipient panes' rows are QuelmWndButtons, the address book's BookWndButtons. A list
// pane's scroll request moves its bar and calls the owner back, which lays the rows out again
// for the new position and marks them; then the pane refreshes.

#include <windows.h>

#include <functional>
#include <memory>

#include "plugins/shared/orgselect/SelectorPane.h"
#include "plugins/shared/quelmwindow/QuelmWindow.h"
#include "plugins/shared/selector/QuelmArrowButton.h"

class OrgCommandSender;

// A pane's kind: one row of the table above.
struct QuelmPaneKind {
    const char* className;
    int listPane;  // 1: a list pane with its scroll bar, 0: a path pane
    int rowCommand;
    int arrowCommand;
    int inset;         // list panes: the row button's width is the pane's less this
    int bookRows;      // 1: BookWndButton rows
    int sizeAddsRows;  // WM_SIZE adds rows until they fill the pane
    int sizeHandled;   // WM_SIZE returns 0 (without adding rows)
    int forwardsCommands;
};

using QuelmPaneBase = SelectorPaneOf<QuelmWindow, WndButtonOf<QuelmWindow>, QuelmArrowButton>;

class QuelmPane : public QuelmPaneBase {
public:
    // sender: where recipient rows ask whether an entry is a section; bookEnabled: the
    // address book control's enabled flag for its rows (null elsewhere).
    QuelmPane(const QuelmPaneKind& kind, HINSTANCE instance, OrgCommandSender* sender,
              const int* bookEnabled);

    // Registers the pane's class and creates it visible at (x, y). 1 when created.
    int Create(HWND parent, int x, int y, int width, int height);
    int AddRow() override;

protected:
    LRESULT OnCommand(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnSize(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    std::unique_ptr<WndButtonOf<QuelmWindow>> MakeRowButton() override;
    std::unique_ptr<QuelmArrowButton> MakeArrow() override;

private:
    const QuelmPaneKind& kind_;
    OrgCommandSender* sender_;
    const int* bookEnabled_;
};

using QuelmListPane = ListPaneOf<QuelmPane>;

// The recipient selector's favourites path: "いつもの" and an open list.
class QuelmCustomSectionWnd : public QuelmPane {
public:
    QuelmCustomSectionWnd(HINSTANCE instance, OrgCommandSender& sender);
};

// The three favourites lists, or an open list's members.
class QuelmCustomUserWnd : public QuelmListPane {
public:
    QuelmCustomUserWnd(HINSTANCE instance, OrgCommandSender& sender,
                       std::function<void()> onScrolled);
};

// The recipient selector's organisation path.
class AddressSectionWnd : public QuelmPane {
public:
    AddressSectionWnd(HINSTANCE instance, OrgCommandSender& sender);
};

// The shown section's users and child sections.
class AddressUserWnd : public QuelmListPane {
public:
    AddressUserWnd(HINSTANCE instance, OrgCommandSender& sender, std::function<void()> onScrolled);
};

// The address book's path of tabs.
class BookSectionWnd : public QuelmPane {
public:
    BookSectionWnd(HINSTANCE instance, const int* enabled);
};

// The address book's tabs or entries.
class BookUserWnd : public QuelmListPane {
public:
    BookUserWnd(HINSTANCE instance, const int* enabled, std::function<void()> onScrolled);
};
