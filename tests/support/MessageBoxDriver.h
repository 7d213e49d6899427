#pragma once

#include <windows.h>

#include <string>
#include <vector>

// Drives the real message boxes that the current thread shows: a WH_CBT hook sees each box
// as it is activated, records its caption and text and presses the chosen button. One
// driver at a time per thread; the hook is removed with the driver.
class MessageBoxDriver {
public:
    struct Box {
        std::string caption;
        std::string text;
    };

    explicit MessageBoxDriver(int answer);
    ~MessageBoxDriver();

    MessageBoxDriver(const MessageBoxDriver&) = delete;
    MessageBoxDriver& operator=(const MessageBoxDriver&) = delete;

    bool IsHooked() const { return hook_ != nullptr; }
    void SetAnswer(int answer) { answer_ = answer; }
    const std::vector<Box>& Boxes() const { return boxes_; }

private:
    static LRESULT CALLBACK CbtProc(int code, WPARAM wParam, LPARAM lParam);
    void OnActivate(HWND window);

    HHOOK hook_ = nullptr;
    int answer_;
    std::vector<Box> boxes_;
    std::vector<HWND> answered_;
};
