/*
 * Makes six panes out of one template by pairing a window class, two command numbers and a
 * placement rule with the kinds of button to build. Chart panes build rows that hold the OrgLink
 * and the edit flag; chooser panes build rows that hold the command sender. Both do so by
 * overriding MakeRowButton and MakeArrow. BindRow fills a button and its arrow from one row's
 * data.
 */
#include "plugins/orgadmin/window/ChartPanes.h"

void BindRow(ChartItem& button, ChartItem& arrow, const ChartRow& row)
{
    // The casts select the overload for the shared base types, which fills the common fields.
    // Without them the call would resolve to this same function and recurse without end.
    BindRow(static_cast<CommandItem&>(button), static_cast<CommandItem&>(arrow),
            static_cast<const RowPlacement&>(row));
    button.rights = row.rights;
    button.secretary = row.secretary;
    arrow.current = row.current;
    arrow.rights = row.rights;
    arrow.secretary = row.secretary;
}

namespace Lunnet {

namespace {

// A pane keeps a reference to its kind, not a copy, so these must outlive the panes. With an inset
// of 16, a 200-pixel pane gets row buttons 184 wide.
const PaneKind kChartSection = {"Lunnet_SectionWnd", kSectionRowCommand, kSectionArrowCommand, 0,
                                16};
const PaneKind kChartUser = {"Lunnet_UserWnd", kUserRowCommand, kUserArrowCommand, 0, 16};
const PaneKind kCustomSection = {"Lunnet_CustomSectionWnd", kFavouritesPathRowCommand,
                                 kSectionArrowCommand, 0, 16};
const PaneKind kCustomUser = {"Lunnet_CustomUserWnd", kFavouritesRowCommand, kUserArrowCommand, 0,
                              16};
// With pathRows 1, AddRow takes the path branch and does not read the inset.
const PaneKind kChooserSection = {"Lunnet_SectionWnd", kSectionRowCommand, kSectionArrowCommand, 1,
                                  16};
const PaneKind kChooserUser = {"Lunnet_UserWnd", kUserRowCommand, kUserArrowCommand, 0, 17};

}  // namespace

ChartPane::ChartPane(const PaneKind& kind, HINSTANCE instance, OrgLink& link)
    : LunnetPane(kind, instance), link_(link)
{
}

// This only stores the flag in the pane and its rows; nothing is repainted here, so the new look
// appears with each row's next paint.
void ChartPane::SetEditFlag(int flag)
{
    editFlag_ = flag;
    for (int i = 0; i < RowCount(); ++i) {
        RowButton(i).SetEditFlag(flag);
    }
}

std::vector<int32_t> ChartPane::ShownIds()
{
    std::vector<int32_t> ids;
    for (int i = 0; i < RowCount(); ++i) {
        // IsWindowVisible also looks at the parent windows, so a hidden pane or chart gives an
        // empty list.
        if (IsWindowVisible(RowButton(i).GetHwnd())) {
            ids.push_back(RowButton(i).Item().id);
        }
    }
    return ids;
}

std::unique_ptr<OrgChartButton> ChartPane::MakeRowButton()
{
    auto row = std::make_unique<OrgChartButton>(instance_, link_);
    row->SetEditFlag(editFlag_);
    return row;
}

std::unique_ptr<PaneButton> ChartPane::MakeArrow()
{
    return std::make_unique<PaneButton>(instance_);
}

ChartSectionPane::ChartSectionPane(HINSTANCE instance, OrgLink& link)
    : ChartPane(kChartSection, instance, link)
{
}

ChartUserPane::ChartUserPane(HINSTANCE instance, OrgLink& link, std::function<void()> onScrolled)
    : ListPaneOf(std::move(onScrolled), kChartUser, instance, link)
{
}

CustomSectionWnd::CustomSectionWnd(HINSTANCE instance, OrgLink& link)
    : ChartPane(kCustomSection, instance, link)
{
}

CustomUserWnd::CustomUserWnd(HINSTANCE instance, OrgLink& link, std::function<void()> onScrolled)
    : ListPaneOf(std::move(onScrolled), kCustomUser, instance, link)
{
}

ChooserPane::ChooserPane(const PaneKind& kind, HINSTANCE instance, OrgCommandSender& sender)
    : LunnetPane(kind, instance), sender_(sender)
{
}

std::unique_ptr<WndButton> ChooserPane::MakeRowButton()
{
    return std::make_unique<WndButton>(instance_, sender_);
}

std::unique_ptr<ArrowButton> ChooserPane::MakeArrow()
{
    return std::make_unique<ArrowButton>(instance_);
}

SectionWnd::SectionWnd(HINSTANCE instance, OrgCommandSender& sender)
    : ChooserPane(kChooserSection, instance, sender)
{
}

UserWnd::UserWnd(HINSTANCE instance, OrgCommandSender& sender, std::function<void()> onScrolled)
    : ListPaneOf(std::move(onScrolled), kChooserUser, instance, sender)
{
}

}  // namespace Lunnet
