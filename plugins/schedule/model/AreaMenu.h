#pragma once

#include "plugins/schedule/model/AreaDrag.h"

// The appointment area's popup menus: which one opens, and which of its items are enabled and
// checked for the selection.
namespace AreaMenu {

enum Kind { kWithResults, kWithoutResults, kResultMenu };

// The items that depend on the selection (the scales and printing are always enabled).
struct States {
    int cut = 0, copy = 0, paste = 0, deleteItem = 0, create = 0, change = 0;
    int createResult = 0, changeResult = 0, deleteResult = 0;
    int resultViewChecked = 0, limitChecked = 0;
};

// The menu for the selection: the result menu in the result part (an item or a slot), else
// by the result view.
Kind KindOf(const AreaDrag::Selection& selection, int resultView);

// The states; columnLevel is the right over the selected column (also without an item),
// pasteable 1 when the clipboard holds a text the paste would take.
States StatesOf(const AreaDrag::Selection& selection, int columnLevel, int pasteable,
                int resultView, int limitOn);

}  // namespace AreaMenu
