/*
 * Runs all six panes through one class, QuelmPane, whose overrides branch on the flags of a
 * QuelmPaneKind. The flags decide which row buttons are made, how rows are added and what WM_SIZE
 * and WM_COMMAND do. The small classes at the end add no behaviour: they pair a kind with either
 * the command sender or the address book's enabled flag. A kind with listPane 1 belongs to a class
 * built on QuelmListPane, so the two must be changed together.
 */
#include "plugins/shared/selector/QuelmPanes.h"

#include "plugins/shared/orgselect/CommandItem.h"
#include "plugins/shared/selector/BookWndButton.h"
#include "plugins/shared/selector/PaneResources.h"
#include "plugins/shared/selector/QuelmWndButton.h"

namespace {

// Class name, list pane, row and arrow commands, inset, address book rows, WM_SIZE adds rows,
// WM_SIZE returns 0, WM_COMMAND forwarded to the parent.
const QuelmPaneKind kCustomSection = {
    "Lunnet_CustomSectionWnd", 0, kFavouritesPathRowCommand, kSectionArrowCommand, 16, 0, 0, 0, 0};
const QuelmPaneKind kCustomUser = {
    "Lunnet_CustomUserWnd", 1, kFavouritesRowCommand, kUserArrowCommand, 16, 0, 0, 0, 0};
// The one kind that adds its rows on WM_SIZE.
const QuelmPaneKind kAddressSection = {
    "Lunnet_AddressSectionWnd", 0, kSectionRowCommand, kSectionArrowCommand, 16, 0, 1, 0, 1};
// The inset is one pixel more than in kCustomUser, and WM_SIZE stops at the pane without reaching
// the base class.
const QuelmPaneKind kAddressUser = {
    "Lunnet_AddressUserWnd", 1, kUserRowCommand, kUserArrowCommand, 17, 0, 0, 1, 1};
// Shares its class name with kAddressSection but differs in two ways: its rows are BookWndButtons,
// and WM_SIZE adds none.
const QuelmPaneKind kBookSection = {
    "Lunnet_AddressSectionWnd", 0, kSectionRowCommand, kSectionArrowCommand, 16, 1, 0, 1, 1};
const QuelmPaneKind kBookUser = {
    "Lunnet_AddressUserWnd", 1, kUserRowCommand, kUserArrowCommand, 17, 1, 0, 1, 1};

SelectorPictures PanePictures()
{
    SelectorPictures ids;
    ids.user = IDB_PANES_USER;
    ids.section = IDB_PANES_SECTION;
    ids.arrow = IDB_PANES_ARROW;
    ids.arrowPressed = IDB_PANES_ARROW_PRESSED;
    return ids;
}

}  // namespace

// The kind is kept by reference, so it must outlive the pane; the constants above do.
QuelmPane::QuelmPane(const QuelmPaneKind& kind, HINSTANCE instance, OrgCommandSender* sender,
                     const int* bookEnabled)
    : QuelmPaneBase(instance, PanePictures()),
      kind_(kind),
      sender_(sender),
      bookEnabled_(bookEnabled)
{
}

int QuelmPane::Create(HWND parent, int x, int y, int width, int height)
{
    // The base takes edges, not a size: x 10 with width 200 gives a right edge of 210.
    return QuelmPaneBase::Create(kind_.className, parent, RECT{x, y, x + width, y + height});
}

int QuelmPane::AddRow()
{
    if (kind_.listPane) {
        return AddListRow(kind_.inset, kind_.rowCommand, kind_.arrowCommand);
    }
    return AddPathRow(kind_.rowCommand, kind_.arrowCommand);
}

std::unique_ptr<WndButtonOf<QuelmWindow>> QuelmPane::MakeRowButton()
{
    // Book rows get the pointer to the flag, not its value, so a later change shows at their next
    // paint. The book panes have a null sender_, so their kinds must keep bookRows set.
    if (kind_.bookRows) {
        return std::make_unique<BookWndButton>(instance_, bookEnabled_);
    }
    return std::make_unique<QuelmWndButton>(instance_, sender_);
}

std::unique_ptr<QuelmArrowButton> QuelmPane::MakeArrow()
{
    return std::make_unique<QuelmArrowButton>(instance_, ids_);
}

LRESULT QuelmPane::OnCommand(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The parent gets the message unchanged and its result is returned; the base class's own
    // handling is skipped. The two favourites kinds go to the base instead.
    if (kind_.forwardsCommands) {
        return SendMessageA(GetParent(hwnd), msg, wParam, lParam);
    }
    return QuelmPaneBase::OnCommand(hwnd, msg, wParam, lParam);
}

LRESULT QuelmPane::OnSize(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Tested before sizeHandled, so it wins if a kind sets both.
    if (kind_.sizeAddsRows) {
        RECT client;
        GetClientRect(hwnd, &client);
        // Counts whole rows only: with rows of 20 pixels, a pane 110 high asks for 5.
        AddRows(client.bottom / kRowHeight);
        return 0;
    }
    if (kind_.sizeHandled) {
        return 0;
    }
    return QuelmPaneBase::OnSize(hwnd, msg, wParam, lParam);
}

// No enabled flag is needed, as this kind's rows are QuelmWndButtons, which are not given one.
QuelmCustomSectionWnd::QuelmCustomSectionWnd(HINSTANCE instance, OrgCommandSender& sender)
    : QuelmPane(kCustomSection, instance, &sender, nullptr)
{
}

// The scroll callback goes first, ahead of the arguments in the order QuelmPane's constructor
// takes them.
QuelmCustomUserWnd::QuelmCustomUserWnd(HINSTANCE instance, OrgCommandSender& sender,
                                       std::function<void()> onScrolled)
    : QuelmListPane(std::move(onScrolled), kCustomUser, instance, &sender, nullptr)
{
}

AddressSectionWnd::AddressSectionWnd(HINSTANCE instance, OrgCommandSender& sender)
    : QuelmPane(kAddressSection, instance, &sender, nullptr)
{
}

AddressUserWnd::AddressUserWnd(HINSTANCE instance, OrgCommandSender& sender,
                               std::function<void()> onScrolled)
    : QuelmListPane(std::move(onScrolled), kAddressUser, instance, &sender, nullptr)
{
}

// The sender can be null because this kind sets bookRows, and BookWndButtons are made without one.
BookSectionWnd::BookSectionWnd(HINSTANCE instance, const int* enabled)
    : QuelmPane(kBookSection, instance, nullptr, enabled)
{
}

// enabled is kept as a pointer and handed to each row, so the flag must live as long as the pane.
BookUserWnd::BookUserWnd(HINSTANCE instance, const int* enabled, std::function<void()> onScrolled)
    : QuelmListPane(std::move(onScrolled), kBookUser, instance, nullptr, enabled)
{
}
