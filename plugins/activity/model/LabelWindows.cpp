#include "plugins/activity/model/LabelWindows.h"

#include "plugins/activity/model/LabelRules.h"

intptr_t KeptLabels::Create(const ActivityItem&, const LabelRecord& layout, int)
{
    const intptr_t label = next_++;
    layouts_[label] = layout;
    return label;
}

void KeptLabels::ReadLayout(intptr_t label, LabelRecord* layout) const
{
    const auto found = layouts_.find(label);
    if (found == layouts_.end()) return;
    const ActivityKey key = layout->key;
    *layout = found->second;
    layout->key = key;
}

LabelRecord KeptLabels::NewLayout() const
{
    const LabelRules::Box box = LabelRules::NewLabelBox(desktopWidth_);
    LabelRecord layout;
    layout.left = box.left;
    layout.top = box.top;
    layout.right = box.right;
    layout.bottom = box.bottom;
    return layout;
}
