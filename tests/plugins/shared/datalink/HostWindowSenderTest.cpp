// The link's messages reach the host's window as the main window's data messages, the
// request in wParam, and the window's answer comes back unchanged.
#include "plugins/shared/datalink/DataServiceLink.h"
#include "plugins/shared/datalink/HostWindowSender.h"

#include "foundation/DataRequest.h"
#include "foundation/protocol/MainWindowMessages.h"
#include "support/TestWindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

// <windows.h> makes DeleteFile a name for DeleteFileA; here it is the link's method.
#undef DeleteFile

namespace Msg = MainWindowMessage;

namespace {

struct Received {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

std::vector<Received> g_received;

LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message < WM_USER) return DefWindowProcA(window, message, wParam, lParam);
    g_received.push_back({message, wParam, lParam});
    return static_cast<LRESULT>(message) * 10;  // an answer the link must pass on unchanged
}

TEST(HostWindowSender, EachWrapperSendsItsMessageWithTheRequest)
{
    RegisterTestClass("DataLinkHostProbe", RecordingProc);
    const TestWindow host("DataLinkHostProbe", 0, {}, HWND_MESSAGE);
    ASSERT_NE(nullptr, host);

    HostWindowSender sender(host);
    DataServiceLink link(sender);
    DataRequest request(kRecordKindSchedule, "Schedule0100", 10002);
    const WPARAM wParam = reinterpret_cast<WPARAM>(&request);
    struct Case {
        std::function<intptr_t()> call;
        UINT message;
        LPARAM lParam;
    };
    const Case cases[] = {
        {[&] { return link.Query(&request, kQueryChanges); }, Msg::UM_DATA_QUERY, kQueryChanges},
        {[&] { return link.Store(&request); }, Msg::UM_DATA_STORE, 0},
        {[&] { return link.ReadFile(&request, 7); }, Msg::UM_DATA_READ_FILE, 7},
        {[&] { return link.WriteFile(&request); }, Msg::UM_DATA_WRITE_FILE, 0},
        {[&] { return link.FreeBlocks(&request); }, Msg::UM_DATA_FREE, 0},
        {[&] { return link.Release(&request); }, Msg::UM_DATA_RELEASE, 0},
        {[&] { return link.DeleteFile(&request); }, Msg::UM_DATA_DELETE_FILE, 0},
    };
    for (const Case& test : cases) {
        g_received.clear();
        EXPECT_EQ(static_cast<intptr_t>(test.message) * 10, test.call()) << test.message;
        ASSERT_EQ(1u, g_received.size()) << test.message;
        EXPECT_EQ(test.message, g_received[0].message);
        EXPECT_EQ(wParam, g_received[0].wParam) << test.message;
        EXPECT_EQ(test.lParam, g_received[0].lParam) << test.message;
    }
}

}  // namespace
