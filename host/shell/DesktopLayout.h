#pragma once

#include "host/shell/HostSeams.h"
#include "host/shell/LauncherBar.h"
#include "host/shell/LayoutGeometry.h"
#include "host/shell/PluginRoster.h"
#include "host/orgselect/AdminPanel.h"

#include <windows.h>

#include <ctime>
#include <memory>
#include <string>

// The administrator display's panel; the layout only places its window and sends it the
// messages meant for the current plug-in while it is open.
class AdminPanelSeam {
public:
    virtual ~AdminPanelSeam() = default;
    // The panel's window over rect; null when it cannot be made.
    virtual HWND Create(HWND mainWindow, HWND organisationWindow, HINSTANCE instance,
                        const RECT& rect, const char* subtitle) = 0;
};

// The selector library's administration panel behind the seam: a fresh panel per display.
class SelectorAdminPanel : public AdminPanelSeam {
public:
    HWND Create(HWND mainWindow, HWND organisationWindow, HINSTANCE instance, const RECT& rect,
                const char* subtitle) override
    {
        panel_.reset(new AdminPanel);
        return panel_->Create(mainWindow, organisationWindow, instance, rect, subtitle);
    }

private:
    std::unique_ptr<AdminPanel> panel_;  // the panel of the last display
};

// The main window's client area: the tool column with its two launcher bars, the plug-in
// area with its split panes, the side area with the three fixed libraries' panes, and the
// dividers the user drags. It is also the host's channel to the plug-ins (through its
// PluginRoster). The arrangement is kept in "RATIO", "FontSize" and "ToolBtnSize".
class DesktopLayout : public DesktopSeam {
public:
    enum Pane { kOrganisationPane = 0, kCalendarPane = 1, kAssistantPane = 2 };

    explicit DesktopLayout(HINSTANCE instance);
    // Saves the arrangement and destroys the layout's windows.
    ~DesktopLayout() override;
    DesktopLayout(const DesktopLayout&) = delete;
    DesktopLayout& operator=(const DesktopLayout&) = delete;

    // DesktopSeam. SetPlugins runs Init.
    void SetPlugins(HWND mainWindow, int count) override;
    void SetPlugin(int index, HWND window, HICON largeIcon, HICON smallIcon,
                   const char* displayName) override;
    void SetFixed(int target, HWND window, HICON largeIcon, HICON smallIcon) override;
    LRESULT SendToPlugins(UINT message, WPARAM wParam, LPARAM lParam, int mode) override;
    LRESULT SendToFixed(UINT message, WPARAM wParam, LPARAM lParam, int target) override;
    int GetCurrent() const override { return roster_.GetCurrent(); }
    void SetCurrent(int index) override;
    void Next() override;
    void Previous() override;
    HWND GetCurrentWindow() const override { return roster_.GetCurrentWindow(); }
    int FocusPaneAt(POINT screenPoint) override;
    void SetUserActive(int active) override;
    int GetSide() const override { return geometry_.arrangement.side; }
    int IsAssistantShown() const override;
    int GetFontSize() const override { return fontSize_; }

    void Init(HWND mainWindow, int pluginCount);
    // The launcher buttons, once the plug-ins and the fixed libraries are handed over.
    void CreateToolButtons();

    // action: one of PaneAction (LayoutGeometry.h), read as the pane reads it.
    void SetPaneState(int pane, int action);
    // F1 and the assistant's own request: the assistant pane shown, laid out at once.
    void ShowAssistantPane();
    void SetSide(int side);
    void NextSplitMode();
    int NextFontSize();
    void ToggleButtonSize();
    void CloseDialogs();
    // Closes the main window's dialogs and disables every plug-in window and launcher button.
    void LockDesktop();
    void FocusDialog();
    void SetAdminPanel(AdminPanelSeam* panel) { adminPanel_ = panel; }
    int HasAdminPanel() const { return adminPanel_ ? 1 : 0; }
    // 1 when the display began; 0 without a panel seam or when the panel cannot be made.
    int EnterAdminMode(int create, const char* subtitle);
    void LeaveAdminMode();
    int IsAdminDisplay() const { return adminMode_; }

    void OnSize();
    // The two halves of a layout pass: the rectangles, after the height and width checks;
    // then the pane and plug-in windows placed in them (everything: the tool frame too).
    void ComputeLayout();
    void PlaceWindows(bool everything = false);
    void OnPaint(HDC dc);
    void OnInitMenuPopup(HMENU menu, LPARAM lParam);
    void OnMouseMove(int x, int y);
    // down 1 starts a drag where the pointer hovers a divider; 0 ends one (x -1 cancels).
    void OnButton(int x, int y, int down);
    int IsDragging() const { return dragging_; }
    void LayoutToolBarFrame();
    void ScrollToolBarFrame(int direction);
    // 1 when the item was one of the tool column's scroll buttons.
    int DrawFrameButton(const DRAWITEMSTRUCT* draw);
    void UpdateTitleTip();
    void OnTitleTipNotify(NMHDR* header, std::time_t lastUpdate);

    const LayoutGeometry& Geometry() const { return geometry_; }

private:
    void ReadSettings();
    void SaveSettings();
    void CreateTitleTip();
    void CreateTips();
    void Layout(bool checkHeights, bool everything);
    void ShowSidePane(HDWP* batch, HWND window, const LayoutRect& rect);
    void DrawDragLine(int x, int y);
    void EndDrag(int x, int y, bool apply);
    void SetPaneBit(int pane, int shown);
    void SetPaneButton(int pane, int pressed);
    void ShowPane(int pane, int shown);
    void UpdateSplitPicture();
    void EnableWork(int enabled);
    int ToolButtonCount() const;
    HWND FixedWindow(int pane) const { return roster_.GetFixed(pane); }

    HINSTANCE instance_;  // the program, in which the layout's windows are made
    // The host's main window, parent of every window of the layout.
    HWND main_ = nullptr;
    // The plug-ins' and the fixed libraries' windows, and which plug-in is current.
    PluginRoster roster_;
    // The arrangement (side, split mode, shown panes, ratios) and the rectangles made of it.
    LayoutGeometry geometry_;
    // Each plug-in's display name (its button's tip) and large and small icons, and the fixed
    // libraries' icons, kept until the launcher buttons are made.
    std::string names_[PluginRoster::kMaxPlugins];
    HICON pluginIcons_[PluginRoster::kMaxPlugins][2] = {};
    HICON fixedIcons_[3][2] = {};
    // 1 after Init: the windows exist and the arrangement was read (and is saved at the end).
    int initialised_ = 0;
    // The font size and launcher button size the user chose ("FontSize", "ToolBtnSize").
    int fontSize_ = LayoutSetting::kDefaultFontSize;
    int buttonSize_ = LayoutSetting::kLargeButtonSize;
    // The shown panes and the split mode before the administration display, given back after it.
    int savedPaneBits_ = 0;
    int savedSplitMode_ = 0;
    // The panes shown as the arrangement was read: a pane whose library is missing or failed
    // this run keeps the state the user left it in.
    int readPaneBits_ = 0;
    // The last activity reported to the assistant (1 active, 0 idle).
    int userActive_ = 0;
    // A divider drag: what the press hit, whether the drag runs, where it started, where its
    // line is drawn, and the cursor to give back at its end.
    int dragKind_ = LayoutGeometry::kDragNone;
    int dragging_ = 0;
    POINT dragStart_ = {};
    POINT dragLine_ = {};
    HCURSOR dragOldCursor_ = nullptr;
    // Loaded once; every mouse move over the desktop sets one of them.
    HCURSOR splitterCursor_;
    HCURSOR splitterDragCursor_;
    HCURSOR dividerCursor_;
    HCURSOR dividerDragCursor_;
    // The pane framed as focused in the three-way split (empty: none).
    LayoutRect focusFrame_ = {};

    // The administration display: on or off, the panel's maker (the selector library's own
    // unless a test gives another) and the panel's window.
    int adminMode_ = 0;
    SelectorAdminPanel ownPanel_;
    AdminPanelSeam* adminPanel_ = &ownPanel_;
    HWND adminWindow_ = nullptr;

    // The help button's backing, the tool column's frame and its scroll buttons with their
    // icons.
    HWND helpBack_ = nullptr;
    HWND toolFrame_ = nullptr;
    HWND scrollUp_ = nullptr;
    HWND scrollDown_ = nullptr;
    HICON scrollUpIcon_ = nullptr;
    HICON scrollDownIcon_ = nullptr;
    // The title bar's date tip: its window, made at the first activity, its format and text.
    HWND titleTip_ = nullptr;
    int tipsCreated_ = 0;
    std::string tipFormat_;
    char tipText_[81] = "";

    // The launcher bars (plug-ins; tools and panes) and the tool bar's button indexes (-1:
    // none).
    std::unique_ptr<LauncherBar> pluginBar_;
    std::unique_ptr<LauncherBar> toolBar_;
    int splitButton_ = -1;
    int paneButtons_[3] = {-1, -1, -1};
    int fontButton_ = -1;
    int updateButton_ = -1;
    int sizeButton_ = -1;
};
