#pragma once
// The assistant's in-process harness under Wine: a stand-in for the host's main window, the
// help folder of the build in the working directory, a clock that stands still, and the boxes
// and log lines the assistant leaves. The tests and the tick benchmark share it.

#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "plugins/assistant/model/HelpTextFile.h"
#include "plugins/assistant/model/IdleChoice.h"
#include "support/PointerInput.h"

// A top-level window in place of the host's: it records the messages from the assistant
// (UM_ASSISTANT_SHOWN, UM_ASSISTANT_TOGGLE, UM_ASSISTANT_PANE_SHOW and the data messages) and
// answers the data messages from blocks kept in memory, as the host's data service does.
class StandInHost {
public:
    struct Message {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };

    StandInHost(int x = 200, int y = 150, int width = 760, int height = 560);
    ~StandInHost();

    StandInHost(const StandInHost&) = delete;
    StandInHost& operator=(const StandInHost&) = delete;

    HWND Window() const { return window_; }
    // The messages to the host other than the data messages, in order.
    std::vector<Message> Reports() const;
    // The user's "Tobrin" record as stored, or "<none>".
    std::string Record(int userId) const;
    void SetRecord(int userId, const std::string& bytes)
    {
        blocks_["Tobrin/" + std::to_string(userId)] = bytes;
    }
    void DropRecords() { blocks_.clear(); }
    // Whether an assistant window existed when the record was first written.
    int WroteBeforeWindow() const { return wroteBeforeWindow_; }
    // Answer read requests with 1 but no block.
    void AnswerWithoutBlock(int on) { noBlock_ = on; }

    std::vector<Message> messages;

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

    HWND window_ = nullptr;
    std::map<std::string, std::string> blocks_;
    int wroteBeforeWindow_ = -1;
    int noBlock_ = 0;
};

// A popup window shown without activation that records the messages at or above WM_USER it
// gets, sent or posted: an owner standing in for the assistant window.
class RecordingWindow {
public:
    RecordingWindow(HWND owner, int x, int y, int width, int height);
    ~RecordingWindow();

    RecordingWindow(const RecordingWindow&) = delete;
    RecordingWindow& operator=(const RecordingWindow&) = delete;

    HWND Window() const { return window_; }
    // The wParam and lParam of each message of that number, as "wParam(lParam)".
    std::vector<std::string> Of(UINT message) const;

    std::vector<StandInHost::Message> messages;

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND window_ = nullptr;
};

// A clock of the idle choice that stands still.
class StillClock : public IdleClock {
public:
    int64_t Seconds() override { return seconds; }
    int64_t seconds = 1000;
};

// Counts the waits between close attempts instead of waiting, and can refuse closes.
class CountingAccess : public HelpFileAccess {
public:
    int Close(PageFile& file) override;
    void Sleep(unsigned milliseconds) override;
    int refusalsPerFile = 0;
    int sleeps = 0;

private:
    int refused_ = 0;
};

namespace AssistantHarness {

// The build's help folder copied to "help" in the working directory (replacing what was there),
// or into the folder given.
void CopyHelp();
void CopyHelpTo(const std::string& folder);
void RemoveFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);
// The windows of the current thread of a class, visible or not.
std::vector<HWND> ThreadWindows(const char* className);
// The log lines that start with "Tobrin", from "Log.txt" of the working directory.
std::vector<std::string> TobrinLog();
void ClearLog();
// The pixels of a window's client area as read from the screen, 0x00RRGGBB each, row by row.
std::vector<uint32_t> ClientPixels(HWND window);
// The colour of the screen at a point, 0x00RRGGBB.
uint32_t ScreenPixel(int x, int y);
// Whether a window's region holds the same points as region (the system may keep a region
// in other rectangles than it was made of).
int WindowRegionIs(HWND window, HRGN region);
// A key pressed and let go on a control of this thread whose window takes its keys by a posted
// message (the balloon's buttons, the board's controls): the window's message is handled here with
// the focus set on the control just before. A window of a test running beside this one that comes
// to the front takes the focus from this thread whenever it pumps its messages.
void KeyUpOn(HWND control, WPARAM key);

}  // namespace AssistantHarness
