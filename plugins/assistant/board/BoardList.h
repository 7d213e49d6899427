#pragma once

#include <string>
#include <vector>

// One of the board's three drop-down lists as the board model sees it: items added at the end,
// each with a number of its own (its item data), and at most one selected. The board window
// puts its combo boxes behind it; MemoryBoardList keeps the items without a window.
class BoardList {
public:
    virtual ~BoardList() = default;

    virtual void Clear() = 0;
    // Adds an item at the end; its index, or a negative number when it could not be added.
    virtual int Add(const char* text, int itemData) = 0;
    virtual int GetCount() const = 0;
    // The item data of an item; the caller keeps within the count.
    virtual int GetItemData(int index) const = 0;
    // The selected item's index, or -1 when none is.
    virtual int GetSelection() const = 0;
    // Selects an item; an index outside the list selects none.
    virtual void Select(int index) = 0;
};

// The items of a list in memory: for checking a board without its window, and for tests.
class MemoryBoardList : public BoardList {
public:
    void Clear() override;
    int Add(const char* text, int itemData) override;
    int GetCount() const override { return static_cast<int>(items_.size()); }
    int GetItemData(int index) const override { return items_[index].data; }
    int GetSelection() const override { return selection_; }
    void Select(int index) override;

    const std::string& GetText(int index) const { return items_[index].text; }

private:
    struct Item {
        std::string text;
        int data;
    };

    std::vector<Item> items_;
    int selection_ = -1;
};
