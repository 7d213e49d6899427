/*
 * Keeps a list's items and selection in memory; clearing also drops the selection, and running out
 * of memory makes Add return -1.
 */
#include "plugins/assistant/board/BoardList.h"

#include <new>

void MemoryBoardList::Clear()
{
    items_.clear();
    selection_ = -1;
}

int MemoryBoardList::Add(const char* text, int itemData)
{
    try {
        items_.push_back({text, itemData});
    } catch (const std::bad_alloc&) {
        return -1;
    }
    return GetCount() - 1;
}

void MemoryBoardList::Select(int index)
{
    selection_ = index >= 0 && index < GetCount() ? index : -1;
}
