#pragma once
// A user's three favourites lists: list 1 (id 31) is the data item "Custom1", list 2 (32)
// "Custom2", list 3 (33) "Custom3", each of kind 0 with the user as owner, holding
// organisation ids (users or sections) in stored order (FavouritesItem). The recipient
// selector reads all three once per opening; the organisation chart reads each list once,
// drops the entries that no longer exist, and writes a list after every change. Membership is
// answered from a set, so rules that ask for every member of a long list stay linear.

#include <cstdint>
#include <functional>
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

    // The organisation chart's reading of list 31, 32 or 33: what the host holds for the user,
    // without the ids for which exists answers false (asked once each) and without repeats,
    // in stored order. An item never written (the host answers 0, or gives no block or one of
    // 0 bytes) is written at once as the list stands in memory and gives 0. An item that lost
    // entries is written back without them. An item of 1 to 3 bytes reads as an empty list
    // and is left as it is until the list next changes. 1 when an item was read.
    int ReadList(DataServiceLink& link, int32_t userId, int32_t list,
                 const std::function<bool(int32_t)>& exists);
    // Stores the list as it stands in memory; 1 when the host stored it.
    int WriteList(DataServiceLink& link, int32_t userId, int32_t list);
    // Appends the id and stores the list; when the store fails the id is taken out again. An
    // id already in the list is stored as it is. The store's answer.
    int Add(DataServiceLink& link, int32_t userId, int32_t list, int32_t id);
    // Takes the id out and stores the list; the id stays out when the store fails. The store's
    // answer.
    int Remove(DataServiceLink& link, int32_t userId, int32_t list, int32_t id);

private:
    static int IndexOf(int32_t list);

    std::vector<int32_t> members_[kListCount];
    std::unordered_set<int32_t> sets_[kListCount];
};
