#pragma once
// One assistant started in-process on a stand-in host, for the tests that drive it: message
// boxes recorded, the log cleared, and closed as the host closes at the end.

#include <windows.h>

#include <string>

#include "foundation/MessageBoxSeam.h"
#include "foundation/protocol/AssistantMessages.h"
#include "plugins/assistant/window/AssistantHarness.h"
#include "plugins/assistant/window/Tobrin_Assistant.h"
#include "plugins/assistant/window/Tobrin_Fukidashi.h"
#include "support/BoxRecorder.h"

struct Session {
    static const int kUser = 10002;

    Session()
    {
        SetMessageBoxHandler(RecordBox);
        RecordedBoxes().clear();
        AssistantHarness::ClearLog();
    }
    ~Session() { Close(); }

    HWND Start(const char* name = "Dravik", int side = 1, int mode = 1, HWND owner = nullptr)
    {
        window = StartTobrin(GetModuleHandleA(nullptr), host.Window(), name, side, mode, kUser,
                             owner, choice);
        return window;
    }
    Tobrin_Assistant* Object() const
    {
        return reinterpret_cast<Tobrin_Assistant*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    }
    void Close()
    {
        if (window != nullptr) SendMessageA(window, AssistantMessage::UM_HOST_CLOSING, 0, 0);
        window = nullptr;
    }
    // Started animating on the record, shown, with the pointer away from the character.
    HWND StartShown(const char* record)
    {
        host.SetRecord(kUser, record);
        if (Start() == nullptr) return nullptr;
        ShowPane();
        return PointerAt(5, 5) ? window : nullptr;
    }
    // Shown as the host shows its pane.
    void ShowPane()
    {
        ShowWindow(window, SW_SHOW);
        UpdateWindow(window);
    }
    void Tick() { SendMessageA(window, WM_TIMER, Tobrin_Assistant::kTimerId, 0); }
    int TimerRunning() const
    {
        if (!KillTimer(window, Tobrin_Assistant::kTimerId)) return 0;
        SetTimer(window, Tobrin_Assistant::kTimerId, Tobrin_Assistant::kTimerPeriodMs, nullptr);
        return 1;
    }
    std::string Shown() const
    {
        int status = 0;
        const char* text = Object()->GetBalloon()->GetLists().GetText(&status);
        return text != nullptr ? text : "-";
    }

    StandInHost host;
    StillClock clock;
    CongruentialGenerator generator;
    IdleChoice choice{clock, generator};
    HWND window = nullptr;
};
