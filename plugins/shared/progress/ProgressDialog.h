#pragma once

#include <windows.h>

#include <string>

// A modeless box with a progress bar and a line "prefix done/total", which the schedule shows
// while it loads newly added users and the messages and activity plug-ins while they work.
// The dialog template is the calling library's (an empty box; the caption replaces its
// title). The owner creates the dialog with Create, steps it with UM_PROGRESS_STEP and ends
// it with DestroyWindow. The mail worker's window (ProgressWindow) takes the same step message,
// count line and bar from here.
class ProgressDialog {
public:
    // lParam: the number of items done.
    static const UINT UM_PROGRESS_STEP = WM_USER + 1;

    ProgressDialog(HINSTANCE instance, HWND owner, int total, const char* caption,
                   const char* prefix);

    // CreateDialogParamA of the template with this object; the dialog, or null.
    HWND Create(int templateId);
    // Forgets the texts.
    void Release();

    // The line for done items: the prefix, done, "/" and the total.
    static std::string CountText(const std::string& prefix, int done, int total);
    // A new progress bar at 0 of total, one item a step.
    static void PrepareBar(HWND bar, int total);

    // Keeps and returns CountText for done items.
    std::string SetCountText(int done);
    const std::string& GetText() const { return text_; }

private:
    static INT_PTR CALLBACK ProgressDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    INT_PTR OnInitDialog(HWND hwnd);
    INT_PTR OnStep(HWND hwnd, int done);
    INT_PTR OnPaint(HWND hwnd);

    HINSTANCE instance_;
    HWND owner_;
    HWND bar_ = nullptr;
    int total_;
    std::string caption_;
    std::string prefix_;
    std::string text_;
};
