#include "ListSelection.h"

#include <algorithm>

namespace ListSelection {

namespace {

// The position that shows the last page with the empty row at its end.
int LastPage(int rows, int visible)
{
    return std::max(0, rows + 1 - std::max(visible, 1));
}

}  // namespace

View AfterReload(const View& before, int rows, int entryRow)
{
    View after = before;
    after.rows = std::max(rows, 0);
    // Rows that came into an empty list (the list opened, or emptied before) show from the
    // first, selected, as the list shows at its creation.
    if (before.rows == 0) {
        after.selected = 0;
        after.position = 0;
        return after;
    }
    if (after.rows == 0 || before.selected >= after.rows) {
        after.selected = after.rows;
        after.position = LastPage(after.rows, after.visible);
        return after;
    }
    if (entryRow < 0) {
        const int shift = after.rows - before.rows;
        after.position = std::max(0, before.position + shift);
        after.selected = std::min(std::max(0, before.selected + shift), after.rows);
        return after;
    }
    after.selected = std::min(entryRow, after.rows);
    after.position = before.position + (entryRow - before.selected);
    if (entryRow > before.selected)
        after.position = std::min(after.position, after.rows - after.visible + 1);
    after.position = std::max(after.position, 0);
    return after;
}

Bar Refresh(const View& view, int keepPosition)
{
    Bar bar;
    bar.max = std::max(view.rows, 0);
    bar.page = std::max(view.visible, 1);
    bar.position = view.position;
    if (keepPosition) {
        const int left = view.rows - view.position + 1;
        if (view.position != 0 && view.visible >= left) bar.page = std::max(left, 1);
    } else if (view.selected > view.visible && view.visible < view.rows + 1) {
        bar.position = view.selected - view.visible + 1;
        if (view.visible != 1 && view.selected < view.rows) bar.position += 1;
    } else {
        bar.position = 0;
    }
    bar.position = std::min(std::max(bar.position, 0), bar.max);
    return bar;
}

int KeepInView(const View& view)
{
    if (view.selected < view.position) return view.position;
    if (view.visible > 0 && view.selected >= view.position + view.visible)
        return view.position + view.visible - 1;
    return view.selected;
}

}  // namespace ListSelection
