// The chart's favourites lists through the host's real data service: what a first start
// writes, how stale, repeated and unreadable entries are read and written back, a store that
// fails, a second PC of the same user, and the strip and favourites pane of each mode.
#include "ChartOrganisation.h"
#include "plugins/orgadmin/model/OrgLink.h"

#include "foundation/DataRequest.h"
#include "foundation/protocol/MainWindowMessages.h"
#include "plugins/shared/datalink/DataServiceLink.h"
#include "plugins/shared/favourites/FavouritesItem.h"
#include "support/ServiceDataSender.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using Ids = std::vector<int32_t>;

const char kFolder[] = "chart_favourites_data";
const int32_t kViewer = 10003;

Bytes Item(const Ids& ids)
{
    return FavouritesItem::Write(ids);
}

class ChartFavourites : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(1, org_.loaded);
        std::filesystem::remove_all(kFolder);
        std::filesystem::create_directory(kFolder);
    }

    // The stored item of list n, as another PC reads it; "none" when there is none.
    Bytes Stored(int list)
    {
        ServiceDataSender other(kViewer, 9, kFolder);
        DataServiceLink link(other);
        DataRequest request(kRecordKindNone, ("Custom" + std::to_string(list)).c_str(), kViewer);
        Bytes bytes = {'n', 'o', 'n', 'e'};
        if (link.ReadFile(&request, 0) != 0 && request.GetBlockCount() > 0) {
            const uint8_t* data = request.GetBlock(0);
            bytes.assign(data, data + request.GetBlockLength(0));
        }
        link.FreeBlocks(&request);
        return bytes;
    }

    void Store(int list, const Bytes& item)
    {
        DataRequest request(kRecordKindNone, ("Custom" + std::to_string(list)).c_str(), kViewer);
        request.AddBlock(item.data(), static_cast<unsigned>(item.size()));
        ASSERT_EQ(1, link_.WriteFile(&request));
        request.Clear();
    }

    ChartOrganisation org_;
    ServiceDataSender pc_{kViewer, 1, kFolder};
    DataServiceLink link_{pc_};
};

TEST_F(ChartFavourites, AFirstStartWritesThreeEmptyLists)
{
    OrgLink link(org_.sender, kViewer, &link_);
    for (int list : {1, 2, 3}) {
        EXPECT_EQ(0, link.ReadFavourites(list));
        EXPECT_EQ(Bytes({0, 0, 0, 0}), Stored(list)) << list;
        EXPECT_TRUE(link.Favourites(list).empty());
    }
    EXPECT_EQ(0, link.ReadFavourites(0));
    EXPECT_EQ(0, link.ReadFavourites(4));
    OrgLink unlinked(org_.sender, kViewer);
    EXPECT_EQ(0, unlinked.ReadFavourites(1));
    EXPECT_EQ(0, unlinked.AddFavourite(1, 10001));
}

// Entries whose record is gone, that repeat or cannot be ids are dropped and the list stored
// again without them; a list that only miscounts is left as it is.
TEST_F(ChartFavourites, ReadingDropsWhatIsGoneAndStoresTheRest)
{
    const struct {
        const char* what;
        Bytes stored;
        int read;
        Ids list;
        Bytes after;  // the item once read
    } cases[] = {
        {"0 bytes", {}, 0, {}, Item({})},
        {"3 bytes", {2, 0, 0}, 1, {}, {2, 0, 0}},
        {"a deleted user", Item({10001, 10005}), 1, {10001}, Item({10001})},
        {"not ids", Item({0, 31, 100, 123456, 4242}), 1, {100}, Item({100})},
        {"twice", Item({10002, 101, 10002}), 1, {10002, 101}, Item({10002, 101})},
        {"count -1",
         {0xFF, 0xFF, 0xFF, 0xFF, 0x12, 0x27, 0, 0},
         1,
         {10002},
         {0xFF, 0xFF, 0xFF, 0xFF, 0x12, 0x27, 0, 0}},
        {"count 1,000 over 2 ids",
         {0xE8, 3, 0, 0, 0x12, 0x27, 0, 0, 0x0A, 0, 0, 0},
         1,
         {10002, 10},
         {0xE8, 3, 0, 0, 0x12, 0x27, 0, 0, 0x0A, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Store(2, c.stored);
        OrgLink link(org_.sender, kViewer, &link_);
        EXPECT_EQ(c.read, link.ReadFavourites(2));
        EXPECT_EQ(c.list, link.Favourites(2));
        EXPECT_EQ(c.after, Stored(2));
    }
}

// A user deleted on one PC drops out of the list the other PC reads next, which stores it
// without him; the lists a PC writes are those the other reads.
TEST_F(ChartFavourites, TwoPcsOfOneUserShareTheLists)
{
    Store(1, Item({10001, 10002}));
    OrgQueryProxy proxy(org_.sender);
    UserInfo deleted{};
    deleted.sectionId = 100;
    deleted.userId = 10002;
    ASSERT_EQ(1, proxy.DeleteUser(&deleted));

    ServiceDataSender otherPc(kViewer, 2, kFolder);
    DataServiceLink otherLink(otherPc);
    OrgLink b(org_.sender, kViewer, &otherLink);
    EXPECT_EQ(1, b.ReadFavourites(1));
    EXPECT_EQ(Ids({10001}), b.Favourites(1));
    EXPECT_EQ(Item({10001}), Stored(1));

    EXPECT_EQ(1, b.AddFavourite(3, 103));
    EXPECT_EQ(1, b.AddFavourite(3, 10004));
    EXPECT_EQ(1, b.AddFavourite(3, 103));
    EXPECT_EQ(1, b.RemoveFavourite(1, 10001));
    OrgLink a(org_.sender, kViewer, &link_);
    for (int list : {1, 2, 3}) a.ReadFavourites(list);
    EXPECT_TRUE(a.Favourites(1).empty());
    EXPECT_EQ(Ids({103, 10004}), a.Favourites(3));
    EXPECT_EQ(1, a.IsFavourite(3, 10004));
    EXPECT_EQ(0, a.IsFavourite(2, 10004));
    EXPECT_EQ(0, a.IsFavourite(4, 10004));
}

// The store refuses: an added entry is taken back, a removed one stays removed.
class RefusingStore : public DataMessageSender {
public:
    explicit RefusingStore(DataMessageSender& host) : host_(host) {}
    int refuse = 0;
    intptr_t Send(unsigned int message, DataRequest* request, intptr_t lParam) override
    {
        if (refuse && message == MainWindowMessage::UM_DATA_WRITE_FILE) return 0;
        return host_.Send(message, request, lParam);
    }

private:
    DataMessageSender& host_;
};

TEST_F(ChartFavourites, AFailedStoreKeepsWhatTheUserSees)
{
    Store(1, Item({10001, 100}));
    RefusingStore store(pc_);
    DataServiceLink refusing(store);
    OrgLink link(org_.sender, kViewer, &refusing);
    ASSERT_EQ(1, link.ReadFavourites(1));
    store.refuse = 1;
    EXPECT_EQ(0, link.AddFavourite(1, 10004));
    EXPECT_EQ(Ids({10001, 100}), link.Favourites(1));
    EXPECT_EQ(0, link.RemoveFavourite(1, 10001));
    EXPECT_EQ(Ids({100}), link.Favourites(1));
    EXPECT_EQ(Item({10001, 100}), Stored(1));
    store.refuse = 0;
    EXPECT_EQ(1, link.WriteFavourites(1));
    EXPECT_EQ(Item({100}), Stored(1));
}

TEST_F(ChartFavourites, EachModeHasItsStripAndFavouritesPane)
{
    Store(2, Item({10002, 101}));
    OrgLink link(org_.sender, kViewer, &link_);
    link.ReadFavourites(2);
    const struct {
        int mode;
        Ids strip;
        Ids favourites;
    } cases[] = {
        {20, {20}, {}},
        {30, {30}, {31, 32, 33}},
        {31, {30, 31}, {}},
        {32, {30, 32}, {10002, 101}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.strip, OrgLink::BuildStrip(c.mode)) << c.mode;
        EXPECT_EQ(c.favourites, link.BuildFavouriteEntries(c.mode)) << c.mode;
    }
}

}  // namespace
