#pragma once
// One PC running Dravik.DLL in the real Vantor.exe, driven from outside with the messages and
// the clipboard a user's actions bring.
#include "foundation/RecordKind.h"
#include "foundation/protocol/MainWindowMessages.h"
#include "support/ProgramFolder.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>

#ifndef FW_DRAVIK_DLL
#error FW_DRAVIK_DLL names the schedule plug-in under test
#endif

const DWORD kTimeoutMs = 30000;
// The schedule's commands.
const WPARAM kCopy = 8;
const WPARAM kPaste = 9;
const WPARAM kResultView = 16;

inline HWND FindChild(HWND parent, const char* className)
{
    return FindWindowExA(parent, nullptr, className, nullptr);
}

// Opens the clipboard for this thread, waiting up to 2 s while another program (the schedule
// reading what was pasted, or Wine's own clipboard program) holds it open for a moment.
inline bool OpenClipboardSoon()
{
    for (int tried = 0; tried < 80; ++tried) {
        if (OpenClipboard(nullptr)) return true;
        Sleep(25);
    }
    return false;
}

inline bool PutClipboard(const std::string& bytes)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (block == nullptr) return false;
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    if (!OpenClipboardSoon()) {
        GlobalFree(block);
        return false;
    }
    EmptyClipboard();
    const bool set = SetClipboardData(CF_TEXT, block) != nullptr;
    CloseClipboard();
    return set;
}

// The schedule's text on the clipboard after its NUL byte, or "<none>".
inline std::string ClipboardScheduleText()
{
    std::string text = "<none>";
    if (!OpenClipboardSoon()) return text;
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        const char* bytes = static_cast<const char*>(GlobalLock(data));
        const size_t size = GlobalSize(data);
        if (bytes != nullptr && size > 1 && bytes[0] == '\0')
            text.assign(bytes + 1, strnlen(bytes + 1, size - 1));
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

// "YYYY/MM/DD HH:MM-" of today at the given time.
inline std::string Today(int hour, int minute)
{
    const std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    char text[32];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d-", local->tm_year + 1900,
                  local->tm_mon + 1, local->tm_mday, hour, minute);
    return text;
}

// A program folder with Dravik.DLL as the only plug-in; Start runs the program in it.
struct DravikPc {
    explicit DravikPc(const std::string& name) : folder(name)
    {
        CopyFileA(FW_DRAVIK_DLL, (folder.Path() + "\\Dravik.DLL").c_str(), FALSE);
    }

    // Starts the program, logs the offered user on and finds the schedule's windows.
    void Start(const char* password = DemoLogon::kPassword)
    {
        program.reset(new VantorProcess(folder));
        mainWindow = program->LogOn(password) ? program->WaitForMainWindow() : nullptr;
        schedule = FindChild(mainWindow, "RedWndClass");
        area = FindChild(schedule, "ScheduleWndClass");
    }

    // Sent as a user's action would come, also to a program that sat idle for a while
    // (which Wine would take for hung and skip).
    LRESULT Command(WPARAM command)
    {
        DWORD_PTR result = 0;
        SendMessageTimeoutA(schedule, WM_COMMAND, command, 0, SMTO_NORMAL, kTimeoutMs, &result);
        return static_cast<LRESULT>(result);
    }

    void Key(WPARAM key)
    {
        DWORD_PTR result = 0;
        SendMessageTimeoutA(schedule, WM_KEYDOWN, key, 0, SMTO_ABORTIFHUNG, kTimeoutMs, &result);
    }

    // A press of the left button in the appointment area: it selects what lies there. The
    // press is then cancelled, as a lost capture would end it, so that it neither drags nor
    // counts as a second click on the selected box (which opens its dialog).
    void Click(int x, int y)
    {
        DWORD_PTR result = 0;
        SendMessageTimeoutA(area, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y), SMTO_NORMAL,
                            kTimeoutMs, &result);
        SendMessageTimeoutA(area, WM_CANCELMODE, 0, 0, SMTO_NORMAL, kTimeoutMs, &result);
    }

    // The appointment at an area point as the user's click and copy find it, or "<none>"
    // (the clipboard holds something else then).
    std::string AppointmentAt(int x, int y)
    {
        Click(x, y);
        if (!PutClipboard(std::string(1, '\0') + "other" + std::string(1, '\0')))
            return "<clipboard>";
        Command(kCopy);
        const std::string text = ClipboardScheduleText();
        return text == "other" ? "<none>" : text;
    }

    // The host's next tick, at once: it fetches the schedule's changes (record kind 1) and
    // ticks the schedule.
    void Tick()
    {
        DWORD_PTR result = 0;
        SendMessageTimeoutA(mainWindow, MainWindowMessage::UM_FETCH_UPDATES, kRecordKindSchedule, 0,
                            SMTO_NORMAL, kTimeoutMs, &result);
        SendMessageTimeoutA(mainWindow, MainWindowMessage::UM_FIRE_TIMERS, 0, 0, SMTO_NORMAL,
                            kTimeoutMs, &result);
    }

    int ColumnWidth() const
    {
        RECT client = {};
        GetClientRect(area, &client);
        return client.right / 4;  // four columns are visible by default
    }

    void Close()
    {
        PostMessageA(mainWindow, WM_CLOSE, 0, 0);
        EXPECT_EQ(0, program->WaitForExit(kTimeoutMs));
    }

    ProgramFolder folder;
    std::unique_ptr<VantorProcess> program;
    HWND mainWindow = nullptr;
    HWND schedule = nullptr;
    HWND area = nullptr;
};
