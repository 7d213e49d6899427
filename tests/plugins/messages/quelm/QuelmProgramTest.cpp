// Quelm.DLL in the real Vantor.exe on PC A, beside PC B running the messages fixture on the
// same data folder: what B stores for A's user shows in A's message window after one tick of
// A's host, goes again when B deletes it, and an urgent message brings its notice once.
#include "QuelmPc.h"

namespace {

TEST(QuelmProgram, MessagesOfAnotherPcShowAfterOneTick)
{
    QuelmPc a("quelm_pc_a");
    ASSERT_TRUE(a.window) << "the message window in the plug-in pane";
    EXPECT_TRUE(IsWindowVisible(a.window));
    WaitForNextSecond();
    MessagesPc b("quelm_pc_b", a.folder.Path() + "\\Data", 10003, "user03");
    ASSERT_TRUE(b.probe);
    b.WaitForRows();
    EXPECT_FALSE(a.TickUntilRed(true)) << "nothing for A yet";

    EXPECT_EQ("sent 1 0", b.Drive(MessagesProbe::kSend, 10002, 1, "sent"));
    EXPECT_TRUE(a.TickUntilRed(true)) << "B's message listed on A";
    b.Tick();
    EXPECT_EQ("deleted 1 0", b.Drive(MessagesProbe::kDelete, 1, 0, "deleted"));
    EXPECT_TRUE(a.TickUntilRed(false)) << "B's deletion seen on A";

    // An urgent message: its notice once, though the host ticks on.
    b.folder.WriteFile("probe-records.txt", "10003 10002 0 1 0 -1 0 0 0|至急の確認|\r\n");
    EXPECT_EQ("stored 1 0", b.Drive(MessagesProbe::kStoreRecords, 0, 0, "stored"));
    a.Tick();
    VantorProcess::Box box;
    ASSERT_TRUE(a.program->AnswerBoxWith(&box, IDNO));
    EXPECT_EQ("FERROWYN  通知", box.caption);
    EXPECT_NE(std::string::npos, box.text.find("「至急の確認」\nいますぐ返答しますか？"))
        << box.text;
    a.Tick();
    a.Tick();
    EXPECT_FALSE(a.program->AnswerBox(&box, 3000)) << box.text;

    // Host messages out of their ranges and a tick of a key that is not the window's change
    // nothing and are answered; the window still lists the message.
    const struct {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        LRESULT answer;
    } odd[] = {
        {PluginMessage::UM_FONT_SIZE, 0, 3, 1},
        {PluginMessage::UM_FONT_SIZE, 3, 3, 1},
        {PluginMessage::UM_FONT_SIZE, 2, 0, 1},
        {PluginMessage::UM_FONT_SIZE, 2, 6, 1},
        {PluginMessage::UM_USER_ACTIVE, 0, 1, 1},
        {PluginMessage::UM_ASSISTANT_RESERVED, 0, 0, 1},
        {WM_TIMER, 999, 0, 0},
    };
    for (const auto& o : odd) {
        DWORD_PTR result = 0;
        ASSERT_TRUE(SendMessageTimeoutA(a.window, o.message, o.wParam, o.lParam, SMTO_NORMAL,
                                        kTimeoutMs, &result))
            << o.message;
        EXPECT_EQ(o.answer, static_cast<LRESULT>(result)) << o.message << " " << o.wParam;
    }
    EXPECT_TRUE(a.TickUntilRed(true));

    b.Close();
    a.Close();
}

// Stored values outside their ranges come back inside them after a run, and what the window
// keeps survives the restart: the password still inverted, the picked users whole ids only.
TEST(QuelmProgram, SettingsComeBackInTheirRangesAfterARestart)
{
    QuelmPc a("quelm_settings", false);
    std::vector<uint8_t> organization = Int32s({kUser});
    organization.insert(organization.end(), {1, 2, 3});
    const Entries stored = {
        {"RowHeight", Int32s({9})},     {"SendTime", Int32s({0})},
        {"SendName", Int32s({-5})},     {"SortState", Int32s({8})},
        {"DisplayDays", Int32s({40})},  {"Dispatch", Int32s({100})},
        {"ReloadTime", Int32s({30})},   {"Password", Bytes(InvertPassword("pw-alice"))},
        {"Organization", organization},
    };
    a.Settings(&stored);
    for (int run = 0; run < 2; ++run) {
        a.Start();
        ASSERT_TRUE(a.window) << run;
        a.Close();
        const Entries saved = a.Settings();
        const Entries expected = {
            {"RowHeight", Int32s({6})},        {"SendTime", Int32s({1})},
            {"SendName", Int32s({1})},         {"ReplyTime", Int32s({100})},
            {"ReplyName", Int32s({100})},      {"DisplayDays", Int32s({31})},
            {"SortState", Int32s({7})},        {"Dispatch", Int32s({99})},
            {"ReloadTime", Int32s({30})},      {"Password", Bytes(InvertPassword("pw-alice"))},
            {"Organization", Int32s({kUser})},
        };
        for (const auto& entry : expected) {
            ASSERT_TRUE(saved.count(entry.first)) << entry.first;
            EXPECT_EQ(entry.second, saved.at(entry.first)) << entry.first << " run " << run;
        }
    }
}

}  // namespace
