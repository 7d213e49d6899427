// The favourites lists in their stored form: the one reader takes only the ids an item holds,
// whatever its count says, and the writer's items read back; the lists come through the host's
// real data service, as a second PC of the same user reads them.
#include "plugins/shared/favourites/FavouriteLists.h"
#include "plugins/shared/favourites/FavouritesItem.h"

#include "foundation/DataRequest.h"
#include "foundation/protocol/MainWindowMessages.h"
#include "plugins/shared/datalink/DataServiceLink.h"
#include "support/ServiceDataSender.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using Ids = std::vector<int32_t>;

TEST(FavouritesItem, ReadsOnlyTheIdsTheItemHolds)
{
    const struct {
        const char* what;
        Bytes item;
        Ids ids;
        int whole;
    } cases[] = {
        {"never written", {}, {}, 1},
        {"empty list", {0, 0, 0, 0}, {}, 1},
        {"two ids", {2, 0, 0, 0, 0x11, 0x27, 0, 0, 0x12, 0x27, 0, 0}, {10001, 10002}, 1},
        {"shorter than a count", {1, 0, 0}, {}, 0},
        {"count beyond the data",
         {0xE8, 3, 0, 0, 0x11, 0x27, 0, 0, 0x64, 0, 0, 0},
         {10001, 100},
         0},
        {"count -1", {0xFF, 0xFF, 0xFF, 0xFF, 0x11, 0x27, 0, 0}, {10001}, 0},
        {"a cut id", {2, 0, 0, 0, 0x11, 0x27, 0, 0, 0x12, 0x27}, {10001}, 0},
        {"bytes past the ids", {1, 0, 0, 0, 0x11, 0x27, 0, 0, 9}, {10001}, 0},
        {"fewer ids than held", {1, 0, 0, 0, 0x11, 0x27, 0, 0, 0x12, 0x27, 0, 0}, {10001}, 0},
    };
    for (const auto& c : cases) {
        Ids ids = {7};
        EXPECT_EQ(c.whole, FavouritesItem::Read(c.item.data(), c.item.size(), &ids)) << c.what;
        EXPECT_EQ(c.ids, ids) << c.what;
    }
}

TEST(FavouritesItem, WrittenItemsReadBack)
{
    EXPECT_EQ(Bytes({1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}), FavouritesItem::Write({-1}));
    std::mt19937 random(30);
    for (int round = 0; round < 50; ++round) {
        Ids ids(random() % 40);
        for (int32_t& id : ids) id = static_cast<int32_t>(random());
        const Bytes item = FavouritesItem::Write(ids);
        Ids read;
        EXPECT_EQ(1, FavouritesItem::Read(item.data(), item.size(), &read));
        EXPECT_EQ(ids, read);
    }
}

class FavouriteListsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::remove_all(kFolder);
        std::filesystem::create_directory(kFolder);
    }

    void Write(const char* name, const Bytes& item)
    {
        DataRequest request(kRecordKindNone, name, kUser);
        request.AddBlock(item.data(), static_cast<unsigned>(item.size()));
        ASSERT_EQ(1, link_.WriteFile(&request));
        request.Clear();
    }

    static constexpr const char* kFolder = "favourites_data";
    static const int32_t kUser = 10002;
    ServiceDataSender pc_{kUser, 1, kFolder};
    DataServiceLink link_{pc_};
};

TEST_F(FavouriteListsTest, ListsWrittenOnOnePcAreReadOnAnother)
{
    Write("Custom1", FavouritesItem::Write({10001, 100}));
    Write("Custom3", {0xE8, 3, 0, 0, 0x11, 0x27, 0, 0});  // count 1,000 over one id
    ServiceDataSender other(kUser, 2, kFolder);
    DataServiceLink otherLink(other);
    FavouriteLists lists;
    lists.Load(otherLink, kUser);
    EXPECT_EQ(Ids({10001, 100}), lists.Members(31));
    EXPECT_TRUE(lists.Members(32).empty());
    EXPECT_EQ(Ids({10001}), lists.Members(33));
    EXPECT_EQ(Ids({10001}), lists.Members(77));  // any other id asks list 3
    EXPECT_EQ(31, lists.FindIn(31, 100));
    EXPECT_EQ(-1, lists.FindIn(32, 100));
    EXPECT_EQ(2, lists.Count(31));
}

// The host answers 0 for an item never written (Custom2 here) as for one it cannot read: that
// list is empty and the others are read all the same; other refusals empty their list too.
class ScriptedHost : public DataMessageSender {
public:
    std::vector<intptr_t> answers;
    int reads = 0;
    int frees = 0;
    intptr_t Send(unsigned int message, DataRequest* request, intptr_t) override
    {
        if (message == MainWindowMessage::UM_DATA_FREE) {
            ++frees;
            request->Clear();
            return 1;
        }
        const intptr_t answer = answers[static_cast<size_t>(reads++)];
        const Bytes item = FavouritesItem::Write({10001});
        if (answer == 1) request->AddBlock(item.data(), static_cast<unsigned>(item.size()));
        return answer;
    }
};

TEST(FavouriteLists, AListTheHostDoesNotGiveIsEmpty)
{
    ScriptedHost host;
    host.answers = {1, 0, 2};
    DataServiceLink link(host);
    FavouriteLists lists;
    lists.Set(32, {10009});
    lists.Load(link, 10002);
    EXPECT_EQ(3, host.reads);
    EXPECT_EQ(3, host.frees);
    EXPECT_EQ(Ids({10001}), lists.Members(31));
    EXPECT_TRUE(lists.Members(32).empty());
    EXPECT_TRUE(lists.Members(33).empty());
    EXPECT_EQ(-1, lists.FindIn(32, 10009));
}

}  // namespace
