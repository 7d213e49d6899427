#pragma once
// The selection of a selector: ids in the order they were picked. An id the owner handed over
// twice stands twice. Membership, the first place of an id and its removal take logarithmic
// time, so the rules that walk thousands of picks stay well below picks x rows.

#include <cstdint>
#include <functional>
#include <map>
#include <unordered_map>
#include <vector>

class SelectionList {
public:
    void Assign(const int32_t* ids, int count);
    void Clear();
    void Append(int32_t id);

    int Count() const { return static_cast<int>(order_.size()); }
    bool Contains(int32_t id) const { return places_.count(id) != 0; }
    // The index of the id's first occurrence in picking order, or -1.
    int IndexOf(int32_t id) const;
    // Where the id was first picked, comparable between ids (smaller: picked earlier); -1 when
    // it is not selected.
    int64_t FirstPlace(int32_t id) const;

    void RemoveFirst(int32_t id);
    void RemoveAll(int32_t id);
    // Removes every id for which remove answers true.
    void RemoveIf(const std::function<bool(int32_t)>& remove);
    // Among the entries at places first to last - 1 in picking order, removes each one whose
    // id remove answers true for; the same id elsewhere stays.
    void RemoveIfWithin(int first, int last, const std::function<bool(int32_t)>& remove);
    // Drops the entries picked after the first count.
    void Truncate(int count);

    // The ids in picking order.
    const std::vector<int32_t>& Ids() const;

private:
    void Erase(int64_t place);

    int64_t next_ = 0;
    std::map<int64_t, int32_t> order_;                          // place -> id
    std::unordered_map<int32_t, std::vector<int64_t>> places_;  // id -> its places, ascending
    mutable std::vector<int32_t> ids_;
    mutable bool idsCurrent_ = true;
};
