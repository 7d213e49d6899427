#pragma once

#include "plugins/activity/model/LabelRecord.h"

#include <cstdint>
#include <map>

class ActivityItem;

// The desktop labels as the collection keeps their books: the collection decides when a
// label is made, shows new values or goes, and what is stored of it; the labels' windows (the
// label parent and one window per label) stand behind this interface. Labels are named by the
// number that Create hands out.
class LabelWindows {
public:
    virtual ~LabelWindows() = default;
    // A label for item with the layout's place, font, colours, split and state; number is the
    // label's sequence number. Its id, or 0 when none could be made. The item is the label's
    // own copy and lives until the label is destroyed or shown with another copy.
    virtual intptr_t Create(const ActivityItem& item, const LabelRecord& layout, int number) = 0;
    // The label shows item, a new copy of its activity, with its new values.
    virtual void Show(intptr_t label, const ActivityItem& item) = 0;
    virtual void Destroy(intptr_t label) = 0;
    // The label's layout as it stands now; the key is left as it is.
    virtual void ReadLayout(intptr_t label, LabelRecord* layout) const = 0;
    // The layout of a new label: 200 x 100 at the top right of the desktop, the default font,
    // automatic colours, split 400, both parts.
    virtual LabelRecord NewLayout() const = 0;
    // Puts the label windows' owner right behind the main window.
    virtual void RaiseParent() = 0;
};

// Labels kept as their layouts alone, without windows: what the plug-in holds until its label
// windows exist, so that the labels a user placed are stored again as they were read.
class KeptLabels : public LabelWindows {
public:
    explicit KeptLabels(int32_t desktopWidth) : desktopWidth_(desktopWidth) {}

    intptr_t Create(const ActivityItem& item, const LabelRecord& layout, int number) override;
    void Show(intptr_t, const ActivityItem&) override {}
    void Destroy(intptr_t label) override { layouts_.erase(label); }
    void ReadLayout(intptr_t label, LabelRecord* layout) const override;
    LabelRecord NewLayout() const override;
    void RaiseParent() override {}

    int Count() const { return static_cast<int>(layouts_.size()); }

private:
    int32_t desktopWidth_;
    intptr_t next_ = 1;
    std::map<intptr_t, LabelRecord> layouts_;
};
