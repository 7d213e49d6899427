/*
 * Ties each dialog window to its parameter object and routes its messages to the virtual handlers.
 * DoModal leaves the object in g_pendingDialog, the dialog procedure's first call pairs it with
 * the new window, and later calls find the object through that pair.
 */
#include "plugins/schedule/window/DialogObject.h"

#include "plugins/shared/dialogs/DialogCenterer.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The module's live dialogs and the one being created; the plug-in runs on the host's one
// user-interface thread.
std::vector<std::pair<DialogObject*, HWND>> g_dialogs;
DialogObject* g_pendingDialog = nullptr;

}  // namespace

DialogObject::DialogObject(int templateId, HINSTANCE instance, HWND owner)
    : owner_(owner), templateId_(templateId), instance_(instance)
{
}

DialogObject::~DialogObject()
{
    if (g_pendingDialog == this) g_pendingDialog = nullptr;
    // Pairs outlive their dialogs and go with the object; an object shown twice has two of them.
    g_dialogs.erase(std::remove_if(g_dialogs.begin(), g_dialogs.end(),
                                   [this](const std::pair<DialogObject*, HWND>& pair) {
                                       return pair.first == this;
                                   }),
                    g_dialogs.end());
}

INT_PTR DialogObject::DoModal()
{
    g_pendingDialog = this;
    const INT_PTR result =
        DialogBoxParamA(instance_, MAKEINTRESOURCEA(templateId_), owner_, DialogObjectProc, 0);
    // Still set when no dialog window came to be; left there, it would be bound to the next
    // dialog's window.
    if (g_pendingDialog == this) g_pendingDialog = nullptr;
    return result;
}

INT_PTR CALLBACK DialogObjectProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Messages such as WM_SETFONT can arrive before WM_INITDIALOG, so the binding waits for no
    // particular message.
    if (g_pendingDialog != nullptr) {
        g_dialogs.emplace_back(g_pendingDialog, hwnd);
        g_pendingDialog = nullptr;
    }
    for (const auto& pair : g_dialogs) {
        // A handler may open another dialog and so grow the vector; returning at once keeps the
        // loop from going on with an invalid iterator.
        if (pair.second == hwnd) return pair.first->HandleMessage(hwnd, msg, wParam, lParam);
    }
    return 0;
}

INT_PTR DialogObject::HandleMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_INITDIALOG:
        DialogCenterer::CenterDialogOnOwner(hwnd, owner_);
        return OnInitDialog(hwnd, msg, wParam, lParam);
    case WM_COMMAND: return RouteCommand(hwnd, msg, wParam, lParam);
    default: return 0;
    }
}

INT_PTR DialogObject::RouteCommand(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const WORD id = LOWORD(wParam);
    const WORD code = HIWORD(wParam);
    // The id is tested before the notification code, so IDOK and IDCANCEL are taken whatever code
    // they carry.
    if (id == IDOK) {
        const INT_PTR result = OnOK(hwnd, msg, wParam, lParam);
        if (result == 1) EndDialog(hwnd, IDOK);
        return result;
    }
    if (id == IDCANCEL) {
        const INT_PTR result = OnCancel(hwnd, msg, wParam, lParam);
        if (result == 1) EndDialog(hwnd, IDCANCEL);
        return result;
    }
    if (code == 0) return OnCommand(hwnd, msg, wParam, lParam);
    if (code == EN_CHANGE) return OnEditChange(hwnd, msg, wParam, lParam);
    return 0;
}

INT_PTR DialogObject::OnInitDialog(HWND, UINT, WPARAM, LPARAM)
{
    // With 1 Windows sets the focus itself; an override that sets the focus returns 0.
    return 1;
}

INT_PTR DialogObject::OnEditChange(HWND, UINT, WPARAM, LPARAM)
{
    return 1;
}

INT_PTR DialogObject::OnOK(HWND, UINT, WPARAM, LPARAM)
{
    return 1;
}

INT_PTR DialogObject::OnCancel(HWND, UINT, WPARAM, LPARAM)
{
    return 1;
}

INT_PTR DialogObject::OnCommand(HWND, UINT, WPARAM, LPARAM)
{
    return 1;
}
