#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "foundation/PtrArray.h"
#include "plugins/messages/mailtransport/ByteBuffer.h"

class MailItem;
class SpoolEntry;
class SpoolStore;

// What a mailbox needs from the communicator that owns it: the one lock of both boxes (a
// recursive one: box operations call each other) and the machine's spool storage.
class MailboxOwner {
public:
    virtual ~MailboxOwner() = default;
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
    virtual SpoolStore* GetSpoolStore() = 0;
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
    // Joins every split mail whose parts are all queued.
    void Reassemble();
    void LoadEnvelopes();

    // A fetched mail: 1 spooled, 0 not spooled, 2 already spooled by a session whose
    // deletions the server did not confirm (not stored again, safe to delete on the server).
    int StoreFetched(const ByteBuffer& text);
    // The server confirmed the session's deletions: no fetched mail is pending any more.
    void ConfirmFetched();
    // Digests of pending mails are taken from the spool at the start of each session.
    void BeginFetch();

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
    SpoolEntry* EntryAt(int index) const;
    bool JoinSet(int first, int total, const ByteBuffer& setId);

    MailboxOwner* owner_ = nullptr;
    int direction_ = 0;
    PtrArray queue_;
    std::atomic<uint32_t> status_;
    int userIndex_ = -1;
    ByteBuffer address_;
    // Fetched mails not yet confirmed by a QUIT: those of earlier sessions (matched and
    // consumed when the server hands them out again) and those of this session.
    std::vector<uint64_t> earlierFetched_;
    std::vector<uint64_t> fetchedNow_;
};
