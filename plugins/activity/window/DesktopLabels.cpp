#include "plugins/activity/window/DesktopLabels.h"

#include "plugins/activity/model/LabelRules.h"

#include <cstring>

namespace {

// A label and its parent are made shown, and the system activates a window made shown: its
// keys then went nowhere (a label has no system menu and keeps Alt+F4 to itself) until the
// user clicked the host again. The window that had the activation and the focus gets them
// back when the scope ends.
class KeptActivation {
public:
    KeptActivation() : active_(GetActiveWindow()), focus_(GetFocus()) {}
    ~KeptActivation()
    {
        if (active_ == nullptr || !IsWindow(active_)) return;
        if (GetActiveWindow() != active_) SetActiveWindow(active_);
        if (focus_ != nullptr && IsWindow(focus_) && GetFocus() != focus_) SetFocus(focus_);
    }
    KeptActivation(const KeptActivation&) = delete;
    KeptActivation& operator=(const KeptActivation&) = delete;

private:
    HWND active_;
    HWND focus_;
};

}  // namespace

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
    const KeptActivation kept;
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
    const HWND window = found->second->GetHwnd();
    const bool active = window != nullptr && GetActiveWindow() == window;
    if (window != nullptr) DestroyWindow(window);
    labels_.erase(found);
    // The system hands the activation of a label that goes to its owner, the label parent far
    // off the screen, whose keys go nowhere: the host's main window, whose label it was,
    // takes it instead.
    const HWND host = activity_ != nullptr ? GetParent(activity_) : nullptr;
    if (active && host != nullptr && IsWindowVisible(host) && IsWindowEnabled(host)) {
        SetActiveWindow(host);
    }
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
