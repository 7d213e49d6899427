#pragma once

#include <winsock2.h>
#include <windows.h>

#include <functional>

class ServerClient;

// A long request to the data server (the data clean-up, a server-wide job) made on the window
// thread while that thread keeps taking its messages, as users expect of a long job: the main
// window is disabled (no input reaches the program), the wait cursor shows, painting and
// timers go on. The request bounds itself (the client's time-outs), and so does the wait.
// Messages that would end the program, log off, or start another job while it runs are held
// back and posted again once it has ended.
class ServerJob {
public:
    // Runs request, whose waits on client hand the window thread's messages on.
    static int Run(HWND mainWindow, ServerClient& client, const std::function<int()>& request);
    static bool IsRunning();
    // For the main window's procedure: true when a job runs and message was held back.
    static bool Hold(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};
