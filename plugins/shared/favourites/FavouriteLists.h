#pragma once
// A user's three favourites lists as the recipient selector reads them once per opening:
// list 1 (id 31) is the data item "Custom1", list 2 (32) "Custom2", list 3 (33) "Custom3",
// each of kind 0 with the user as owner, holding organisation ids (users or sections) in
// stored order (FavouritesItem). Membership is answered from a set, so rules that ask for
// every member of a long list stay linear.

#include <cstdint>
#include <unordered_set>
#include <vector>

class DataServiceLink;

class FavouriteLists {
public:
    static const int kListCount = 3;

    // Reads the three lists in order through the host. A list the host answers without a
    // block, with a refusal, or with 0 is empty. The host answers 0 both for an item it cannot
    // read and for one never written (a user who never kept favourites), so a 0 ends neither
    // the reading nor the selector that reads them: its lists are just empty.
    void Load(DataServiceLink& link, int32_t userId);

    // The members of list 31, 32 or 33 (any other id: list 33, as the selector always asked).
    const std::vector<int32_t>& Members(int32_t list) const;
    int Count(int32_t list) const { return static_cast<int>(Members(list).size()); }
    // list when id is one of its members, else -1.
    int32_t FindIn(int32_t list, int32_t id) const;
    // The favourites list ids, 31 to 33.
    static bool IsList(int32_t id);

    // Replaces a list (as read, or for a test).
    void Set(int32_t list, std::vector<int32_t> members);

private:
    static int IndexOf(int32_t list);

    std::vector<int32_t> members_[kListCount];
    std::unordered_set<int32_t> sets_[kListCount];
};
