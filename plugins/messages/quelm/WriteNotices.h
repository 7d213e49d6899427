#pragma once

#include <windows.h>

#include "plugins/messages/model/MessageWrites.h"
#include "plugins/shared/progress/ProgressDialog.h"

#include <memory>

// The message window's side of its writes: the notices as boxes owned by the window (the
// expiry question by the host), the progress box 209, the hourglass, the host's fetch of the
// changes with its timers fired, and the log file.
class WriteNotices : public WriteFeedback {
public:
    // firing is set while the host fires its timers for this window, so that the window
    // does not answer its own refresh.
    WriteNotices(HINSTANCE instance, HWND host, bool* firing)
        : instance_(instance), host_(host), firing_(firing)
    {
    }
    ~WriteNotices() override { EndProgress(); }
    void SetWindow(HWND window) { window_ = window; }

    int AskRetry(int noticeId) override;
    void Tell(int noticeId) override;
    int AskDeleteExpired() override;
    void BeginProgress(int captionId, int total) override;
    void StepProgress(int done) override;
    void EndProgress() override;
    void BeginBusy() override;
    void EndBusy() override;
    void FetchAndFire() override;
    void Log(const std::string& line) override;

private:
    HINSTANCE instance_;
    HWND host_;
    HWND window_ = nullptr;
    bool* firing_;
    std::unique_ptr<ProgressDialog> progress_;
    HWND progressWindow_ = nullptr;
    int busy_ = 0;
    HCURSOR previousCursor_ = nullptr;
};
