#pragma once
// The popup organisation chart from which the administrator picks a section for an
// administration operation: the path from the root to the shown section on top, its child
// sections below. A click on any section row hides the picker and reports the section to the
// anchor (the section pick dialog) with UM_SELECTION_CHANGED, wParam 0 for a click on the row
// and 1 for a release over it after a press elsewhere. A new section needs room for one more level:
// in the create-a-section operation a section at depth 8 is refused with a notice and the picker
// comes back; clicks that reach it while the notice shows pick nothing. Closing only hides
// the window; the dialog that made the object deletes it.

#include <windows.h>

#include "plugins/shared/orgselect/Vantor_SelectUser.h"

class VantorSectionPickerWnd : public Vantor_SelectUser {
public:
    // The administration operations the pick is for.
    enum Operation {
        kCreateSection = 0,
        kChangeSection = 1,
        kDeleteSection = 2,
        kCreateUser = 3,
    };

    VantorSectionPickerWnd() : Vantor_SelectUser(SelectorForm::kSectionPicker) {}

    // parent: the main window, which answers the organisation queries; anchor: the dialog the
    // picker opens beside. 1 when the window exists afterwards, else 0.
    int Create(HWND parent, HWND anchor, HINSTANCE instance, int operation);

protected:
    void OnRowPicked(const CommandItem& item) override;

private:
    int operation_ = kCreateSection;
    // 1 while the notice of a refused pick shows.
    int noticeShown_ = 0;
};
