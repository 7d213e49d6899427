// Mirrel.DLL's window in a host window of the test's own, which answers the data messages
// with the host's real data service on a data folder and the organisation commands with the
// real dispatcher, and records what the plug-in tells it.
#include "plugins/activity/model/ActivityTestSupport.h"
#include "foundation/DataRequest.h"
#include "foundation/GdiOwners.h"
#include "foundation/protocol/MainWindowMessages.h"
#include "foundation/protocol/PluginEntry.h"
#include "foundation/protocol/PluginMessages.h"
#include "plugins/activity/model/ActivityCommand.h"
#include "plugins/shared/datalink/DataServiceLink.h"
#include "plugins/shared/usersettings/UserSettings.h"
#include "support/DcPixels.h"
#include "support/ServiceDataSender.h"
#include "support/TestWindow.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;
namespace Msg = MainWindowMessage;

namespace {

const char kFolder[] = "activity_window_data";
const int32_t kUser = 10002;
// The key the host hands out, with bits above the 16 that count.
const LRESULT kTimerKey = 0x50007;

struct Received {
    std::vector<std::pair<WPARAM, LPARAM>> timers;  // UM_SET_TIMER
    std::vector<HWND> registered;
    std::vector<std::string> writes;  // UM_DATA_WRITE_FILE: tag and owner
    std::vector<std::vector<int32_t>> selections;
    int queries = 0;
};

Received g_received;
ServiceDataSender* g_service = nullptr;
TestOrganisation* g_org = nullptr;

LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message >= Msg::UM_DATA_QUERY && message <= Msg::UM_DATA_RELEASE_ALL) {
        auto* request = reinterpret_cast<DataRequest*>(wParam);
        if (message == Msg::UM_DATA_QUERY) ++g_received.queries;
        if (message == Msg::UM_DATA_WRITE_FILE) {
            char tag[DataRequest::kTagSize] = {};
            request->GetTag(tag);
            g_received.writes.push_back(std::string(tag) + " " +
                                        std::to_string(request->GetKey0()));
        }
        return g_service->Send(message, request, lParam);
    }
    switch (message) {
    case Msg::UM_ORG_COMMAND:
        return g_org->Send(static_cast<int>(wParam), reinterpret_cast<OrgCommandBlock*>(lParam));
    case Msg::UM_REGISTER_TIMER:
        g_received.registered.push_back(reinterpret_cast<HWND>(lParam));
        return kTimerKey;
    case Msg::UM_SET_TIMER: g_received.timers.push_back({wParam, lParam}); return 1;
    case Msg::UM_SELECT_ENTRIES: {
        const int32_t* block = reinterpret_cast<const int32_t*>(lParam);
        g_received.selections.emplace_back(block, block + 2 + block[1]);
        return 1;
    }
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

LRESULT CALLBACK ForeignProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND FindChild(HWND parent, const char* className)
{
    return FindWindowExA(parent, nullptr, className, nullptr);
}

RECT PlaceIn(HWND child, HWND parent)
{
    RECT rect = {};
    GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

class ActivityWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_received = Received();
        fs::remove_all(kFolder);
        fs::create_directory(kFolder);
        service_.reset(new ServiceDataSender(kUser, 1, kFolder));
        g_service = service_.get();
        g_org = &org_;
        RegisterTestClass("ActivityTestHost", HostProc);
        host_ = CreateWindowExA(0, "ActivityTestHost", "host", WS_OVERLAPPEDWINDOW, 0, 0, 600, 400,
                                nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        library_ = LoadLibraryA(FW_MIRREL_DLL);
        ASSERT_NE(nullptr, library_);
        init_ = reinterpret_cast<PluginEntry::InitChildWindow3Proc>(
            reinterpret_cast<void*>(GetProcAddress(library_, PluginEntry::kInitChildWindow3)));
        finish_ = reinterpret_cast<PluginEntry::FinishChildWindowProc>(
            reinterpret_cast<void*>(GetProcAddress(library_, PluginEntry::kFinishChildWindow)));
        ASSERT_NE(nullptr, init_);
        ASSERT_NE(nullptr, finish_);
    }

    void TearDown() override
    {
        if (window_ != nullptr) finish_(window_);
        // The classes of a library outlive it; the next test loads it anew.
        UnregisterClassA("Mirrel_WINDOW", library_);
        UnregisterClassA("HeaderControlClass", library_);
        FreeLibrary(library_);
        DestroyWindow(host_);
        g_service = nullptr;
    }

    HWND Init(HWND host, char* name = nullptr)
    {
        char buffer[PluginEntry::kDisplayNameBufferSize] = {};
        return init_(host, kUser, 100, name != nullptr ? name : buffer);
    }

    // The stored settings entry as int32s.
    std::vector<int32_t> StoredEntry(const char* key)
    {
        DataServiceLink link(*service_);
        return StoredSettingsEntry(link, kUser, key);
    }

    TestOrganisation org_;
    std::unique_ptr<ServiceDataSender> service_;
    HWND host_ = nullptr;
    HWND window_ = nullptr;
    HMODULE library_ = nullptr;
    PluginEntry::InitChildWindow3Proc init_ = nullptr;
    PluginEntry::FinishChildWindowProc finish_ = nullptr;
};

TEST_F(ActivityWindowTest, TheWindowFillsThePaneWithItsHeaderAndRegistersItsTimer)
{
    char name[PluginEntry::kDisplayNameBufferSize];
    std::memset(name, 'x', sizeof name);
    window_ = Init(host_, name);
    ASSERT_NE(nullptr, window_);
    EXPECT_STREQ("アクティビティ", name);
    char text[64] = {};
    GetClassNameA(window_, text, sizeof text);
    EXPECT_STREQ("Mirrel_WINDOW", text);
    GetWindowTextA(window_, text, sizeof text);
    EXPECT_STREQ("Mirrel_WINDOWCLASS", text);
    EXPECT_EQ(host_, GetParent(window_));
    EXPECT_FALSE(IsWindowVisible(window_));  // the host shows it
    RECT host = {}, client = {};
    GetClientRect(host_, &host);
    GetClientRect(window_, &client);
    EXPECT_EQ(host.right, client.right);
    EXPECT_EQ(host.bottom, client.bottom);
    // The scroll bar at the right edge, hidden while every row fits (here: only the empty row).
    const HWND scrollBar = FindChild(window_, "SCROLLBAR");
    const RECT bar = PlaceIn(scrollBar, window_);
    EXPECT_EQ(client.right - 16, bar.left);
    EXPECT_EQ(16, bar.right - bar.left);
    EXPECT_EQ(client.bottom, bar.bottom - bar.top);
    EXPECT_FALSE(GetWindowLongA(scrollBar, GWL_STYLE) & WS_VISIBLE);
    const HWND header = FindChild(window_, "HeaderControlClass");
    ASSERT_NE(nullptr, header);
    GetWindowTextA(header, text, sizeof text);
    EXPECT_STREQ("HeaderControlWnd", text);
    const RECT strip = PlaceIn(header, window_);
    EXPECT_EQ(0, strip.left);
    EXPECT_EQ(0, strip.top);
    EXPECT_EQ(client.right, strip.right);  // the whole width while the bar is hidden
    EXPECT_EQ(24, strip.bottom);

    ASSERT_EQ(1u, g_received.registered.size());
    EXPECT_EQ(window_, g_received.registered[0]);
    ASSERT_EQ(1u, g_received.timers.size());
    EXPECT_EQ(7u, g_received.timers[0].first);
    EXPECT_EQ(1000, g_received.timers[0].second);

    // A second Init is refused and the first window stays as it was.
    EXPECT_EQ(nullptr, Init(host_));
    EXPECT_TRUE(IsWindow(window_));
    EXPECT_EQ(1u, g_received.registered.size());
    GetClientRect(window_, &client);
    EXPECT_EQ(host.right, client.right);

    // The end: the registration removed, the settings written once, the window gone.
    finish_(window_);
    EXPECT_FALSE(IsWindow(window_));
    window_ = nullptr;
    ASSERT_EQ(2u, g_received.timers.size());
    EXPECT_EQ(7u, g_received.timers[1].first);
    EXPECT_EQ(0, g_received.timers[1].second);
    EXPECT_EQ(std::vector<std::string>{"Mirrel0100 10002"}, g_received.writes);
    EXPECT_EQ(std::vector<int32_t>{3}, StoredEntry("LINEHEIGHT"));
    EXPECT_EQ(std::vector<int32_t>{8}, StoredEntry("FILTERDAY"));
    EXPECT_EQ(std::vector<int32_t>{kUser}, StoredEntry("SELECTSYS"));
    EXPECT_EQ(std::vector<int32_t>{}, StoredEntry("LABELWND"));
}

// Each host message gets its answer, whatever its values.
TEST_F(ActivityWindowTest, HostMessagesAreAnswered)
{
    window_ = Init(host_);
    ASSERT_NE(nullptr, window_);
    // 38 bytes, a double-byte character across byte 39, and more: 100 bytes in all.
    const std::string pattern = std::string(38, 'Y') + "\x94\x4E" + std::string(60, 'm');
    const struct {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        LRESULT answer;
    } steps[] = {
        {PluginMessage::UM_DATE_FORMAT, 1988, reinterpret_cast<LPARAM>(pattern.c_str()), 1},
        {PluginMessage::UM_DATE_FORMAT, 0, 0, 1},
        {PluginMessage::UM_FONT_SIZE, 2, 0, 1},
        {PluginMessage::UM_FONT_SIZE, 2, 6, 1},
        {PluginMessage::UM_FONT_SIZE, 2, 5, 1},
        {PluginMessage::UM_FONT_SIZE, 1, 3, 1},
        {PluginMessage::UM_ACTIVATED, 0, 0, 1},
        {PluginMessage::UM_SELECTION_CHANGED, 1, 10003, 1},
        {PluginMessage::UM_ADMIN_MODE, 0, 0, 1},
        {PluginMessage::UM_RELOGON, 0, 0, 0},
        {WM_COMMAND, ActivityCommand::kSortChanged, 0, 0},
        {WM_COMMAND, ActivityCommand::kColumnsChanged, 0, 0},
        {WM_COMMAND, ActivityCommand::kLabelClosed, 0, 0},
        {WM_TIMECHANGE, 0, 0, 0},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(step.answer, SendMessageA(window_, step.message, step.wParam, step.lParam))
            << step.message << " " << step.wParam;
    }
    // The activation reported the saved selection: the user alone, as a multiple pick.
    ASSERT_EQ(1u, g_received.selections.size());
    EXPECT_EQ((std::vector<int32_t>{2, 1, kUser}), g_received.selections[0]);
    // A tick reads the changes of the selected user.
    const int queries = g_received.queries;
    SendMessageA(window_, WM_TIMER, 7, 0);
    EXPECT_EQ(queries + 1, g_received.queries);
}

// The rows' area of the list (under the header, left of the scroll bar) as the window's own
// drawing surface holds it, whatever lies above it on the display.
std::vector<DWORD> ClientPixels(HWND window)
{
    RECT client = {};
    GetClientRect(window, &client);
    client.right -= 16;
    const int kHeader = 24;
    client.top = kHeader;
    return DcPixels(WindowDC(window), client);
}

// Rows scrolled by the keys and the scroll bar look as the same rows painted anew: no text of
// the rows before and no frame of the cursor is left behind.
TEST_F(ActivityWindowTest, AScrolledListLooksAsTheListPaintedAnew)
{
    DataServiceLink link(*service_);
    const int64_t now = static_cast<int64_t>(time(nullptr));
    for (int i = 0; i < 40; ++i) {
        const std::string title = "scrolled " + std::to_string(i * 7919 % 1000);
        ASSERT_TRUE(StoreActivityElsewhere(&link, now, 10003, kUser, title.c_str(),
                                           static_cast<int32_t>(now - i * 3600))
                        .Word(0) != 0);
    }
    window_ = Init(host_);
    ASSERT_NE(nullptr, window_);
    ShowWindow(host_, SW_SHOWNOACTIVATE);
    ShowWindow(window_, SW_SHOW);
    UpdateWindow(window_);
    const struct {
        UINT message;
        WPARAM wParam;
    } steps[] = {{WM_KEYDOWN, VK_NEXT},     {WM_KEYDOWN, VK_DOWN},  {WM_VSCROLL, SB_LINEDOWN},
                 {WM_VSCROLL, SB_PAGEDOWN}, {WM_KEYDOWN, VK_PRIOR}, {WM_VSCROLL, SB_LINEUP}};
    for (const auto& step : steps) {
        SendMessageA(window_, step.message, step.wParam, 0);
        UpdateWindow(window_);
        const std::vector<DWORD> scrolled = ClientPixels(window_);
        InvalidateRect(window_, nullptr, TRUE);
        UpdateWindow(window_);
        EXPECT_TRUE(scrolled == ClientPixels(window_)) << step.message << " " << step.wParam;
    }
}

// A failed Init leaves nothing behind: no window, no registration, no settings written; a
// later Init works, also after a window was finished.
TEST_F(ActivityWindowTest, AFailedInitLeavesNothingAndALaterOneWorks)
{
    // A class of that name with another procedure: the window class cannot be made.
    WNDCLASSA foreign = {};
    foreign.lpfnWndProc = ForeignProc;
    foreign.hInstance = library_;
    foreign.lpszClassName = "Mirrel_WINDOW";
    ASSERT_NE(0, RegisterClassA(&foreign));
    EXPECT_EQ(nullptr, Init(host_));
    UnregisterClassA("Mirrel_WINDOW", library_);
    // A host window that is gone: the window cannot be made.
    const HWND gone = CreateWindowExA(0, "ActivityTestHost", "gone", WS_OVERLAPPEDWINDOW, 0, 0, 100,
                                      100, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    DestroyWindow(gone);
    EXPECT_EQ(nullptr, Init(gone));
    EXPECT_TRUE(g_received.registered.empty());
    EXPECT_TRUE(g_received.writes.empty());

    for (int round = 0; round < 2; ++round) {
        window_ = Init(host_);
        ASSERT_NE(nullptr, window_) << round;
        finish_(window_);
        window_ = nullptr;
    }
    EXPECT_EQ(2u, g_received.registered.size());
    EXPECT_EQ(2u, g_received.writes.size());
}

}  // namespace
