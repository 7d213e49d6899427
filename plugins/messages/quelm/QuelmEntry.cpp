// The exports of the messages plug-in, Quelm.DLL. Attaching only registers the message
// window's class: the rich edit library (the popup message window's pane) and OLE are taken at
// InitChildWindow3, outside the loader lock, and given back by FinishChildWindow.
#include "foundation/ModuleGlobals.h"
#include "foundation/protocol/PluginEntry.h"
#include "plugins/messages/dialogs/RecipientSelectWnd.h"
#include "plugins/messages/maildialogs/AttachmentItem.h"
#include "plugins/messages/quelm/MessageCommandHandler.h"
#include "plugins/messages/quelm/MessageWindow.h"
#include "plugins/messages/window/NoticeContext.h"
#include "plugins/messages/window/QuelmResources.h"

#include <ole2.h>

#include <new>

namespace {

// The plug-in's name as the host shows it: at most 11 bytes and the zero.
const int kNameLimit = 12;

HMODULE g_richEdit = nullptr;
bool g_oleReady = false;
// The window's message commands; no store operations are given to them yet.
MessageCommandHandler* g_commands = nullptr;

// 1 when the rich edit library is loaded and OLE is ready on this thread.
int TakeLibraries()
{
    if (g_richEdit == nullptr) g_richEdit = LoadLibraryExA("RICHED32.DLL", nullptr, 0);
    if (g_richEdit == nullptr) return 0;
    if (!g_oleReady) {
        const HRESULT result = OleInitialize(nullptr);
        if (result != S_OK && result != S_FALSE) return 0;
        g_oleReady = true;
    }
    return 1;
}

void ReleaseLibraries()
{
    if (g_oleReady) OleUninitialize();
    g_oleReady = false;
    if (g_richEdit) FreeLibrary(g_richEdit);
    g_richEdit = nullptr;
}

}  // namespace

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        SetUpModule(module);
        if (MessageWindowState::RegisterWindowClass(module) != 1) return FALSE;
    } else if (reason == DLL_PROCESS_DETACH) {
        MessageWindowState::UnregisterWindowClass(module);
        RecipientSelectWnd::UnregisterWindowClass(module);
    }
    return TRUE;
}

// A later call while a window lives creates nothing and answers 0. A failed call leaves
// nothing behind.
FW_PLUGIN_EXPORT HWND __cdecl InitChildWindow3(HWND host, int userId, int, char* displayName)
{
    if (userId < 0) {
        NoticeContext(ModuleInstance(), nullptr)
            .ShowNotice(IDS_QUELM_NO_USER_FILE, IDS_QUELM_NOTICE_CAPTION,
                        MB_OK | MB_TASKMODAL | MB_ICONERROR);
        return nullptr;
    }
    if (displayName != nullptr)
        LoadStringA(ModuleInstance(), IDS_QUELM_DISPLAY_NAME, displayName, kNameLimit);
    if (MessageWindowState::Current() != nullptr) return nullptr;
    if (TakeLibraries() != 1) {
        ReleaseLibraries();
        return nullptr;
    }
    // Copies of attachments that were still open in their programs when an earlier run
    // closed its dialogs.
    AttachmentItem::EmptyTempFolder();
    MessageWindowState* window =
        new (std::nothrow) MessageWindowState(ModuleInstance(), host, userId);
    if (window == nullptr || window->Create() == nullptr) {
        delete window;
        ReleaseLibraries();
        return nullptr;
    }
    g_commands = new (std::nothrow) MessageCommandHandler(*window, &window->Operations());
    window->SetCommands(g_commands);
    return window->GetHwnd();
}

// The window goes first, then its settings are saved and its state freed.
FW_PLUGIN_EXPORT void __cdecl FinishChildWindow(HWND handle)
{
    if (handle) DestroyWindow(handle);
    MessageWindowState* window = MessageWindowState::Current();
    if (window) window->SetCommands(nullptr);
    delete g_commands;
    g_commands = nullptr;
    if (window) {
        window->SaveSettings();
        delete window;
    }
    ReleaseLibraries();
}
