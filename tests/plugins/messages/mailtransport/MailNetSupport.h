#pragma once

#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "MailTestSupport.h"
#include "plugins/messages/mailtransport/Mailbox.h"
#include "plugins/messages/mailtransport/SessionTransport.h"
#include "plugins/messages/mailtransport/SocketSession.h"
#include "plugins/messages/mailtransport/SpoolStore.h"

// Registry values and temporary files in memory, with counters and failures for tests.
class MemorySpoolStore : public SpoolStore {
public:
    int ReadDword(const std::string& subKey, const char* name, uint32_t* value) override
    {
        ++reads;
        auto found = dwords.find(subKey + "\\" + name);
        if (found == dwords.end()) return 0;
        *value = found->second;
        return 1;
    }
    int WriteDword(const std::string& subKey, const char* name, uint32_t value) override
    {
        if (++writes == failWriteNumber || Ended()) return 0;
        dwords[subKey + "\\" + name] = value;
        return 1;
    }
    int ReadString(const std::string& subKey, const char* name, std::string* text) override
    {
        ++reads;
        auto found = strings.find(subKey + "\\" + name);
        if (found == strings.end()) return 0;
        *text = found->second;
        return 1;
    }
    int WriteString(const std::string& subKey, const char* name, const std::string& text) override
    {
        if (++writes == failWriteNumber || Ended()) return 0;
        strings[subKey + "\\" + name] = text;
        return 1;
    }
    void OpenKey(const std::string& subKey) override
    {
        if (openDepths[subKey]++ == 0) ++keyOpens;
    }
    void CloseKey(const std::string& subKey) override
    {
        if (--openDepths[subKey] == 0) openDepths.erase(subKey);
    }
    int WriteTempFile(const ByteBuffer& text, std::string* path) override
    {
        if (failFileWrites) return 0;
        *path = "C:\\temp\\" + std::to_string(++fileCounter) + ".tmp";
        files[*path] = Str(text);
        return 1;
    }
    int ReserveTempFile(std::string* path) override
    {
        if (failFileWrites) return 0;
        *path = "C:\\temp\\" + std::to_string(++fileCounter) + ".tmp";
        files[*path] = std::string();
        return 1;
    }
    int FillFile(const std::string& path, const ByteBuffer& text) override
    {
        if (failFileWrites || ++fills == failFillNumber || Ended()) return 0;
        files[path] = Str(text);
        return 1;
    }
    int ReadFile(const std::string& path, ByteBuffer* text) override
    {
        text->Empty();
        auto found = files.find(path);
        if (found == files.end()) return 0;
        *text = Buf(found->second);
        return 1;
    }
    void RemoveFile(const std::string& path) override
    {
        if (!Ended()) files.erase(path);
    }
    int64_t Now() override { return now; }

    bool Ended() const { return endAtWrite != 0 && writes >= endAtWrite; }

    std::map<std::string, uint32_t> dwords;
    std::map<std::string, std::string> strings;
    std::map<std::string, std::string> files;
    int fileCounter = 0;
    long reads = 0;
    long writes = 0;
    // Index operations, each opening its key once however many values it reads and writes,
    // and the keys open now with their OpenKey calls not yet closed.
    long keyOpens = 0;
    std::map<std::string, int> openDepths;
    long fills = 0;
    bool failFileWrites = false;
    // The FillFile of this number (as counted in fills) fails.
    long failFillNumber = 0;
    // The program ends at the registry write of this number: it and everything after it
    // (writes, fills, removals) never happen.
    long endAtWrite = 0;
    // The registry write of this number (as counted in writes) fails.
    long failWriteNumber = 0;
    int64_t now = 1700000000;
};

class MemoryOwner : public MailboxOwner {
public:
    void Lock() override { lock.lock(); }
    void Unlock() override { lock.unlock(); }
    SpoolStore* GetSpoolStore() override { return &store; }

    std::recursive_mutex lock;
    MemorySpoolStore store;
};

// A mail server in a script: it answers every command line from a table, per verb
// ("HELO", "RCPT", "." for the end of a mail text...), where "VERB#n" overrides the n-th
// time the verb comes. Replies may carry actions: "<close>" drops the connection, "<stall>"
// answers nothing. The POP3 kind serves a maildrop whose deletions hold only after QUIT; it
// announces PIPELINING when told to, and counts the command lines that came while a reply
// was still unread (sent without waiting for it).
class ScriptedServer : public SessionTransport {
public:
    enum Kind { kSmtp, kPop3 };

    explicit ScriptedServer(Kind kind) : kind_(kind)
    {
        if (kind == kSmtp) {
            replies = {{"", "220 test ready\r\n"}, {"HELO", "250 hello\r\n"},
                       {"MAIL", "250 ok\r\n"},     {"RCPT", "250 ok\r\n"},
                       {"DATA", "354 go on\r\n"},  {".", "250 queued\r\n"},
                       {"QUIT", "221 bye\r\n"},    {"RSET", "250 reset\r\n"}};
        } else {
            replies = {{"", "+OK ready\r\n"},
                       {"USER", "+OK\r\n"},
                       {"PASS", "+OK\r\n"},
                       {"QUIT", "+OK bye\r\n"}};
        }
    }

    int Connect(unsigned short, const char* address) override
    {
        if (refuseConnect) return 0;
        connectedTo = address;
        connected = true;
        events.push_back("connect");
        Reply("", "");
        return 1;
    }
    int Send(const unsigned char* data, uint32_t length) override
    {
        ++sendCalls;
        if (!connected) return -1;
        if (stopReading || dropped_) return 0;
        if (blockNextSend) {
            blockNextSend = false;
            writablePending = true;
            return 0;
        }
        uint32_t taken = length < sendLimit ? length : sendLimit;
        input_.append(reinterpret_cast<const char*>(data), taken);
        if (taken < length) writablePending = true;
        Consume();
        return int(taken);
    }
    void Disconnect() override
    {
        connected = false;
        // A connection that ends without QUIT keeps every mail on the server.
        pendingDeletes_.clear();
        events.push_back("disconnect");
    }
    void ShowProgress(int total) override { events.push_back("progress " + std::to_string(total)); }
    void StepProgress(int done) override { events.push_back("step " + std::to_string(done)); }
    void CloseProgress() override { events.push_back("progress closed"); }

    // Hands the session what the server has said, dripSize bytes per read (msPerRead apart
    // on the session's clock), until the session ends or nothing more happens.
    void Run(SocketSession* session)
    {
        session->OnConnected(true, now);
        for (int rounds = 0; rounds < 1000000 && session->IsBusy(); ++rounds) {
            if (writablePending && !stopReading) {
                writablePending = false;
                session->OnWritable(now);
                continue;
            }
            if (output_.empty()) {
                if (closeWhenDrained && connected) {
                    closeWhenDrained = false;
                    session->OnPeerClosed();
                }
                return;
            }
            std::string chunk = output_.substr(0, dripSize);
            output_.erase(0, chunk.size());
            session->OnReceived(reinterpret_cast<const unsigned char*>(chunk.data()),
                                uint32_t(chunk.size()), now);
            if (msPerRead > 0) {
                now += msPerRead;
                session->OnClock(now);
            }
        }
    }

    std::map<std::string, std::string> replies;
    std::vector<std::string> lines;  // command lines received
    int sendCalls = 0;               // the client's calls of Send
    std::vector<std::string> texts;  // mail texts received (SMTP)
    std::vector<std::string> events;
    std::vector<std::string> maildrop;  // POP3 mails, numbered from 1
    std::vector<bool> deleted;
    std::string connectedTo;
    size_t dripSize = 1 << 20;
    uint32_t msPerRead = 0;
    uint32_t sendLimit = 1u << 30;
    uint32_t now = 1000;
    bool refuseConnect = false;
    bool connected = false;
    bool stopReading = false;
    bool blockNextSend = false;
    bool writablePending = false;
    bool closeWhenDrained = false;
    std::string statReply;                  // replaces the computed STAT reply when set
    bool pipelining = false;                // CAPA lists PIPELINING (else CAPA is refused)
    size_t closeAfterReplies = size_t(-1);  // the connection drops after this many replies
    int linesAhead = 0;

private:
    // The reply given (before its actions are carried out).
    std::string Reply(const std::string& verb, const std::string& fallback)
    {
        ++replies_;
        int n = ++counts_[verb];
        std::string reply = fallback;
        auto numbered = replies.find(verb + "#" + std::to_string(n));
        auto plain = replies.find(verb);
        if (numbered != replies.end())
            reply = numbered->second;
        else if (plain != replies.end())
            reply = plain->second;
        if (reply == "<stall>") return reply;
        if (reply.rfind("<close>", 0) == 0) {
            output_ += reply.substr(7);
            closeWhenDrained = true;
            return reply;
        }
        output_ += reply;
        return reply;
    }

    void Consume()
    {
        for (;;) {
            if (inData_) {
                size_t end = input_.find("\r\n.\r\n");
                if (end == std::string::npos) return;
                texts.push_back(input_.substr(0, end + 5));
                input_.erase(0, end + 5);
                inData_ = false;
                Reply(".", "250 ok\r\n");
                continue;
            }
            size_t end = input_.find("\r\n");
            if (end == std::string::npos) return;
            std::string line = input_.substr(0, end);
            input_.erase(0, end + 2);
            if (dropped_) continue;
            // The server goes down before it reads the next command.
            if (replies_ >= closeAfterReplies) {
                dropped_ = true;
                closeWhenDrained = true;
                continue;
            }
            lines.push_back(line);
            if (!output_.empty()) ++linesAhead;
            std::string verb = line.substr(0, line.find_first_of(" :"));
            if (kind_ == kSmtp) {
                std::string reply = Reply(verb, "500 what\r\n");
                if (verb == "DATA" && reply.rfind("354", 0) == 0) inData_ = true;
            } else {
                Pop3(verb, line);
            }
        }
    }

    void Pop3(const std::string& verb, const std::string& line)
    {
        deleted.resize(maildrop.size());
        int number = std::atoi(line.c_str() + verb.size());
        bool valid =
            number >= 1 && size_t(number) <= maildrop.size() && !deleted[size_t(number - 1)];
        if (verb == "STAT") {
            size_t count = 0;
            for (bool gone : deleted) count += gone ? 0 : 1;
            Reply(verb,
                  statReply.empty() ? "+OK " + std::to_string(count) + " 100\r\n" : statReply);
        } else if (verb == "CAPA" && pipelining) {
            Reply(verb, "+OK\r\nUSER\r\nPIPELINING\r\n.\r\n");
        } else if (line == "LIST") {
            std::string listing = "+OK\r\n";
            for (size_t i = 0; i < maildrop.size(); ++i)
                if (!deleted[i])
                    listing +=
                        std::to_string(i + 1) + " " + std::to_string(maildrop[i].size()) + "\r\n";
            Reply(verb, listing + ".\r\n");
        } else if (verb == "LIST") {
            Reply(verb, valid ? "+OK " + std::to_string(number) + " " +
                                    std::to_string(maildrop[size_t(number - 1)].size()) + "\r\n"
                              : "-ERR no such\r\n");
        } else if (verb == "RETR") {
            Reply(verb, valid ? "+OK\r\n" + maildrop[size_t(number - 1)] : "-ERR no such\r\n");
        } else if (verb == "DELE") {
            if (Reply(verb, valid ? "+OK\r\n" : "-ERR no such\r\n").rfind("+OK", 0) == 0)
                pendingDeletes_.push_back(number - 1);
        } else if (verb == "QUIT") {
            for (int index : pendingDeletes_) deleted[size_t(index)] = true;
            pendingDeletes_.clear();
            Reply(verb, "+OK\r\n");
        } else {
            Reply(verb, "-ERR\r\n");
        }
    }

    Kind kind_;
    std::string input_;
    std::string output_;
    bool inData_ = false;
    std::map<std::string, int> counts_;
    std::vector<int> pendingDeletes_;
    size_t replies_ = 0;
    bool dropped_ = false;
};

#include <memory>

#include "plugins/messages/model/MessageRecord.h"
#include "plugins/messages/mailtransport/MailItem.h"

inline AddressEntry* NewAddress(const std::string& address, const std::string& name = "")
{
    AddressEntry* entry = new AddressEntry;
    entry->Assign(address.c_str(), int32_t(address.size()), name.c_str(), int32_t(name.size()));
    return entry;
}

// A mail to send as the plug-in hands it over: To, Cc and Bcc lists, subject, body and
// attachments {name, bytes}.
struct OutgoingMail {
    std::vector<std::string> to;
    std::vector<std::string> cc;
    std::vector<std::string> bcc;
    std::string subject = "test";
    std::string body = "body\r\n";
    std::vector<std::pair<std::string, std::string>> attachments;

    void Fill(MessageRecord* record) const
    {
        record->SetKind(MessageRecord::kKindMailToSend);
        for (const std::string& address : to) record->AddTo(NewAddress(address));
        for (const std::string& address : cc) record->AddCc(NewAddress(address));
        for (const std::string& address : bcc) record->AddBcc(NewAddress(address));
        record->SetSubject(subject.c_str());
        record->SetText(body.c_str());
        for (const auto& file : attachments)
            record->AddAttachment(
                new AttachedFile(file.first.c_str(), int32_t(file.second.size()),
                                 reinterpret_cast<const uint8_t*>(file.second.data())));
        record->SetAttachmentCount(int32_t(attachments.size()));
    }

    void QueueInto(Mailbox* box) const
    {
        MessageRecord record;
        Fill(&record);
        std::unique_ptr<MailItem> item(box->NewMailItem());
        item->FromRecord(record);
        box->Send(*item);
    }
};

// Bytes that no compressor of mail text would shorten much: a long body splits into parts.
inline std::string LongBody(size_t bytes)
{
    std::string body;
    uint32_t seed = 12345;
    while (body.size() < bytes) {
        for (int i = 0; i < 70; ++i) {
            seed = seed * 1103515245u + 12345u;
            body += char('a' + (seed >> 16) % 26);
        }
        body += "\r\n";
    }
    return body;
}
