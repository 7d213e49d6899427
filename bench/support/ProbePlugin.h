#pragma once
// What the probe plug-ins of the whole-process benchmarks ("Bench.DLL" inside Vantor.exe)
// share: a watch of the host's main window through a procedure of the probe's own, the probe's
// hidden window, and its lines in "bench.log" in the program folder.

#include <windows.h>

#include <cstdio>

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
