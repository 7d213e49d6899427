#pragma once
// What the probe plug-ins of the whole-process benchmarks ("Bench.DLL" inside Vantor.exe)
// share: a watch of the host's main window through a procedure of the probe's own, the probe's
// hidden window with its look for the window it measures, and its lines in "bench.log" in the
// program folder.

#include <windows.h>

#include <cstdio>

#include "foundation/protocol/PluginEntry.h"

class HostWatch {
public:
    // Puts proc in front of the host window's procedure; proc hands each message on by Pass.
    void Start(HWND host, WNDPROC proc)
    {
        host_ = host;
        hostProc_ = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(host, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc)));
    }
    LRESULT Pass(HWND window, UINT message, WPARAM wParam, LPARAM lParam) const
    {
        return CallWindowProcA(hostProc_, window, message, wParam, lParam);
    }
    // Gives the host's window its own procedure back, long before the message that closes the
    // program (and unloads the probe) passes it.
    void Stop()
    {
        if (hostProc_ == nullptr) return;
        SetWindowLongPtrA(host_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(hostProc_));
        hostProc_ = nullptr;
    }
    HWND Host() const { return host_; }

private:
    HWND host_ = nullptr;
    WNDPROC hostProc_ = nullptr;
};

// The probe's window, the plug-in's: a hidden child of the host of the class className with
// the procedure proc.
inline HWND CreateProbeWindow(HWND host, const char* className, WNDPROC proc)
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = proc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = className;
    RegisterClassA(&windowClass);
    return CreateWindowExA(0, className, "", WS_CHILD, 0, 0, 1, 1, host, nullptr,
                           windowClass.hInstance, nullptr);
}

inline void AppendBenchLog(const char* line)
{
    FILE* log = std::fopen("bench.log", "a");
    if (log == nullptr) return;
    std::fputs(line, log);
    std::fclose(log);
}

namespace ProbeSearch {
struct Search {
    const char* className;
    HWND found;
};

inline BOOL CALLBACK Visit(HWND window, LPARAM lParam)
{
    Search* search = reinterpret_cast<Search*>(lParam);
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    if (lstrcmpA(name, search->className) != 0) return TRUE;
    search->found = window;
    return FALSE;
}
}  // namespace ProbeSearch

// The first window of the class below parent, at any depth; null when there is none.
inline HWND FindChildOfClass(HWND parent, const char* className)
{
    ProbeSearch::Search search = {className, nullptr};
    EnumChildWindows(parent, ProbeSearch::Visit, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The same, only while it is visible.
inline HWND FindShownChildOfClass(HWND parent, const char* className)
{
    const HWND window = FindChildOfClass(parent, className);
    return window != nullptr && IsWindowVisible(window) ? window : nullptr;
}

// A probe's look for the window it measures: every 100 ms, at most `looks` times, find is
// asked for it (null: not there yet); the first window it answers goes to measure, and then,
// or when the looks run out, the watch of the host stops.
struct ProbeLook {
    HWND (*find)(HWND host) = nullptr;
    void (*measure)(HWND found) = nullptr;
    int looks = 300;
};

namespace ProbeLookState {
const UINT_PTR kTimer = 1;
const UINT kEveryMs = 100;
inline ProbeLook look;
inline HostWatch* watch = nullptr;
inline int looked = 0;

inline LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_TIMER || wParam != kTimer) {
        return DefWindowProcA(window, message, wParam, lParam);
    }
    const HWND found = look.find(watch->Host());
    if (found == nullptr && ++looked < look.looks) return 0;
    KillTimer(window, kTimer);
    if (found != nullptr) look.measure(found);
    watch->Stop();
    return 0;
}
}  // namespace ProbeLookState

// A probe's InitChildWindow3: shows as displayName, watches the host through hostProc and
// starts the look on its hidden window of the class className, which it returns.
inline HWND StartProbe(HWND host, char* displayName, const char* name, HostWatch& watch,
                       WNDPROC hostProc, const char* className, const ProbeLook& look)
{
    std::snprintf(displayName, PluginEntry::kDisplayNameBufferSize, "%s", name);
    ProbeLookState::look = look;
    ProbeLookState::watch = &watch;
    watch.Start(host, hostProc);
    const HWND probe = CreateProbeWindow(host, className, ProbeLookState::Proc);
    SetTimer(probe, ProbeLookState::kTimer, ProbeLookState::kEveryMs, nullptr);
    return probe;
}

// A probe's FinishChildWindow.
inline void FinishProbe(HWND probe, HostWatch& watch)
{
    watch.Stop();
    if (probe != nullptr) DestroyWindow(probe);
}
