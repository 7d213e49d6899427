#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "foundation/PtrArray.h"
#include "plugins/messages/mailtransport/ByteBuffer.h"

class MailItem;
class SpoolEntry;
class SpoolStore;

// What a mailbox needs from the communicator that owns it: the one lock of both boxes (a
// recursive one: box operations call each other), the machine's spool storage, and a way to
// tell the user what a session could not do.
class MailboxOwner {
public:
    virtual ~MailboxOwner() = default;
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
    virtual SpoolStore* GetSpoolStore() = 0;
    // A notice from a session, on whatever thread it runs. Shown at once unless the owner
    // shows its notices elsewhere.
    virtual void PostNotice(const std::string& text);
};

// The queue of one mail direction of one user: the send box holds the parts waiting for
// the SMTP session, the receive box the mails that the POP3 session fetched and the plug-in
// has not taken yet. Every entry is also a spool file listed in the user's registry index,
// so the queue survives the program. The status word carries the sessions' outcome.
class Mailbox {
public:
    // Status bits set by the sessions.
    enum StatusBit : uint32_t {
        kGreeting = 0x1,
        kHelo = 0x2,
        kMailFrom = 0x4,
        kRcptTo = 0x8,
        kData = 0x10,
        kTextAccepted = 0x20,
        // A part could reach none of its recipients and was set aside (with a notice).
        kSetAside = 0x100,
        kUser = 0x10000,
        kPass = 0x20000,
        kQuit = 0x40000,
        kStat = 0x80000,
        kRetr = 0x200000,
        kDele = 0x400000,
        kEnded = 0x80000000u,
    };
    static constexpr uint32_t kNeverOpened = kEnded | kQuit;

    Mailbox();
    ~Mailbox();
    Mailbox(const Mailbox&) = delete;
    Mailbox& operator=(const Mailbox&) = delete;

    // Forgets the queued entries (their files stay for the next Open).
    void Close();
    // Reloads the queue of (user, direction) from the spool.
    void Open(MailboxOwner* owner, int userIndex, const char* address, int isSend);
    bool IsOpen() const { return userIndex_ != -1; }
    // The account's address changed: new mails go out from it (the queue stays).
    void SetAddress(const char* address);
    bool IsSend() const { return direction_ == 1; }
    int GetUserIndex() const { return userIndex_; }
    const ByteBuffer& GetAddress() const { return address_; }

    // A new item for the box's account; the caller deletes it. Null when memory fails.
    MailItem* NewMailItem() const;
    int GetCount();
    SpoolEntry* GetAt(int index);

    // Composes the mail (its text without Bcc), splits it and queues one entry per part.
    // 1, or 0 when the mail could not be composed.
    int Send(const MailItem& mail);
    // The next whole mail in queue order, written into out; the entry moves to the end
    // and stays queued until Remove. Null when there is none.
    SpoolEntry* Receive(MailItem* out, const char* pop3User, const char* pop3Server);
    void Remove(SpoolEntry* entry);
    // Spools a joined or fetched text as a new entry; 1, or 0 when it could not be spooled.
    int AddReceived(const ByteBuffer& text);
    // The same with the bytes of text taken over (text is left empty), not copied.
    int TakeReceived(ByteBuffer* text);
    // Joins every split mail whose parts are all queued.
    void Reassemble();
    void LoadEnvelopes();

    // A fetched mail: 1 spooled, 0 not spooled, 2 already spooled by a session whose
    // deletions the server did not confirm (not stored again, safe to delete on the server).
    // Its digest goes to digest. A text stored is taken over (left empty), not copied.
    int StoreFetched(ByteBuffer* text, uint64_t* digest);
    // The server took the deletion of the mail of this digest (it holds from QUIT on).
    void DeleteAccepted(uint64_t digest);
    // The server answered QUIT: the mails whose deletion it took are gone; those whose
    // deletion it refused stay pending, so that they are recognised, not spooled again, when
    // they come again. wholeList: the session went through every mail on the server, so a
    // pending mail it did not meet is gone from the server.
    void ConfirmFetched(bool wholeList);
    // Digests of pending mails are taken from the spool at the start of each session.
    void BeginFetch();
    // The spool index's key held open from a session's start to its end, which writes the
    // index at every mail: under Wine each opening of the key is five requests to the server.
    void HoldIndexKey();
    void ReleaseIndexKey();
    // A mail of this size is too large to fetch: true when the user has not been told of
    // it yet (it is then noted as told). Sizes no longer seen on the server are forgotten.
    bool NoteOversize(uint64_t size);
    // Mails too large to fetch by their number on the server (for a server whose LIST gives
    // no size, so that RETR does not pull them again): the size of the mail at number as the
    // last session left the server, or 0; and the list for the next session, replacing it.
    uint64_t OversizeAt(int32_t number) const;
    void SaveOversizeAt(const std::vector<std::pair<int32_t, uint64_t>>& mails);

    // Send box: the part reaches no recipient; it leaves the box and is counted.
    void SetAside(SpoolEntry* entry);
    // Parts set aside since the session began.
    int GetSetAsideCount() const { return setAside_.load(); }
    // The server refused the part's recipient at index for good: the part goes on to the
    // others, and the index keeps its envelope without the refused one.
    void DropRecipient(SpoolEntry* entry, int index);
    void PostNotice(const std::string& text);

    void SetStatus(uint32_t bits);
    void ClearStatus(uint32_t bits);
    void ClearAllStatus();
    uint32_t GetStatus() const { return status_.load(); }

    // Digest by which a fetched mail is recognised when the server hands it out again.
    static uint64_t Digest(const ByteBuffer& text);

private:
    class Guard;
    void DeleteEntries();
    int IndexOf(const SpoolEntry* entry) const;
    void RemoveAt(int index);
    // The entries at positions (ascending), unlisted from the spool in one index operation.
    void RemoveAll(const std::vector<int>& positions);
    SpoolEntry* EntryAt(int index) const;
    bool JoinSet(int first, int total, const ByteBuffer& setId);
    // Spools the parts of one mail together (SpoolIndex::AddAll); left unspooled on failure.
    void SpoolAll(const std::vector<SpoolEntry*>& entries);

    MailboxOwner* owner_ = nullptr;
    int direction_ = 0;
    PtrArray queue_;
    std::atomic<uint32_t> status_;
    std::atomic<int> setAside_{0};
    int userIndex_ = -1;
    ByteBuffer address_;
    // Fetched mails not yet confirmed by a QUIT: those of earlier sessions (matched and
    // consumed when the server hands them out again) and those of this session.
    std::vector<uint64_t> earlierFetched_;
    std::vector<uint64_t> fetchedNow_;
    // Mails of this session whose deletion the server took.
    std::vector<uint64_t> deletedNow_;
    // Sizes of too large mails the user was told of, and those seen in this session.
    std::vector<uint64_t> oversizeTold_;
    std::vector<uint64_t> oversizeSeen_;
    // Words of the "OversizeAt" list: number << 40 | size.
    std::vector<uint64_t> oversizeAt_;
    // The index's key that HoldIndexKey holds open; empty while none is held.
    std::string heldKey_;
};
