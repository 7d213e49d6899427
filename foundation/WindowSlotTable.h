#pragma once
// Which handler slot of a window object a message reaches. Every deliverable that has window
// objects has its own variant with its own slot list (the host's 17 slots, a plug-in's 15,
// 18 or 22); the variants share the binding and the look-up and differ only in this table.

struct WindowSlotRow {
    unsigned int firstMessage;
    unsigned int lastMessage;
    int slot;
};

class WindowSlotTable {
public:
    template <int N>
    constexpr WindowSlotTable(const WindowSlotRow (&rows)[N], int slotCount)
        : rows_(rows), rowCount_(N), slotCount_(slotCount)
    {
    }

    // The slot of the first row whose range holds message, so a row of one message stands
    // before a range that also holds it; -1 when no row does.
    int SlotOf(unsigned int message) const;
    int SlotCount() const { return slotCount_; }

private:
    const WindowSlotRow* rows_;  // the variant's static rows, looked up in order
    int rowCount_;
    int slotCount_;  // the slots the rows name, 0 to slotCount_ - 1
};
