#pragma once

#include <windows.h>

#include "plugins/activity/model/LabelWindows.h"
#include "plugins/activity/window/DesktopLabel.h"
#include "plugins/activity/window/LabelParent.h"

#include <map>
#include <memory>

class LabelDialogs;

// The desktop labels of the activity window as the collection drives them: the label parent,
// made with the first label, and one DesktopLabel per label, named by the address of its
// object. The labels' windows go with this object, before the objects; the parent's window
// after them.
class DesktopLabels : public LabelWindows {
public:
    DesktopLabels(HINSTANCE instance, LabelDialogs& dialogs);
    ~DesktopLabels() override;
    DesktopLabels(const DesktopLabels&) = delete;
    DesktopLabels& operator=(const DesktopLabels&) = delete;

    // The activity window: it owns the labels' dialogs and hears of their close and change
    // commands; its parent, the host's main window, is what the labels stay behind.
    void Attach(HWND activityWindow) { activity_ = activityWindow; }

    intptr_t Create(const ActivityItem& item, const LabelRecord& layout, int number) override;
    void Show(intptr_t label, const ActivityItem& item) override;
    void Destroy(intptr_t label) override;
    void ReadLayout(intptr_t label, LabelRecord* layout) const override;
    LabelRecord NewLayout() const override;
    void RaiseParent() override;

    // The label of that id, or null; the parent's window, or null before the first label.
    DesktopLabel* Find(intptr_t label) const;
    HWND ParentWindow() const { return parent_ ? parent_->GetHwnd() : nullptr; }
    int Count() const { return static_cast<int>(labels_.size()); }

private:
    HINSTANCE instance_;
    LabelDialogs& dialogs_;
    HWND activity_ = nullptr;
    std::unique_ptr<LabelParent> parent_;
    std::map<intptr_t, std::unique_ptr<DesktopLabel>> labels_;
};
