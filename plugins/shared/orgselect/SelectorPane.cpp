/*
 * Supplies what the pane templates leave open for the program's own selector: which buttons a row
 * gets, which commands they send and how wide the row is. Commands that reach a pane are handed on
 * to its parent, whose answer is returned.
 */
#include "plugins/shared/orgselect/SelectorPane.h"

#include "plugins/shared/orgselect/SelectorResources.h"

SelectorPane::SelectorPane(HINSTANCE instance, OrgCommandSender& sender, SelectorForm form,
                           const int* enabled)
    : SelectorPaneOf(instance, ProgramSelectorPictures()),
      sender_(sender),
      form_(form),
      enabled_(enabled)
{
}

std::unique_ptr<WndButton> SelectorPane::MakeRowButton()
{
    auto button = std::make_unique<WndButton>(instance_, &sender_, form_);
    // The button gets the flag's address, not its value, so switching the selector needs no call
    // to each row.
    button->SetEnabledFlag(enabled_);
    return button;
}

std::unique_ptr<ArrowButton> SelectorPane::MakeArrow()
{
    return std::make_unique<ArrowButton>(instance_, form_, ids_);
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

int SelectorSectionWnd::AddRow()
{
    return AddPathRow(kSectionRowCommand, kSectionArrowCommand);
}

int SelectorUserWnd::AddRow()
{
    return AddListRow(kArrowWidth + 1, kUserRowCommand, kUserArrowCommand);
}
