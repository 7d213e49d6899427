#pragma once
// One PC running the real Vantor.exe with the real Quelm.DLL in its program folder (user
// 10002, or another user on the data folder of another PC), with the user's settings item read
// and written from the data folder.
#include "../model/MessagesPc.h"

#include "foundation/ByteOrder.h"
#include "foundation/RecordKind.h"
#include "foundation/protocol/MainWindowMessages.h"
#include "foundation/protocol/PluginMessages.h"
#include "plugins/messages/model/MessageSettings.h"
#include "plugins/shared/datalink/DataServiceLink.h"
#include "plugins/shared/usersettings/UserSettings.h"
#include "support/DcPixels.h"
#include "support/PointerInput.h"
#include "support/ProgramFolder.h"
#include "support/ServiceDataSender.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

inline const COLORREF kRed = RGB(255, 0, 0);
inline const DWORD kUser = 10002;
// The program's version word, which names the settings item.
inline const uint32_t kVersion = 0x00010000;

using Entries = std::map<std::string, std::vector<uint8_t>>;

// The pixels of a rectangle of a window's client area as the screen shows them, row by row,
// as 0xRRGGBB (copied in one piece: a pixel at a time takes minutes under Wine).
inline std::vector<DWORD> ScreenCopy(HWND window, const RECT& rect)
{
    RECT onScreen = rect;
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&onScreen), 2);
    return ScreenPixels(onScreen);
}

inline DWORD ScreenColour(COLORREF colour)
{
    return GetRValue(colour) << 16 | GetGValue(colour) << 8 | GetBValue(colour);
}

// The pixels of a colour in a rectangle of a window's client area, as the screen shows it.
inline int CountColour(HWND window, const RECT& rect, COLORREF colour)
{
    int count = 0;
    for (DWORD pixel : ScreenCopy(window, rect)) count += pixel == ScreenColour(colour);
    return count;
}

// The smallest rectangle (client coordinates, right and bottom inclusive) around the pixels
// of a colour in rect; an empty one ({0, 0, -1, -1}) when there are none.
inline RECT ColourBounds(HWND window, const RECT& rect, COLORREF colour)
{
    const std::vector<DWORD> pixels = ScreenCopy(window, rect);
    const int width = rect.right - rect.left;
    RECT found = {0, 0, -1, -1};
    bool any = false;
    for (size_t i = 0; i < pixels.size(); ++i) {
        if (pixels[i] != ScreenColour(colour)) continue;
        const int x = rect.left + static_cast<int>(i % width);
        const int y = rect.top + static_cast<int>(i / width);
        if (!any) found = {x, y, x, y};
        any = true;
        found.left = (std::min)(found.left, static_cast<LONG>(x));
        found.right = (std::max)(found.right, static_cast<LONG>(x));
        found.bottom = (std::max)(found.bottom, static_cast<LONG>(y));
    }
    return found;
}

struct QuelmPc {
    explicit QuelmPc(const std::string& name, bool start = true)
        : QuelmPc(name, kUser, "user02", "", start)
    {
    }
    // dataPath: the data folder of another PC, or "" for the folder's own.
    QuelmPc(const std::string& name, DWORD userId, const char* userPassword,
            const std::string& dataPath, bool start = true)
        : folder(name),
          user(userId),
          password(userPassword),
          dataFolder(dataPath.empty() ? folder.Path() + "\\Data" : dataPath)
    {
        CopyFileA(FW_QUELM_DLL, (folder.Path() + "\\Quelm.DLL").c_str(), FALSE);
        folder.WriteFile("FERROWYN.INI", "DATA_PATH " +
                                             (dataPath.empty() ? std::string("Data") : dataPath) +
                                             "\r\nACCESS_MODE 1\r\n");
        folder.WriteBinary("UserID", &user, sizeof user);
        if (start) Start();
    }

    // The organisation with the mail of users 10001 (POP3 user alice) and 10002 (bob) on,
    // their servers on 127.0.0.1 unless the user's SMTP or POP3 server is given.
    bool UseMailOrganisation(const char* smtpServer = nullptr,
                             const char* pop3Server = nullptr) const
    {
        const std::string source = std::string(FW_FIXTURE_DIR) + "/demo-org-mail/USER10";
        std::ifstream in(source, std::ios::binary);
        std::string users((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const size_t line = users.find("\r\n" + std::to_string(user) + ",");
        if (users.empty() || line == std::string::npos) return false;
        // Fields 7 and 8 of the user's line: the SMTP and the POP3 server.
        size_t at = line + 2;
        for (int field = 0; field < 7; ++field) at = users.find(',', at) + 1;
        const size_t smtpEnd = users.find(',', at);
        const size_t pop3End = users.find(',', smtpEnd + 1);
        const std::string smtp = smtpServer ? smtpServer : users.substr(at, smtpEnd - at);
        const std::string pop3 =
            pop3Server ? pop3Server : users.substr(smtpEnd + 1, pop3End - smtpEnd - 1);
        users.replace(at, pop3End - at, smtp + "," + pop3);
        folder.WriteFile("Data\\USER10", users);
        return true;
    }

    // The host's update command: the window sends and receives mail now.
    bool RefreshNow(DWORD timeoutMs = kTimeoutMs)
    {
        DWORD_PTR result = 0;
        return SendMessageTimeoutA(window, PluginMessage::UM_REFRESH_NOW, 0, 0, SMTO_NORMAL,
                                   timeoutMs, &result) != 0;
    }

    void Start()
    {
        program.reset(new VantorProcess(folder));
        if (program->LogOn(password)) mainWindow = program->WaitForMainWindow();
        if (mainWindow) window = FindChildOfClass(mainWindow, "MessageWindow");
    }

    void Close()
    {
        PostMessageA(mainWindow, WM_CLOSE, 0, 0);
        EXPECT_EQ(0, program->WaitForExit());
    }

    // The user's settings item as the data folder holds it, or a write of entries into it.
    Entries Settings(const Entries* write = nullptr) const
    {
        ServiceDataSender service(user, 19, dataFolder);
        DataServiceLink link(service);
        UserSettings settings = MessageSettings::Item(link, user, kVersion);
        if (write != nullptr) {
            for (const auto& entry : *write)
                settings.Set(entry.first.c_str(), static_cast<int32_t>(entry.second.size()),
                             entry.second.data());
            settings.Save();
            return *write;
        }
        settings.Load();
        Entries entries;
        for (const char* key :
             {"RowHeight", "SendTime", "SendName", "ReplyTime", "ReplyName", "DisplayDays",
              "SortState", "Dispatch", "Password", "Organization", "ReloadTime"}) {
            uint32_t length = 0;
            if (settings.Get(key, &length, nullptr) != 1) continue;
            std::vector<uint8_t> data(length + 1);
            settings.Get(key, &length, data.data());
            data.resize(length);
            entries[key] = data;
        }
        return entries;
    }

    // As the host's update command does: the changes fetched and every window ticked.
    void Tick()
    {
        DWORD_PTR result = 0;
        SendMessageTimeoutA(mainWindow, MainWindowMessage::UM_FETCH_UPDATES, kRecordKindMessage, 0,
                            SMTO_NORMAL, kTimeoutMs, &result);
        PostMessageA(mainWindow, MainWindowMessage::UM_FIRE_TIMERS, 0, 0);
    }

    // The list's scroll bar: its range is the rows (the empty last row at its end), its page
    // the rows in view, its position the first row shown.
    SCROLLINFO Bar() const
    {
        SCROLLINFO info = {};
        info.cbSize = sizeof info;
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        const HWND bar = FindWindowExA(window, nullptr, "SCROLLBAR", nullptr);
        if (bar != nullptr) GetScrollInfo(bar, SB_CTL, &info);
        return info;
    }

    // Brought to the front with the keyboard's focus, and given time to handle what was posted
    // to the window before; whether it came to the front.
    bool Raise() const
    {
        const bool front = TakeForeground(mainWindow);
        Settle();
        return front;
    }

    // Time for the window to take what it was posted and given and paint it; what the screen
    // then shows is waited for where it is read.
    void Settle() const
    {
        DWORD_PTR result = 0;
        SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, kTimeoutMs, &result);
        Sleep(300);
    }

    // Red text in the list as the screen shows it now: the messages to the user that wait for
    // an answer.
    int RedPixels() const
    {
        RECT client = {};
        GetClientRect(window, &client);
        client.top = 24;
        return CountColour(window, client, kRed);
    }

    // Ticks until the list shows red or not, each tick waited on for half a second, at most 20
    // ticks; whether it did, and what the window showed when it did not.
    ::testing::AssertionResult TickUntilRed(bool red)
    {
        for (int tick = 0; tick < 20; ++tick) {
            Tick();
            RaiseUntilShown(mainWindow, CentreOf(window), window, true);
            if (PumpUntil([&] { return (RedPixels() > 0) == red; }, 500))
                return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "after 20 ticks: " << Shown();
    }

    // What the screen and the list show of the window, for a failure's message.
    std::string Shown() const
    {
        RECT list = {};
        GetWindowRect(window, &list);
        const HWND under = WindowFromPoint(CentreOf(window));
        char underClass[64] = {};
        GetClassNameA(under, underClass, sizeof underClass);
        DWORD underProcess = 0;
        GetWindowThreadProcessId(under, &underProcess);
        DWORD ownProcess = 0;
        GetWindowThreadProcessId(window, &ownProcess);
        const SCROLLINFO bar = Bar();
        return "list at (" + std::to_string(list.left) + "," + std::to_string(list.top) + ")-(" +
               std::to_string(list.right) + "," + std::to_string(list.bottom) + "), visible " +
               std::to_string(IsWindowVisible(window)) + ", main window minimised " +
               std::to_string(IsIconic(mainWindow)) + ", rows " + std::to_string(bar.nMax) +
               ", red pixels " + std::to_string(RedPixels()) + ", under its centre a " +
               underClass +
               (underProcess == ownProcess ? " of the program" : " of another process");
    }

    ProgramFolder folder;
    DWORD user;
    const char* password;
    std::string dataFolder;
    std::unique_ptr<VantorProcess> program;
    HWND mainWindow = nullptr;
    HWND window = nullptr;
};

// The selected cell as the list shows it: the focus frame's outer ring is the only sky blue
// of the rows, its top three pixels below the row's top and its inner ring's bottom six
// pixels above the next row's.
struct Focus {
    int row = -1;  // -1: no frame in view
    int side = -1;
    int rowHeight = 0;
};

inline Focus FocusOf(const QuelmPc& a)
{
    const HWND strip = FindWindowExA(a.window, nullptr, "Quelm_HeaderControl", nullptr);
    RECT header = {};
    GetClientRect(strip, &header);
    RECT area = {};
    GetClientRect(a.window, &area);
    area.top = header.bottom;
    const RECT frame = ColourBounds(a.window, area, RGB(0, 128, 255));
    Focus focus;
    if (frame.bottom < frame.top) return focus;
    focus.rowHeight = frame.bottom - frame.top + 6;
    focus.row =
        a.Bar().nPos + (frame.top - header.bottom - 3 + focus.rowHeight / 2) / focus.rowHeight;
    RECT message = {}, sender = {};
    GetClientRect(GetDlgItem(strip, 0), &message);
    GetClientRect(GetDlgItem(strip, 1), &sender);
    focus.side = frame.left >= message.right + sender.right ? 1 : 0;
    return focus;
}

// The point of the screen in the middle of a cell: a row counted from the first shown, its
// message side (0) or answer side (1), given the list's row height in pixels.
inline POINT CellOf(const QuelmPc& a, int row, int side, int rowHeight)
{
    RECT header = {};
    GetClientRect(FindWindowExA(a.window, nullptr, "Quelm_HeaderControl", nullptr), &header);
    POINT point = {header.right * (1 + 2 * side) / 4,
                   header.bottom + row * rowHeight + rowHeight / 2};
    ClientToScreen(a.window, &point);
    return point;
}

// The text of a control of a dialog of the program.
inline std::string ItemText(HWND dialog, int id)
{
    char text[1024] = {};
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

// Until done() holds, for at most that much time: a slow check does not stretch the bound.
template <class Done>
bool WaitUntil(Done done, DWORD timeoutMs = 10000)
{
    return PumpUntil(done, timeoutMs);
}

// A click of the left button (or the right) at a point of the screen that shows target, the
// program's window top brought above the others first, until done, at most three times:
// another test's window coming up over the point meanwhile takes the click. Whether done
// came, each time within 3 s.
template <class Done>
bool ClickUntil(HWND top, HWND target, POINT point, bool right, Done done)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (!BringUnderPointer(top, point, target)) return false;
        ClickAt(point, right);
        if (WaitUntil(done, 3000)) return true;
    }
    return false;
}

// A dialog of the program that holds a control, once it shows; or null.
inline HWND WaitForDialogWith(const VantorProcess& program, int control, DWORD timeoutMs = 10000)
{
    HWND found = nullptr;
    WaitUntil(
        [&] {
            found = program.FindDialogWith(control);
            return found != nullptr;
        },
        timeoutMs);
    return found;
}

inline std::vector<uint8_t> Int32s(std::initializer_list<int32_t> values)
{
    std::vector<uint8_t> bytes;
    for (int32_t value : values) ByteOrder::Append32(&bytes, static_cast<uint32_t>(value));
    return bytes;
}

inline std::vector<uint8_t> Bytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}
