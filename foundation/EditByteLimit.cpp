/*
 * Holds an edit control to a byte limit by replacing its window procedure. Apply stores the limit
 * and the previous procedure as window properties, where LimitedEditProc finds them. For a message
 * that may add text it records the text and selection, lets the previous procedure act, and then
 * has Enforce compare the result and put back a fitted text. Other messages pass on to the
 * previous procedure.
 */
#include "foundation/EditByteLimit.h"

#include "foundation/EditByteFit.h"

#include <string>
#include <vector>

namespace EditByteLimit {

namespace {

const char kLimitProperty[] = "FwEditByteLimit";
const char kProcedureProperty[] = "FwEditByteProc";

std::string TextOf(HWND edit)
{
    const int length = GetWindowTextLengthA(edit);
    if (length <= 0) return std::string();
    std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
    const int copied = GetWindowTextA(edit, text.data(), length + 1);
    // The length asked for may be more than the text really has, so the count actually copied
    // decides.
    return std::string(text.data(), copied > 0 ? static_cast<size_t>(copied) : 0);
}

// The messages by which the edit itself may take text in: typed characters (Ctrl+V among
// them), Shift+Insert, pasting and undoing, the input method, its menu and EM_REPLACESEL.
bool MayGrow(UINT message, WPARAM wParam)
{
    switch (message) {
    case WM_CHAR:
    case WM_IME_CHAR:
    case WM_IME_COMPOSITION:
    case WM_PASTE:
    case WM_UNDO:
    case EM_UNDO:
    case EM_REPLACESEL:
    case WM_CONTEXTMENU: return true;
    // Insert without Shift comes through here too; it adds no text, so NeedsFit leaves it alone.
    case WM_KEYDOWN: return wParam == VK_INSERT;
    default: return false;
    }
}

void Enforce(HWND edit, const std::string& before, DWORD start, DWORD end, size_t limit)
{
    const std::string after = TextOf(edit);
    if (!EditByteFit::NeedsFit(before, after, limit)) return;
    const EditByteFit::Kept kept = EditByteFit::Fit(before, start, end, after, limit);
    // WM_SETTEXT is not among MayGrow's messages, so this call does not lead back into Enforce.
    SetWindowTextA(edit, kept.text.c_str());
    SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(kept.caret), static_cast<LPARAM>(kept.caret));
    SendMessageW(edit, EM_SCROLLCARET, 0, 0);
}

// A Unicode procedure, so that a typed double-byte character comes as one WM_CHAR.
LRESULT CALLBACK LimitedEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam)
{
    const WNDPROC original = reinterpret_cast<WNDPROC>(GetPropA(edit, kProcedureProperty));
    if (original == nullptr) return DefWindowProcW(edit, message, wParam, lParam);
    // WM_NCDESTROY is the window's last message, so the properties are removed here; original was
    // read before they go.
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
        RemovePropA(edit, kProcedureProperty);
        RemovePropA(edit, kLimitProperty);
        return CallWindowProcW(original, edit, message, wParam, lParam);
    }
    if (!MayGrow(message, wParam)) return CallWindowProcW(original, edit, message, wParam, lParam);
    const size_t limit = reinterpret_cast<size_t>(GetPropA(edit, kLimitProperty));
    const std::string before = TextOf(edit);
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const LRESULT result = CallWindowProcW(original, edit, message, wParam, lParam);
    // Handling the message may have destroyed the edit.
    if (IsWindow(edit)) Enforce(edit, before, start, end, limit);
    return result;
}

}  // namespace

int Apply(HWND edit, size_t bytes)
{
    if (edit == nullptr) return 0;
    SendMessageA(edit, EM_LIMITTEXT, bytes, 0);
    if (!SetPropA(edit, kLimitProperty, reinterpret_cast<HANDLE>(bytes))) return 0;
    // A repeated call only changes the limit: replacing the procedure again would store
    // LimitedEditProc as its own predecessor, and it would call itself without end.
    if (GetPropA(edit, kProcedureProperty) != nullptr) return 1;
    const LONG_PTR original =
        SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(LimitedEditProc));
    if (original == 0) return 0;
    if (!SetPropA(edit, kProcedureProperty, reinterpret_cast<HANDLE>(original))) {
        // Without the stored property the new procedure could not reach the old one, so the old
        // one is put back.
        SetWindowLongPtrW(edit, GWLP_WNDPROC, original);
        return 0;
    }
    return 1;
}

int ApplyToItem(HWND dialog, int id, size_t bytes)
{
    return Apply(GetDlgItem(dialog, id), bytes);
}

}  // namespace EditByteLimit
