/*
 * Drives an address book control made of two panes, a path above a scrolling list. Create loads
 * the book and registers the class, BindToControl ties the object to a window, and OnCreate makes
 * the panes; until then painting and sizing leave them alone. Clicks and menu choices come back as
 * WM_COMMAND and end in Refresh, which rebuilds the path and row ids for one tab and places both
 * panes from them. The current tab, the view and the last right-clicked entry are kept between
 * messages, since later commands act on them.
 */
#include "plugins/messages/maildialogs/AddressSelectWnd.h"

#include <cstring>
#include <string>

#include "foundation/PaintScope.h"
#include "foundation/ListScroll.h"
#include "plugins/messages/mailforms/AddressBookView.h"
#include "plugins/messages/maildialogs/AddressFormDialog.h"
#include "plugins/messages/maildialogs/MailDialogMessages.h"
#include "plugins/messages/maildialogs/MailDialogResources.h"
#include "plugins/messages/window/NoticeContext.h"
#include "plugins/messages/window/QuelmResources.h"
#include "plugins/shared/selector/BookWndButton.h"

const char AddressSelectWnd::kClassName[] = "LUNNET_SelectUser";

namespace {

// A COLORREF holds blue, green and red from the high byte down, so this is red 255, green 191,
// blue 225: a light pink.
const COLORREF kBackground = 0xE1BFFF;
const int kRow = AddressBookView::kRowHeight;
// The view numbers double as menu commands; ShowMenu relies on this order, list view first.
const int kListCommands[] = {AddressBookView::kListView, AddressBookView::kSyllabaryView};

// Tells a control placed inside a dialog from one standing beside its owner; only the latter is
// sized after the owner.
bool IsChild(HWND window)
{
    return (GetWindowLongA(window, GWL_STYLE) & WS_CHILD) != 0;
}

int CountOf(const std::vector<int>& ids)
{
    return static_cast<int>(ids.size());
}

}  // namespace

AddressSelectWnd::AddressSelectWnd(DataMessageSender& sender)
    : link_(std::make_unique<DataServiceLink>(sender)), background_(CreateSolidBrush(kBackground))
{
}

// The panes go first: the list pane's scroll callback reaches into this object.
AddressSelectWnd::~AddressSelectWnd()
{
    listPane_.reset();
    pathPane_.reset();
}

int AddressSelectWnd::Create(HWND host, HINSTANCE instance, int userId, int view, int showOnly)
{
    // An unknown view falls back to the syllabary view: 24 stays 24, while 0 or 7 becomes 25.
    view_ = view == AddressBookView::kListView ? view : AddressBookView::kSyllabaryView;
    // The book is kept only after a successful load, so a Create that failed can be called again
    // and will load afresh.
    if (!book_) {
        auto book = std::make_unique<AddressBook>(*link_);
        if (book->Load(userId) != 1) return 0;
        book_ = std::move(book);
    }
    if (showOnly == 1) {
        ShowWindow(window_, SW_SHOW);
        return 1;
    }
    host_ = host;
    instance_ = instance;
    // The class carries no brush: a brush of one control would outlive it in the class. The
    // control fills its background itself.
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = Proc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(IDI_QUELM_SELECT_WINDOW));
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kClassName;
    // An earlier control may have registered the class already; that counts as success.
    if (RegisterClassA(&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return 0;
    return 1;
}

void AddressSelectWnd::BindToControl(HWND dialog, int controlId)
{
    SetWindowLongPtrA(GetDlgItem(dialog, controlId), GWLP_USERDATA,
                      reinterpret_cast<LONG_PTR>(this));
}

void AddressSelectWnd::SetOwner(HWND owner)
{
    if (owner_ == nullptr) owner_ = owner;
}

void AddressSelectWnd::OnCreate(HWND window)
{
    // Client() measures window_, so it must be set before anything below.
    window_ = window;
    const RECT client = Client();
    // Both panes get the address of enabled_, and the list pane a callback into this object, so
    // the object must stay where it is while they live.
    pathPane_ = std::make_unique<BookSectionWnd>(instance_, &enabled_);
    listPane_ = std::make_unique<BookUserWnd>(instance_, &enabled_, [this] { PlaceList(); });
    // The sizes given here are provisional: with a book loaded, Refresh moves both panes to fit
    // their rows.
    pathPane_->Create(window, 0, 0, client.right, 50);
    listPane_->Create(window, 0, 101, client.right, client.bottom - 101);
    Refresh(0);
}

RECT AddressSelectWnd::Client() const
{
    RECT client = {};
    GetClientRect(window_, &client);
    return client;
}

LRESULT CALLBACK AddressSelectWnd::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* control = reinterpret_cast<AddressSelectWnd*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    // The window data is null until BindToControl has run, so the messages of the window's
    // creation take the default path.
    if (control == nullptr) return DefWindowProcA(hwnd, msg, wParam, lParam);
    return control->Handle(hwnd, msg, wParam, lParam);
}

LRESULT AddressSelectWnd::Handle(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CREATE: OnCreate(hwnd); return 0;
    case WM_DESTROY: ShowWindow(hwnd, SW_HIDE); return 0;
    case WM_SIZE:
        // A size message can come before OnCreate has made the panes.
        if (pathPane_) OnSize();
        return 0;
    // Claims the background as erased, because OnPaint fills it; erasing here as well would only
    // add flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: OnPaint(hwnd); return 0;
    case WM_SHOWWINDOW: OnShow(static_cast<BOOL>(wParam)); return 0;
    case WM_COMMAND:
        OnCommand(LOWORD(wParam), reinterpret_cast<const CommandItem*>(lParam));
        return 0;
    case WM_RBUTTONDOWN: ShowMenu(wParam, lParam); return 0;
    case AddressSelectMessage::UM_SELECTOR_ENABLE:
        // The panes can read the new value through their pointer, so a repaint is all that
        // follows.
        enabled_ = static_cast<int>(lParam);
        Repaint();
        return 0;
    default: return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

void AddressSelectWnd::OnPaint(HWND hwnd)
{
    {
        // The inner block ends the painting of the control itself before the panes are asked to
        // repaint.
        PaintScope scope(hwnd, FALSE);
        RECT client;
        GetClientRect(hwnd, &client);
        FillRect(scope.GetDC(), &client, background_);
    }
    Repaint();
}

void AddressSelectWnd::Refresh(int tab)
{
    // Without panes there is nothing to place, and without a book nothing to list.
    if (!pathPane_ || !book_) return;
    // The path comes first, because its length decides where the list begins and how many rows fit
    // below it.
    bookPath_ = AddressBookView::Path(view_, tab);
    PlacePath();
    bookRows_ = AddressBookView::Rows(*book_, view_, tab);
    const RECT client = Client();
    ScrollState state;
    // The maximum is the index of the last row, so 12 rows give 11; the page is the number of
    // whole rows that fit below the path. The new ScrollState replaces the old position, which
    // belonged to the former rows.
    state.maximum = CountOf(bookRows_) - 1;
    state.page = (client.bottom - AddressBookView::ListTop(bookPath_.size())) / kRow;
    listPane_->Scroll().Set(state);
    PlaceList();
    Repaint();
}

// The panes are moved with a repaint: the control's background shows again where a pane no
// longer lies, in place of the rows it showed there.
void AddressSelectWnd::PlacePath()
{
    const RECT client = Client();
    MoveWindow(pathPane_->GetHwnd(), 0, 0, client.right, kRow * CountOf(bookPath_), TRUE);
    pathPane_->AddRows(CountOf(bookPath_));
    pathPane_->PlaceRows(AddressBookView::PathRows(*book_, bookPath_, client.right));
}

void AddressSelectWnd::PlaceList()
{
    // Runs from Refresh, from OnSize and from the list pane's callback. It only reads the scroll
    // position, so whoever changes the position or the rows must do so before calling it.
    const RECT client = Client();
    MoveWindow(listPane_->GetHwnd(), 0, AddressBookView::ListTop(bookPath_.size()), client.right,
               AddressBookView::ListHeight(bookPath_.size(), bookRows_.size(), client.bottom),
               TRUE);
    listPane_->AddRows(client.bottom / kRow);
    listPane_->PlaceList(AddressBookView::ListRows(*book_, bookRows_,
                                                   listPane_->Scroll().State().position,
                                                   bookPath_.size(), client.right, client.bottom));
}

void AddressSelectWnd::Repaint()
{
    if (!pathPane_) return;
    pathPane_->InvalidateRows();
    listPane_->Refresh();
}

void AddressSelectWnd::OnSize()
{
    const RECT client = Client();
    PlacePath();
    const int paneHeight =
        AddressBookView::ListHeight(bookPath_.size(), bookRows_.size(), client.bottom);
    // Unlike Refresh, this starts from the present scroll state, and it has to come before
    // PlaceList, which picks the visible rows by that state.
    listPane_->Scroll().Set(
        KeepLastPageFull(listPane_->Scroll().State(), CountOf(bookRows_), paneHeight, kRow));
    PlaceList();
    Repaint();
    // Beside a dialog (not inside it) the control is as high as its owner.
    if (IsChild(window_) || owner_ == nullptr) return;
    RECT own, owner;
    GetWindowRect(window_, &own);
    GetWindowRect(owner_, &owner);
    // SetWindowPos brings a new WM_SIZE and so runs OnSize again; the comparison ends this once
    // the heights agree.
    if (own.bottom - own.top != owner.bottom - owner.top) {
        SetWindowPos(window_, nullptr, 0, 0, own.right - own.left, owner.bottom - owner.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void AddressSelectWnd::OnShow(BOOL shown)
{
    // A window being hidden needs no work, and before OnCreate there are no panes to fill.
    if (!shown || !pathPane_) return;
    Refresh(0);
    if (IsChild(window_) || owner_ == nullptr) return;
    RECT owner, frame = {0, 0, 0, 0};
    GetWindowRect(owner_, &owner);
    // Adjusting an empty rectangle yields the frame alone: a top of -30 and a bottom of 8 add 38
    // to the height of the rows.
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongA(window_, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongA(window_, GWL_EXSTYLE)));
    const int height = kRow * (CountOf(bookPath_) + CountOf(bookRows_)) + frame.bottom - frame.top;
    SetWindowPos(window_, nullptr, owner.right, owner.top, owner.right - owner.left, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void AddressSelectWnd::OnCommand(int command, const CommandItem* item)
{
    switch (command) {
    case kSectionRowCommand:
    case kUserRowCommand:
        // Rows with ids below kFirstEntry are not entries, so a click on them sends nothing.
        if (item != nullptr && item->id >= BookWndButton::kFirstEntry) {
            Repaint();
            if (enabled_) SendAddress(item->id);
        }
        return;
    case kSectionArrowCommand:
    case kUserArrowCommand:
        if (item != nullptr) {
            // Remembered so that FileEntry and AskDelete can show the same tab again.
            currentTab_ = item->id;
            Refresh(item->id);
        }
        return;
    case kRegisterCommand:
    case kChangeCommand: {
        AddressBookEntry entry;
        // The form is modal, and the entry is filed only on its OK; after a cancel the book is
        // neither changed nor saved.
        if (RunAddressForm(*this, instance_, command, &entry) == 1) FileEntry(command, entry);
        return;
    }
    case kDeleteCommand: AskDelete(); return;
    case AddressBookView::kListView:
    case AddressBookView::kSyllabaryView:
        // The command is itself the view number. The other view starts at its first tab, since the
        // old tab was chosen in the former view.
        view_ = command;
        currentTab_ = 0;
        Refresh(0);
        return;
    default: return;
    }
}

void AddressSelectWnd::SendAddress(int entry)
{
    // The zeroed block and the limit of one byte less than each field keep both texts terminated;
    // a longer text is cut. The block may live on the stack because SendMessageA returns only
    // after the owner has handled it.
    AddressTextBlock block = {};
    std::string address;
    book_->GetAddress(entry, &address);
    const std::string name = book_->GetName(entry);
    std::memcpy(block.address, address.data(), std::min(address.size(), sizeof block.address - 1));
    std::memcpy(block.name, name.data(), std::min(name.size(), sizeof block.name - 1));
    SendMessageA(owner_, AddressOwnerMessage::UM_ADDRESS_TEXT, 0, reinterpret_cast<LPARAM>(&block));
}

void AddressSelectWnd::FileEntry(int command, const AddressBookEntry& entry)
{
    int tab = entry.FiledRow();
    // For a new entry there is no former tab, so both start equal; a change takes the former one
    // from Replace, where 0 ends the call with nothing redrawn or saved.
    int formerTab = tab;
    if (command == kChangeCommand) {
        formerTab = book_->Replace(entry, editedEntry_);
        if (formerTab == 0) return;
    } else {
        AddressBookEntry added = entry;
        // Ids follow on from the count: the first entry of an empty book gets kFirstId, the fourth
        // kFirstId + 3.
        added.id = book_->GetCount() + AddressBook::kFirstId;
        book_->Add(added);
    }
    if (view_ == AddressBookView::kListView) {
        Refresh(0);
    } else if (tab == currentTab_ || formerTab == currentTab_) {
        Refresh(currentTab_);
    }
    book_->Save();
}

void AddressSelectWnd::AskDelete()
{
    NoticeContext notices(instance_, host_);
    const std::string open = notices.LoadText(IDS_MAIL_DELETE_QUESTION_OPEN);
    const std::string close = notices.LoadText(IDS_MAIL_DELETE_QUESTION_CLOSE);
    const std::string caption = notices.LoadText(IDS_MAIL_DELETE_CAPTION);
    // If one of the texts cannot be loaded, the question is not asked and nothing is deleted.
    if (open.empty() || close.empty() || caption.empty()) return;
    const std::string text = open + book_->GetName(editedEntry_) + close;
    // Delete is reached only after OK, and the list is rebuilt only if it succeeded.
    if (notices.ShowIconBox(text.c_str(), caption.c_str()) == IDOK &&
        book_->Delete(editedEntry_) == 1) {
        Refresh(view_ == AddressBookView::kListView ? 0 : currentTab_);
    }
    book_->Save();
}

void AddressSelectWnd::ShowMenu(WPARAM wParam, LPARAM lParam)
{
    NoticeContext notices(instance_, host_);
    // wParam is read here as a row id: from kFirstId up it is an entry and gets the change and
    // delete items, below that the general menu opens.
    const int row = static_cast<int>(wParam);
    const bool entry = row >= AddressBook::kFirstId;
    HMENU menu = CreatePopupMenu();
    if (menu == nullptr) return;
    bool complete = true;
    auto append = [&](UINT stringId, UINT command, UINT flags) {
        const std::string text = notices.LoadText(stringId);
        // One missing text is enough to keep the whole menu from showing.
        complete = complete && !text.empty();
        AppendMenuA(menu, MF_STRING | flags, command, text.c_str());
    };
    if (entry) {
        // Must be stored now: the chosen command arrives later as a WM_COMMAND that does not carry
        // the entry.
        editedEntry_ = row;
        append(IDS_MAIL_MENU_CHANGE, kChangeCommand, 0);
        append(IDS_MAIL_MENU_DELETE, kDeleteCommand, 0);
    } else {
        append(IDS_MAIL_MENU_REGISTER, kRegisterCommand, 0);
        AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        append(IDS_MAIL_MENU_LIST_VIEW, kListCommands[0],
               view_ == AddressBookView::kListView ? MF_CHECKED : 0);
        append(IDS_MAIL_MENU_SYLLABARY_VIEW, kListCommands[1],
               view_ == AddressBookView::kSyllabaryView ? MF_CHECKED : 0);
    }
    if (complete) {
        // The casts to short keep the sign of the coordinates: 0xFFFF is -1, not 65535, for a
        // point left of or above the window.
        POINT at = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        ClientToScreen(window_, &at);
        TrackPopupMenu(menu, TPM_RIGHTBUTTON, at.x, at.y, 0, window_, nullptr);
    }
    // The menu belongs to no window, so it has to be destroyed here, shown or not.
    DestroyMenu(menu);
}
