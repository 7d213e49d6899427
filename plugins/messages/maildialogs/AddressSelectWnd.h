#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "foundation/GdiOwners.h"
#include "plugins/shared/orgselect/CommandItem.h"
#include "plugins/messages/mailforms/AddressBook.h"
#include "plugins/shared/datalink/DataServiceLink.h"
#include "plugins/shared/selector/QuelmPanes.h"

class DataMessageSender;

// The address book control of the mail dialogs (window class "LUNNET_SelectUser"): a path of
// tabs above a list of tabs or entries (AddressBookView), in the list view (24) or the
// syllabary view (25). A click on an entry sends its address and name to the owner while the
// control is enabled; the right-button menu registers, changes and deletes entries (the
// address form) and switches the view. The book is written back after every change.
class AddressSelectWnd {
public:
    static const char kClassName[];

    // The book's data messages go through sender, which outlives the control.
    explicit AddressSelectWnd(DataMessageSender& sender);
    ~AddressSelectWnd();
    AddressSelectWnd(const AddressSelectWnd&) = delete;
    AddressSelectWnd& operator=(const AddressSelectWnd&) = delete;

    // Sets the view and loads the user's book once. showOnly 1 shows the window; otherwise
    // registers the class (the window comes from a dialog template). 1, or 0 when the book
    // could not be loaded.
    int Create(HWND host, HINSTANCE instance, int userId, int view, int showOnly);
    // Puts the object into the control's window data, so that its procedure finds it.
    void BindToControl(HWND dialog, int controlId);
    // The receiver of UM_ADDRESS_TEXT, set once.
    void SetOwner(HWND owner);
    // Makes the two panes in the window and shows the book's first tab.
    void OnCreate(HWND window);

    int View() const { return view_; }
    int Enabled() const { return enabled_; }
    HWND GetHwnd() const { return window_; }
    AddressBook& Book() { return *book_; }
    BookSectionWnd& PathPane() { return *pathPane_; }
    BookUserWnd& ListPane() { return *listPane_; }
    const std::vector<int>& PathIds() const { return bookPath_; }
    const std::vector<int>& RowIds() const { return bookRows_; }

    // Menu commands (WM_COMMAND of the control).
    static const int kRegisterCommand = 21;
    static const int kChangeCommand = 22;
    static const int kDeleteCommand = 23;

    // The address form's OK: files a new entry (kRegisterCommand) or replaces the entry last
    // right-clicked (kChangeCommand), shows the result and saves the book.
    void FileEntry(int command, const AddressBookEntry& entry);
    // The entry commands 22 and 23 act on.
    int EditedEntry() const { return editedEntry_; }

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    void OnCommand(int command, const CommandItem* item);
    void ShowMenu(WPARAM wParam, LPARAM lParam);
    void OnShow(BOOL shown);
    void OnSize();
    void OnPaint(HWND hwnd);
    void SendAddress(int entry);
    void AskDelete();

    // Path and list of tab, the list from its top, both panes repainted.
    void Refresh(int tab);
    void PlacePath();
    void PlaceList();
    void Repaint();
    RECT Client() const;

    std::unique_ptr<DataServiceLink> link_;
    int view_ = 25;
    HWND host_ = nullptr;
    HINSTANCE instance_ = nullptr;
    HWND window_ = nullptr;
    HWND owner_ = nullptr;
    std::unique_ptr<BookSectionWnd> pathPane_;
    std::unique_ptr<BookUserWnd> listPane_;
    std::vector<int> bookPath_;
    std::vector<int> bookRows_;
    int currentTab_ = 0;
    int editedEntry_ = 0;
    std::unique_ptr<AddressBook> book_;
    GdiBrush background_;
    int enabled_ = 1;
};
