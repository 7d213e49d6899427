#include "plugins/activity/window/DesktopLabels.h"

#include "plugins/activity/model/LabelRules.h"

#include <cstring>

DesktopLabels::DesktopLabels(HINSTANCE instance, LabelDialogs& dialogs)
    : instance_(instance), dialogs_(dialogs)
{
}

DesktopLabels::~DesktopLabels()
{
    for (auto& entry : labels_) {
        if (entry.second->GetHwnd() != nullptr) DestroyWindow(entry.second->GetHwnd());
    }
    labels_.clear();
    parent_.reset();
}

intptr_t DesktopLabels::Create(const ActivityItem& item, const LabelRecord& layout, int number)
{
    if (!parent_) {
        auto parent = std::make_unique<LabelParent>(instance_);
        if (parent->Create(activity_) == nullptr) return 0;
        parent_ = std::move(parent);
    }
    auto label = std::make_unique<DesktopLabel>(instance_, dialogs_);
    if (label->Create(activity_, parent_->GetHwnd(), layout, item, number) == nullptr) return 0;
    const intptr_t id = reinterpret_cast<intptr_t>(label.get());
    labels_[id] = std::move(label);
    return id;
}

void DesktopLabels::Show(intptr_t label, const ActivityItem& item)
{
    if (DesktopLabel* found = Find(label)) found->Rebind(item);
}

// Also from inside the label's own command, when "閉じる" reached the collection: its window
// goes first, then the object, and the label touches nothing of itself once the command is sent.
void DesktopLabels::Destroy(intptr_t label)
{
    const auto found = labels_.find(label);
    if (found == labels_.end()) return;
    if (found->second->GetHwnd() != nullptr) DestroyWindow(found->second->GetHwnd());
    labels_.erase(found);
}

void DesktopLabels::ReadLayout(intptr_t label, LabelRecord* layout) const
{
    if (const DesktopLabel* found = Find(label)) found->TakeLayout(layout);
}

LabelRecord DesktopLabels::NewLayout() const
{
    RECT desktop = {};
    GetClientRect(GetDesktopWindow(), &desktop);
    const LabelRules::Box box = LabelRules::NewLabelBox(desktop.right);
    LabelRecord layout;
    layout.left = box.left;
    layout.top = box.top;
    layout.right = box.right;
    layout.bottom = box.bottom;
    LOGFONTA font = {};
    GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
    std::memcpy(layout.font, &font, sizeof layout.font);
    return layout;
}

// The labels stay on the desktop, right behind the host's main window.
void DesktopLabels::RaiseParent()
{
    if (!parent_ || parent_->GetHwnd() == nullptr || activity_ == nullptr) return;
    SetWindowPos(parent_->GetHwnd(), GetParent(activity_), 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

DesktopLabel* DesktopLabels::Find(intptr_t label) const
{
    const auto found = labels_.find(label);
    return found != labels_.end() ? found->second.get() : nullptr;
}
