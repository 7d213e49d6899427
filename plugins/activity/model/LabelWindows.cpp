/*
 * Keeps each label's layout in a map under ids counted up from 1, which leaves 0 free to mean that
 * no label was made.
 */
#include "plugins/activity/model/LabelWindows.h"

intptr_t KeptLabels::Create(const ActivityItem&, const LabelRecord& layout, int)
{
    const intptr_t label = next_++;
    layouts_[label] = layout;
    return label;
}

void KeptLabels::ReadLayout(intptr_t label, LabelRecord* layout) const
{
    const auto found = layouts_.find(label);
    // An unknown label leaves the caller's layout untouched.
    if (found == layouts_.end()) return;
    const ActivityKey key = layout->key;
    *layout = found->second;
    layout->key = key;
}

LabelRecord KeptLabels::NewLayout() const
{
    LabelRecord layout;
    layout.left = desktopWidth_ - 210;
    layout.top = 10;
    layout.right = desktopWidth_ - 10;
    layout.bottom = 110;
    return layout;
}
