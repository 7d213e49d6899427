#pragma once
// The organisation chart's small buttons, the selector's widgets on the chart's 18-slot window
// objects carrying a ChartItem: the chooser's arrow and row buttons, and the arrow of the chart's
// four panes. Their pictures are the chart's own (OrgChartResources.h).

#include <windows.h>

#include "plugins/shared/orgselect/ArrowButton.h"
#include "plugins/shared/orgselect/WndButton.h"
#include "plugins/orgadmin/model/ChartItem.h"
#include "plugins/orgadmin/window/LunnetWindow.h"

class OrgCommandSender;

namespace Lunnet {

// The chart's pictures: 101 and 102 for the arrows, 108 for sections (also the shown one),
// 111 for users.
SelectorPictures ChartPictures();

// A chooser row's arrow (class "ArrowButton"): held while pressed, it sends its command (2 on a
// path row, 4 on a child section's) to the chooser when released over it.
class ArrowButton : public ArrowButtonOf<LunnetWindow, ChartItem> {
public:
    explicit ArrowButton(HINSTANCE instance)
        : ArrowButtonOf(instance, SelectorForm::kSectionPicker, ChartPictures())
    {
    }
};

// The arrow of a row of the chart's panes: an ArrowButton whose release sends command 0, the
// chart's one command for clicks, with its kind (2 or 4) in the item.
class PaneButton : public ArrowButton {
public:
    using ArrowButton::ArrowButton;

protected:
    LRESULT OnLButtonUp(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
};

// A chooser row (class "WndButton"): only a section row is held; a release over any row sends
// the row's kind (1 or 3) to the chooser.
class WndButton : public WndButtonOf<LunnetWindow, ChartItem> {
public:
    // sender: where the row asks whether its entry is a section.
    WndButton(HINSTANCE instance, OrgCommandSender& sender)
        : WndButtonOf(instance, &sender, SelectorForm::kSectionPicker)
    {
    }
};

}  // namespace Lunnet
