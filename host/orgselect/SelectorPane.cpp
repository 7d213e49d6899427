/*
 * Builds and repaints the two columns of row buttons in the organisation chart. The base class
 * loads the bitmaps once and lends them to each button it creates, while the derived panes decide
 * the position and width of a new row. Commands that reach a pane are passed on to its parent
 * window. The user pane also owns a scroll bar and calls back after the position has moved, before
 * it invalidates its rows.
 */
#include "host/orgselect/SelectorPane.h"

#include "host/orgselect/CommandItem.h"
#include "host/orgselect/SelectorDrawing.h"

namespace {

const int kRowHeight = 20;
const int kArrowWidth = 16;

int ClientWidth(HWND window)
{
    RECT client;
    GetClientRect(window, &client);
    return client.right;
}

}  // namespace

// The bitmap members are loaded through instance_, which must therefore stay declared before them
// in the class.
SelectorPane::SelectorPane(HINSTANCE instance, OrgCommandSender& sender, SelectorForm form)
    : instance_(instance),
      sender_(sender),
      form_(form),
      user_(LoadPaneBitmap(SelectorBitmap::kUser)),
      arrow_(LoadPaneBitmap(SelectorBitmap::kArrow)),
      arrowPressed_(LoadPaneBitmap(SelectorBitmap::kArrowPressed)),
      section_(LoadPaneBitmap(SelectorBitmap::kSection)),
      currentSection_(LoadPaneBitmap(SelectorBitmap::kCurrentSection))
{
}

// The buttons go before the bitmaps they borrow.
SelectorPane::~SelectorPane()
{
    rows_.clear();
    arrows_.clear();
    for (HBITMAP bitmap : {user_, arrow_, arrowPressed_, section_, currentSection_}) {
        if (bitmap != nullptr) {
            DeleteObject(bitmap);
        }
    }
}

HBITMAP SelectorPane::LoadPaneBitmap(int id) const
{
    return LoadBitmapA(instance_, MAKEINTRESOURCEA(id));
}

int SelectorPane::Create(const char* className, HWND parent, const RECT& place)
{
    return WindowObject::Create(className, "", WS_CHILD | WS_VISIBLE, place.left, place.top,
                                place.right - place.left, place.bottom - place.top, parent, nullptr,
                                instance_, nullptr, nullptr, 1);
}

// Creates the row and its arrow as a pair and stores them only when both exist, so rows_ and
// arrows_ keep the same length and one index serves both. On failure the local pointers destroy
// both objects.
int SelectorPane::AddRowAt(int y, int width, int rowCommand, int arrowCommand)
{
    auto row = std::make_unique<WndButton>(instance_, sender_, form_);
    auto arrow = std::make_unique<ArrowButton>(instance_, form_);
    const int paneWidth = ClientWidth(GetHwnd());
    if (row->Create(GetHwnd(), 0, y, width, kRowHeight, rowCommand, user_, currentSection_,
                    section_) == 0 ||
        arrow->Create(GetHwnd(), paneWidth - kArrowWidth, y, kArrowWidth, kRowHeight, arrowCommand,
                      arrowPressed_, arrow_) == 0) {
        return 0;
    }
    rows_.push_back(std::move(row));
    arrows_.push_back(std::move(arrow));
    return 1;
}

void SelectorPane::InvalidateRows()
{
    for (size_t i = 0; i < rows_.size(); ++i) {
        InvalidateRect(rows_[i]->GetHwnd(), nullptr, TRUE);
        InvalidateRect(arrows_[i]->GetHwnd(), nullptr, TRUE);
    }
}

LRESULT SelectorPane::OnCommand(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return SendMessageA(GetParent(hwnd), msg, wParam, lParam);
}

LRESULT SelectorPane::OnSize(HWND, UINT, WPARAM, LPARAM)
{
    return 0;
}

LRESULT SelectorPane::OnCreate(HWND, UINT, WPARAM, LPARAM)
{
    return 0;
}

// Rows after the first sit one pixel lower, under the row above's frame.
int SectionWnd::AddRow()
{
    // The heights run 0, 21, 41, 61: the extra pixel is added once and not per row.
    const int index = RowCount();
    const int y = kRowHeight * index + (index >= 1 ? 1 : 0);
    return AddRowAt(y, ClientWidth(GetHwnd()) - kArrowWidth, kSectionRowCommand,
                    kSectionArrowCommand);
}

UserWnd::UserWnd(HINSTANCE instance, OrgCommandSender& sender, SelectorForm form,
                 std::function<void()> onScrolled)
    : SelectorPane(instance, sender, form), scroll_(instance), onScrolled_(std::move(onScrolled))
{
}

int UserWnd::AddRow()
{
    // The row ends one pixel short of the arrow: in a pane 200 wide it covers 0 to 182 and the
    // arrow starts at 184.
    return AddRowAt(kRowHeight * RowCount(), ClientWidth(GetHwnd()) - kArrowWidth - 1,
                    kUserRowCommand, kUserArrowCommand);
}

// Rows are repainted without erasing; only the empty area below them is erased.
void UserWnd::InvalidateRows()
{
    RECT below;
    GetClientRect(GetHwnd(), &below);
    below.top = kRowHeight * RowCount();
    if (below.top < below.bottom) {
        InvalidateRect(GetHwnd(), &below, TRUE);
    }
    for (int i = 0; i < RowCount(); ++i) {
        InvalidateRect(RowButton(i).GetHwnd(), nullptr, FALSE);
        InvalidateRect(RowArrow(i).GetHwnd(), nullptr, FALSE);
    }
    InvalidateRect(scroll_.GetHwnd(), nullptr, TRUE);
}

// Returning -1 from WM_CREATE makes Windows abandon the window, so a pane without its scroll bar
// is never created.
LRESULT UserWnd::OnCreate(HWND hwnd, UINT, WPARAM, LPARAM)
{
    // The pane is bound already: the scroll bar is placed from its client area.
    return scroll_.Create(hwnd) == 1 ? 0 : -1;
}

LRESULT UserWnd::OnVScroll(HWND, UINT, WPARAM wParam, LPARAM)
{
    // The callback may be empty. It runs before the repaint, so what it changes in the rows is
    // painted by the same pass.
    if (scroll_.OnVScroll(wParam) == 1 && onScrolled_) {
        onScrolled_();
    }
    InvalidateRows();
    return 0;
}
