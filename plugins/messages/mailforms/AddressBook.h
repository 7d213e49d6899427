#pragma once

#include "plugins/messages/mailforms/AddressBookEntry.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class DataServiceLink;

// A user's private address book of mail addresses: one data item in the host's shared store,
// "address.user" of kind 0 with the keys (owner, 0, 0, 0), holding nothing but its 368-byte
// entries back to back (AddressBookEntry). Entries are filed under twelve tabs: 0 the whole
// book, 1-10 the kana rows あ行 to わ行 of their readings, 11 "その他". An entry's id is 100 +
// its place, so ids move down when an entry before them is deleted. The whole item is written
// back by Save after every change; a book without entries deletes its item.
class AddressBook {
public:
    static const char kItemName[];
    static const int kTabCount = 12;
    static const int kFirstId = 100;

    // The link is not owned and outlives the book.
    explicit AddressBook(DataServiceLink& link) : link_(link) {}

    // Reads the owner's item: 1, with the book holding its whole entries (none when the host
    // has no item or refuses the read, which the host does not tell apart; a broken last
    // entry is left out); 0 when the owner is not a user id.
    int Load(int32_t owner);
    // Writes the entries as the item, or deletes the item when there are none: 1 done (also
    // when an item that never was is not there to delete), 0 when the host refused.
    int Save();

    // Appends a copy of the entry with the id 100 + the number of entries before it; 1.
    int Add(const AddressBookEntry& entry);
    // Overwrites the entry of that id (its id stays): the row it was filed under, or 0 for an
    // id that is no entry's.
    int Replace(const AddressBookEntry& entry, int id);
    // Removes the entry of that id; every later entry takes the id of the one before it.
    // 1, or 0 for an id that is no entry's.
    int Delete(int id);

    int GetCount() const { return static_cast<int>(entries_.size()); }
    // Tab 0: every entry; 1-11: the entries filed under that row; any other: 0.
    int CountRow(int row) const;
    // The ids of a tab's entries (CountRow of them): tab 0 and 11 in stored order, tabs 1-10
    // by their sort readings (CompareReading), equal readings the latest first; none for a
    // tab outside 0-11.
    std::vector<int> ListIds(int tab) const;

    // The entry of that id, or null.
    const AddressBookEntry* Find(int id) const;
    // Copy that text of the entry with that id into out: 1, or 0 with out untouched.
    int GetAddress(int id, std::string* out) const;
    int GetSortReading(int id, std::string* out) const;
    int GetReading(int id, std::string* out) const;
    // The name of the entry with that id; empty when there is none.
    std::string GetName(int id) const;

    static bool IsValidTab(int tab) { return tab >= 0 && tab < kTabCount; }
    // The tab's name as the control shows it ("アドレス帳", "あ行" … "わ行", "その他"); empty
    // for a tab outside 0-11.
    static const char* TabName(int tab);

    // The item's bytes: the whole 368-byte entries of block, their ids set to their places.
    void Parse(const uint8_t* block, size_t length);
    std::vector<uint8_t> Build() const;

private:
    // The place of the entry with that id, or -1.
    int PlaceOf(int id) const;
    void Number(size_t from);

    DataServiceLink& link_;
    int32_t owner_ = 0;
    // Whether the host holds the item as far as this book knows: read or written, not deleted.
    bool stored_ = false;
    std::vector<AddressBookEntry> entries_;
};
