/*
 * Keeps the list of spool files as numbered slots of values in a SpoolStore, and creates and
 * deletes the files along with their slots. Add and AddAll write files first, then slots, and
 * "Count" last, so an interrupted call lists nothing new. RemoveAll only empties the path of a
 * slot; Load skips such holes, and Save closes them by moving later items down. The results of
 * Load feed both DropUnlisted and Save, which rely on a complete and ordered list. Operations on
 * several values hold a SpoolKeyScope, and these scopes nest, as when PurgeStalePartials calls
 * Load and Save.
 */
#include "plugins/messages/mailtransport/SpoolIndex.h"

#include <cstdio>
#include <cstdlib>
#include <set>

#include "plugins/messages/mailtransport/MailMessage.h"

namespace {

const char kCount[] = "Count";
const char kDate[] = "Date";
const char kPath[] = "Path";
const char kEnvelope[] = "Envelope";
// Files named by an AddAll that are not listed yet, one path a line.
const char kPending[] = "Pending";
// Slot numbers have 8 digits.
const uint32_t kMaxSlots = 99999999u;
// Indexed by WordList, so the names must stay in the order of that enum.
const char* const kWordLists[] = {"Fetched", "Oversize", "OversizeAt"};

}  // namespace

SpoolIndex::SpoolIndex(SpoolStore* store, int userIndex, int isSend) : store_(store)
{
    char key[64];
    std::snprintf(key, sizeof key, "Sarnic\\%08d\\%s", userIndex, isSend ? "SEND" : "RECV");
    subKey_ = key;
}

// Slot 12 of "Path" gives "Path00000012".
std::string SpoolIndex::ValueName(const char* base, uint32_t slot)
{
    char name[32];
    std::snprintf(name, sizeof name, "%s%08u", base, slot);
    return name;
}

int SpoolIndex::ReadPath(uint32_t slot, std::string* path)
{
    // Callers reuse one string over many slots, so a failed read must not leave the path of the
    // slot before.
    path->clear();
    return store_->ReadString(subKey_, ValueName(kPath, slot).c_str(), path);
}

// A missing "Count" reads as an empty index. With "Count" 3 and an empty path in slot 1, items
// gets slots 0 and 2 while listedSlots gets 3; PurgeStalePartials sees from that difference that
// there are holes. Of two slots with the same path the lower one wins.
void SpoolIndex::Load(std::vector<SpoolIndexItem>* items, uint32_t* listedSlots)
{
    SpoolKeyScope scope(store_, subKey_);
    items->clear();
    uint32_t count = 0;
    if (!store_->ReadDword(subKey_, kCount, &count)) count = 0;
    if (listedSlots) *listedSlots = count;
    // A compaction cut short by a failed write can leave a file listed twice: it is one item.
    std::set<std::string> seen;
    for (uint32_t slot = 0; slot < count; ++slot) {
        SpoolIndexItem item;
        if (!store_->ReadDword(subKey_, ValueName(kDate, slot).c_str(), &item.date)) continue;
        if (!ReadPath(slot, &item.path) || item.path.empty()) continue;
        if (!seen.insert(item.path).second) continue;
        if (!store_->ReadString(subKey_, ValueName(kEnvelope, slot).c_str(), &item.envelope))
            item.envelope.clear();
        item.slot = int32_t(slot);
        items->push_back(item);
    }
}

// The path goes last: while a hole is being refilled it lists nothing until its date and envelope
// are in place.
int SpoolIndex::WriteSlot(uint32_t slot, const SpoolIndexItem& item)
{
    if (!store_->WriteDword(subKey_, ValueName(kDate, slot).c_str(), item.date)) return 0;
    // A slot reused by a part without envelope must not keep the last one's.
    if (!store_->WriteString(subKey_, ValueName(kEnvelope, slot).c_str(), item.envelope)) return 0;
    return store_->WriteString(subKey_, ValueName(kPath, slot).c_str(), item.path);
}

// Items in slots 0, 2 and 3 end in 0, 1 and 2 with "Count" 3. The slot order of the input matters:
// a target is then never above the item's own slot, so no item that still has to move is
// overwritten.
void SpoolIndex::Save(std::vector<SpoolIndexItem>* items)
{
    SpoolKeyScope scope(store_, subKey_);
    uint32_t count = 0;
    for (SpoolIndexItem& item : *items) {
        if (item.path.empty()) {
            item.slot = -1;
            continue;
        }
        // An item already in its place costs no write.
        if (item.slot != int32_t(count) && !WriteSlot(count, item)) {
            // Every item from here on is still listed in its own slot, above every slot written
            // so far, and "Count" still covers them: the moving stops, so that no item drops
            // out of the index. The slot half written is emptied where that still works.
            store_->WriteString(subKey_, ValueName(kPath, count).c_str(), std::string());
            return;
        }
        item.slot = int32_t(count++);
    }
    // Written after the moves: the old, larger "Count" keeps the unmoved items listed until then.
    store_->WriteDword(subKey_, kCount, count);
}

int SpoolIndex::Add(const ByteBuffer& text, const std::string& envelope, std::string* path,
                    int32_t* slot)
{
    path->clear();
    *slot = -1;
    // The file is written before the key is opened, so a failed write leaves the index untouched.
    // Every later failure deletes the file again.
    std::string written;
    if (text.IsEmpty() || !store_->WriteTempFile(text, &written) || written.empty()) return 0;
    SpoolKeyScope scope(store_, subKey_);
    uint32_t count = 0;
    if (!store_->ReadDword(subKey_, kCount, &count)) count = 0;
    SpoolIndexItem item;
    item.path = written;
    item.date = uint32_t(store_->Now());
    item.envelope = envelope;
    // "Count" goes last: a slot that was not written whole is never listed.
    if (count >= kMaxSlots || !WriteSlot(count, item) ||
        !store_->WriteDword(subKey_, kCount, count + 1)) {
        store_->RemoveFile(written);
        return 0;
    }
    *path = written;
    *slot = int32_t(count);
    return 1;
}

// The files go before the list that names them, so if the program ends in between, DropUnlisted
// can still find them. Slots already written lie at or above "Count" and are overwritten by the
// next add. The constant 0 lets AddAll return this call directly.
int SpoolIndex::Abandon(const std::vector<std::string>& paths)
{
    for (const std::string& path : paths) store_->RemoveFile(path);
    store_->WriteString(subKey_, kPending, std::string());
    return 0;
}

int SpoolIndex::AddAll(const std::vector<const ByteBuffer*>& texts,
                       const std::vector<std::string>& envelopes,
                       std::vector<SpoolIndexItem>* listed)
{
    listed->clear();
    if (texts.empty() || envelopes.size() != texts.size()) return 0;
    for (const ByteBuffer* text : texts) {
        if (!text || text->IsEmpty()) return 0;
    }
    SpoolKeyScope scope(store_, subKey_);
    uint32_t count = 0;
    if (!store_->ReadDword(subKey_, kCount, &count)) count = 0;
    // The first test keeps the subtraction from wrapping. With "Count" 99999990 there is room for
    // 9 more texts, and a tenth is refused before any file is made.
    if (count >= kMaxSlots || texts.size() > kMaxSlots - count) return 0;
    // Named and listed as pending before a byte is written: files that a crash leaves
    // unlisted are known at the next Open and deleted there.
    std::vector<std::string> paths;
    std::string pending;
    for (size_t i = 0; i < texts.size(); ++i) {
        std::string path;
        if (!store_->ReserveTempFile(&path) || path.empty()) return Abandon(paths);
        paths.push_back(path);
        pending += path;
        pending += '\n';
    }
    if (!store_->WriteString(subKey_, kPending, pending)) return Abandon(paths);
    for (size_t i = 0; i < texts.size(); ++i) {
        if (!store_->FillFile(paths[i], *texts[i])) return Abandon(paths);
    }
    uint32_t date = uint32_t(store_->Now());
    for (size_t i = 0; i < texts.size(); ++i) {
        SpoolIndexItem item;
        item.path = paths[i];
        item.date = date;
        item.envelope = envelopes[i];
        item.slot = int32_t(count + uint32_t(i));
        if (!WriteSlot(uint32_t(item.slot), item)) {
            listed->clear();
            return Abandon(paths);
        }
        listed->push_back(item);
    }
    // "Count" goes last: until it is written no part is listed, so a mail is queued whole
    // or not at all.
    if (!store_->WriteDword(subKey_, kCount, count + uint32_t(texts.size()))) {
        listed->clear();
        return Abandon(paths);
    }
    // Cleared after "Count": if the program ends in between, the names are still pending but also
    // listed, and DropUnlisted spares listed files.
    store_->WriteString(subKey_, kPending, std::string());
    return 1;
}

// Items must hold the whole current listing, because a pending path missing from it is deleted.
// With "a\nb\n" pending and only a listed, b is removed and the pending list is then emptied.
void SpoolIndex::DropUnlisted(const std::vector<SpoolIndexItem>& items)
{
    SpoolKeyScope scope(store_, subKey_);
    std::string pending;
    if (!store_->ReadString(subKey_, kPending, &pending) || pending.empty()) return;
    std::set<std::string> listed;
    for (const SpoolIndexItem& item : items) listed.insert(item.path);
    size_t start = 0;
    while (start < pending.size()) {
        size_t end = pending.find('\n', start);
        if (end == std::string::npos) end = pending.size();
        std::string path = pending.substr(start, end - start);
        if (!path.empty() && listed.count(path) == 0) store_->RemoveFile(path);
        start = end + 1;
    }
    store_->WriteString(subKey_, kPending, std::string());
}

void SpoolIndex::Remove(const std::string& path, int32_t slotHint)
{
    if (path.empty()) return;
    SpoolIndexItem item;
    item.path = path;
    item.slot = slotHint;
    RemoveAll({item});
}

// The hint can be out of date once Save has moved slots, so it counts only if that slot still
// holds the path. The 64-bit result has room for any slot number beside -1.
int64_t SpoolIndex::ListingSlot(const std::string& path, int32_t slotHint, uint32_t count)
{
    std::string listed;
    if (slotHint >= 0 && uint32_t(slotHint) < count && ReadPath(uint32_t(slotHint), &listed) &&
        listed == path)
        return slotHint;
    for (uint32_t slot = 0; slot < count; ++slot) {
        if (ReadPath(slot, &listed) && listed == path) return slot;
    }
    return -1;
}

void SpoolIndex::RemoveAll(const std::vector<SpoolIndexItem>& items)
{
    SpoolKeyScope scope(store_, subKey_);
    uint32_t count = 0;
    if (!store_->ReadDword(subKey_, kCount, &count)) count = 0;
    bool emptied = false;
    for (const SpoolIndexItem& item : items) {
        if (item.path.empty()) continue;
        int64_t found = ListingSlot(item.path, item.slot, count);
        if (found >= 0) {
            // The slot is emptied before the file is deleted, so that stopping in between does not
            // leave the index naming a deleted file.
            store_->WriteString(subKey_, ValueName(kPath, uint32_t(found)).c_str(), std::string());
            emptied = true;
        }
        store_->RemoveFile(item.path);
    }
    // No slot changed, so "Count" can stay. The files were deleted all the same.
    if (!emptied) return;
    // Empty slots at the end are given back, so an emptied box lists no slot at all.
    uint32_t newCount = count;
    std::string listed;
    while (newCount > 0 && (!ReadPath(newCount - 1, &listed) || listed.empty())) --newCount;
    // With "Count" 5, removing slots 3 and 4 writes 3. Removing slot 1 alone leaves 5 and a hole
    // for Save to close.
    if (newCount != count) store_->WriteDword(subKey_, kCount, newCount);
}

bool SpoolIndex::IsPartialPart(const std::string& path)
{
    MailMessage message;
    ByteBuffer text;
    // A file that cannot be read counts as no part, so PurgeStalePartials leaves it listed.
    if (!store_->ReadFile(path, &text)) return false;
    message.SetText(text);
    int number = 0;
    int total = 0;
    ByteBuffer setId;
    return message.CheckPartial(&number, &total, &setId);
}

void SpoolIndex::PurgeStalePartials()
{
    SpoolKeyScope scope(store_, subKey_);
    std::vector<SpoolIndexItem> items;
    uint32_t listedSlots = 0;
    Load(&items, &listedSlots);
    int64_t now = store_->Now();
    std::vector<SpoolIndexItem> kept;
    for (const SpoolIndexItem& item : items) {
        // The age is tested first, so younger files are not read. An item exactly 604800 seconds
        // old stays, and a date ahead of the clock gives a negative age and stays too.
        if (now - int64_t(item.date) > int64_t(kStaleSeconds) && IsPartialPart(item.path)) {
            store_->RemoveFile(item.path);
            continue;
        }
        kept.push_back(item);
    }
    // Save also runs when nothing was dropped but "Count" differs from the number of items, which
    // closes holes and drops double listings.
    if (kept.size() != items.size() || listedSlots != items.size()) Save(&kept);
}

void SpoolIndex::LoadWords(WordList list, std::vector<uint64_t>* words)
{
    SpoolKeyScope scope(store_, subKey_);
    words->clear();
    std::string text;
    if (!store_->ReadString(subKey_, kWordLists[list], &text)) return;
    const char* cursor = text.c_str();
    while (*cursor) {
        char* end = nullptr;
        unsigned long long value = std::strtoull(cursor, &end, 16);
        // No hexadecimal digits were found, so cursor would not advance and the loop would not
        // end. The words read so far are kept.
        if (end == cursor) break;
        words->push_back(uint64_t(value));
        cursor = end;
        while (*cursor == ' ') ++cursor;
    }
}

// The words 1 and 255 become "0000000000000001 00000000000000ff", the form LoadWords reads back.
// An empty list writes an empty string over the old one.
void SpoolIndex::SaveWords(WordList list, const std::vector<uint64_t>& words)
{
    SpoolKeyScope scope(store_, subKey_);
    std::string text;
    for (uint64_t word : words) {
        // Holds a space, 16 digits and the closing zero, 18 bytes.
        char hex[20];
        std::snprintf(hex, sizeof hex, "%s%016llx", text.empty() ? "" : " ",
                      static_cast<unsigned long long>(word));
        text += hex;
    }
    store_->WriteString(subKey_, kWordLists[list], text);
}

int SpoolIndex::WriteEnvelope(int32_t slot, const std::string& envelope)
{
    // A slot of -1 belongs to an entry that is not spooled. Other slots are not compared with
    // "Count" or a path, so the caller must pass the number as it stands after any Save.
    if (slot < 0) return 0;
    SpoolKeyScope scope(store_, subKey_);
    return store_->WriteString(subKey_, ValueName(kEnvelope, uint32_t(slot)).c_str(), envelope);
}
