// Server bytes of any kind, in reads of any size, fed to both mail sessions.
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>

#include "plugins/messages/mailtransport/Mailbox.h"
#include "plugins/messages/mailtransport/Pop3Session.h"
#include "plugins/messages/mailtransport/SessionTransport.h"
#include "plugins/messages/mailtransport/SmtpSession.h"
#include "plugins/messages/mailtransport/SpoolEntry.h"
#include "plugins/messages/mailtransport/SpoolStore.h"

namespace {

// Keeps nothing: reads report failure with 0 and writes report success with 1, so the sessions run
// without touching the registry or disk.
class NullStore : public SpoolStore {
public:
    int ReadDword(const std::string&, const char*, uint32_t*) override { return 0; }
    int WriteDword(const std::string&, const char*, uint32_t) override { return 1; }
    int ReadString(const std::string&, const char*, std::string*) override { return 0; }
    int WriteString(const std::string&, const char*, const std::string&) override { return 1; }
    int WriteTempFile(const ByteBuffer& text, std::string* path) override
    {
        *path = "spool" + std::to_string(text.GetLength());
        return 1;
    }
    int ReserveTempFile(std::string* path) override
    {
        *path = "spool";
        return 1;
    }
    int FillFile(const std::string&, const ByteBuffer&) override { return 1; }
    int ReadFile(const std::string&, ByteBuffer* text) override
    {
        text->Empty();
        return 0;
    }
    void RemoveFile(const std::string&) override {}
    int64_t Now() override { return 0; }
};

// The mutex is recursive, so a thread already holding the lock can take it again without blocking
// itself.
class Owner : public MailboxOwner {
public:
    void Lock() override { lock.lock(); }
    void Unlock() override { lock.unlock(); }
    SpoolStore* GetSpoolStore() override { return &store; }
    std::recursive_mutex lock;
    NullStore store;
};

class SinkTransport : public SessionTransport {
public:
    int Connect(unsigned short, const char*) override { return 1; }
    int Send(const unsigned char*, uint32_t length) override
    {
        // Takes at most 7 bytes per call, which forces partial sends: 20 bytes need calls taking
        // 7, 7 and 6.
        return int(length > 7 ? 7 : length);
    }
    void Disconnect() override {}
    void ShowProgress(int) override {}
    void StepProgress(int) override {}
    void CloseProgress() override {}
};

// Reports the connection first, then delivers the data in chunks. After each one OnWritable gives
// the session a chance to send what the transport did not take. The loop ends early once the
// session is no longer busy.
void Feed(SocketSession* session, const uint8_t* data, size_t size, size_t chunk)
{
    session->OnConnected(true, 0);
    for (size_t pos = 0; pos < size && session->IsBusy(); pos += chunk) {
        size_t n = size - pos < chunk ? size - pos : chunk;
        session->OnReceived(data + pos, uint32_t(n), uint32_t(pos));
        session->OnWritable(uint32_t(pos));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    // The first byte sets a chunk size of 1 to 64 and is then skipped, so it is not part of the
    // server's replies.
    size_t chunk = 1 + data[0] % 64;
    ++data;
    --size;
    Owner owner;
    SinkTransport transport;
    {
        // Declared before the session that points to it, so it is destroyed after it; owner and
        // transport outlive both blocks.
        Mailbox box;
        box.Open(&owner, 1, "me@example.jp", 0);
        Pop3Session session(&box, &transport, "me", "pw");
        if (session.Start("127.0.0.1", 110, true, 0)) Feed(&session, data, size, chunk);
    }
    {
        Mailbox box;
        box.Open(&owner, 1, "me@example.jp", 1);
        SpoolEntry* entry = nullptr;
        // Gives the mailbox a message with sender and recipient, so that the SMTP session has an
        // entry to work on. GetAt may return null, hence the check before its envelope is loaded.
        box.AddReceived(
            ByteBuffer("From: <me@example.jp>\r\nTo: <a@example.jp>\r\n\r\nhi\r\n.\r\n"));
        entry = box.GetAt(0);
        if (entry) entry->LoadEnvelope();
        SmtpSession session(&box, &transport);
        if (session.Start("127.0.0.1", 25, true, 0)) Feed(&session, data, size, chunk);
    }
    return 0;
}
