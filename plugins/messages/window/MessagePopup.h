#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

class MessagePopup;

// What every popup window keeps in its user data from its creation to WM_DESTROY: the three
// keys of its message, its rich-text pane, the window it belongs to, the text's length and the
// object that made it.
struct PopupBlock {
    int32_t key1, key2, key3;
    HWND pane;
    HWND owner;
    size_t textLength;
    MessagePopup* popup;
};

// A message shown in a small window of its own ("Pelmo_INST_RICH") that floats over the
// desktop: a read-only rich-text pane with the text as it was written, from which it can be
// copied, and an OK button. It opens at the pointer or over its owner in the size the user
// last gave such a window, and is found again by its message's keys. The object must live as
// long as its window.
class MessagePopup {
public:
    static const char kClassName[];
    static const int kOkId = 787;
    // Commands of the pane's context menu.
    static const UINT kCopy = 1;
    static const UINT kSelectAll = 2;

    // The first one sets the plug-in-wide width from the icon titles' font.
    MessagePopup();
    MessagePopup(const MessagePopup&) = delete;
    MessagePopup& operator=(const MessagePopup&) = delete;

    // Registers the class when needed and opens the popup (PopupPlacement::Where); its window,
    // or null.
    HWND Create(HINSTANCE module, HWND owner, const char* caption, const char* text, int32_t key1,
                int32_t key2, int32_t key3, int placement);

    // A popup of this program's: made the active window, 1. Null or a window gone: the popup
    // of this program that shows the keys' message is closed, 0. Anything else: 0.
    static int Activate(HWND window, int32_t key1, int32_t key2, int32_t key3);

    // The size of the next popup.
    static SIZE NextSize();

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK ControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT OnPaneMessage(HWND pane, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT OnButtonMessage(HWND button, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT OnCreate(HWND window, PopupBlock* block);
    static void OnSize(HWND window, const PopupBlock& block);
    static void OnDrawItem(const DRAWITEMSTRUCT& item);
    static void OnSysColorChange(const PopupBlock& block);
    static void ShowPaneMenu(HWND pane, LPARAM point);
    static void FillPane(const PopupBlock& block);

    std::string caption_;
    std::string text_;
    HINSTANCE module_ = nullptr;
};
