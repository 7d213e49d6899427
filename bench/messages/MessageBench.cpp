// The list model over 100 users' message items: 10,000 messages, each answered and the
// answer changed twice (30,000 answer entries), loaded as the first delta of every item,
// merged and sorted. The host is held in memory, so the figures are the model's own; the
// counters give the host exchanges of a refresh and of each sort.
#include "foundation/DataRequest.h"
#include "foundation/protocol/MainWindowMessages.h"
#include "foundation/protocol/DataItemName.h"
#include "plugins/messages/model/HostQueries.h"
#include "plugins/messages/model/HostQuerySender.h"
#include "plugins/messages/model/MessageEntry.h"
#include "plugins/messages/model/MessageListModel.h"
#include "plugins/messages/model/MessageRecord.h"
#include "plugins/shared/datalink/DataServiceLink.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// Measures MessageListModel against an organisation and a data service kept in memory.
// BenchDataHost hands each user's encoded entries out once and remembers how far it got, while
// BenchOrganisation answers lookups by arithmetic on ids and counts the calls. LoadMergeSort
// builds a new model in every pass and loads all entries into it; EightSorts loads one model and
// times sorting alone. Both get the host from Data, which builds the entries once and rewinds them
// at each call, so it must be called before each model that is to load them.
const int32_t kUsers = 100;
const int32_t kFirstUser = 10001;
const int32_t kMessages = 10000;
const int32_t kAnswerVersions = 3;
const int32_t kVersion = 0x00010000;
const int32_t kOwnUser = kFirstUser;  // level 1: sees everybody

// 100 users in 10 sections, users ordered against their ids within a section.
class BenchOrganisation : public HostQuerySender {
public:
    int64_t exchanges = 0;

    // User 10001 is in section 100, 10002 in 110, 10010 in 190, and 10011 in 100 again.
    static int32_t SectionOf(int32_t user) { return 100 + (user - kFirstUser) % 10 * 10; }

    // Answers go back in the caller's block, and the return value is 1 for a known code and 0
    // otherwise. Unknown codes count as exchanges too.
    intptr_t Send(int code, OrgCommandBlock* block) override
    {
        ++exchanges;
        const int32_t id = block->id;
        const bool user = id >= kFirstUser && id < kFirstUser + kUsers;
        switch (code) {
        case ORG_GET_USER_NAME:
        case ORG_GET_SECTION_NAME: {
            const std::string name =
                (code == ORG_GET_USER_NAME ? "利用者" : "部署") + std::to_string(id);
            // The extra byte copies the terminating zero; the caller's text buffer must have room
            // for it.
            std::memcpy(block->text, name.c_str(), name.size() + 1);
            return 1;
        }
        case ORG_COUNT_SUBTREE_USERS:
        case ORG_COUNT_ALL_USERS: block->result = kUsers; return 1;
        case ORG_GET_SUBTREE_USERS:
        case ORG_GET_ALL_USERS:
            // The caller's list must hold the 100 ids that the two count codes report.
            for (int32_t i = 0; i < kUsers; ++i) block->list[i] = kFirstUser + i;
            return 1;
        // User 10012 gives 110, and any section gives 10, so the whole tree hangs from section 10.
        case ORG_GET_PARENT: block->result = user ? SectionOf(id) : 10; return 1;
        case ORG_IS_SECTION: return id < kFirstUser ? 1 : 0;
        case ORG_GET_USER_INFO:
            block->result = user ? 0 : 2;
            // For this code the text pointer is taken as a UserInfo, so the caller must have put
            // one there.
            static_cast<UserInfo*>(block->text)->level = 1;
            return 1;
        // memset counts bytes: 25 bytes become 3, whatever the list's element size.
        case ORG_GET_AUTHORITIES: std::memset(block->list, 3, 25); return 1;
        case ORG_COUNT_LINK_PARENTS: block->result = 0; return 1;
        default: return 0;
        }
    }

    // Negative when first comes before second. Sections go upwards and ids downwards within one:
    // 10001 against 10002 gives 100 - 110 = -10, while 10001 against 10011, both in section 100,
    // gives 10.
    intptr_t CompareOrder(int32_t first, int32_t second) override
    {
        ++exchanges;
        if (SectionOf(first) != SectionOf(second)) return SectionOf(first) - SectionOf(second);
        return second - first;
    }

    intptr_t SelectEntries(const SelectEntriesBlock*) override { return 1; }
};

// The host's data service held in memory: each item's entries, all handed out by the first
// change query after they were added.
class BenchDataHost : public DataMessageSender {
public:
    std::map<int32_t, std::vector<std::vector<uint8_t>>> items;
    // For each user, the index of the first entry not yet handed out.
    std::map<int32_t, size_t> delivered;

    intptr_t Send(unsigned int message, DataRequest* request, intptr_t) override
    {
        if (message == MainWindowMessage::UM_DATA_QUERY) {
            const int32_t owner = request->GetKey0();
            const auto& entries = items[owner];
            // The loop variable is a reference into delivered, so running the loop also moves the
            // user's mark. A second query for the same user adds nothing until Rewind.
            for (size_t& at = delivered[owner]; at < entries.size(); ++at)
                request->AddBlock(entries[at].data(), static_cast<unsigned>(entries[at].size()));
            return 1;
        }
        // Other messages are answered with 1 and have no effect, so nothing the model sends
        // changes the entries.
        if (message == MainWindowMessage::UM_DATA_FREE) request->Clear();
        return 1;
    }

    // Filed under both users, as the host files message records.
    void Add(const MessageEntry& entry)
    {
        std::vector<uint8_t> bytes;
        MessageEntryFormat::Encode(entry, DataItemName::Build("message").c_str(), &bytes);
        items[entry.senderId].push_back(bytes);
        // A message to oneself would be filed once. The generated ones never are: sender and
        // receiver differ by 6i + 1, which is odd and so no multiple of 100.
        if (entry.receiverId != entry.senderId) items[entry.receiverId].push_back(bytes);
    }

    void Rewind() { delivered.clear(); }
};

BenchDataHost& Data()
{
    static BenchDataHost host;
    if (host.items.empty()) {
        for (int32_t i = 0; i < kMessages; ++i) {
            MessageEntry message;
            message.senderId = kFirstUser + i % kUsers;
            // Message 0 goes from 10001 to 10002, message 1 from 10002 to 10009. As 7 and 100
            // share no factor, every user receives 100 messages.
            message.receiverId = kFirstUser + (i * 7 + 1) % kUsers;
            // Scatters the times so that the entries do not arrive sorted: message 269 gets offset
            // 9953, but message 270 gets 17. Times repeat after 9,973 messages; sendTick still
            // tells such messages apart.
            message.sentTime = 1765500000 + i * 37 % 9973;
            message.sendTick = i;
            message.time = message.sentTime;
            message.key[0] = 1261212;
            // Runs from 1 to 5, while answers use 9 in this place, so no answer shares a key with
            // a message.
            message.key[1] = 1 + i % 5;
            message.key[2] = i;
            message.text = "打ち合わせの件、よろしくお願いします。";
            host.Add(message);
            for (int32_t version = 0; version < kAnswerVersions; ++version) {
                MessageEntry answer;
                answer.entryKind = MessageEntry::kAnswer;
                // The three versions share one key: the first has operation 0, and the later two
                // have operation 1 and a time one second later each.
                answer.operation = version == 0 ? 0 : 1;
                answer.senderId = message.senderId;
                answer.receiverId = message.receiverId;
                answer.sentTime = message.sentTime;
                answer.sendTick = message.sendTick;
                for (int k = 0; k < 3; ++k) answer.messageKey[k] = message.key[k];
                answer.key[0] = 1261212;
                answer.key[1] = 9;
                answer.key[2] = i;
                answer.time = message.sentTime + 600 + version;
                answer.answer = version % 2;
                answer.text = "了解しました";
                answer.values = {message.time};
                answer.valueCount = 1;
                host.Add(answer);
            }
        }
    }
    // Clears the marks on every call, or a second model would be given no entries.
    host.Rewind();
    return host;
}

void LoadMergeSort(benchmark::State& state)
{
    BenchOrganisation org;
    HostQueries queries(org);
    int64_t refreshExchanges = 0;
    int64_t sortExchanges = 0;
    int rows = 0;
    for (auto _ : state) {
        // Leaves building and rewinding the data out of the time. The model's construction and its
        // destruction at the end of the pass are timed.
        state.PauseTiming();
        BenchDataHost& data = Data();
        DataServiceLink link(data);
        state.ResumeTiming();
        MessageListModel model(link, queries, kOwnUser, 0, 0, kVersion);
        model.CreateStores();
        // Section 10 is the parent of all ten sections, so the selection takes in every user.
        model.SetSelectionIds({10});
        const int64_t before = org.exchanges;
        model.Refresh(nullptr);
        model.RebuildList(false);
        // Assigned, not added up, so the counters show the last pass alone; this one covers the
        // refresh and the list rebuild together.
        refreshExchanges = org.exchanges - before;
        const int64_t beforeSort = org.exchanges;
        model.SetSortState(3);  // by sender, descending
        sortExchanges = org.exchanges - beforeSort;
        rows = model.GetListCount();
        benchmark::DoNotOptimize(model.GetListRecord(0));
    }
    state.counters["rows"] = rows;
    state.counters["exchanges_per_refresh"] = static_cast<double>(refreshExchanges);
    state.counters["exchanges_first_user_sort"] = static_cast<double>(sortExchanges);
}
BENCHMARK(LoadMergeSort)->Unit(benchmark::kMillisecond)->Iterations(5);

// The eight sorts of loaded rows, one after the other, and the host exchanges they make.
void EightSorts(benchmark::State& state)
{
    BenchOrganisation org;
    HostQueries queries(org);
    BenchDataHost& data = Data();
    DataServiceLink link(data);
    MessageListModel model(link, queries, kOwnUser, 0, 0, kVersion);
    model.CreateStores();
    model.SetSelectionIds({10});
    model.Refresh(nullptr);
    model.RebuildList(false);
    model.SetSortState(2);  // the ranking of this refresh
    // Read after the first sort, so that the exchanges of loading and ranking stay out of the
    // counter.
    const int64_t before = org.exchanges;
    int64_t sorts = 0;
    for (auto _ : state) {
        for (int32_t sort = 0; sort < 8; ++sort) model.SetSortState(sort);
        sorts += 8;
    }
    // The reported time is for a pass of eight sorts, but this counter is for a single sort.
    state.counters["exchanges_per_sort"] =
        static_cast<double>(org.exchanges - before) / static_cast<double>(sorts);
    state.counters["rows"] = model.GetListCount();
}
BENCHMARK(EightSorts)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
