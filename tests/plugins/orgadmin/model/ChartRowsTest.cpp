// A chart row's look, its answer to a press and its menus: colours of the viewer's rights and
// secretaries, the edit menu's greyed moves, the favourites menu's lists, deselection and
// secretary items.
#include "ChartOrganisation.h"
#include "plugins/orgadmin/model/ChartRowLook.h"
#include "plugins/orgadmin/model/ChartRowMenu.h"
#include "plugins/orgadmin/model/OrgLink.h"

#include "plugins/shared/datalink/DataServiceLink.h"
#include "support/ServiceDataSender.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The kind is the row's command: 5 for the strip, 6 for the lists and their entries. By default
// the row is readable, no secretary and closed; the pressed mark is left as ChartItem sets it.
ChartItem Row(int kind, int32_t id, int rights = 1, int secretary = 0, int open = 0)
{
    ChartItem item;
    item.command = kind;
    item.id = id;
    item.rights = rights;
    item.secretary = secretary;
    item.current = open;
    return item;
}

TEST(ChartRowLook, ColoursPicturesAndPresses)
{
    const int normal = ChartRowLook::kNormalMode;
    const int edit = ChartRowLook::kEditMode;
    const struct {
        const char* what;
        ChartItem item;
        // The hidden user looks the same in both modes, but only edit mode opens a menu for him.
        // The strip is the other way round: edit mode greys it and its press does nothing.
        int mode;
        int bold;
        // Rights 0 greys a user but not a section, which keeps 0x000000 and can still be pressed.
        // A secretary's colour depends on the rights too: 0x008000 with them, 0x808000 without.
        uint32_t colour;
        // The open mark turns kSection into kOpenSection, and a row with id -1, bound to nothing,
        // has no picture.
        RowPicture picture;
        RowPress press;
    } cases[] = {
        {"strip closed", Row(5, 20), normal, 1, 0xFF0000, RowPicture::kSection, RowPress::kCapture},
        {"strip open", Row(5, 30, 1, 0, 1), normal, 1, 0xFF0000, RowPicture::kOpenSection,
         RowPress::kCapture},
        {"strip in edit mode", Row(5, 20), edit, 1, 0x646464, RowPicture::kSection,
         RowPress::kNothing},
        {"the shown section", Row(1, 101, 0, 0, 1), normal, 1, 0xFF0000, RowPicture::kOpenSection,
         RowPress::kCapture},
        {"a list", Row(6, 32), normal, 1, 0xFF0000, RowPicture::kSection, RowPress::kCapture},
        {"a hidden user", Row(6, 10003, 0), normal, 0, 0x646464, RowPicture::kUser,
         RowPress::kNothing},
        {"a hidden user in edit mode", Row(3, 10003, 0), edit, 0, 0x646464, RowPicture::kUser,
         RowPress::kEditMenu},
        {"a secretary", Row(6, 10001, 3, 1), normal, 0, 0x008000, RowPicture::kUser,
         RowPress::kCapture},
        {"a hidden secretary", Row(3, 10001, 0, 1), normal, 0, 0x808000, RowPicture::kUser,
         RowPress::kNothing},
        {"a hidden section", Row(3, 101, 0), normal, 0, 0x000000, RowPicture::kSection,
         RowPress::kCapture},
        {"a readable user", Row(3, 10002, 1), normal, 0, 0x000000, RowPicture::kUser,
         RowPress::kCapture},
        {"unbound", Row(3, -1), normal, 0, 0, RowPicture::kNone, RowPress::kNothing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const RowLook look = ChartRowLook::LookOf(c.item, c.mode);
        EXPECT_EQ(c.bold, look.bold);
        EXPECT_EQ(c.colour, look.colour);
        EXPECT_EQ(c.picture, look.picture);
        EXPECT_EQ(c.press, ChartRowLook::PressOf(c.item, c.mode));
    }
}

// Each item as {command, text, list, checked, greyed}; separators are {0}.
using Items = std::vector<std::vector<int>>;

Items ItemsOf(const ChartMenu& menu)
{
    Items items;
    for (const ChartMenuItem& item : menu.items) {
        // A separator is cut down to its command, so the cases need not say what its other fields
        // hold.
        if (item.command == 0) {
            items.push_back({0});
        } else {
            items.push_back({item.command, item.text, item.list, item.checked, item.greyed});
        }
    }
    return items;
}

class ChartMenus : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(1, org_.loaded);
        // Emptied for each test, so that favourites stored by one test do not show up as checked
        // items in the next.
        std::filesystem::remove_all(kFolder);
        std::filesystem::create_directory(kFolder);
    }
    static constexpr const char* kFolder = "chart_menu_data";
    ChartOrganisation org_;
    ServiceDataSender pc_{10000, 1, kFolder};
    DataServiceLink data_{pc_};
};

// Sections 100 and 101 are the root's first and last; users 10000 to 10002 those of 100.
TEST_F(ChartMenus, TheEditMenuGreysWhatCannotBeDone)
{
    OrgLink link(org_.sender, 10000);
    const struct {
        const char* what;
        ChartItem item;
        // An impossible move is greyed, not left out: the first user loses 138 and 147 and keeps
        // 139 and 148. The open section 101 loses all four moves, though the proxy's CanMove
        // allows it kinds 0 and 1. The strip and the lists have no edit menu.
        Items items;
    } cases[] = {
        {"the root",
         Row(1, 10),
         {{130, 6, 0, 0, 0},
          {131, 7, 0, 0, 0},
          {132, 8, 0, 0, 1},
          {133, 9, 0, 0, 0},
          {0},
          {136, 13, 0, 0, 1},
          {137, 15, 0, 0, 1},
          {0},
          {145, 60, 0, 0, 1},
          {146, 61, 0, 0, 1}}},
        {"the first section",
         Row(3, 100),
         {{130, 6, 0, 0, 0},
          {131, 7, 0, 0, 0},
          {132, 8, 0, 0, 0},
          {133, 9, 0, 0, 0},
          {0},
          {136, 13, 0, 0, 1},
          {137, 15, 0, 0, 0},
          {0},
          {145, 60, 0, 0, 1},
          {146, 61, 0, 0, 0}}},
        {"the shown section",
         Row(1, 101, 1, 0, 1),
         {{130, 6, 0, 0, 0},
          {131, 7, 0, 0, 0},
          {132, 8, 0, 0, 0},
          {133, 9, 0, 0, 0},
          {0},
          {136, 13, 0, 0, 1},
          {137, 15, 0, 0, 1},
          {0},
          {145, 60, 0, 0, 1},
          {146, 61, 0, 0, 1}}},
        {"the first user",
         Row(3, 10000),
         {{134, 10, 0, 0, 0},
          {135, 11, 0, 0, 0},
          {0},
          {138, 18, 0, 0, 1},
          {139, 19, 0, 0, 0},
          {0},
          {147, 62, 0, 0, 1},
          {148, 63, 0, 0, 0}}},
        {"a middle user",
         Row(6, 10001),
         {{134, 10, 0, 0, 0},
          {135, 11, 0, 0, 0},
          {0},
          {138, 18, 0, 0, 0},
          {139, 19, 0, 0, 0},
          {0},
          {147, 62, 0, 0, 0},
          {148, 63, 0, 0, 0}}},
        {"the strip", Row(5, 30), {}},
        {"a list", Row(6, 31), {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.items, ItemsOf(ChartRowMenu::EditMenu(link, c.item))) << c.what;
    }
}

TEST_F(ChartMenus, TheFavouritesMenuOffersListsDeselectionAndSecretaries)
{
    OrgQueryProxy proxy(org_.sender);
    // Two more users in 100, so that the viewer can have five secretaries and one more user.
    int32_t added[2] = {};
    // Taken by reference, so that the ids the host gives out are kept: added[0] becomes a
    // secretary below and added[1] is the user left over.
    for (int32_t& id : added) {
        UserInfo user{};
        user.sectionId = 100;
        std::strcpy(user.name, "追加");
        std::strcpy(user.password, "a1");
        user.level = 3;
        ASSERT_EQ(1, proxy.AddUser(&user));
        id = user.userId;
    }
    OrgLink link(org_.sender, 10000, &data_);  // 10001 is his secretary
    ASSERT_EQ(1, link.AddFavourite(2, 10002));
    ASSERT_EQ(1, link.AddFavourite(3, 101));
    // A list that already holds the entry is offered as 150 + list - 1 with a check, the others as
    // 140 + list - 1. 10002 is in list 2, hence 151 between 140 and 142.
    const Items lists = {{140, 3, 1, 0, 0}, {151, 2, 2, 1, 0}, {142, 3, 3, 0, 0}};
    Items items = lists;
    items.push_back({160, 5, 0, 0, 0});
    EXPECT_EQ(items, ItemsOf(ChartRowMenu::FavouritesMenu(link, Row(3, 10002))));
    // The fourth item changes with the user: 160 for 10002, who is no secretary yet, 161 with a
    // check for 10001, and greyed for the viewer, who cannot be his own secretary.
    EXPECT_EQ(161, ChartRowMenu::FavouritesMenu(link, Row(3, 10001)).items[3].command);
    EXPECT_EQ(1, ChartRowMenu::FavouritesMenu(link, Row(3, 10001)).items[3].checked);
    EXPECT_EQ(1, ChartRowMenu::FavouritesMenu(link, Row(3, 10000)).items[3].greyed);

    // Four secretaries leave room for a fifth; five do not.
    for (int32_t secretary : {10003, 10004}) ASSERT_EQ(1, proxy.AddLink(10000, secretary));
    // With 10001 from the fixture this makes four; 10002 becomes the fifth below.
    ASSERT_EQ(1, proxy.AddLink(10000, added[0]));
    EXPECT_EQ(0, ChartRowMenu::FavouritesMenu(link, Row(3, 10002)).items[3].greyed);
    ASSERT_EQ(1, proxy.AddLink(10000, 10002));
    EXPECT_EQ(1, ChartRowMenu::FavouritesMenu(link, Row(3, added[1])).items[3].greyed);

    // Deselection: greyed unless the section, one above it or one below it is selected.
    const ChartItem section = Row(3, 101);
    // The section is in list 3, hence 152. Where a user has the secretary item, a section has 162,
    // greyed here because nothing is selected.
    EXPECT_EQ(Items({{140, 3, 1, 0, 0}, {141, 3, 2, 0, 0}, {152, 2, 3, 1, 0}, {162, 65, 0, 0, 1}}),
              ItemsOf(ChartRowMenu::FavouritesMenu(link, section)));
    ChartItem pressed = section;
    // A row marked as pressed is enough by itself; the selection is still empty here.
    pressed.pressed = 1;
    EXPECT_EQ(0, ChartRowMenu::FavouritesMenu(link, pressed).items[3].greyed);
    for (int32_t selected : {10004, 103, 10, 101}) {
        // Cleared so that each id has to enable the item alone: 10004 sits in 103, 103 lies below
        // 101, 10 above it, and 101 is the section itself.
        link.ClearSelection();
        link.AddToSelection(selected);
        EXPECT_EQ(0, ChartRowMenu::FavouritesMenu(link, section).items[3].greyed) << selected;
    }
    link.ClearSelection();
    // 100 stands beside 101, neither above nor below it, so it does not count.
    link.AddToSelection(100);
    EXPECT_EQ(1, ChartRowMenu::FavouritesMenu(link, section).items[3].greyed);

    EXPECT_TRUE(ChartRowMenu::FavouritesMenu(link, Row(5, 20)).items.empty());
    EXPECT_TRUE(ChartRowMenu::FavouritesMenu(link, Row(6, 33)).items.empty());
    EXPECT_TRUE(ChartRowMenu::FavouritesMenu(link, Row(3, -1)).items.empty());
}

// A count the host cannot give: the notice, and no secretary item.
TEST(ChartMenu, ACountThatCannotBeReadOffersNoSecretaryItem)
{
    class NegativeCount : public OrgCommandSender {
    public:
        intptr_t Send(int code, OrgCommandBlock* block) override
        {
            // Returning 1 with a negative result makes this an answered command with an unusable
            // count; the other commands go unanswered with 0.
            if (code == ORG_COUNT_LINK_CHILDREN) block->result = -1;
            return code == ORG_COUNT_LINK_CHILDREN ? 1 : 0;
        }
    } negative;
    OrgLink link(negative, 10000);
    const ChartMenu menu = ChartRowMenu::FavouritesMenu(link, Row(3, 10002));
    EXPECT_EQ(1, menu.countFailed);
    // The three list items do not depend on the count, so they stay; 140 in front shows that the
    // user counts as being in no list 1.
    ASSERT_EQ(3u, menu.items.size());
    EXPECT_EQ(140, menu.items[0].command);
}

}  // namespace
