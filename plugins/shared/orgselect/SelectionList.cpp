/*
 * Gives every pick an ever-growing place number: order_ maps places to ids, places_ maps each id
 * back to its places, and an edit has to change both. An id whose last place goes is dropped from
 * places_, so a key there means the id is selected. Edits only mark ids_ as out of date, and Ids
 * rebuilds it at its next call.
 */
#include "plugins/shared/orgselect/SelectionList.h"

#include <algorithm>
#include <iterator>

void SelectionList::Assign(const int32_t* ids, int count)
{
    Clear();
    for (int i = 0; ids != nullptr && i < count; ++i) {
        Append(ids[i]);
    }
}

void SelectionList::Clear()
{
    order_.clear();
    places_.clear();
    ids_.clear();
    // next_ runs on after a clear, since places are only compared, never used as indices.
    idsCurrent_ = true;
}

void SelectionList::Append(int32_t id)
{
    const int64_t place = next_++;
    order_.emplace_hint(order_.end(), place, id);
    places_[id].push_back(place);
    idsCurrent_ = false;
}

int SelectionList::IndexOf(int32_t id) const
{
    const int64_t place = FirstPlace(id);
    if (place < 0) {
        return -1;
    }
    int index = 0;
    for (auto at = order_.begin(); at != order_.end() && at->first != place; ++at) {
        ++index;
    }
    return index;
}

int64_t SelectionList::FirstPlace(int32_t id) const
{
    auto found = places_.find(id);
    // Places are appended in rising order and erased in place, so the front is the earliest.
    return found == places_.end() ? -1 : found->second.front();
}

void SelectionList::Erase(int64_t place)
{
    auto at = order_.find(place);
    if (at == order_.end()) {
        return;
    }
    std::vector<int64_t>& places = places_[at->second];
    for (auto p = places.begin(); p != places.end(); ++p) {
        if (*p == place) {
            places.erase(p);
            break;
        }
    }
    if (places.empty()) {
        // This needs the id from the order_ entry, so that entry is erased last.
        places_.erase(at->second);
    }
    order_.erase(at);
    idsCurrent_ = false;
}

void SelectionList::RemoveFirst(int32_t id)
{
    const int64_t place = FirstPlace(id);
    if (place >= 0) {
        Erase(place);
    }
}

void SelectionList::RemoveAll(int32_t id)
{
    auto found = places_.find(id);
    if (found == places_.end()) {
        return;
    }
    for (int64_t place : found->second) {
        order_.erase(place);
    }
    places_.erase(found);
    idsCurrent_ = false;
}

void SelectionList::RemoveIf(const std::function<bool(int32_t)>& remove)
{
    for (auto at = order_.begin(); at != order_.end();) {
        const int64_t place = at->first;
        const int32_t id = at->second;
        if (!remove(id)) {
            ++at;
            continue;
        }
        // Every place of the id goes at once, later ones included.
        RemoveAll(id);
        // RemoveAll has erased the entry at stood on, so the walk resumes by place. With ids 5, 7,
        // 5 at places 0, 1, 2, removing 5 leads on to place 1.
        at = order_.upper_bound(place);
    }
}

void SelectionList::RemoveIfWithin(int first, int last, const std::function<bool(int32_t)>& remove)
{
    auto at = order_.begin();
    for (int index = 0; index < first && at != order_.end(); ++index) {
        ++at;
    }
    // The index counts entries as they stood before the call: a removed one still advances it.
    // With first 1 and last 3, the second and third entries are tested even if the second goes.
    for (int index = std::max(first, 0); index < last && at != order_.end(); ++index) {
        const auto current = at++;
        if (remove(current->second)) {
            Erase(current->first);
        }
    }
}

void SelectionList::Truncate(int count)
{
    while (Count() > std::max(count, 0)) {
        Erase(std::prev(order_.end())->first);
    }
}

const std::vector<int32_t>& SelectionList::Ids() const
{
    if (!idsCurrent_) {
        ids_.clear();
        ids_.reserve(order_.size());
        for (const auto& entry : order_) {
            ids_.push_back(entry.second);
        }
        idsCurrent_ = true;
    }
    return ids_;
}
