#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

// Drives the real message boxes that the current thread shows: a WH_CBT hook sees each box
// as it is activated, records its caption and text and presses the chosen button. A box that
// is never activated is found by a thread timer once it shows. One driver at a time per
// thread; the hook and the timer go with the driver.
class MessageBoxDriver {
public:
    struct Box {
        std::string caption;
        std::string text;
        std::vector<int> buttons;    // the ids of its buttons (IDOK, IDYES...), in id order
        std::vector<COLORREF> icon;  // the look of the icon it shows (Look), empty for none
    };

    // An icon drawn at 32 x 32 on white, pixel by pixel: two icons look alike when equal. A
    // box's own icon may go with the box, so its look is taken while the box shows.
    static std::vector<COLORREF> Look(HICON icon);

    // The answer that presses Enter on the box, as a user would: the box's default button
    // answers.
    static const int kEnter = -1;

    // answer: the id of the button pressed (IDOK, IDCANCEL...) or kEnter.
    explicit MessageBoxDriver(int answer);
    ~MessageBoxDriver();

    MessageBoxDriver(const MessageBoxDriver&) = delete;
    MessageBoxDriver& operator=(const MessageBoxDriver&) = delete;

    bool IsHooked() const { return hook_ != nullptr; }
    void SetAnswer(int answer) { answer_ = answer; }
    const std::vector<Box>& Boxes() const { return boxes_; }

private:
    static LRESULT CALLBACK CbtProc(int code, WPARAM wParam, LPARAM lParam);
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD);
    static BOOL CALLBACK AnswerShown(HWND window, LPARAM);
    void Answer(HWND window);
    bool ReadyForEnter(HWND window);

    static const DWORD kEnterWaitMs = 2000;

    HHOOK hook_ = nullptr;
    UINT_PTR timer_ = 0;
    int answer_;
    std::vector<Box> boxes_;
    std::vector<HWND> answered_;
    // When each box was first seen not ready for Enter.
    std::vector<std::pair<HWND, DWORD>> firstSeen_;
};
