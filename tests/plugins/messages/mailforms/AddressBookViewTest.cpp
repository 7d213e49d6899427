// What the address book control shows: paths and lists of the two views, and where the rows
// of both panes go.
#include "plugins/messages/mailforms/AddressBookView.h"

#include "plugins/messages/mailforms/AddressBook.h"
#include "plugins/shared/datalink/DataServiceLink.h"
#include "support/NoDataHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Ids = std::vector<int>;
// Checks what the address book control shows without a window. Path and Rows turn a view and a tab
// into the headings above and the ids below, and PathRows and ListRows turn those into placed rows
// with widths, arrows and scrolling. In the syllabary view tab 0 lists the eleven tabs themselves,
// so an id from 1 to 11 is a tab and one from 100 is an entry. The layout depends on which of the
// two the rows hold.
const int kList = AddressBookView::kListView;
const int kKana = AddressBookView::kSyllabaryView;

AddressBookEntry Entry(int row, const std::string& name, const std::string& sortReading)
{
    AddressBookEntry entry;
    entry.sortReading = sortReading;
    entry.row = row;
    entry.address = name + "@example.jp";
    entry.name = name;
    return entry;
}

class AddressBookViewTest : public ::testing::Test {
protected:
    // Both views read the row stored here, not the reading. Rows 2 and 11 hold entries and the
    // others are empty, so a valid tab with nothing in it can be tested as well.
    void SetUp() override
    {
        book_.Add(Entry(2, "kato", "ｶﾄｳ"));      // 100, か行
        book_.Add(Entry(11, "smith", "Smith"));  // 101, その他
        book_.Add(Entry(2, "kimura", "ｷﾑﾗ"));    // 102, か行
    }
    NoDataHost host_;
    DataServiceLink link_{host_};
    AddressBook book_{link_};
};

TEST_F(AddressBookViewTest, PathsAndListsOfBothViews)
{
    struct Case {
        int view;
        int tab;
        Ids path;
        Ids rows;
    };
    // The list view has a path only at tab 0, yet tab 2 still narrows its rows. In the syllabary
    // view an empty row such as 3 keeps its path, while 12 and 100 are not tabs and give neither
    // path nor rows; 100 is an entry's id.
    const Case cases[] = {
        {kList, 0, {0}, {100, 101, 102}},
        {kList, 2, {}, {100, 102}},
        {kKana, 0, {0}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {kKana, 2, {0, 2}, {100, 102}},
        {kKana, 11, {0, 11}, {101}},
        {kKana, 3, {0, 3}, {}},
        {kKana, 12, {}, {}},
        {kKana, 100, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "view " << c.view << " tab " << c.tab);
        EXPECT_EQ(c.path, AddressBookView::Path(c.view, c.tab));
        EXPECT_EQ(c.rows, AddressBookView::Rows(book_, c.view, c.tab));
    }
}

TEST_F(AddressBookViewTest, PathRowsEndInAFullWidthRowWithoutArrow)
{
    const std::vector<RowPlacement> rows = AddressBookView::PathRows(book_, {0, 2}, 200);
    ASSERT_EQ(2u, rows.size());
    EXPECT_STREQ("アドレス帳", static_cast<const char*>(rows[0].name));
    EXPECT_EQ(0, rows[0].y);
    // A row with an arrow gives up 16 of the 200 pixels for it. The last row of the path is the
    // current one, has no arrow and takes the full width.
    EXPECT_EQ(184, rows[0].buttonWidth);
    EXPECT_EQ(1, rows[0].arrowShown);
    EXPECT_STREQ("か行", static_cast<const char*>(rows[1].name));
    EXPECT_EQ(21, rows[1].y);
    EXPECT_EQ(200, rows[1].buttonWidth);
    EXPECT_EQ(0, rows[1].arrowShown);
    EXPECT_EQ(1, rows[1].current);
}

TEST_F(AddressBookViewTest, ListRowsScrollWhereTheyDoNotFit)
{
    struct Case {
        Ids rows;
        int position;
        int clientHeight;
        int shown;
        Ids shownIds;
        std::vector<int> widths;
        int scrollShown;
        int paneHeight;
    };
    const Ids tabs = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    // A row is 20 high and the path of one takes 20, so 120 pixels leave 100, or five rows. The
    // arrow and the scroll bar each take 16 from the width: 200 - 16 = 184 with one of them, 168
    // with both. Entries have no arrow, so they lose width only to the bar.
    const Case cases[] = {
        // Entries fit: full width, no arrow; the pane as high as its rows.
        {{100, 101}, 0, 200, 1, {100, 101}, {200, 200}, 0, 40},
        // Tabs fit: an arrow each.
        {{1, 2}, 0, 200, 1, {1, 2}, {184, 184}, 0, 40},
        // Eleven tabs in 120 pixels below a path of one: five rows, scrolling.
        {tabs, 0, 120, 1, {1, 2, 3, 4, 5}, {168, 168, 168, 168, 168}, 1, 100},
        {tabs, 8, 120, 1, {9, 10, 11}, {168, 168, 168}, 1, 100},
        // Entries scrolling: room for the bar, no arrow.
        {{100, 101, 102}, 1, 60, 1, {101, 102}, {184, 184}, 1, 40},
        // An empty list, or no room below the path: nothing shown.
        {{}, 0, 200, 0, {}, {}, 0, 0},
        {{100}, 0, 20, 0, {}, {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows.size() << " rows from " << c.position);
        // The 1 is the number of path rows above the list and the 200 the width; ListHeight below
        // must be given the same path count and client height to agree.
        const UserPanePlacement pane =
            AddressBookView::ListRows(book_, c.rows, c.position, 1, 200, c.clientHeight);
        EXPECT_EQ(c.shown, pane.shown);
        Ids ids;
        std::vector<int> widths;
        for (const RowPlacement& row : pane.rows) {
            ids.push_back(row.id);
            widths.push_back(row.buttonWidth);
        }
        EXPECT_EQ(c.shownIds, ids);
        EXPECT_EQ(c.widths, widths);
        EXPECT_EQ(c.scrollShown, pane.scrollShown);
        // The height follows from the number of all rows, not from those drawn: from position 8
        // only three tabs are left, but the pane stays 100 high.
        EXPECT_EQ(c.paneHeight, AddressBookView::ListHeight(1, c.rows.size(), c.clientHeight));
    }
}

}  // namespace
