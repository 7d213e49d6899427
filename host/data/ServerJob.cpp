/*
 * Runs one blocking server request on the window thread while its windows keep getting messages.
 * Run installs PumpMessages as the client's wait hook, so messages are dispatched whenever the
 * client calls it. Meanwhile Hold puts certain messages into g_held, and Run posts them again
 * after the request. The state is in plain globals without a lock, so one thread must make all
 * calls.
 */
#include "host/data/ServerJob.h"

#include <vector>

#include "foundation/protocol/MainWindowMessages.h"
#include "host/data/ServerClient.h"

namespace {

struct HeldMessage {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// The window thread runs one job at a time; these belong to it.
bool g_running = false;
std::vector<HeldMessage> g_held;

void PumpMessages()
{
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // The program's own loop ends on it, after the job.
            PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    SetCursor(LoadCursor(nullptr, IDC_WAIT));
}

}  // namespace

int ServerJob::Run(HWND mainWindow, ServerClient& client, const std::function<int()>& request)
{
    // A message dispatched during a wait can lead back here; the nested call returns 0 without
    // running its request.
    if (g_running) return 0;
    g_running = true;
    const HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    // EnableWindow returns non-zero when the window was already disabled; such a window is left
    // disabled afterwards.
    const bool wasEnabled = mainWindow && !EnableWindow(mainWindow, FALSE);
    client.SetWaitHook(PumpMessages);
    const int result = request();
    client.SetWaitHook(nullptr);
    if (wasEnabled) EnableWindow(mainWindow, TRUE);
    SetCursor(previous);
    // Cleared before the held messages are posted, so that Hold lets them through this time.
    g_running = false;
    std::vector<HeldMessage> held;
    held.swap(g_held);
    for (const HeldMessage& message : held)
        PostMessageA(message.window, message.message, message.wParam, message.lParam);
    return result;
}

bool ServerJob::IsRunning()
{
    return g_running;
}

bool ServerJob::Hold(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!g_running) return false;
    switch (message) {
    case WM_QUERYENDSESSION:
        // The end of the session closes the program once the job has ended.
        g_held.push_back({window, WM_CLOSE, 0, 0});
        return true;
    case WM_CLOSE:
    case WM_SYSCOMMAND:
    case MainWindowMessage::UM_FORCED_END:
    case MainWindowMessage::UM_RELOGON_REQUEST:
        g_held.push_back({window, message, wParam, lParam});
        return true;
    default: return false;
    }
}
