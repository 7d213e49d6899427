#pragma once

#include <windows.h>

#include "plugins/shared/progress/ProgressDialog.h"

#include <string>

// The window that a send-now or receive-now request shows while the mail worker works: the
// caption, the text prefix + done + "/" + total, and a bar. It belongs to the worker
// thread, whose message loop paints it.
class ProgressWindow {
public:
    ProgressWindow(HINSTANCE instance, int total, const char* title, const char* prefix);
    ~ProgressWindow();
    ProgressWindow(const ProgressWindow&) = delete;
    ProgressWindow& operator=(const ProgressWindow&) = delete;

    // Creates the window owned by parent, centred over centreOn, topmost. False on failure.
    bool Create(HWND parent, HWND centreOn);
    HWND GetWindow() const { return window_; }

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static bool RegisterClassOnce(HINSTANCE instance);
    void OnStep(int done);
    void ShowCount(int done);

    HINSTANCE instance_;
    int total_;
    std::string title_;
    std::string prefix_;
    HWND window_ = nullptr;
    HWND text_ = nullptr;
    HWND bar_ = nullptr;
};
