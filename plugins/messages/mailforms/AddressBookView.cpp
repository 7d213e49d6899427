/*
 * Works out what the control shows without keeping any state: Path and Rows choose ids for the two
 * panes, and PathRows and ListRows turn those ids into names and pixel positions. The list pane
 * starts where the path pane ends, so the same path count has to go to ListHeight and ListRows.
 * Tabs and entries share one list of ids and are told apart by kFirstEntryId alone.
 */
#include "plugins/messages/mailforms/AddressBookView.h"

#include "plugins/messages/mailforms/AddressBook.h"

namespace {

// Entry ids start at AddressBook::kFirstId, 100, well above the tabs, so one comparison separates
// the two.
const int kFirstEntryId = AddressBook::kTabCount;

RefString NameOf(const AddressBook& book, int id)
{
    return RefString(id < kFirstEntryId ? AddressBook::TabName(id) : book.GetName(id).c_str());
}

}  // namespace

std::vector<int> AddressBookView::Path(int view, int tab)
{
    if (tab == 0) return {0};
    if (view == kSyllabaryView && tab < AddressBook::kTabCount && tab > 0) return {0, tab};
    return {};
}

std::vector<int> AddressBookView::Rows(const AddressBook& book, int view, int tab)
{
    if (tab == 0 && view == kSyllabaryView) {
        std::vector<int> tabs;
        for (int row = 1; row < AddressBook::kTabCount; ++row) tabs.push_back(row);
        return tabs;
    }
    if (tab == 0 || AddressBook::IsValidTab(tab)) return book.ListIds(tab);
    return {};
}

std::vector<RowPlacement> AddressBookView::PathRows(const AddressBook& book,
                                                    const std::vector<int>& path, int width)
{
    std::vector<RowPlacement> rows;
    for (size_t i = 0; i < path.size(); ++i) {
        RowPlacement row;
        row.id = path[i];
        row.name = NameOf(book, path[i]);
        row.section = 1;
        const bool last = i + 1 == path.size();
        row.current = last ? 1 : 0;
        // Rows after the first sit one pixel lower: y is 0, then 21.
        row.y = kRowHeight * static_cast<int>(i) + (i >= 1 ? 1 : 0);
        row.buttonWidth = last ? width : width - kArrowWidth;
        row.arrowShown = last ? 0 : 1;
        row.arrowX = width - kArrowWidth;
        rows.push_back(row);
    }
    return rows;
}

int AddressBookView::ListHeight(size_t pathCount, size_t rowCount, int clientHeight)
{
    const int top = ListTop(pathCount);
    const int wanted = kRowHeight * static_cast<int>(rowCount);
    // With room to spare the pane is just as high as its rows. Otherwise the room is rounded down
    // to whole rows: a height of 130 below a path of two leaves 90, which gives 80.
    if (top + wanted < clientHeight) return wanted;
    const int room = clientHeight - top;
    return room > 0 ? room / kRowHeight * kRowHeight : 0;
}

UserPanePlacement AddressBookView::ListRows(const AddressBook& book, const std::vector<int>& rows,
                                            int position, size_t pathCount, int width,
                                            int clientHeight)
{
    UserPanePlacement pane;
    const int top = ListTop(pathCount);
    if (top >= clientHeight || rows.empty()) return pane;
    pane.shown = 1;
    // Whole rows only, matching the rounding in ListHeight.
    const int visible = (clientHeight - top) / kRowHeight;
    const int count = static_cast<int>(rows.size());
    const bool scrolling = visible < count;
    // Only a negative position is corrected; one past the end gives a shown pane without rows.
    if (position < 0) position = 0;
    for (int k = 0; k < visible && position + k < count; ++k) {
        RowPlacement row;
        row.id = rows[position + k];
        row.name = NameOf(book, row.id);
        const bool tab = row.id < kFirstEntryId;
        row.section = tab ? 1 : 0;
        row.y = kRowHeight * k;
        // The scroll bar takes its width first and a tab's arrow comes next. At width 200 with
        // scrolling, room is 184, a tab's button is 168 wide with its arrow at 168, and the bar
        // stands at 184.
        const int room = scrolling ? width - kArrowWidth : width;
        row.buttonWidth = tab ? room - kArrowWidth : room;
        row.arrowShown = tab ? 1 : 0;
        row.arrowX = room - kArrowWidth;
        pane.rows.push_back(row);
    }
    pane.scrollShown = scrolling ? 1 : 0;
    pane.scrollX = width - kArrowWidth;
    pane.scrollHeight = visible * kRowHeight;
    return pane;
}
