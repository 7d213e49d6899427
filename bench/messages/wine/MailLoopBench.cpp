// A mail with a large attachment through the message window's mail loop, in two processes so
// that each direction has its own peak memory (bench/messages/mail-loop-measure.sh runs it
// beside Python's smtplib and poplib against the same servers):
//   MailLoopBench send SMTP_PORT BYTES    the mail queued by the mail library, then sent
//   MailLoopBench fetch POP3_PORT BYTES   fetched from the POP3 server as bob, stored into a
//                                         data folder of its own through the window's writes,
//                                         and the stored attachment compared byte for byte
// The spool lies under the registry path named by CustomKey.txt in the current folder. Each
// prints one line: the phases' seconds, the peak private bytes and the peak over the start.
#include <winsock2.h>
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "FakeOrganisation.h"
#include "bench/messages/wine/QuietWriteFeedback.h"
#include "foundation/RecordKind.h"
#include "host/data/DataService.h"
#include "plugins/messages/model/AttachedFile.h"
#include "plugins/messages/model/HostQueries.h"
#include "plugins/messages/model/MessageListModel.h"
#include "plugins/messages/model/MessageRecord.h"
#include "plugins/messages/model/MessageStore.h"
#include "plugins/messages/model/MessageWrites.h"
#include "plugins/messages/mailtransport/MailCommunicator.h"
#include "plugins/shared/datalink/DataServiceLink.h"
#include "tools/localdata/LocalDataSender.h"

namespace {

const int32_t kUser = 10005;
const int32_t kVersion = 0x00010000;
const char kFolder[] = "loop_data";

double Now()
{
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return double(now.QuadPart) / double(frequency.QuadPart);
}

size_t PeakPrivateBytes()
{
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return counters.PeakPagefileUsage;
}

// The attachment's bytes, the same in both processes.
std::vector<uint8_t> Attachment(size_t size)
{
    std::vector<uint8_t> data(size);
    uint32_t seed = 7;
    for (uint8_t& byte : data) {
        seed = seed * 1103515245u + 12345u;
        byte = uint8_t(seed >> 16);
    }
    return data;
}

std::unique_ptr<MailCommunicator> Communicator(unsigned short smtpPort, unsigned short pop3Port)
{
    std::unique_ptr<MailCommunicator> pc(new MailCommunicator(GetModuleHandleA(nullptr)));
    pc->SetServerPorts(smtpPort, pop3Port);
    pc->Configure(kUser, "alice@example.jp", "127.0.0.1", pop3Port ? "127.0.0.1" : "",
                  pop3Port ? "bob" : "", "pw-bob", "FERROWYN", "", "FERROWYN", "");
    pc->StopSendTimer();
    pc->SetIntervals(1, pop3Port ? 1 : 0);
    return pc;
}

// The mail library's receive box as the window's writes take it.
class ReceiveBox : public MailQueue {
public:
    explicit ReceiveBox(MailCommunicator& pc) : pc_(pc) {}
    int GetReceivedCount() override { return pc_.GetReceivedCount(); }
    SpoolEntry* FetchReceived(MessageRecord* out) override { return pc_.FetchReceivedMail(out); }
    void ReleaseReceived(SpoolEntry* entry) override { pc_.ReleaseReceivedMail(entry); }
    void Queue(const MessageRecord&) override {}

private:
    MailCommunicator& pc_;
};

void Report(const char* phases, size_t start)
{
    const size_t peak = PeakPrivateBytes();
    std::printf("%s peak %zu over %zu\n", phases, peak, peak - start);
}

int Send(unsigned short port, size_t size)
{
    const size_t start = PeakPrivateBytes();
    std::unique_ptr<MailCommunicator> pc = Communicator(port, 0);
    MessageRecord record;
    record.SetKind(MessageRecord::kKindMailToSend);
    AddressEntry* to = new AddressEntry;
    to->Assign("bob@example.jp", 14, "", 0);
    record.AddTo(to);
    record.SetSubject("見積書の送付");
    record.SetText("添付の見積書をご確認ください。\r\n");
    {
        const std::vector<uint8_t> data = Attachment(size);
        record.AddAttachment(new AttachedFile("見積書.bin", int32_t(size), data.data()));
    }
    const double begin = Now();
    pc->QueueMail(&record);
    const double queued = Now();
    pc->SendNow(0, nullptr);
    const double sent = Now();
    if (pc->GetFailureCode() != 0 || pc->GetSendQueueCount() != 0 || pc->GetSetAsideCount() != 0) {
        std::fprintf(stderr, "send failed: code %d\n", pc->GetFailureCode());
        return 1;
    }
    char phases[128];
    std::snprintf(phases, sizeof phases, "queue %.3f send %.3f", queued - begin, sent - queued);
    Report(phases, start);
    return 0;
}

int Fetch(unsigned short port, size_t size)
{
    const size_t start = PeakPrivateBytes();
    std::filesystem::remove_all(kFolder);
    std::filesystem::create_directory(kFolder);
    FakeOrganisation org = FakeOrganisation::Demo();
    HostQueries queries(org);
    DataService service(kUser, 1, kFolder, {2026, 12, 13, 9, 0, 0});
    LocalDataSender sender(service);
    DataServiceLink link(sender);
    MessageListModel model(link, queries, kUser, 0, 0, kVersion);
    model.CreateStores();
    QuietWriteFeedback quiet;
    MessageWrites writes(link, model, kUser, quiet);
    std::unique_ptr<MailCommunicator> pc = Communicator(0, port);
    ReceiveBox box(*pc);
    writes.SetMail(&box);

    const double begin = Now();
    pc->ReceiveNow(0, nullptr);
    const double fetched = Now();
    const int stored = writes.StoreReceivedMail();
    const double done = Now();
    char phases[128];
    std::snprintf(phases, sizeof phases, "fetch %.3f store %.3f", fetched - begin, done - fetched);
    Report(phases, start);

    // The stored entry's attachment read back as the mail view reads it.
    MessageStore& own = *model.FindStore(kUser);
    service.FetchUpdates(kEveryRecordKind, 1);
    own.SetActive(1);
    bool same = stored == 1 && pc->GetFailureCode() == 0 && own.Load() == 1;
    if (same) {
        MessageRecord read;
        own.GetRecord(own.GetOrdered(0))->CopyTo(&read);
        read.ClearAttachments();
        same = writes.ReadAttachments(&read, MessageStore::kMessagePart) == 1 &&
               read.GetAttachmentCount() == 1;
        const std::vector<uint8_t> data = Attachment(size);
        same = same && size_t(read.GetAttachment(0)->GetSize()) == size &&
               std::memcmp(read.GetAttachment(0)->GetData(), data.data(), size) == 0;
    }
    std::filesystem::remove_all(kFolder);
    if (!same) {
        std::fprintf(stderr, "the stored attachment differs from the sent one (code %d)\n",
                     pc->GetFailureCode());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: MailLoopBench send SMTP_PORT BYTES | fetch POP3_PORT BYTES\n");
        return 2;
    }
    const unsigned short port = static_cast<unsigned short>(std::atoi(argv[2]));
    const size_t size = size_t(std::atoll(argv[3]));
    if (std::strcmp(argv[1], "send") == 0) return Send(port, size);
    if (std::strcmp(argv[1], "fetch") == 0) return Fetch(port, size);
    return 2;
}
