// mailnet: developer's driver of the mail library's network half (Windows build). It keeps
// its spool under the registry path named by CustomKey.txt in the current folder.
//   mailnet fetch PORT USER PASSWORD   fetch everything from a POP3 server on 127.0.0.1
//   mailnet queue BYTES                queue one mail with an attachment of BYTES bytes
//   mailnet send PORT                  send the queued mails to an SMTP server on 127.0.0.1
//   mailnet rewrite PARTS              time PARTS index additions that each rewrite the whole
//                                      index (the cost that queueing no longer has)
#include <winsock2.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "plugins/messages/model/MessageRecord.h"
#include "plugins/messages/mailtransport/MailCommunicator.h"
#include "plugins/messages/mailtransport/SpoolEntry.h"
#include "plugins/messages/mailtransport/SpoolIndex.h"

namespace {

// Rewrite uses the next number, which keeps its index apart from the spool of the other commands.
const int kUser = 99;
const char kAddress[] = "bench@example.jp";

double Seconds(LARGE_INTEGER from, LARGE_INTEGER to)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return double(to.QuadPart - from.QuadPart) / double(frequency.QuadPart);
}

LARGE_INTEGER Now()
{
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now;
}

// Builds the communicator for one command, with a port of 0 for the direction the command does not
// use. The queue and send commands pass null for user and password.
std::unique_ptr<MailCommunicator> Communicator(unsigned short smtpPort, unsigned short pop3Port,
                                               const char* user, const char* password)
{
    std::unique_ptr<MailCommunicator> pc(new MailCommunicator(GetModuleHandleA(nullptr)));
    pc->SetServerPorts(smtpPort, pop3Port);
    pc->Configure(kUser, kAddress, "127.0.0.1", pop3Port ? "127.0.0.1" : "", user ? user : "",
                  password, "FERROWYN", "", "FERROWYN", "");
    // The commands start transfers themselves through SendNow and ReceiveNow, so the send timer is
    // stopped before they run.
    pc->StopSendTimer();
    pc->SetIntervals(1, pop3Port ? 1 : 0);
    return pc;
}

int Fetch(int argc, char** argv)
{
    // The value 2 is kept for missing arguments: main prints its message on seeing it, so other
    // failures have to return something else.
    if (argc < 3) return 2;
    std::unique_ptr<MailCommunicator> pc =
        Communicator(0, static_cast<unsigned short>(std::atoi(argv[0])), argv[1], argv[2]);
    LARGE_INTEGER start = Now();
    pc->ReceiveNow(0, nullptr);
    // The time is taken before the mails are collected, so the loop below does not count towards
    // it.
    double seconds = Seconds(start, Now());
    int count = 0;
    uint64_t bytes = 0;
    // Takes received mails until a null entry says there are none left. Each entry is given back
    // with ReleaseReceivedMail once its length has been read.
    for (;;) {
        MessageRecord record;
        SpoolEntry* entry = pc->FetchReceivedMail(&record);
        if (!entry) break;
        ++count;
        bytes += entry->GetText().GetLength();
        pc->ReleaseReceivedMail(entry);
    }
    std::printf("fetched %d mails, %llu bytes in %.3f s (failure code %d)\n", count,
                static_cast<unsigned long long>(bytes), seconds, pc->GetFailureCode());
    return pc->GetFailureCode() == 0 ? 0 : 1;
}

int Queue(int argc, char** argv)
{
    if (argc < 1) return 2;
    size_t size = size_t(std::atoll(argv[0]));
    std::vector<uint8_t> data(size);
    // The fixed seed makes the attachment the same for every run of a given size, so timings can
    // be compared. The bytes come from the upper bits because the low bits of such a generator
    // repeat quickly; the first one is 198.
    uint32_t seed = 1;
    for (uint8_t& byte : data) {
        seed = seed * 1103515245u + 12345u;
        byte = uint8_t(seed >> 16);
    }
    std::unique_ptr<MailCommunicator> pc = Communicator(1, 0, nullptr, nullptr);
    MessageRecord record;
    record.SetKind(MessageRecord::kKindMailToSend);
    AddressEntry* to = new AddressEntry;
    // 14 is the length of the address in bytes and has to change along with it.
    to->Assign("bob@example.jp", 14, "", 0);
    record.AddTo(to);
    record.SetSubject("bench");
    record.SetText("bench\r\n");
    record.AddAttachment(new AttachedFile("data.bin", int32_t(size), data.data()));
    // Only QueueMail is timed; generating the data and building the record are already done.
    LARGE_INTEGER start = Now();
    pc->QueueMail(&record);
    double seconds = Seconds(start, Now());
    std::printf("queued %d parts in %.3f s\n", pc->GetSendQueueCount(), seconds);
    return 0;
}

int Send(int argc, char** argv)
{
    if (argc < 1) return 2;
    std::unique_ptr<MailCommunicator> pc =
        Communicator(static_cast<unsigned short>(std::atoi(argv[0])), 0, nullptr, nullptr);
    // The count has to be read before SendNow, which takes parts out of the queue. With 5 queued,
    // 1 remaining and 1 set aside, 5 - 1 - 1 = 3 are reported as sent.
    int queued = pc->GetSendQueueCount();
    LARGE_INTEGER start = Now();
    pc->SendNow(0, nullptr);
    double seconds = Seconds(start, Now());
    // A part set aside left the queue without reaching anyone: it was not sent.
    int setAside = pc->GetSetAsideCount();
    std::printf("sent %d of %d parts in %.3f s, %d set aside (failure code %d)\n",
                queued - pc->GetSendQueueCount() - setAside, queued, seconds, setAside,
                pc->GetFailureCode());
    return pc->GetFailureCode() == 0 ? 0 : 1;
}

// Each pass loads the whole index, appends one item and saves everything again, so the work grows
// with the square of the count: starting from an empty index, 3 parts write 1 + 2 + 3 = 6 items.
int Rewrite(int argc, char** argv)
{
    if (argc < 1) return 2;
    int parts = std::atoi(argv[0]);
    WinSpoolStore store;
    SpoolIndex index(&store, kUser + 1, 1);
    LARGE_INTEGER start = Now();
    for (int i = 0; i < parts; ++i) {
        std::vector<SpoolIndexItem> items;
        index.Load(&items);
        SpoolIndexItem item;
        item.path = "C:\\spool\\" + std::to_string(i) + ".tmp";
        item.date = 1;
        items.push_back(item);
        index.Save(&items);
    }
    std::printf("%d whole-index rewrites in %.3f s\n", parts, Seconds(start, Now()));
    // Saving an empty list clears the index, so the next run does not start with this run's items.
    // It happens after the time has been printed.
    std::vector<SpoolIndexItem> none;
    index.Save(&none);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    struct Command {
        const char* name;
        int (*run)(int, char**);
    };
    const Command commands[] = {
        {"fetch", Fetch}, {"queue", Queue}, {"send", Send}, {"rewrite", Rewrite}};
    for (const Command& command : commands) {
        if (argc >= 2 && std::strcmp(argv[1], command.name) == 0) {
            // The program and command names are skipped, so argv[0] in a command is its first own
            // argument.
            int result = command.run(argc - 2, argv + 2);
            if (result == 2) std::fprintf(stderr, "mailnet %s: missing arguments\n", command.name);
            return result;
        }
    }
    std::fprintf(
        stderr,
        "usage: mailnet fetch PORT USER PASSWORD | queue BYTES | send PORT | rewrite PARTS\n");
    return 2;
}
