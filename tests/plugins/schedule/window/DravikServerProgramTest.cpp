// Dravik.DLL in the real Vantor.exe in server mode: two program folders against the test data
// server, as two PCs of its user 10001. What one stores, the other shows after a fetch of the
// update table; a rebuilt server is read again; a restart reads only what changed; and the
// settings item follows the user through the server.
#include "DravikPc.h"

#include "foundation/ByteOrder.h"
#include "foundation/protocol/DataItemName.h"
#include "host/shell/MainWindowCommands.h"
#include "plugins/shared/usersettings/UserSettings.h"
#include "support/TestDataServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const std::string kOwner = std::to_string(TestDataServer::kUserId);

struct ServerPc : DravikPc {
    explicit ServerPc(const std::string& name) : DravikPc(name)
    {
        TestDataServer::UseIn(folder);
        Start(TestDataServer::kPassword);
    }

    // What the update button brings: the update table, and the windows' timers when it named
    // a changed owner.
    void FetchUpdates()
    {
        DWORD_PTR result = 0;
        SendMessageTimeoutA(mainWindow, WM_COMMAND, MainWindowMessage::kCommandFetchUpdates, 0,
                            SMTO_NORMAL, kTimeoutMs, &result);
    }
};

// The data reads the server answered since the first `from` of them.
std::vector<std::string> ReadsSince(size_t from)
{
    const std::vector<std::string> reads = TestDataServer::ItemReads();
    return std::vector<std::string>(
        reads.begin() + static_cast<std::ptrdiff_t>(std::min(from, reads.size())), reads.end());
}

// The 32-bit value of key in the user's schedule settings as the server keeps them, or -1.
int32_t StoredSetting(const char* key)
{
    const std::string state = TestDataServer::ReadFile("state.json");
    const std::string item = "\"" + DataItemName::Build("Dravik") + "|" + kOwner + "\": [";
    const size_t at = state.find(item);
    const size_t data = at == std::string::npos ? at : state.find("\"data\": \"", at);
    if (data == std::string::npos) return -1;
    std::vector<uint8_t> bytes;
    for (size_t i = data + 9; i + 1 < state.size() && state[i] != '"'; i += 2)
        bytes.push_back(
            static_cast<uint8_t>(std::strtoul(state.substr(i, 2).c_str(), nullptr, 16)));
    const size_t header = UserSettings::kEntryHeaderSize;
    for (size_t entry = 4; entry + header + 4 <= bytes.size();) {
        const uint32_t size = ByteOrder::ReadU32(&bytes[entry]);
        const char* name = reinterpret_cast<const char*>(&bytes[entry + 4]);
        if (size == header + 4 && std::strncmp(key, name, UserSettings::kKeySize) == 0)
            return ByteOrder::ReadI32(&bytes[entry + header]);
        if (size < header) break;
        entry += size;
    }
    return -1;
}

TEST(DravikServerProgram, AnAppointmentStoredOnOnePcReachesTheOtherAndSettingsFollow)
{
    ASSERT_NE(nullptr, std::getenv("FW_DATASERVER_PORT"));
    const std::string schedule = DataItemName::Build("Schedule") + " " + kOwner;
    const std::string settings = DataItemName::Build("Dravik") + " " + kOwner;
    ServerPc a("dravik_server_a");
    ASSERT_TRUE(a.area);
    ServerPc b("dravik_server_b");
    ASSERT_TRUE(b.area);

    // A pastes an appointment at 09:00 today; B shows it, at the top of its first column, once
    // its fetch finds the owner changed.
    ASSERT_TRUE(PutClipboard(std::string(1, '\0') +
                             "2026/12/14 09:00-2026/12/14 10:30-00000255-定例会議" +
                             std::string(1, '\0')));
    a.Command(kPaste);
    const std::string stored = Today(9, 0) + Today(10, 30) + "00000255-定例会議";
    EXPECT_EQ("<none>", b.AppointmentAt(10, 20));
    b.FetchUpdates();
    EXPECT_EQ(stored, b.AppointmentAt(10, 20));

    // A rebuilt server: B reads the schedule again from the start and still shows it.
    size_t before = TestDataServer::ItemReads().size();
    TestDataServer::WriteFile("control", "generation 7\n");
    b.FetchUpdates();
    TestDataServer::WriteFile("control", "");
    EXPECT_EQ(std::vector<std::string>{schedule}, ReadsSince(before));
    EXPECT_EQ(stored, b.AppointmentAt(10, 20));

    // A changes a view setting and closes; B restarts with its cache and "UpdateInfo": it reads
    // the settings item, and the schedule only at the next fetch, the owner having changed.
    b.Close();
    EXPECT_TRUE(b.folder.Exists("UpdateInfo"));
    a.Command(kResultView);
    a.Close();
    EXPECT_EQ(1, StoredSetting("ResultView"));
    before = TestDataServer::ItemReads().size();
    b.Start(TestDataServer::kPassword);
    ASSERT_TRUE(b.area);
    EXPECT_EQ(stored, b.AppointmentAt(10, 20));
    EXPECT_EQ(std::vector<std::string>{settings}, ReadsSince(before));
    b.FetchUpdates();
    EXPECT_EQ((std::vector<std::string>{settings, schedule}), ReadsSince(before));
    EXPECT_EQ(stored, b.AppointmentAt(10, 20));
    // B read A's setting and wrote it back.
    b.Close();
    EXPECT_EQ(1, StoredSetting("ResultView"));
}

}  // namespace
