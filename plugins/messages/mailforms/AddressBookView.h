#pragma once

#include "plugins/shared/orgselect/OrgTreeModel.h"

#include <vector>

class AddressBook;

// What the address book control shows: a path of tabs above a list of tabs or entries, in one
// of two views, and where the rows of both panes go in a control of a given size. Ids below 12
// are tabs (0 the whole book, 1-10 the kana rows, 11 "その他"), the others entries.
class AddressBookView {
public:
    static const int kListView = 24;
    static const int kSyllabaryView = 25;
    static const int kRowHeight = 20;
    static const int kArrowWidth = 16;

    // The path for tab: [0] for tab 0; in the syllabary view [0, tab] for a kana row; else empty.
    static std::vector<int> Path(int view, int tab);
    // The list for tab: the whole book in the list view's tab 0, the eleven rows in the
    // syllabary view's tab 0, the entries of any other tab.
    static std::vector<int> Rows(const AddressBook& book, int view, int tab);

    // The path rows: every one but the last with an arrow, the last a full-width row.
    static std::vector<RowPlacement> PathRows(const AddressBook& book, const std::vector<int>& path,
                                              int width);
    // The list pane's place below the path pane: top and height.
    static int ListTop(size_t pathCount) { return kRowHeight * static_cast<int>(pathCount); }
    static int ListHeight(size_t pathCount, size_t rowCount, int clientHeight);
    // The rows the list pane shows from position on, the scroll bar where they do not all fit;
    // nothing shown when the path fills the control or the list is empty.
    static UserPanePlacement ListRows(const AddressBook& book, const std::vector<int>& rows,
                                      int position, size_t pathCount, int width, int clientHeight);
};
