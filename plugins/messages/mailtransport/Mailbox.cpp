/*
 * Keeps the queue of one user's mail direction in memory and mirrors it in the owner's spool
 * through short-lived SpoolIndex objects. Outgoing mails are composed, split, spooled and queued;
 * fetched ones are spooled, joined from their parts where needed, and handed out by Receive. A
 * fetching session must call BeginFetch first, since StoreFetched compares each mail with the
 * pending digests loaded there, and ConfirmFetched once QUIT is answered. The queue owns its
 * entries, and the owner's lock guards it along with the digest and size lists.
 */
#include "plugins/messages/mailtransport/Mailbox.h"

#include <algorithm>
#include <new>

#include "plugins/messages/mailtransport/MailAttachment.h"
#include "plugins/messages/mailtransport/MailItem.h"
#include "plugins/messages/mailtransport/MailMessage.h"
#include "plugins/messages/mailtransport/MailNotice.h"
#include "plugins/messages/mailtransport/SpoolEntry.h"
#include "plugins/messages/mailtransport/SpoolIndex.h"

// Holds the owner's lock for one scope, so early returns release it too. Guards are nested, as
// when StoreFetched calls TakeReceived, which relies on the lock being recursive. With a null
// owner it does nothing.
class Mailbox::Guard {
public:
    explicit Guard(MailboxOwner* owner) : owner_(owner)
    {
        if (owner_) owner_->Lock();
    }
    ~Guard()
    {
        if (owner_) owner_->Unlock();
    }
    // A copy would unlock a second time.
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

private:
    MailboxOwner* owner_;
};

void MailboxOwner::PostNotice(const std::string& text)
{
    MailNotice().ShowText(text);
}

Mailbox::Mailbox() : status_(kNeverOpened) {}

Mailbox::~Mailbox()
{
    // Only the receive box: a part waiting to be sent is never stale, however long the
    // server was out of reach.
    if (owner_ && IsOpen() && !IsSend()) {
        Guard guard(owner_);
        SpoolIndex(owner_->GetSpoolStore(), userIndex_, 0).PurgeStalePartials();
    }
    // Must follow the purge, which still needs the userIndex_ that Close resets to -1.
    Close();
}

void Mailbox::DeleteEntries()
{
    // The queue holds bare pointers, so the entries are deleted before the list forgets them.
    for (int i = 0; i < queue_.GetSize(); ++i) delete EntryAt(i);
    queue_.RemoveAll();
}

void Mailbox::Close()
{
    ReleaseIndexKey();
    DeleteEntries();
    status_ = 0;
    userIndex_ = -1;
    address_.Empty();
}

SpoolEntry* Mailbox::EntryAt(int index) const
{
    return static_cast<SpoolEntry*>(queue_.GetAt(index));
}

void Mailbox::Open(MailboxOwner* owner, int userIndex, const char* address, int isSend)
{
    // Runs while owner_ is still the former one, so a held key is closed in the store it was
    // opened in.
    Close();
    owner_ = owner;
    direction_ = isSend ? 1 : 0;
    userIndex_ = userIndex;
    if (address) address_ = address;
    // Without a store the box still counts as open, with an empty queue: Send then queues its
    // parts in memory only, and TakeReceived refuses.
    if (!owner_ || !owner_->GetSpoolStore()) return;
    Guard guard(owner_);
    SpoolIndex index(owner_->GetSpoolStore(), userIndex_, direction_);
    std::vector<SpoolIndexItem> items;
    uint32_t listedSlots = 0;
    index.Load(&items, &listedSlots);
    index.DropUnlisted(items);
    std::vector<SpoolIndexItem> kept;
    std::vector<SpoolEntry*> loaded;
    for (const SpoolIndexItem& item : items) {
        SpoolEntry* entry = new (std::nothrow) SpoolEntry;
        if (!entry) break;
        // A negative result of Add means the queue did not take the entry, so it has to be deleted
        // here.
        if (!entry->LoadFromFile(&index, item) || queue_.Add(entry) < 0) {
            delete entry;
            continue;
        }
        kept.push_back(item);
        loaded.push_back(entry);
    }
    // Holes left by removals and files that are gone are taken out of the index once here.
    if (kept.size() != listedSlots) {
        index.Save(&kept);
        // loaded[i] was made from kept[i], so the lists run in step. The entries are given the
        // slots that hold after the save, because later removals and envelope writes address the
        // index by slot.
        for (size_t i = 0; i < kept.size(); ++i) loaded[i]->SetSlot(kept[i].slot);
    }
}

void Mailbox::SetAddress(const char* address)
{
    if (!address) return;
    // Receive reads address_ under the same lock and so cannot meet a half-replaced one.
    Guard guard(owner_);
    address_ = address;
}

MailItem* Mailbox::NewMailItem() const
{
    return new (std::nothrow) MailItem(userIndex_, address_.GetLength(),
                                       reinterpret_cast<const char*>(address_.GetData()));
}

int Mailbox::GetCount()
{
    Guard guard(owner_);
    return queue_.GetSize();
}

// The lock covers only the lookup. The entry stays the box's own and is valid until it is removed,
// joined into a whole mail or dropped by Close.
SpoolEntry* Mailbox::GetAt(int index)
{
    Guard guard(owner_);
    if (index < 0 || index >= queue_.GetSize()) return nullptr;
    return EntryAt(index);
}

// Compares pointers without following them, so an entry already deleted simply yields -1. Remove
// and DropRecipient rely on this.
int Mailbox::IndexOf(const SpoolEntry* entry) const
{
    for (int i = 0; i < queue_.GetSize(); ++i) {
        if (EntryAt(i) == entry) return i;
    }
    return -1;
}

namespace {

void AddRecipients(const MailItem& mail, SpoolEntry* entry)
{
    // Counts through the list kinds, which therefore have to be consecutive values from kTo to
    // kBcc. Bcc addresses become recipients here although the composed text leaves them out.
    for (int list = MailMessage::kTo; list <= MailMessage::kBcc; ++list) {
        int count = list == MailMessage::kTo   ? mail.GetToCount()
                    : list == MailMessage::kCc ? mail.GetCcCount()
                                               : mail.GetBccCount();
        for (int i = 0; i < count; ++i) {
            const AddressEntry* address = list == MailMessage::kTo   ? mail.GetTo(i)
                                          : list == MailMessage::kCc ? mail.GetCc(i)
                                                                     : mail.GetBcc(i);
            if (!address || address->addressLength <= 0 || !address->address) continue;
            ByteBuffer text(address->address, uint32_t(address->addressLength));
            // An address that would break the command line out of its place is never sent.
            if (SpoolEntry::IsCommandSafe(text))
                entry->AddRecipient(new (std::nothrow) ByteBuffer(text));
        }
    }
}

}  // namespace

// Turns the mail into text, splits it and builds one entry per part, each with the full recipient
// list. Spooling comes before queueing and covers all parts in one call.
int Mailbox::Send(const MailItem& mail)
{
    Guard guard(owner_);
    MailMessage message;
    mail.ToMessage(&message);
    if (!message.Compose(MailMessage::kOmitBcc)) return 0;
    PtrArray parts;
    message.SplitMessage(message.GetText(), &parts);
    std::vector<SpoolEntry*> entries;
    for (int i = 0; i < parts.GetSize(); ++i) {
        ByteBuffer* part = static_cast<ByteBuffer*>(parts.GetAt(i));
        SpoolEntry* entry = new (std::nothrow) SpoolEntry;
        if (entry) {
            entry->SetSender(mail.GetFrom());
            entry->DeriveHeloName();
            AddRecipients(mail, entry);
            entry->TakeText(part);
            entries.push_back(entry);
        }
        // TakeText takes over the contents only; the buffer object from SplitMessage is still to
        // be freed here.
        delete part;
    }
    // Parts that could not be spooled are still sent while the program runs.
    if (owner_ && owner_->GetSpoolStore()) SpoolAll(entries);
    for (SpoolEntry* entry : entries) {
        if (queue_.Add(entry) < 0) delete entry;
    }
    return 1;
}

void Mailbox::SpoolAll(const std::vector<SpoolEntry*>& entries)
{
    std::vector<const ByteBuffer*> texts;
    std::vector<std::string> envelopes;
    for (SpoolEntry* entry : entries) {
        // These are pointers into the entries, which must stay alive and unchanged until AddAll
        // returns.
        texts.push_back(&entry->GetText());
        envelopes.push_back(entry->EncodeEnvelope());
    }
    std::vector<SpoolIndexItem> listed;
    SpoolIndex index(owner_->GetSpoolStore(), userIndex_, direction_);
    if (!index.AddAll(texts, envelopes, &listed)) return;
    // Relies on AddAll listing one item per text in the order given. On failure this is not
    // reached, and the entries stay unspooled.
    for (size_t i = 0; i < entries.size(); ++i)
        entries[i]->SetSpooled(listed[i].path, listed[i].slot);
}

SpoolEntry* Mailbox::Receive(MailItem* out, const char* pop3User, const char* pop3Server)
{
    if (!out) return nullptr;
    Guard guard(owner_);
    for (int i = 0; i < queue_.GetSize(); ++i) {
        SpoolEntry* entry = EntryAt(i);
        int number = 0;
        int total = 0;
        ByteBuffer setId;
        // A part of a split mail is passed over; it is handed out only after Reassemble has joined
        // its set.
        if (entry->GetPartInfo(&number, &total, &setId)) continue;
        MailMessage message;
        message.DecodeText(entry->GetText().GetData(), entry->GetText().GetLength());
        int recipientClass =
            message.MatchRecipient(pop3User, pop3Server, BufferText(address_).c_str());
        // A Bcc match is passed on as Cc, so SetSender is never given the class kBcc.
        if (recipientClass == MailMessage::kBcc) recipientClass = MailMessage::kCc;
        out->FromMessage(&message);
        out->SetSender(recipientClass, address_.GetLength(),
                       reinterpret_cast<const char*>(address_.GetData()));
        // Moving the entry to the end lets the next call reach the following mail: from A, B, C
        // this returns A and leaves B, C, A. Only the order in memory changes, not the slot in the
        // index.
        queue_.RemoveAt(i, 1);
        queue_.Add(entry);
        return entry;
    }
    return nullptr;
}

// There is no range check: index must come from IndexOf under the same lock.
void Mailbox::RemoveAt(int index)
{
    RemoveAll({index});
}

void Mailbox::RemoveAll(const std::vector<int>& positions)
{
    // Paths and slots are collected first, because the entries that hold them are deleted below.
    std::vector<SpoolIndexItem> spooled;
    for (int position : positions) {
        SpoolIndexItem item;
        item.path = EntryAt(position)->GetPath();
        item.slot = EntryAt(position)->GetSlot();
        spooled.push_back(item);
    }
    if (owner_ && owner_->GetSpoolStore())
        SpoolIndex(owner_->GetSpoolStore(), userIndex_, direction_).RemoveAll(spooled);
    // Going from the back keeps the remaining positions valid: with {1, 3}, removing 3 first
    // leaves 1 where it was. This is why positions must ascend.
    for (auto position = positions.rbegin(); position != positions.rend(); ++position) {
        delete EntryAt(*position);
        queue_.RemoveAt(*position, 1);
    }
}

void Mailbox::Remove(SpoolEntry* entry)
{
    Guard guard(owner_);
    int index = IndexOf(entry);
    if (index >= 0) RemoveAt(index);
}

int Mailbox::AddReceived(const ByteBuffer& text)
{
    // TakeReceived empties the buffer it is given, so the caller's text is copied first. A copy
    // that failed is refused before anything is spooled.
    ByteBuffer copy(text);
    if (copy.HasFailed()) return 0;
    return TakeReceived(&copy);
}

int Mailbox::TakeReceived(ByteBuffer* text)
{
    // A received mail is accepted only with a store to write it to, since a result of 1 promises
    // that it is spooled.
    if (text->IsEmpty() || !owner_ || !owner_->GetSpoolStore()) return 0;
    Guard guard(owner_);
    SpoolEntry* entry = new (std::nothrow) SpoolEntry;
    if (!entry) return 0;
    // From here the bytes belong to the entry, also when a later step fails and 0 is returned.
    entry->TakeText(text);
    SpoolIndex index(owner_->GetSpoolStore(), userIndex_, direction_);
    if (entry->GetText().HasFailed() || !entry->Spool(&index)) {
        delete entry;
        return 0;
    }
    if (queue_.Add(entry) < 0) {
        // Takes back the spooling, so that a mail reported as not stored does not turn up at the
        // next Open.
        entry->Unspool(&index);
        delete entry;
        return 0;
    }
    return 1;
}

// The values are kept in the spool between sessions. Any change to the calculation makes pending
// mails look new, and they would be spooled twice.
uint64_t Mailbox::Digest(const ByteBuffer& text)
{
    // FNV-1a over little-endian 64-bit words (a long mail is hashed eight bytes a step),
    // the tail byte by byte, the length folded in.
    const unsigned char* data = text.GetData();
    uint32_t length = text.GetLength();
    uint64_t hash = 14695981039346656037ull ^ length;
    uint32_t pos = 0;
    for (; pos + 8 <= length; pos += 8) {
        uint64_t word = 0;
        // Building the word from its highest byte down gives the same value on any machine. A text
        // of 11 bytes takes one such word and three single bytes.
        for (int i = 7; i >= 0; --i) word = (word << 8) | data[pos + uint32_t(i)];
        hash = (hash ^ word) * 1099511628211ull;
    }
    for (; pos < length; ++pos) hash = (hash ^ data[pos]) * 1099511628211ull;
    return hash;
}

void Mailbox::BeginFetch()
{
    if (!owner_ || !owner_->GetSpoolStore()) return;
    Guard guard(owner_);
    SpoolIndex index(owner_->GetSpoolStore(), userIndex_, direction_);
    index.LoadWords(SpoolIndex::kFetchedList, &earlierFetched_);
    index.LoadWords(SpoolIndex::kOversizeList, &oversizeTold_);
    index.LoadWords(SpoolIndex::kOversizeAtList, &oversizeAt_);
    // Digests left from a session that broke off are not lost here: SavePending wrote them to the
    // fetched list, so they have just been loaded into earlierFetched_.
    fetchedNow_.clear();
    deletedNow_.clear();
    oversizeSeen_.clear();
}

void Mailbox::HoldIndexKey()
{
    // A key already held is not opened again, so one ReleaseIndexKey balances any number of calls.
    if (!heldKey_.empty() || !owner_ || !owner_->GetSpoolStore()) return;
    Guard guard(owner_);
    heldKey_ = SpoolIndex(owner_->GetSpoolStore(), userIndex_, direction_).GetSubKey();
    owner_->GetSpoolStore()->OpenKey(heldKey_);
}

void Mailbox::ReleaseIndexKey()
{
    // Does nothing when no key is held, which lets Close call it every time.
    if (heldKey_.empty() || !owner_ || !owner_->GetSpoolStore()) return;
    Guard guard(owner_);
    owner_->GetSpoolStore()->CloseKey(heldKey_);
    heldKey_.clear();
}

namespace {

// Writes the three lists as one. It runs after each mail, so a session may break off at any point
// and the next BeginFetch still finds its digests.
void SavePending(SpoolIndex* index, const std::vector<uint64_t>& earlier,
                 const std::vector<uint64_t>& now, const std::vector<uint64_t>& deleted)
{
    // Until QUIT is answered the server may undo every deletion of the session, so the mails
    // it took the deletion of stay pending too.
    std::vector<uint64_t> pending(earlier);
    pending.insert(pending.end(), now.begin(), now.end());
    pending.insert(pending.end(), deleted.begin(), deleted.end());
    index->SaveWords(SpoolIndex::kFetchedList, pending);
}

}  // namespace

// The digest is taken before anything else, because TakeReceived leaves text empty.
int Mailbox::StoreFetched(ByteBuffer* text, uint64_t* digest)
{
    *digest = Digest(*text);
    if (!owner_ || !owner_->GetSpoolStore()) return 0;
    Guard guard(owner_);
    SpoolIndex index(owner_->GetSpoolStore(), userIndex_, direction_);
    // The mail's slot and the pending list are written with the index's key opened once.
    SpoolKeyScope held(owner_->GetSpoolStore(), index.GetSubKey());
    // One occurrence is consumed per mail. If a digest is pending once and the server holds two
    // equal mails, the first gives 2 and the second is spooled as new.
    auto earlier = std::find(earlierFetched_.begin(), earlierFetched_.end(), *digest);
    if (earlier != earlierFetched_.end()) {
        // Spooled by a session that broke off before QUIT, or whose deletion the server
        // refused: the mail is on the server still.
        earlierFetched_.erase(earlier);
        fetchedNow_.push_back(*digest);
        SavePending(&index, earlierFetched_, fetchedNow_, deletedNow_);
        return 2;
    }
    // The mail is spooled before its digest is listed. A break between the two only brings the
    // mail a second time; the other order could take a mail that was never stored for a stored
    // one.
    if (!TakeReceived(text)) return 0;
    fetchedNow_.push_back(*digest);
    SavePending(&index, earlierFetched_, fetchedNow_, deletedNow_);
    return 1;
}

// Moves the digest between two lists in memory. The saved list needs no update, as SavePending
// writes both; a digest not fetched in this session is ignored.
void Mailbox::DeleteAccepted(uint64_t digest)
{
    Guard guard(owner_);
    auto now = std::find(fetchedNow_.begin(), fetchedNow_.end(), digest);
    if (now == fetchedNow_.end()) return;
    fetchedNow_.erase(now);
    deletedNow_.push_back(digest);
}

void Mailbox::ConfirmFetched(bool wholeList)
{
    if (!owner_ || !owner_->GetSpoolStore()) return;
    Guard guard(owner_);
    if (wholeList) {
        // What is left here was not matched by any mail of this session. Without wholeList it must
        // stay, as the session may not have reached that mail.
        earlierFetched_.clear();
        std::vector<uint64_t> kept;
        for (uint64_t size : oversizeTold_) {
            if (std::find(oversizeSeen_.begin(), oversizeSeen_.end(), size) != oversizeSeen_.end())
                kept.push_back(size);
        }
        oversizeTold_.swap(kept);
    }
    deletedNow_.clear();
    // fetchedNow_ now holds only mails whose deletion was not accepted. With A pending from
    // earlier, B and C fetched and only B's deletion accepted, {C} is saved for a whole list and
    // {A, C} otherwise.
    earlierFetched_.insert(earlierFetched_.end(), fetchedNow_.begin(), fetchedNow_.end());
    fetchedNow_.clear();
    SpoolIndex index(owner_->GetSpoolStore(), userIndex_, direction_);
    index.SaveWords(SpoolIndex::kFetchedList, earlierFetched_);
    index.SaveWords(SpoolIndex::kOversizeList, oversizeTold_);
}

bool Mailbox::NoteOversize(uint64_t size)
{
    Guard guard(owner_);
    // Noted even when the user was told before, because ConfirmFetched keeps only the told sizes
    // that were seen. Mails of equal size count as one.
    oversizeSeen_.push_back(size);
    if (std::find(oversizeTold_.begin(), oversizeTold_.end(), size) != oversizeTold_.end())
        return false;
    oversizeTold_.push_back(size);
    // Saved at once, so the notice is not repeated if the session ends before ConfirmFetched.
    if (owner_ && owner_->GetSpoolStore())
        SpoolIndex(owner_->GetSpoolStore(), userIndex_, direction_)
            .SaveWords(SpoolIndex::kOversizeList, oversizeTold_);
    return true;
}

namespace {

const int kOversizeSizeBits = 40;
// Covers the low 40 bits, which hold the size; the mail's number sits above them.
const uint64_t kOversizeSizeMask = (uint64_t(1) << kOversizeSizeBits) - 1;

}  // namespace

uint64_t Mailbox::OversizeAt(int32_t number) const
{
    for (uint64_t word : oversizeAt_) {
        // Number 3 with size 5 is stored as 3 * 2^40 + 5; the shift gives back 3 and the mask 5.
        // Comparing as int64_t keeps a negative number from matching.
        if (int64_t(word >> kOversizeSizeBits) == number) return word & kOversizeSizeMask;
    }
    return 0;
}

void Mailbox::SaveOversizeAt(const std::vector<std::pair<int32_t, uint64_t>>& mails)
{
    Guard guard(owner_);
    oversizeAt_.clear();
    for (const auto& mail : mails) {
        // Numbers below 2^23 fit into the 24 bits above the size. Others are left out, and
        // OversizeAt then answers 0 for them.
        if (mail.first <= 0 || mail.first >= (1 << 23)) continue;
        // A larger size is capped, as its upper bits would otherwise change the number.
        uint64_t size = mail.second < kOversizeSizeMask ? mail.second : kOversizeSizeMask;
        oversizeAt_.push_back(uint64_t(mail.first) << kOversizeSizeBits | size);
    }
    if (owner_ && owner_->GetSpoolStore())
        SpoolIndex(owner_->GetSpoolStore(), userIndex_, direction_)
            .SaveWords(SpoolIndex::kOversizeAtList, oversizeAt_);
}

void Mailbox::SetAside(SpoolEntry* entry)
{
    // Deletes the entry, so the caller must not use the pointer afterwards.
    Remove(entry);
    ++setAside_;
    SetStatus(kSetAside);
}

void Mailbox::DropRecipient(SpoolEntry* entry, int index)
{
    Guard guard(owner_);
    // The entry may have left the queue while the session was waiting for the server; it must not
    // be touched then.
    if (IndexOf(entry) < 0) return;
    entry->RemoveRecipient(index);
    // An entry with a negative slot is not in the index, so its change stays in memory.
    if (owner_ && owner_->GetSpoolStore() && entry->GetSlot() >= 0)
        SpoolIndex(owner_->GetSpoolStore(), userIndex_, direction_)
            .WriteEnvelope(entry->GetSlot(), entry->EncodeEnvelope());
}

void Mailbox::PostNotice(const std::string& text)
{
    if (owner_)
        owner_->PostNotice(text);
    else
        MailNotice().ShowText(text);
}

// Collects the set's parts from position first on and replaces them by one joined mail. The caller
// must hold the lock, as positions are kept across the steps.
bool Mailbox::JoinSet(int first, int total, const ByteBuffer& setId)
{
    std::vector<int> slots(size_t(total), -1);
    std::vector<int> members;
    for (int j = first; j < queue_.GetSize(); ++j) {
        int number = 0;
        int partTotal = 0;
        ByteBuffer partId;
        if (!EntryAt(j)->GetPartInfo(&number, &partTotal, &partId) || partTotal != total ||
            partId != setId)
            continue;
        members.push_back(j);
        // The first copy of a part fills its slot. With total 3 and parts 2, 1, 2, 3 at positions
        // 0 to 3, slots becomes {1, 0, 3} while members lists all four positions.
        if (number >= 1 && number <= total && slots[size_t(number - 1)] < 0)
            slots[size_t(number - 1)] = j;
    }
    PtrArray texts;
    for (int position : slots) {
        // One missing part ends the attempt with the queue untouched.
        if (position < 0) return false;
        texts.Add(const_cast<ByteBuffer*>(&EntryAt(position)->GetText()));
    }
    ByteBuffer joined;
    MailMessage::JoinParts(texts, &joined);
    // The joined mail is spooled before its parts are removed, so a failure loses nothing. It is
    // added at the end, which keeps the positions in members valid.
    if (joined.IsEmpty() || joined.HasFailed() || !TakeReceived(&joined)) return false;
    // Duplicates of a part go with the set.
    RemoveAll(members);
    return true;
}

void Mailbox::Reassemble()
{
    Guard guard(owner_);
    int i = 0;
    // After a join i stays put, because the entry there was removed and another has moved into its
    // place. The size is read anew each time, so joined mails at the end are looked at too.
    while (i < queue_.GetSize()) {
        int number = 0;
        int total = 0;
        ByteBuffer setId;
        // A set can have no more parts than are queued: a hostile total reserves nothing.
        if (EntryAt(i)->GetPartInfo(&number, &total, &setId) && total <= queue_.GetSize() &&
            JoinSet(i, total, setId))
            continue;
        ++i;
    }
}

void Mailbox::LoadEnvelopes()
{
    Guard guard(owner_);
    for (int i = 0; i < queue_.GetSize(); ++i) {
        // Entries that already have recipients are skipped, so an envelope in memory is not read
        // over.
        if (EntryAt(i)->GetRecipientCount() == 0) EntryAt(i)->LoadEnvelope();
    }
}

void Mailbox::SetStatus(uint32_t bits)
{
    // A single atomic step, so bits set by another thread at the same moment are not lost; this
    // needs no lock.
    status_.fetch_or(bits);
}

void Mailbox::ClearStatus(uint32_t bits)
{
    status_.fetch_and(~bits);
}

void Mailbox::ClearAllStatus()
{
    status_ = 0;
    // The count goes with the kSetAside bit, so both start afresh for a session.
    setAside_ = 0;
}
