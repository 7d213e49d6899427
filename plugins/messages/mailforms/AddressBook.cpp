/*
 * Keeps one user's entries in a vector and exchanges them with the host's store as one block,
 * which Parse splits into entries and Build joins again. Add, Replace and Delete change the vector
 * alone, so a change lasts only once Save has run. Load has to accept an owner before Save,
 * because it is what sets the owner_ that Save files the item under. Ids are not independent data:
 * Number derives them from the places in the vector and PlaceOf turns them back, so whatever moves
 * entries has to renumber them.
 */
#include "plugins/messages/mailforms/AddressBook.h"

#include "foundation/DataRequest.h"
#include "plugins/messages/mailforms/KanaReading.h"
#include "plugins/shared/datalink/DataServiceLink.h"

#include <algorithm>
#include <utility>

const char AddressBook::kItemName[] = "address.user";

namespace {

const int32_t kFirstUserId = 10000;
const int32_t kLastUserId = 99999;

// Indexed by tab number, so the order must follow the rows that KanaRow returns. The array is
// sized by kTabCount: with a name too few, the last element would be a null pointer.
const char* const kTabNames[AddressBook::kTabCount] = {
    "アドレス帳", "あ行", "か行", "さ行", "た行", "な行",
    "は行",       "ま行", "や行", "ら行", "わ行", "その他",
};

}  // namespace

int AddressBook::Load(int32_t owner)
{
    // Cleared before the owner is checked, so that a refused owner or a failed read leaves an
    // empty book and not the previous entries.
    entries_.clear();
    stored_ = false;
    if (owner < kFirstUserId || owner > kLastUserId) return 0;
    owner_ = owner;
    DataRequest request(kRecordKindNone, kItemName, owner_);
    request.SetKeys(owner_, 0, 0, 0);
    if (link_.ReadFile(&request, 0) != 0 && request.GetBlockCount() > 0) {
        stored_ = true;
        Parse(request.GetBlock(0), request.GetBlockLength(0));
    }
    // Parse has copied the texts into the entries' own strings by now, so nothing in the book
    // refers to the blocks released here.
    link_.FreeBlocks(&request);
    return 1;
}

int AddressBook::Save()
{
    DataRequest request(kRecordKindNone, kItemName, owner_);
    request.SetKeys(owner_, 0, 0, 0);
    if (entries_.empty()) {
        if (link_.DeleteFile(&request) != 0) {
            stored_ = false;
            return 1;
        }
        // A refused deletion counts as done only when no item was known to exist. A user without
        // an item who saves an empty book gets 1; after a Load that found an item the same refusal
        // gives 0, and stored_ stays true for the next attempt.
        return stored_ ? 0 : 1;
    }
    const std::vector<uint8_t> item = Build();
    if (request.AddBlock(item.data(), static_cast<unsigned>(item.size())) < 0) return 0;
    const intptr_t written = link_.WriteFile(&request);
    request.Clear();
    if (written == 0) return 0;
    stored_ = true;
    return 1;
}

int AddressBook::Add(const AddressBookEntry& entry)
{
    entries_.push_back(entry);
    // Whatever id the caller's entry carried is overwritten: the third entry gets 102.
    Number(entries_.size() - 1);
    return 1;
}

int AddressBook::Replace(const AddressBookEntry& entry, int id)
{
    const int place = PlaceOf(id);
    if (place < 0) return 0;
    AddressBookEntry& replaced = entries_[static_cast<size_t>(place)];
    // Taken before the overwrite, since the new entry may be filed elsewhere. FiledRow gives 1 to
    // 11, so the 0 returned for an unknown id cannot be mistaken for a row.
    const int formerRow = replaced.FiledRow();
    replaced = entry;
    // The assignment above also copied the caller's id, which need not match this place.
    replaced.id = id;
    return formerRow;
}

int AddressBook::Delete(int id)
{
    const int place = PlaceOf(id);
    if (place < 0) return 0;
    entries_.erase(entries_.begin() + place);
    // Only the entries behind the gap have moved: deleting 101 from 100-103 turns 102 into 101 and
    // 103 into 102. Ids a caller kept from before may now name another entry.
    Number(static_cast<size_t>(place));
    return 1;
}

int AddressBook::CountRow(int row) const
{
    if (row == 0) return GetCount();
    if (!IsValidTab(row)) return 0;
    return static_cast<int>(
        std::count_if(entries_.begin(), entries_.end(),
                      [row](const AddressBookEntry& entry) { return entry.FiledRow() == row; }));
}

std::vector<int> AddressBook::ListIds(int tab) const
{
    std::vector<int> ids;
    if (!IsValidTab(tab)) return ids;
    for (const AddressBookEntry& entry : entries_) {
        if (tab == 0 || entry.FiledRow() == tab) ids.push_back(entry.id);
    }
    if (tab == 0 || tab == AddressBookEntry::kOtherRow) return ids;
    // Each entry of a kana row goes before the first one listed whose reading it does not
    // sort after, so equal readings come out the latest first: sorted by reading, then by
    // id from the highest.
    std::vector<std::pair<std::string, int>> listed;
    listed.reserve(ids.size());
    // The negated id makes an ascending sort put the highest id first among equal keys: 100 and
    // 103 become -100 and -103, and -103 sorts first. Find cannot return null here, as the ids
    // were just taken from entries_.
    for (const int id : ids) listed.emplace_back(ReadingOrderKey(Find(id)->sortReading), -id);
    std::sort(listed.begin(), listed.end());
    for (size_t i = 0; i < listed.size(); ++i) ids[i] = -listed[i].second;
    return ids;
}

// The pointer leads into entries_, so it must not be kept across Add, Delete or Load, which can
// move or destroy the entries.
const AddressBookEntry* AddressBook::Find(int id) const
{
    const int place = PlaceOf(id);
    return place < 0 ? nullptr : &entries_[static_cast<size_t>(place)];
}

int AddressBook::GetAddress(int id, std::string* out) const
{
    const AddressBookEntry* entry = Find(id);
    if (entry == nullptr || out == nullptr) return 0;
    *out = entry->address;
    return 1;
}

int AddressBook::GetSortReading(int id, std::string* out) const
{
    const AddressBookEntry* entry = Find(id);
    if (entry == nullptr || out == nullptr) return 0;
    *out = entry->sortReading;
    return 1;
}

int AddressBook::GetReading(int id, std::string* out) const
{
    const AddressBookEntry* entry = Find(id);
    if (entry == nullptr || out == nullptr) return 0;
    *out = entry->reading;
    return 1;
}

std::string AddressBook::GetName(int id) const
{
    const AddressBookEntry* entry = Find(id);
    return entry == nullptr ? std::string() : entry->name;
}

const char* AddressBook::TabName(int tab)
{
    return IsValidTab(tab) ? kTabNames[tab] : "";
}

void AddressBook::Parse(const uint8_t* block, size_t length)
{
    entries_.clear();
    if (block == nullptr) return;
    // The division drops an incomplete tail: 800 bytes give two entries and the last 64 bytes are
    // ignored.
    const size_t count = length / AddressBookEntry::kSize;
    entries_.reserve(count);
    for (size_t i = 0; i < count; ++i)
        entries_.push_back(AddressBookEntry::Read(block + i * AddressBookEntry::kSize));
    // The ids read from the block are replaced, so PlaceOf works whatever ids were stored.
    Number(0);
}

std::vector<uint8_t> AddressBook::Build() const
{
    std::vector<uint8_t> item(entries_.size() * AddressBookEntry::kSize);
    for (size_t i = 0; i < entries_.size(); ++i)
        entries_[i].Write(item.data() + i * AddressBookEntry::kSize);
    return item;
}

int AddressBook::PlaceOf(int id) const
{
    // Computed in 64 bits because subtracting 100 from an id near the lowest int would overflow.
    const int64_t place = static_cast<int64_t>(id) - kFirstId;
    return place >= 0 && place < GetCount() ? static_cast<int>(place) : -1;
}

void AddressBook::Number(size_t from)
{
    for (size_t i = from; i < entries_.size(); ++i) entries_[i].id = kFirstId + static_cast<int>(i);
}
