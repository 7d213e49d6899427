/*
 * Decides which popup menu opens and which items it enables, from the selection and the viewer's
 * rights. StatesOf starts with everything off and returns early for an empty slot, a result part
 * or a right below 3, so each later line may rely on the cases already handled.
 */
#include "plugins/schedule/model/AreaMenu.h"

namespace AreaMenu {

namespace {

// Change result (and delete result, which keeps a frozen public result) at right 3 or more.
int ResultItem(const AreaDrag::Selection& selection, int keepsPublic)
{
    if (!selection.hasResult) return 0;
    if (!selection.marked) return 1;
    // A marked item's result needs right 4 exactly, even for the viewer's own private item.
    if (selection.level != 4) return 0;
    if (selection.privateText) return selection.ownColumn;
    return keepsPublic;
}

}  // namespace

Kind KindOf(const AreaDrag::Selection& selection, int resultView)
{
    if (!selection.isAppointment) return kResultMenu;
    return resultView ? kWithResults : kWithoutResults;
}

States StatesOf(const AreaDrag::Selection& selection, int columnLevel, int pasteable,
                int resultView, int limitOn)
{
    States states;
    states.resultViewChecked = resultView;
    states.limitChecked = limitOn;
    // Uses the right over the column, not the selection's, so it also holds for an empty slot.
    states.paste = pasteable && columnLevel >= 3;
    if (!selection.selected) {
        states.create = columnLevel >= 3;
        return states;
    }
    const int level = selection.level;
    if (!selection.isAppointment) {
        if (level < 3) return states;
        states.changeResult = !selection.marked || (level == 4 && !selection.OthersPrivate());
        states.deleteResult = !selection.marked || selection.OwnPrivate();
        return states;
    }
    // Set before the right is tested: copying changes nothing in the column, so a right below 3 is
    // enough.
    states.copy = !selection.OthersPrivate();
    if (level < 3) return states;
    states.cut = !selection.marked || selection.OwnPrivate();
    states.deleteItem = states.cut;
    states.create = 1;
    states.change = !selection.marked || (level == 4 && !selection.OthersPrivate());
    states.createResult =
        !selection.hasResult && !(selection.marked && (level != 4 || selection.OthersPrivate()));
    states.changeResult = ResultItem(selection, 1);
    states.deleteResult = ResultItem(selection, 0);
    return states;
}

}  // namespace AreaMenu
