#pragma once

#include <windows.h>

#include "foundation/GdiOwners.h"
#include "plugins/assistant/model/PageHistory.h"

class Wendle_Window;

// The help frame: the top-level window "FERROWYN 相談", 520 x 600 and centred, with a bar of
// three buttons ("戻る", "進む", "相談に戻る") above the page window, and the history of the
// pages opened in it. The assistant opens pages by path and hides it; its close box and the
// board button ask the assistant, by posted UM_ASSISTANT_POPUP, to hide it or to open the
// consultation board. The palette of every page comes from "help\bitmap\DetailSpeak.bmp".
class ContentsWindow {
public:
    static constexpr const char* kClassName = "ContentsWindow";
    enum { kForwardButton = 100, kBackButton = 101, kBoardButton = 102 };
    static const int kWidth = 520;
    static const int kHeight = 600;

    explicit ContentsWindow(HINSTANCE instance);
    ~ContentsWindow();

    ContentsWindow(const ContentsWindow&) = delete;
    ContentsWindow& operator=(const ContentsWindow&) = delete;

    // Creates the page window object and registers the class; 1 or 0.
    int Register();
    // The hidden frame with its buttons, palette and page window, posting to owner; 1 or 0.
    int Create(HWND owner);
    // Shows the page at the full path; the page shown already is not read again.
    void OpenPage(const char* path);
    // 1 shown at its centred place, 2 restored, 3 and 4 restored at the centred place from
    // minimised or maximised, any other hidden with the history dropped.
    void ShowMode(int mode);
    // The mode that brings the frame up after a page was opened, or -1 when it is up already.
    int ModeToBringUp() const;
    // Makes the frame the active window when it shows (not minimised); 1 when it did.
    int Activate();

    HWND GetWindow() const { return frame_; }
    Wendle_Window* GetView() const { return view_; }
    const PageHistory& GetHistory() const { return history_; }

private:
    template <class Object>
    friend LRESULT DispatchToObject(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK ButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    int CreateButtons();
    void LogError(int step) const;
    RECT CentredRect() const;
    void Load();
    void Forward();
    void Back();
    void Focus(int focus);
    void UpdateButtons();
    int OnKeyUp(WPARAM key);
    int OnCommand(int id);
    LRESULT OnQueryNewPalette();
    void OnPaletteChanged(HWND changer);
    void PostToOwner(int code);
    HWND Button(int id) const;

    HINSTANCE instance_;             // the assistant's module
    HWND owner_ = nullptr;           // the assistant's window, asked by UM_ASSISTANT_POPUP
    HWND frame_ = nullptr;           // "FERROWYN 相談"; null until made
    Wendle_Window* view_ = nullptr;  // the page window, owned
    PageHistory history_;            // the pages opened, for "戻る" and "進む"
    GdiPalette palette_;             // the pages' palette
    GdiFont buttonFont_;             // the bar's buttons' font
    HWND buttons_[3] = {};           // 100, 101, 102
    WNDPROC buttonProcs_[3] = {};    // their own procedures
    // A move or size of the frame just ended, and when: the Enter that ended it opens nothing.
    int moveEnded_ = 0;
    DWORD moveEndTick_ = 0;
};
