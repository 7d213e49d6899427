#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "plugins/messages/mailtransport/SocketSession.h"

// Fetches every mail waiting on one POP3 server into the receive box over one connection:
// USER, PASS, STAT, then per mail LIST (its size), RETR, spooling and only then DELE, and
// QUIT, after which the box joins split mails. A server that announces PIPELINING (CAPA,
// asked when more than one mail waits) gets one LIST for every size, then up to kWindow
// RETRs in flight, each mail's DELE sent once it was spooled and QUIT behind the last. A failed
// step still ends with QUIT, so that the server keeps the deletions of the mails already spooled;
// the failure stays visible in the status (the QUIT bit is set only for a session that went
// through). A mail too large to keep is left on the server unread, with one notice for the user; on
// a server whose LIST gives no size it is read (and dropped) once, and its place on the server is
// remembered.
class Pop3Session : public SocketSession {
public:
    enum Code {
        kGreeting = 1,
        kUser = 2,
        kPass = 3,
        kQuit = 4,
        kStat = 5,
        kRetr = 6,
        kDele = 7,
        kList = 8,
        kCapa = 9,
        kListAll = 10
    };
    static constexpr unsigned short kDefaultPort = 110;
    // A mail larger than this is left on the server.
    static constexpr uint32_t kMaxMailBytes = 64u << 20;
    // Retrievals of one mail whose spooling failed before it is left on the server.
    static constexpr int kMaxStoreAttempts = 2;
    // RETRs in flight on a server that takes pipelined commands.
    static constexpr int kWindow = 4;

    Pop3Session(Mailbox* receiveBox, SessionTransport* transport, const char* user,
                const char* password);

    // Account texts come from the plug-in's thread; a null password leaves none.
    void SetAccount(const char* user, const char* password);
    // False (and no password kept) for a null or empty password.
    bool SetPassword(const char* password);

    // 1 when a session was started.
    int Start(const char* serverAddress, unsigned short port, bool withProgress, uint32_t nowMs);
    int GetCurrentNumber() const { return number_; }
    int GetMessagesLeft() const { return left_; }

protected:
    void SendNext() override;
    int OnReply() override;
    void OnTimeout() override;
    void OnClosed() override;
    uint32_t ExtraTimeMs(const SessionCommand& command) const override;

private:
    int OnRetrieved(SessionCommand* command, uint32_t statusEnd);
    int OnListed(const ByteBuffer& reply, bool ok);
    // The replies of many lines that a pipelining session asks for (CAPA, LIST).
    int OnCapabilities(SessionCommand* command, uint32_t statusEnd, bool ok);
    int OnListing(SessionCommand* command, uint32_t statusEnd, bool ok);
    // The whole reply of many lines: its end marker's position, kNotFound while it is
    // incomplete, and failed set when it grew past limit.
    static uint32_t MultiLineEnd(SessionCommand* command, uint32_t statusEnd, uint64_t limit,
                                 bool* failed);
    // Pipelining: RETRs for the next mails up to the window, passing over those too large;
    // QUIT once none is left in flight.
    void FillWindow();
    uint64_t ListedSize(int32_t number) const;
    // The size LIST gave for the mail a RETR asks for, 0 when it gave none.
    uint64_t MailSizeOf(const SessionCommand& command) const;
    // The reply of a RETR whose mail has a size from LIST grows once, to hold that mail
    // whole, not in doublings: a block the receive box can keep unless a read went past it.
    void SizeReply(SessionCommand* command, uint32_t statusEnd) const;
    // No size from LIST: a mail the last session found too large at this number is passed
    // over, not retrieved again.
    int PassOverKnownOversize();
    // A mail too large to keep, met at the current number: told of once, and remembered
    // where the server will hold it for the next session.
    void NoteOversizeHere(int32_t number, uint64_t size);
    bool QueueNumbered(int code, const char* verb, int32_t number, uint64_t digest = 0);
    // The next mail, or QUIT when none is left.
    void QueueNextMail();
    // The current mail is done without a deletion (too large, without sender, not spooled).
    void SkipMail();
    // A step failed: the session goes on to QUIT.
    int Fail(uint32_t bit);

    std::mutex accountLock_;
    std::string user_;
    std::string password_;
    bool hasPassword_ = false;
    bool withProgress_ = false;
    int number_ = 0;
    int left_ = 0;
    // Failed spoolings by mail number.
    std::map<int32_t, int> storeFailures_;
    bool failed_ = false;
    // The server takes pipelined commands: the STAT count, the sizes from LIST, the next
    // mail to ask for and the RETRs in flight.
    bool pipelining_ = false;
    int32_t count_ = 0;
    std::map<int32_t, uint64_t> sizes_;
    int32_t nextNumber_ = 0;
    int inFlight_ = 0;
    // The server refused a deletion: the session goes on, but does not count as through.
    bool deleteRefused_ = false;
    bool quitQueued_ = false;
    // Total size from STAT; size of the current mail from LIST (0 when it gave none).
    uint64_t statSize_ = 0;
    uint64_t mailSize_ = 0;
    // LIST found the current mail too large: it is passed over.
    bool skipCurrent_ = false;
    // A too large mail the user has not been told of: one notice at the end.
    bool tellTooLarge_ = false;
    // Bytes of the current RETR reply dropped as too large.
    uint64_t discarded_ = 0;
    // Too large mails met by number (and size), mails whose deletion the server took, and
    // whether STAT and QUIT were answered: where the too large ones stand next session.
    std::vector<std::pair<int32_t, uint64_t>> oversizeHere_;
    std::vector<int32_t> deletedHere_;
    bool statAnswered_ = false;
    bool quitAnswered_ = false;
};
