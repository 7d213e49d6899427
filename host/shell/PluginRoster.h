#pragma once

#include "host/shell/HostSeams.h"

// The plug-in windows in slot order and the three fixed libraries' windows, with the
// current plug-in: enough of the desktop to reach the plug-ins, laying nothing out.
class PluginRoster : public DesktopSeam {
public:
    static const int kMaxPlugins = 20;
    static const int kDefaultFontSize = 3;

    void SetPlugins(HWND mainWindow, int count) override;
    void SetPlugin(int index, HWND window, HICON largeIcon, HICON smallIcon,
                   const char* displayName) override;
    void SetFixed(int target, HWND window, HICON largeIcon, HICON smallIcon) override;

    LRESULT SendToPlugins(UINT message, WPARAM wParam, LPARAM lParam, int mode) override;
    LRESULT SendToFixed(UINT message, WPARAM wParam, LPARAM lParam, int target) override;

    int GetCurrent() const override { return current_; }
    void SetCurrent(int index) override;
    void Next() override;
    void Previous() override;
    HWND GetCurrentWindow() const override;
    int GetCount() const { return count_; }
    // Null for an index out of range.
    HWND GetPlugin(int index) const;
    HWND GetFixed(int target) const;

    // One plug-in window, no panes; activity is not tracked.
    int FocusPaneAt(POINT) override { return 0; }
    void SetUserActive(int) override {}

    int GetSide() const override { return 1; }
    int IsAssistantShown() const override { return 1; }
    int GetFontSize() const override { return kDefaultFontSize; }

private:
    LRESULT SendToCurrent(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT SendToEach(UINT message, WPARAM wParam, LPARAM lParam);

    HWND plugins_[kMaxPlugins] = {};  // the plug-in windows, in slot order
    HWND fixed_[3] = {};              // the fixed libraries' windows, by target
    int count_ = 0;                   // plug-in windows set
    int current_ = 0;                 // the index of the current plug-in
};
