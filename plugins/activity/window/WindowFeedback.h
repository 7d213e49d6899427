#pragma once

#include <windows.h>

#include "plugins/activity/model/ActivityFeedback.h"

#include <memory>

class ProgressDialog;

// The activity window's side of its data work: texts from the module's string table, the
// window as the owner of the boxes, the hourglass, and the progress dialog (template 134,
// caption string 62, the count after string 138) while picked users load.
class WindowFeedback : public ActivityFeedback {
public:
    explicit WindowFeedback(HINSTANCE instance);
    ~WindowFeedback() override;

    void SetWindow(HWND window) { window_ = window; }

    std::string TextOf(Text text) override;
    void* BoxOwner() override { return window_; }
    void SetBusy(int busy) override;
    void BeginProgress(int total) override;
    void StepProgress(int done) override;
    void EndProgress() override;

private:
    HINSTANCE instance_;
    HWND window_ = nullptr;
    int busy_ = 0;
    HCURSOR saved_ = nullptr;
    std::unique_ptr<ProgressDialog> progress_;
    HWND progressWindow_ = nullptr;
};
